/*
 * Checks place_merge::merge. It reconciles this machine's place_record::Record with the server's
 * parsed copy and returns an Outcome: the kept record, whether to write the server, and whether
 * the place came from the server. The place goes to the newer readAt, with ties broken by machine
 * name, while bookmarks join mark by mark whichever side wins.
 */
#include "sync/PlaceMerge.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

using namespace place_record;

// A fixed UTC instant, so only the minute differs between records.
QDateTime at(int minute) {
    return QDateTime(QDate(2026, 12, 13), QTime(15, minute), Qt::UTC);
}

// A negative minute leaves readAt null, meaning never read. The chapter is built from the offset,
// so it shows which side's place was kept.
Record read(const char* machine, int minute, int offset, QList<Mark> marks = {}) {
    Record r;
    r.book = QStringLiteral("b00k");
    r.title = QStringLiteral("书.txt");
    r.machine = QString::fromUtf8(machine);
    r.readAt = minute < 0 ? QDateTime() : at(minute);
    r.place = {offset, offset / 1000.0, QStringLiteral("第%1章").arg(offset)};
    r.marks = std::move(marks);
    return r;
}

// Wraps a record as a successfully parsed server copy.
Parsed ok(const Record& r) {
    return {Parsed::Status::Ok, r};
}

// The same place arriving with a newer time changes nothing on either side. A null readAt loses to
// any time. A Newer-format copy is neither read nor overwritten. A default Parsed, which is
// malformed, is overwritten with ours.
TEST(PlaceMerge, NewestPlaceWinsAndOlderNeverOverwrites) {
    const struct {
        const char* name;
        Record local;
        std::optional<Parsed> server;
        int keptOffset;
        bool writeServer;
        bool placeFromServer;
    } cases[] = {
        {"no server copy yet", read("家", 10, 100), std::nullopt, 100, true, false},
        {"ours is newer", read("家", 20, 200), ok(read("公司", 10, 100)), 200, true, false},
        {"theirs is newer", read("家", 10, 100), ok(read("公司", 20, 200)), 200, false, true},
        {"the same", read("家", 10, 100), ok(read("家", 10, 100)), 100, false, false},
        {"newer there, same place", read("家", 10, 100), ok(read("公司", 20, 100)), 100, false, false},
        {"never read here", read("家", -1, 0), ok(read("公司", 5, 300)), 300, false, true},
        {"never read there", read("家", 5, 300), ok(read("公司", -1, 0)), 300, true, false},
        // A tie goes to the machine whose name sorts after, on both sides.
        {"tie, ours sorts after", read("b", 10, 100), ok(read("a", 10, 200)), 100, true, false},
        {"tie, theirs sorts after", read("a", 10, 100), ok(read("b", 10, 200)), 200, false, true},
        {"newer format left alone", read("家", 30, 300), Parsed{Parsed::Status::Newer, {}}, 300,
         false, false},
        {"malformed written over", read("家", 10, 100), Parsed{}, 100, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const place_merge::Outcome out = place_merge::merge(c.local, c.server);
        EXPECT_EQ(out.kept.place.offset, c.keptOffset);
        EXPECT_EQ(out.writeServer, c.writeServer);
        EXPECT_EQ(out.placeFromServer, c.placeFromServer);
        EXPECT_EQ(out.kept.book, c.local.book);
        // Merging the outcome once more changes nothing on either side.
        const place_merge::Outcome again = place_merge::merge(out.kept, ok(out.kept));
        EXPECT_FALSE(again.writeServer);
        EXPECT_EQ(again.kept, out.kept);
    }
}

// The winning record is taken whole: its machine, read time and chapter replace ours, not just the
// offset.
TEST(PlaceMerge, TheWinnerBringsItsMachineTimeAndChapter) {
    const place_merge::Outcome out = place_merge::merge(read("家", 10, 100), ok(read("公司", 20, 200)));
    EXPECT_EQ(out.kept.machine, QStringLiteral("公司"));
    EXPECT_EQ(out.kept.readAt, at(20));
    EXPECT_EQ(out.kept.place.chapter, QStringLiteral("第200章"));
}

// For each offset, the mark with the later time wins. At equal times a removal wins, whichever
// side holds it. Removed marks stay in the list so the removal can spread.
TEST(PlaceMerge, BookmarksJoinMarkByMarkTheLastActWinning) {
    const Mark kept10{10, "一", "a", at(1), false};
    const Mark removed10{10, {}, {}, at(5), true};
    const Mark made20{20, "二", "b", at(2), false};
    const Mark made30{30, "三", "c", at(3), false};
    const Mark removed30Early{30, {}, {}, at(1), true};
    const Mark remade30Tie{30, "三", "c", at(4), false};
    const Mark removed30Tie{30, {}, {}, at(4), true};
    const struct {
        const char* name;
        QList<Mark> ours, theirs, joined;
    } cases[] = {
        {"each side's own marks join", {kept10}, {made20}, {kept10, made20}},
        {"taken off later there", {kept10}, {removed10}, {removed10}},
        {"taken off later here", {removed10}, {kept10}, {removed10}},
        {"made again after taken off", {removed30Early}, {made30}, {made30}},
        {"a tie takes it off", {remade30Tie}, {removed30Tie}, {removed30Tie}},
        {"a tie takes it off, either side", {removed30Tie}, {remade30Tie}, {removed30Tie}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The older place loses, but its marks still count.
        const place_merge::Outcome out =
            place_merge::merge(read("家", 10, 100, c.ours), ok(read("公司", 20, 200, c.theirs)));
        EXPECT_EQ(out.kept.marks, c.joined);
        // The server is written only when the joined marks differ from its own.
        EXPECT_EQ(out.writeServer, c.joined != c.theirs);
    }
}

} // namespace
