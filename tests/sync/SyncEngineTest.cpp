// Two machines keeping one book in step through a real WebDAV server.
#include "book/BookFingerprint.h"
#include "sync/SyncEngine.h"
#include "sync/SyncStore.h"
#include "WebDavServer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using place_record::Mark;
using place_record::Record;

const QString kBook = book_fingerprint::of(u"第一章　他推开门。\n");

QDateTime at(int minute) {
    return QDateTime(QDate(2026, 12, 13), QTime(15, 0).addSecs(minute * 60), Qt::UTC);
}

// One machine: its own settings folder, records and queue.
struct Machine {
    Machine(const QString& name, const QUrl& folder) : name(name) {
        engine.setAccount({folder, "reader", "secret"});
    }
    Record read(int minute, int offset, QList<Mark> marks = {}) const {
        Record r;
        r.book = kBook;
        r.title = name + ".txt";
        r.machine = name;
        r.readAt = at(minute);
        r.place = {offset, 0.5, QStringLiteral("第%1章").arg(offset)};
        r.marks = std::move(marks);
        return r;
    }
    bool settled(int ms = 20000) {
        return QTest::qWaitFor([&] { return engine.idle(); }, ms);
    }

    QString name;
    QTemporaryDir dir;
    SyncStore store{dir.path() + "/sync"};
    SyncEngine engine{store};
};

Record onServer(const WebDavServer& server) {
    QFile file(server.davFolder() + "/qingdengge/places/" + kBook + ".json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const place_record::Parsed parsed = place_record::fromJson(file.readAll());
    EXPECT_EQ(parsed.status, place_record::Parsed::Status::Ok);
    return parsed.record;
}

TEST(SyncEngine, ReadOnOneMachineOpenOnTheOtherAtThatPlace) {
    WebDavServer server;
    START_SERVER(server);
    Machine office("公司电脑", server.url()), home("家里", server.url());

    office.engine.noteLocal(office.read(10, 500));
    ASSERT_TRUE(office.settled());
    EXPECT_TRUE(office.store.pending().isEmpty());
    EXPECT_EQ(office.engine.health(), SyncEngine::Health::Fine);

    QSignalSpy arrived(&home.engine, &SyncEngine::placeArrived);
    home.engine.fetch(kBook);
    ASSERT_TRUE(home.settled());
    ASSERT_EQ(arrived.size(), 1);
    const Record got = arrived[0][0].value<Record>();
    EXPECT_EQ(got.place.offset, 500);
    EXPECT_EQ(got.machine, QStringLiteral("公司电脑"));
    EXPECT_EQ(home.store.record(kBook)->place.offset, 500);

    // Read on at home; the office's older place, noted late, never wins over it.
    home.engine.noteLocal(home.read(20, 900));
    ASSERT_TRUE(home.settled());
    QSignalSpy officeArrived(&office.engine, &SyncEngine::placeArrived);
    office.engine.noteLocal(office.read(15, 600));
    ASSERT_TRUE(office.settled());
    EXPECT_EQ(onServer(server).place.offset, 900);
    ASSERT_EQ(officeArrived.size(), 1);
    EXPECT_EQ(office.store.record(kBook)->place.offset, 900);
}

TEST(SyncEngine, RacingWritesLoseNothing) {
    WebDavServer server;
    START_SERVER(server);
    Machine a("甲", server.url()), b("乙", server.url());
    QList<Mark> marksA, marksB;
    for (int round = 1; round <= 4; ++round) {
        // Both send in the same moment: each reads the file before the other writes it.
        marksA.append({round * 10, "a", "a", at(round), false});
        marksB.append({round * 10 + 5, "b", "b", at(round), false});
        a.engine.noteLocal(a.read(round, round * 100, marksA));
        b.engine.noteLocal(b.read(round, round * 100 + 1, marksB));
        ASSERT_TRUE(a.settled(30000));
        ASSERT_TRUE(b.settled(30000));
        // Each machine keeps its marks through the other's merge.
        marksA = a.store.record(kBook)->marks;
        marksB = b.store.record(kBook)->marks;
    }
    // A machine that lost every try of a round sends in the next one: each fetches in turn,
    // so the one still holding something sends it and the other then takes the merge of both.
    for (Machine* m : {&a, &b, &a}) {
        m->engine.fetch(kBook);
        ASSERT_TRUE(m->settled());
    }
    const Record final = onServer(server);
    EXPECT_EQ(final.marks.size(), 8); // every mark of both machines
    EXPECT_EQ(final.place.offset, 400); // a tie: 甲 sorts after 乙, on both sides
    EXPECT_EQ(*a.store.record(kBook), final);
    EXPECT_EQ(*b.store.record(kBook), final);
    EXPECT_TRUE(a.store.pending().isEmpty());
    EXPECT_TRUE(b.store.pending().isEmpty());
}

TEST(SyncEngine, OfflineRecordsWaitOnDiskAndGoWhenTheServerIsBack) {
    WebDavServer server;
    START_SERVER(server);
    const QUrl folder = server.url();
    server.stop();
    auto office = std::make_unique<Machine>("公司电脑", folder);
    Machine home("家里", folder);
    office->engine.noteLocal(office->read(10, 500, {{7, "一", "x", at(10), false}}));
    home.engine.noteLocal(home.read(20, 900, {{9, "二", "y", at(20), false}}));
    ASSERT_TRUE(office->settled());
    ASSERT_TRUE(home.settled());
    EXPECT_EQ(office->engine.health(), SyncEngine::Health::Failing);
    EXPECT_EQ(home.engine.health(), SyncEngine::Health::Failing);

    // The office reader ends; its queue is on disk for the next run.
    const QString officeFolder = office->store.folder();
    office->dir.setAutoRemove(false);
    office.reset();
    SyncStore again(officeFolder);
    EXPECT_EQ(again.pending(), QStringList{kBook});
    SyncEngine nextRun(again);

    START_SERVER(server);
    ASSERT_EQ(server.url(), folder);
    nextRun.setAccount({folder, "reader", "secret"});
    home.engine.sendPending();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nextRun.idle(); }, 20000));
    ASSERT_TRUE(home.settled());
    home.engine.fetch(kBook);
    ASSERT_TRUE(home.settled());
    const Record final = onServer(server);
    EXPECT_EQ(final.place.offset, 900);
    EXPECT_EQ(final.marks.size(), 2);
    EXPECT_TRUE(again.pending().isEmpty());
    EXPECT_TRUE(home.store.pending().isEmpty());
    EXPECT_EQ(nextRun.health(), SyncEngine::Health::Fine);
    QDir(officeFolder).removeRecursively();
}

TEST(SyncEngine, AFileOfANewerFormatIsLeftAlone) {
    WebDavServer server;
    START_SERVER(server);
    Machine office("公司电脑", server.url());
    office.engine.noteLocal(office.read(10, 500));
    ASSERT_TRUE(office.settled());
    const QString path = server.davFolder() + "/qingdengge/places/" + kBook + ".json";
    const QByteArray newer = R"({"format": 2, "places": "somewhere else"})";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(newer);
    }
    office.engine.noteLocal(office.read(30, 700));
    ASSERT_TRUE(office.settled());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), newer);
    EXPECT_EQ(office.store.record(kBook)->place.offset, 700);
}

} // namespace
