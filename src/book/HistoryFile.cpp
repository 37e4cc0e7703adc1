// Packing and unpacking Lishi.ly's fixed-width ANSI records, and reading and writing the file.
#include "HistoryFile.h"

#include "platform/AnsiCodec.h"
#include "platform/FileSystem.h"
#include "shell/Rules.h"

#include <cmath>

namespace history_file {
namespace {

QByteArray field(const QString& text, qsizetype width) {
    // Each field is padded with spaces to at least `width` bytes, so the caret and the path sit at
    // fixed places in the record.
    QByteArray bytes = ansi::encode(ansi::leftBytes(text, width));
    return bytes.leftJustified(width, ' ');
}

QString readField(const QByteArray& bytes) {
    // Reading stops at the first NUL, then the padding spaces are stripped: "12  " reads as "12".
    const qsizetype nul = bytes.indexOf('\0');
    const QString text = ansi::decode(nul < 0 ? bytes : bytes.left(nul));
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

} // namespace

QByteArray encodeRecord(const HistoryRecord& record) {
    return field(record.Caret, kCaretBytes) + field(record.Path, kPathBytes);
}

HistoryRecord decodeRecord(const QByteArray& bytes) {
    return {readField(bytes.left(kCaretBytes)), readField(bytes.mid(kCaretBytes, kPathBytes))};
}

HistoryRecord recordAt(const QByteArray& file, int n) {
    // Records count from 1: record 2 starts at kRecordBytes. Below 1 or past the end gives an
    // empty record; a cut-off last record is decoded from the bytes it has.
    const qsizetype start = qsizetype(n - 1) * kRecordBytes;
    if (n < 1 || start >= file.size())
        return {};
    return decodeRecord(file.mid(start, std::min(kRecordBytes, file.size() - start)));
}

double headerCount(const HistoryRecord& header) {
    const double value = rules::numericPrefix(header.Path);
    // Only the whole-number part counts, and a NaN or infinite prefix gives 0.
    return std::isfinite(value) ? std::trunc(value) : 0;
}

fs::Failure writeRecords(const QString& path, const QList<HistoryRecord>& records) {
    // A missing file starts empty; an existing file that cannot be read is left alone and reported
    // as Unreadable.
    std::optional<QByteArray> bytes = fs::exists(path) ? fs::readAll(path) : QByteArray();
    if (!bytes)
        return fs::Failure::Unreadable;
    QByteArray written;
    for (const HistoryRecord& r : records)
        written += encodeRecord(r);
    // Only the front is overwritten: bytes beyond the new records stay, so the file never gets
    // shorter.
    bytes->replace(0, std::min(written.size(), bytes->size()), written);
    return fs::writeFile(path, *bytes);
}

std::optional<QByteArray> readHead(const QString& path) {
    std::optional<QByteArray> bytes = fs::readAll(path);
    if (bytes)
        bytes->truncate(kLastRecordRead * kRecordBytes);
    return bytes;
}

} // namespace history_file
