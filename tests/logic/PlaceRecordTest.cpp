/*
 * Checks place_record's JSON form. toJson writes a Record, and fromJson reads one back with status
 * Ok, Newer or Malformed. noteMarks stamps changes in the reader's bookmarks with a time, and
 * standingMarks keeps only the marks not taken off.
 */
#include "book/PlaceRecord.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

using namespace place_record;

// An unparsable string gives an invalid QDateTime.
QDateTime at(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// Mark 20 is a removed one, with empty chapter and text.
Record sample() {
    Record r;
    r.book = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015");
    r.title = QStringLiteral("凡人修仙传.txt");
    r.machine = QStringLiteral("公司电脑");
    r.readAt = at("2026-12-13T15:40:00.125Z");
    r.place = {123456, 0.41, QStringLiteral("第三十二章 风起")};
    r.marks = {{10, QStringLiteral("第一章"), QStringLiteral("他推开门"), at("2026-12-01T08:00:00Z"), false},
               {20, {}, {}, at("2026-12-02T08:00:00Z"), true}};
    return r;
}

// JSON is written indented with ": " and non-ASCII text unescaped. Milliseconds survive, and a
// null readAt comes back null.
TEST(PlaceRecord, ComesBackAsWrittenAndReadsAsText) {
    const QByteArray json = toJson(sample());
    const Parsed back = fromJson(json);
    ASSERT_EQ(back.status, Parsed::Status::Ok);
    EXPECT_EQ(back.record, sample());
    // Readable by a person: names and Chinese as they are.
    EXPECT_TRUE(json.contains("\"chapter\": \"第三十二章 风起\"")) << json.constData();
    EXPECT_TRUE(json.contains("\"readAt\": \"2026-12-13T15:40:00.125Z\""));
    Record never = sample();
    never.readAt = {};
    EXPECT_EQ(fromJson(toJson(never)).record, never);
}

// Any format above 1 is Newer, whatever the other fields hold.
TEST(PlaceRecord, NewerFormatIsKnownByItsNumberAlone) {
    EXPECT_EQ(fromJson(R"({"format": 2, "whatever": [1]})").status, Parsed::Status::Newer);
    EXPECT_EQ(fromJson(R"({"format": 7})").status, Parsed::Status::Newer);
}

// Each case breaks one thing: the format (missing, 0, a string, a fraction, or 1 with nothing
// else), an offset that is negative, fractional or too large, a share above 1 or given as a
// string, a bad date, a mark offset as a string, an empty mark time, or bookmarks that are not an
// array. The whole record must be rejected.
TEST(PlaceRecord, MalformedIsNeverHalfRead) {
    const QByteArray good = toJson(sample());
    const auto with = [&](const char* from, const char* to) {
        QByteArray json = good;
        EXPECT_TRUE(json.contains(from)) << from;
        return json.replace(from, to);
    };
    const QByteArray bad[] = {
        "", "null", "[]", "{", R"({"format": 0})", R"({"format": "1"})", R"({"format": 1.5})",
        R"({"format": 1})",
        with("\"offset\": 123456", "\"offset\": -1"),
        with("\"offset\": 123456", "\"offset\": 1.5"),
        with("\"offset\": 123456", "\"offset\": 1e12"),
        with("\"share\": 0.41", "\"share\": 1.2"),
        with("\"share\": 0.41", "\"share\": \"41%\""),
        with("\"readAt\": \"2026-12-13T15:40:00.125Z\"", "\"readAt\": \"yesterday\""),
        with("\"offset\": 10", "\"offset\": \"10\""),
        with("\"at\": \"2026-12-01T08:00:00.000Z\"", "\"at\": \"\""),
        with("\"bookmarks\": [", "\"bookmarks\": {\"x\": ["),
    };
    for (const QByteArray& json : bad)
        EXPECT_EQ(fromJson(json).status, Parsed::Status::Malformed) << json.constData();
}

// Moving mark 20 onto offset 10 leaves one mark there, the one with the later time, which is the
// removed one.
TEST(PlaceRecord, TwoMarksAtOneOffsetKeepTheLater) {
    QByteArray json = toJson(sample());
    json.replace("\"offset\": 20", "\"offset\": 10");
    const Parsed back = fromJson(json);
    ASSERT_EQ(back.status, Parsed::Status::Ok);
    ASSERT_EQ(back.record.marks.size(), 1);
    EXPECT_TRUE(back.record.marks[0].removed);
}

// Marks missing from the new list are marked removed at now. New and remade marks are stamped now,
// and the result is ordered by offset.
TEST(PlaceRecord, TheReadersMarksAreNotedWithTheirTime) {
    const QDateTime now = at("2026-12-13T16:00:00Z");
    const QList<Mark> recorded = sample().marks; // 10 kept, 20 taken off
    // 10 taken off here, 30 new, 20 made again.
    const QList<Mark> noted =
        noteMarks(recorded, {{20, "二", "b"}, {30, "三", "c"}}, now);
    ASSERT_EQ(noted.size(), 3);
    EXPECT_EQ(noted[0], (Mark{10, {}, {}, now, true}));
    EXPECT_EQ(noted[1], (Mark{20, "二", "b", now, false}));
    EXPECT_EQ(noted[2], (Mark{30, "三", "c", now, false}));
    // Nothing changed: the times stay, so nothing looks newer than it is.
    EXPECT_EQ(noteMarks(recorded, standingMarks(recorded), now), recorded);
    ASSERT_EQ(standingMarks(noted).size(), 2);
    EXPECT_EQ(standingMarks(noted)[1].offset, 30);
}

} // namespace
