// The reading record as JSON, read with care, and the reader's bookmarks noted in it.
#include "PlaceRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>

namespace place_record {
namespace {

// Times are written in UTC with milliseconds; an invalid time is written as "", which readTime
// accepts only where mayBeEmpty is set.
QString timeText(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

// mayBeEmpty lets "readAt" be "" (a record never read), which yields an invalid QDateTime; a
// mark's "at" gets no such allowance, and any value that is not a string is refused.
std::optional<QDateTime> readTime(const QJsonValue& value, bool mayBeEmpty) {
    if (!value.isString())
        return std::nullopt;
    if (value.toString().isEmpty())
        return mayBeEmpty ? std::optional<QDateTime>(QDateTime()) : std::nullopt;
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    // Every parsed time is brought to UTC, so comparing marks' times and comparing whole records
    // does not depend on the offset the file was written with.
    return time.toUTC();
}

// A whole, non-negative offset that fits an int.
std::optional<int> readOffset(const QJsonValue& value) {
    const double n = value.toDouble(-1);
    if (!value.isDouble() || n < 0 || n > 2147483647.0 || n != double(qint64(n)))
        return std::nullopt;
    return int(n);
}

// This is only ever used with std::stable_sort, so marks with equal offsets keep their file order.
bool byOffset(const Mark& a, const Mark& b) {
    return a.offset < b.offset;
}

std::optional<Mark> readMark(const QJsonValue& value) {
    const QJsonObject o = value.toObject();
    const std::optional<int> offset = readOffset(o.value(u"offset"));
    const std::optional<QDateTime> at = readTime(o.value(u"at"), false);
    // A mark without a whole offset or a valid time is refused, and through fromJson so is the
    // whole file.
    if (!value.isObject() || !offset || !at)
        return std::nullopt;
    if (o.value(u"removed").toBool(false))
        return Mark{*offset, {}, {}, *at, true}; // nothing of a mark taken off is shown
    return Mark{*offset, o.value(u"chapter").toString(), o.value(u"line").toString(), *at, false};
}

} // namespace

QByteArray toJson(const Record& record) {
    QJsonArray marks;
    for (const Mark& mark : record.marks) {
        // A mark written with an invalid time is written with an empty "at", which fromJson then
        // refuses.
        QJsonObject o{{"offset", mark.offset}, {"at", timeText(mark.at)}};
        if (mark.removed) {
            o.insert("removed", true);
        } else {
            o.insert("chapter", mark.chapter);
            o.insert("line", mark.line);
        }
        marks.append(o);
    }
    const QJsonObject place{{"offset", record.place.offset},
                            {"share", record.place.share},
                            {"chapter", record.place.chapter}};
    // "format" is written from record.format, which fromJson never sets from the file, so a record
    // that was read writes kFormat back.
    const QJsonObject o{{"format", record.format},   {"book", record.book},
                        {"title", record.title},     {"machine", record.machine},
                        {"readAt", timeText(record.readAt)}, {"place", place},
                        {"bookmarks", marks}};
    // The output is indented so that a person can read the file.
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

Parsed fromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Returning the default Parsed means the status is Malformed and the record is empty.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject o = document.object();
    const double format = o.value(u"format").toDouble(0);
    // The format must be a JSON number that is whole and at least 1: a string "1" or the value 1.5
    // is Malformed.
    if (!o.value(u"format").isDouble() || format < 1 || format != std::floor(format))
        return {};
    // Newer is decided before any other field is looked at, so a newer file of a different shape
    // still reports Newer rather than Malformed.
    if (format > kFormat)
        return {Parsed::Status::Newer, {}};

    Record record;
    const QJsonObject place = o.value(u"place").toObject();
    const std::optional<int> offset = readOffset(place.value(u"offset"));
    // A missing share reads as -1 and fails the range test that follows.
    const double share = place.value(u"share").toDouble(-1);
    const std::optional<QDateTime> readAt = readTime(o.value(u"readAt"), true);
    if (!o.value(u"book").isString() || !offset || !(share >= 0 && share <= 1) || !readAt ||
        !o.value(u"bookmarks").isArray())
        return {};
    record.book = o.value(u"book").toString();
    // "title" and "machine" are not checked; when absent or not strings they read as "".
    record.title = o.value(u"title").toString();
    record.machine = o.value(u"machine").toString();
    record.readAt = *readAt;
    record.place = {*offset, share, place.value(u"chapter").toString()};
    for (const QJsonValue& value : o.value(u"bookmarks").toArray()) {
        const std::optional<Mark> mark = readMark(value);
        // One bad mark refuses the whole file, so it is never half read.
        if (!mark)
            return {};
        record.marks.append(*mark);
    }
    // Sorting first puts marks with equal offsets next to each other, so the loop below only has
    // to compare neighbours.
    std::stable_sort(record.marks.begin(), record.marks.end(), byOffset);
    // One mark per offset: of two, the later one is what happened last.
    for (qsizetype i = record.marks.size() - 1; i > 0; --i) {
        // Walking from the end merges each pair into the earlier slot, so a run of three equal
        // offsets shrinks to a single survivor; on equal times the one earlier in the file wins.
        if (record.marks[i].offset == record.marks[i - 1].offset) {
            if (record.marks[i].at > record.marks[i - 1].at)
                record.marks[i - 1] = record.marks[i];
            record.marks.removeAt(i);
        }
    }
    return {Parsed::Status::Ok, record};
}

QList<Mark> noteMarks(const QList<Mark>& recorded, const QList<bookmarks::Bookmark>& kept,
                      const QDateTime& now) {
    QList<Mark> marks;
    // Each recorded mark is either kept as it is (already taken off, or still kept) or turned into
    // a removal timed `now`.
    for (const Mark& mark : recorded) {
        const auto still = std::find_if(kept.begin(), kept.end(), [&](const bookmarks::Bookmark& b) {
            return b.offset == mark.offset;
        });
        // A mark that is already taken off keeps its old time here; the loop below revives it if
        // the reader has it again.
        if (mark.removed || still != kept.end())
            marks.append(mark);
        else
            marks.append(Mark{mark.offset, {}, {}, now, true});
    }
    // A kept bookmark missing from the marks is added. One that was taken off, or whose chapter or
    // line changed, is rewritten at `now`. An unchanged one keeps its older time.
    for (const bookmarks::Bookmark& b : kept) {
        const auto known = std::find_if(marks.begin(), marks.end(),
                                        [&](const Mark& m) { return m.offset == b.offset; });
        if (known == marks.end())
            marks.append(Mark{b.offset, b.chapter, b.line, now, false});
        else if (known->removed || known->chapter != b.chapter || known->line != b.line)
            *known = Mark{b.offset, b.chapter, b.line, now, false};
    }
    // New marks were appended at the end, so this sort brings back offset order.
    std::stable_sort(marks.begin(), marks.end(), byOffset);
    return marks;
}

// Marks that were taken off are dropped, and the times of the others are left out.
QList<bookmarks::Bookmark> standingMarks(const QList<Mark>& marks) {
    QList<bookmarks::Bookmark> standing;
    for (const Mark& mark : marks)
        if (!mark.removed)
            standing.append({mark.offset, mark.chapter, mark.line});
    return standing;
}

} // namespace place_record
