/*
 * Tests SyncStore, which files one JSON record per book fingerprint plus a pending list in a
 * folder. Both outlive the store object, so a new store opened on the same folder reads them back.
 * A record file that does not parse, or that names a different book, counts as no record. Pending
 * entries that are not fingerprints are skipped on reading.
 */
#include "sync/SyncStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

const QString kA = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kB = QStringLiteral("fedcba9876543210fedcba9876543210");

TEST(SyncStore, RecordsAndTheQueueOutliveTheRun) {
    QTemporaryDir dir;
    // The sync subfolder does not exist yet, and save must still succeed.
    const QString folder = dir.path() + "/sync";
    {
        SyncStore store(folder);
        EXPECT_FALSE(store.record(kA));
        place_record::Record record;
        record.book = kA;
        record.place.offset = 42;
        EXPECT_EQ(store.save(record), fs::Failure::None);
        EXPECT_EQ(store.addPending(kA), fs::Failure::None);
        EXPECT_EQ(store.addPending(kB), fs::Failure::None);
        // Adding kA a second time adds no duplicate; the list keeps first-added order.
        EXPECT_EQ(store.addPending(kA), fs::Failure::None);
    }
    // The first store was destroyed at the closing brace, so this one sees only what reached the
    // disk.
    SyncStore again(folder);
    ASSERT_TRUE(again.record(kA));
    EXPECT_EQ(again.record(kA)->place.offset, 42);
    // books lists only books with a saved record; kB was only queued.
    EXPECT_EQ(again.books(), QStringList{kA});
    EXPECT_EQ(again.pending(), (QStringList{kA, kB}));
    EXPECT_EQ(again.removePending(kA), fs::Failure::None);
    // A fresh store confirms the removal was written to disk, not only kept in memory.
    EXPECT_EQ(SyncStore(folder).pending(), QStringList{kB});
}

TEST(SyncStore, ABadFileIsNoRecord) {
    QTemporaryDir dir;
    SyncStore store(dir.path());
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(kA + ".json", "{not json");
    place_record::Record other;
    other.book = kB; // a record filed under another book's name
    // This write replaces the bad JSON. The record parses, but its book is kB, so it is not
    // accepted as kA's.
    write(kA + ".json", place_record::toJson(other));
    EXPECT_FALSE(store.record(kA));
    // A path and a number in the array are dropped, and only the valid fingerprint is kept.
    write("pending.json", "[\"../x\", 3, \"" + kB.toLatin1() + "\"]");
    EXPECT_EQ(store.pending(), QStringList{kB});
    // A name that is not a fingerprint is refused before any file is read.
    EXPECT_FALSE(store.record("../" + kA));
}

} // namespace
