// Looking up, setting and clearing a heading rule under a book's key or for all books.
#include "ChapterRules.h"

#include "shell/ExtraSettings.h"

namespace chapter_rules {
namespace {

const QString kAllBooks = QStringLiteral("chapterRules/allBooks");

QString bookKey(const QString& path) {
    return ExtraSettings::fileKey(QStringLiteral("chapterRules"), path);
}

} // namespace

QString ruleFor(const ExtraSettings& settings, const QString& path) {
    // A book's own entry wins even when empty: the built-in rule chosen for it alone.
    if (const QVariant own = settings.value(bookKey(path)); !path.isEmpty() && own.isValid())
        return own.toString();
    return settings.value(kAllBooks).toString();
}

Scope scopeOf(const ExtraSettings& settings, const QString& path) {
    return !path.isEmpty() && settings.value(bookKey(path)).isValid() ? Scope::ThisBook
                                                                       : Scope::AllBooks;
}

void setRule(ExtraSettings& settings, Scope scope, const QString& path, const QString& pattern) {
    if (scope == Scope::ThisBook && !path.isEmpty()) {
        settings.setValue(bookKey(path), pattern);
    } else {
        settings.setValue(kAllBooks, pattern);
        settings.remove(bookKey(path)); // the book follows the rule just set for all
    }
}

void useBuiltIn(ExtraSettings& settings, Scope scope, const QString& path) {
    if (scope == Scope::ThisBook && !path.isEmpty()) {
        settings.setValue(bookKey(path), QString());
    } else {
        settings.remove(kAllBooks);
        if (!path.isEmpty())
            settings.remove(bookKey(path));
    }
}

} // namespace chapter_rules
