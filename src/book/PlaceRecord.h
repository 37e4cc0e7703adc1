// A book's reading record as carried between machines: place, bookmarks, when and where read.
#pragma once

#include "Bookmarks.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One book's record, kept as a small JSON file per book that a person can read:
//
//   {
//     "format": 1,
//     "book": "9f86d081884c7d659a2feaa0c55ad015",     the book's fingerprint
//     "title": "凡人修仙传.txt",                       the file name it was last read under
//     "machine": "公司电脑",                           where it was last read
//     "readAt": "2026-12-13T15:40:00.000Z",           when, in UTC
//     "place": {"offset": 123456, "share": 0.41, "chapter": "第三十二章 风起"},
//     "bookmarks": [
//       {"offset": 1024, "chapter": "第一章", "line": "他推开门", "at": "2026-…Z"},
//       {"offset": 2048, "removed": true, "at": "2026-…Z"}
//     ]
//   }
//
// Offsets count characters of the text with every line end as one LF (book_fingerprint), so
// they mean the same character in every copy. "place.offset" is the first character of the top
// line shown. A bookmark taken off stays as "removed" with its time, so that another machine's
// older copy of it does not bring it back. A reader that finds a higher "format" than its own
// leaves the file alone.
namespace place_record {

constexpr int kFormat = 1;

struct Place {
    int offset = 0;
    double share = 0; // 0 to 1
    QString chapter;  // "" before the first heading
    bool operator==(const Place&) const = default;
};

struct Mark {
    int offset = 0;
    QString chapter;
    QString line;
    QDateTime at; // when it was made, or taken off
    bool removed = false;
    bool operator==(const Mark&) const = default;
};

struct Record {
    int format = kFormat;
    QString book;
    QString title;
    QString machine;
    QDateTime readAt; // invalid: never read (a record of bookmarks only)
    Place place;
    QList<Mark> marks; // in offset order, one per offset
    bool operator==(const Record&) const = default;
};

QByteArray toJson(const Record& record);

struct Parsed {
    enum class Status { Ok, Malformed, Newer };
    Status status = Status::Malformed;
    Record record; // read only when Ok
};
// A file of a newer format is recognised by its "format" alone; a malformed one (not JSON,
// wrong types, offsets below 0, a share outside 0 to 1) is never half read.
Parsed fromJson(const QByteArray& json);

// The marks a reader keeps now for the book (neutral offsets, no times) brought into the
// record: new ones are made at `now`, ones no longer kept are taken off at `now`.
QList<Mark> noteMarks(const QList<Mark>& recorded, const QList<bookmarks::Bookmark>& kept,
                      const QDateTime& now);
// The marks that stand (not taken off), as the reader keeps them.
QList<bookmarks::Bookmark> standingMarks(const QList<Mark>& marks);

} // namespace place_record
