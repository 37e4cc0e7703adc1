// Bookmarks as tab-separated settings values, their line of text, and keeping them in order.
#include "Bookmarks.h"

#include <algorithm>

namespace bookmarks {
namespace {

// Fields are separated by tabs, so a tab inside one becomes a blank.
QString field(QString text) {
    // A tab inside the chapter or line would add a field, so decode would find more than three
    // parts and reject the value; "A\tB" is stored as "A B".
    return text.replace(u'\t', u' ');
}

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

} // namespace

QString encode(const Bookmark& mark) {
    return QString::number(mark.offset) + u'\t' + field(mark.chapter) + u'\t' + field(mark.line);
}

std::optional<Bookmark> decode(const QString& value) {
    const QStringList parts = value.split(u'\t');
    // Exactly three fields, offset, chapter and line, as encode writes them; a value with fewer or
    // more tabs is no bookmark.
    if (parts.size() != 3)
        return std::nullopt;
    bool ok = false;
    const int offset = parts[0].toInt(&ok);
    // A non-numeric or negative offset, such as "x" or "-1", is rejected rather than read as 0.
    if (!ok || offset < 0)
        return std::nullopt;
    return Bookmark{offset, parts[1], parts[2]};
}

QString lineAt(QStringView text, int offset, int maxLength) {
    qsizetype i = std::clamp<qsizetype>(offset, 0, text.size());
    // Starting at a line end or blank skips ahead, so a mark at the end of a line shows the next
    // line's text.
    while (i < text.size() && (isLineEnd(text[i]) || isBlank(text[i])))
        ++i;
    qsizetype end = i;
    while (end < text.size() && !isLineEnd(text[end]) && end - i < maxLength)
        ++end;
    QStringView line = text.mid(i, end - i);
    while (!line.isEmpty() && isBlank(line.back()))
        line.chop(1);
    return line.toString();
}

QList<Bookmark> add(QList<Bookmark> list, const Bookmark& mark) {
    // The list must already be in offset order; lower_bound finds the first mark not before the
    // new one.
    const auto at = std::lower_bound(list.begin(), list.end(), mark.offset,
                                     [](const Bookmark& b, int o) { return b.offset < o; });
    if (at != list.end() && at->offset == mark.offset)
        *at = mark;
    else
        list.insert(at, mark);
    return list;
}

QList<Bookmark> followEdit(QList<Bookmark> list, int at, int removed, int inserted) {
    for (Bookmark& mark : list) {
        // With at 10, removed 5 and inserted 2: a mark at 15 moves to 12, a mark at 12 falls back
        // to 10, and marks at 10 or before stay.
        if (mark.offset >= at + removed)
            mark.offset += inserted - removed;
        else if (mark.offset > at)
            mark.offset = at;
    }
    return list;
}

} // namespace bookmarks
