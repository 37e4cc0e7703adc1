// Lishi.ly, the reading history: fixed records of caret and path, newest first.
#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Lishi.ly: fixed 315-byte records, a 15-byte Caret then a 300-byte Path, ANSI text padded
// with blanks. Record 1 is the header ("haha" and the count); entries follow, newest first.
struct HistoryRecord {
    QString Caret;
    QString Path;
};

namespace history_file {

inline constexpr qsizetype kCaretBytes = 15;
inline constexpr qsizetype kPathBytes = 300;
inline constexpr qsizetype kRecordBytes = kCaretBytes + kPathBytes;
inline constexpr int kLastRecordRead = 31; // header and at most 30 entries
inline const QString kMarker = QStringLiteral("haha");

QByteArray encodeRecord(const HistoryRecord& record);
// Each field's text ends at its first NUL; trailing blanks go.
HistoryRecord decodeRecord(const QByteArray& bytes);

// Record n (from 1) of the file's bytes; a record beyond the end reads as empty.
HistoryRecord recordAt(const QByteArray& file, int n);
// The count the header holds: the whole-number part of its Path, 0 when that is no number.
double headerCount(const HistoryRecord& header);

// Writes `records` as records 1, 2, ... over the file's bytes; what lies after them stays.
// The file is replaced safely: a failed write leaves the old one, and says why it failed.
fs::Failure writeRecords(const QString& path, const QList<HistoryRecord>& records);
// The first 31 records' worth of bytes (all the reader ever looks at); nullopt if unreadable.
std::optional<QByteArray> readHead(const QString& path);

} // namespace history_file
