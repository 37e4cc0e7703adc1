// The user's own chapter-heading rule, for one book or all, kept in qingdengge.ini.
#pragma once

#include <QString>

class ExtraSettings;

// The user's own chapter-heading rule, a regular expression, for one book or for every book;
// kept in qingdengge.ini. No rule means the built-in one.
namespace chapter_rules {

enum class Scope { ThisBook, AllBooks };

// The rule a book is read with: its own, else the one for all books; "" for the built-in one.
QString ruleFor(const ExtraSettings& settings, const QString& path);
// Where the book's rule comes from: its own rule (built-in chosen for it included), or all books'.
Scope scopeOf(const ExtraSettings& settings, const QString& path);

void setRule(ExtraSettings& settings, Scope scope, const QString& path, const QString& pattern);
// The built-in rule again: for this book alone, or for every book.
void useBuiltIn(ExtraSettings& settings, Scope scope, const QString& path);

} // namespace chapter_rules
