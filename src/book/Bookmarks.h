// A book's bookmarks: place, chapter and line, kept in order and moved along with edits.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Places marked in a book: where, in which chapter, and the line of text found there.
namespace bookmarks {

struct Bookmark {
    int offset = 0;
    QString chapter; // "" before the first heading
    QString line;
    bool operator==(const Bookmark&) const = default;
};

// A bookmark as one settings value, and back; nullopt for a value that is none.
QString encode(const Bookmark& mark);
std::optional<Bookmark> decode(const QString& value);

// The text from the offset to the end of its line, blanks trimmed, at most maxLength
// characters; the next line's when the offset stands at a line end.
QString lineAt(QStringView text, int offset, int maxLength = 30);

// A new mark joins the list in text order; a second mark at the same place replaces the first.
QList<Bookmark> add(QList<Bookmark> list, const Bookmark& mark);

// The marks after `removed` characters at `at` were replaced by `inserted` ones: a mark after
// the change moves with its text, one inside the removed text goes to where it was.
QList<Bookmark> followEdit(QList<Bookmark> list, int at, int removed, int inserted);

} // namespace bookmarks
