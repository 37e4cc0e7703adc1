// Bookmarks kept per file in qingdengge.ini, filled into the jump list and moved with edits.
#include "BookmarkCommands.h"

#include "ChapterCommands.h"
#include "Form1.h"
#include "JumpList.h"
#include "ReadingPlace.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QLineEdit>
#include <QToolTip>

#include <algorithm>

namespace bookmark_commands {
namespace {

// Each file's marks sit under their own key in this group, as a list of encoded strings.
const QString kGroup = QStringLiteral("bookmarks");

QString keyOf(const QString& path) {
    return ExtraSettings::fileKey(kGroup, path);
}

void store(Form1& form1, const QString& path, const QList<bookmarks::Bookmark>& marks) {
    // An empty list removes the key instead of storing an empty value; Of returns an empty list
    // either way.
    if (marks.isEmpty())
        return form1.shared.extra().remove(keyOf(path));
    QStringList values;
    for (const bookmarks::Bookmark& mark : marks)
        values.append(bookmarks::encode(mark));
    form1.shared.extra().setValue(keyOf(path), values);
}

QString entryText(const bookmarks::Bookmark& mark) {
    // The chapter title and the line are joined by an ideographic space; with no chapter only the
    // line is shown.
    return mark.chapter.isEmpty() ? mark.line : mark.chapter + QStringLiteral("　") + mark.line;
}

// Marks belong to a file on disk; an untitled text has nowhere to keep them.
QString bookPath(Form1& form1) {
    // A path that does not exist becomes empty, which Of answers with no marks and Add refuses.
    const QString path = rules::trimBlanks(form1.shared.m.CurrentFile);
    return PathExists(path) ? path : QString();
}

void fill(Form1& form1, JumpList& window) {
    const QList<bookmarks::Bookmark> marks = Of(form1, bookPath(form1));
    QList<JumpList::Entry> entries;
    const DocumentView& view = *form1.activeView();
    // Marks keep offsets in the file's own text; each is turned into the view's offset so choosing
    // an entry lands on the shown text.
    for (const bookmarks::Bookmark& mark : marks) // kept in the book's own text
        entries.append({view.shownOffset(mark.offset), entryText(mark)});
    window.setEntries(entries, -1, QStringLiteral("这本书还没有书签（Ctrl+D 添加）"));
}

} // namespace

void Replace(Form1& form1, const QString& path, const QList<bookmarks::Bookmark>& marks) {
    // Writing only when the list differs avoids rewriting settings for an unchanged list.
    if (Of(form1, path) != marks)
        store(form1, path, marks);
}

QList<bookmarks::Bookmark> Of(Form1& form1, const QString& path) {
    QList<bookmarks::Bookmark> marks;
    if (path.isEmpty())
        return marks;
    // Stored values that fail to decode are skipped, not kept as empty marks.
    for (const QString& value : form1.shared.extra().value(keyOf(path)).toStringList())
        if (const std::optional<bookmarks::Bookmark> mark = bookmarks::decode(value))
            marks.append(*mark);
    return marks;
}

void Add(Form1& f) {
    DocumentView* view = f.activeView();
    const QString path = bookPath(f);
    if (path.isEmpty()) {
        QToolTip::showText(view->mapToGlobal(view->rect().center()),
                           QStringLiteral("未保存的文本不能添加书签"), view);
        return;
    }
    const int here = reading_place::Here(*view);
    // The reading place is turned into a file offset before storing, the same form fill turns
    // back.
    const bookmarks::Bookmark mark{view->fileOffset(here), chapter_commands::CurrentTitle(f),
                                   bookmarks::lineAt(view->text(), here)};
    store(f, path, bookmarks::add(Of(f, path), mark));
    // When the settings could not be written the tooltip says so instead of confirming the mark.
    const QString said =
        f.shared.extra().allWritten()
            ? QStringLiteral("已添加书签：") + entryText(mark)
            : QStringLiteral("书签未能写入磁盘（空间不足或没有写入权限），腾出空间后会自动补写：") +
                  entryText(mark);
    QToolTip::showText(view->mapToGlobal(view->rect().center()), said, view);
    // The list is refilled only when shown, since ShowList fills it afresh anyway.
    if (f.bookmarkListWindow().isVisible())
        fill(f, f.bookmarkListWindow());
}

void FollowEdit(Form1& form1, int at, int removed, int inserted) {
    const QString path = bookPath(form1);
    const QList<bookmarks::Bookmark> marks = Of(form1, path);
    const QList<bookmarks::Bookmark> moved = bookmarks::followEdit(marks, at, removed, inserted);
    // Only offsets are compared, so the marks are rewritten only when an edit moved at least one
    // of them.
    const bool same = std::equal(marks.cbegin(), marks.cend(), moved.cbegin(),
                                 [](const auto& a, const auto& b) { return a.offset == b.offset; });
    if (same)
        return; // most edits come after every mark: nothing to write
    store(form1, path, moved);
    if (form1.bookmarkListWindow().isVisible())
        fill(form1, form1.bookmarkListWindow());
}

void ShowList(Form1& form1) {
    JumpList& window = form1.bookmarkListWindow();
    fill(form1, window);
    window.show();
    window.raise();
    window.activateWindow();
    window.Filter->setFocus();
}

void Remove(Form1& form1, int index) {
    const QString path = bookPath(form1);
    QList<bookmarks::Bookmark> marks = Of(form1, path);
    // An index outside the stored list is ignored.
    if (index < 0 || index >= marks.size())
        return;
    marks.removeAt(index);
    store(form1, path, marks);
    fill(form1, form1.bookmarkListWindow());
}

} // namespace bookmark_commands
