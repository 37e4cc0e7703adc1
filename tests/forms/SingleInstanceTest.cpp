#include "platform/SingleInstance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <atomic>
#include <thread>

namespace {

// A later start of the program: claims the folder from its own thread, as the second process
// would, while this thread's event loop lets the first one answer.
bool laterStartClaims(const QString& folder, const QString& document) {
    std::atomic<bool> done = false;
    bool first = true;
    std::thread later([&] {
        SingleInstance instance(folder);
        first = instance.claim(document);
        done = true;
    });
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, 15000);
    later.join();
    EXPECT_TRUE(ended);
    return first;
}

TEST(SingleInstance, ALaterStartHandsItsDocumentToTheReaderOfTheSameFolder) {
    QTemporaryDir folder;
    SingleInstance reader(folder.path());
    QSignalSpy received(&reader, &SingleInstance::received);
    ASSERT_TRUE(reader.claim(QString()));

    for (const QString& document : {QStringLiteral("/书/第 2 章.txt"), QString()}) {
        received.clear();
        EXPECT_FALSE(laterStartClaims(folder.path(), document)) << document.toStdString();
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0][0].toString(), document);
    }
}

TEST(SingleInstance, ReadersOfDifferentFoldersStaySeparate) {
    QTemporaryDir one;
    QTemporaryDir other;
    SingleInstance reader(one.path());
    ASSERT_TRUE(reader.claim(QString()));
    QSignalSpy received(&reader, &SingleInstance::received);
    EXPECT_TRUE(laterStartClaims(other.path(), QStringLiteral("/a.txt")));
    EXPECT_TRUE(received.isEmpty());
}

TEST(SingleInstance, ASocketLeftByACrashedReaderIsTakenOver) {
    QTemporaryDir folder;
    SingleInstance reader(folder.path());
    {
        QFile left(reader.serverName());
        ASSERT_TRUE(left.open(QIODevice::WriteOnly)); // nobody listens behind it
    }
    ASSERT_TRUE(reader.claim(QString()));
    QSignalSpy received(&reader, &SingleInstance::received);
    EXPECT_FALSE(laterStartClaims(folder.path(), QStringLiteral("/a.txt")));
    EXPECT_EQ(received.size(), 1);
}

} // namespace
