/*
 * Pins the history file's fixed layout. Each record is 315 bytes: a 15-byte caret field, then a
 * 300-byte path field, both ANSI text padded with blanks. encodeRecord and decodeRecord convert a
 * single record. recordAt picks a record from a whole file by a 1-based index, and headerCount
 * reads the count kept in a kMarker record. writeRecords puts a list on disk without ever
 * truncating what is already there.
 */
#include "book/HistoryFile.h"

#include "platform/AnsiCodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

using namespace history_file;

TEST(HistoryFile, RecordsArePaddedAnsiFields) {
    const QByteArray bytes = encodeRecord({QStringLiteral("12"), QString::fromUtf8("/书/a.txt")});
    ASSERT_EQ(bytes.size(), 315);
    EXPECT_EQ(bytes.left(15), QByteArray("12").leftJustified(15, ' '));
    EXPECT_EQ(bytes.mid(15), QByteArray("/\xCA\xE9/a.txt").leftJustified(300, ' '));
    const HistoryRecord back = decodeRecord(bytes);
    EXPECT_EQ(back.Caret, QStringLiteral("12"));
    EXPECT_EQ(back.Path, QString::fromUtf8("/书/a.txt"));
}

// The 300-byte field fits '/' plus 149 two-byte characters, which is 299 bytes. The 150th
// character would need bytes 300 and 301, so it is dropped whole rather than split, and the record
// stays 315 bytes.
TEST(HistoryFile, LongPathsAreCutWithoutSplittingACharacter) {
    const QString path = QStringLiteral("/") + QString(200, QChar(0x4E66)); // 401 ANSI bytes
    const HistoryRecord back = decodeRecord(encodeRecord({QStringLiteral("0"), path}));
    EXPECT_EQ(back.Path, path.left(150)); // 1 + 149 * 2 bytes, then a blank
    EXPECT_EQ(encodeRecord({QStringLiteral("0"), path}).size(), 315);
}

// A NUL ends the caret field, so "junk" after it is ignored. Blanks at the end of the path are
// stripped together with the padding.
TEST(HistoryFile, AFieldEndsAtItsFirstNulAndLosesTrailingBlanks) {
    QByteArray bytes = QByteArray("7\0junk", 6).leftJustified(15, ' ') +
                       QByteArray("/a.txt   ").leftJustified(300, ' ');
    const HistoryRecord r = decodeRecord(bytes);
    EXPECT_EQ(r.Caret, QStringLiteral("7"));
    EXPECT_EQ(r.Path, QStringLiteral("/a.txt"));
}

// The second record is cut to 20 bytes: 15 caret bytes plus 5 path bytes, still enough for "/x".
// Index 3 lies past the end and index 0 comes before the first record, so both read as empty.
TEST(HistoryFile, RecordsBeyondTheEndReadEmptyAndACutRecordReadsWhatIsThere) {
    const QByteArray file = encodeRecord({kMarker, QStringLiteral("3")}) +
                            encodeRecord({QStringLiteral("5"), QStringLiteral("/x")}).left(20);
    EXPECT_EQ(recordAt(file, 1).Caret, kMarker);
    EXPECT_EQ(recordAt(file, 2).Caret, QStringLiteral("5"));
    EXPECT_EQ(recordAt(file, 2).Path, QStringLiteral("/x"));
    EXPECT_EQ(recordAt(file, 3).Path, QString());
    EXPECT_EQ(recordAt(file, 0).Path, QString());
}

// The count is the leading number of the path field. The fraction is dropped ("  7.9" gives 7),
// trailing text is ignored ("5x" gives 5), and text with no number gives 0. A count beyond int
// range survives because the result is a double.
TEST(HistoryFile, HeaderCount) {
    const struct {
        const char* path;
        double count;
    } cases[] = {{"7", 7},   {"  7.9", 7}, {"-3", -3},
                 {"abc", 0}, {"", 0},      {"99999999999999", 99999999999999},
                 {"5x", 5}};
    for (const auto& c : cases)
        EXPECT_EQ(headerCount({kMarker, QString::fromUtf8(c.path)}), c.count) << c.path;
}

// Two records written over four leave the file at four records. Records 1 and 2 take the new
// bytes, while 3 and 4 keep the old ones, so index 3 still reads "/b".
TEST(HistoryFile, WritingNeverShortensTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Lishi.ly");
    ASSERT_EQ(writeRecords(path, {{kMarker, "4"}, {"1", "/a"}, {"2", "/b"}, {"3", "/c"}}),
              fs::Failure::None);
    ASSERT_EQ(writeRecords(path, {{kMarker, "2"}, {"9", "/z"}}), fs::Failure::None);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.size(), 4 * 315);
    EXPECT_EQ(recordAt(bytes, 2).Path, QStringLiteral("/z"));
    EXPECT_EQ(recordAt(bytes, 3).Path, QStringLiteral("/b"));
}

} // namespace
