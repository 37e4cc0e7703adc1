#include "platform/SingleInstance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QDir>
#include <QLocalSocket>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// A later start's raw connection, sending `bytes` as they are.
struct RawClient {
    explicit RawClient(const QString& name) { socket.connectToServer(name); }
    QLocalSocket socket;
};

TEST(SingleInstance, HandOversAreBoundedAndAPathWithALineBreakArrivesWhole) {
    QTemporaryDir folder;
    SingleInstance reader(folder.path());
    QSignalSpy received(&reader, &SingleInstance::received);
    ASSERT_TRUE(reader.claim(QString()));
    const QString broken = QStringLiteral("/书/第一行\n第二行.txt");
    EXPECT_FALSE(laterStartClaims(folder.path(), broken));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0][0].toString(), broken);

    // Endless bytes without an end are cut off; so are connections beyond the few served.
    RawClient endless(reader.serverName());
    ASSERT_TRUE(endless.socket.waitForConnected(1000));
    endless.socket.write(QByteArray(SingleInstance::kLongestMessage + 100, 'x'));
    std::vector<std::unique_ptr<RawClient>> crowd;
    for (int i = 0; i < SingleInstance::kMostClients + 3; ++i)
        crowd.push_back(std::make_unique<RawClient>(reader.serverName()));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return endless.socket.state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::count_if(crowd.begin(), crowd.end(), [](const auto& c) {
                   return c->socket.state() == QLocalSocket::UnconnectedState;
               }) >= 3;
    }, 5000));
    EXPECT_EQ(received.size(), 1);
}

// Without a runtime folder the socket goes to a folder of the user's own in the temporary
// folder. One that another user made first is not taken: no path is handed to them, and the
// start runs a reader of its own.
TEST(SingleInstance, AFolderAnotherUserMadeFirstGetsNoPath) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root to stand in for another user";
    QTemporaryDir temp;
    ::chmod(QFile::encodeName(temp.path()).constData(), 0777);
    const QByteArray oldTmp = qgetenv("TMPDIR"), oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    QTemporaryDir settings;
    const QString name = SingleInstance(settings.path()).serverName();
    const QString own = SingleInstance::privateFolder();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(name.startsWith(own + u'/'));
    ASSERT_TRUE(QDir(own).removeRecursively());

    // Another user's process makes the folder and listens where the reader would.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t squatter = ::fork();
    if (squatter == 0) {
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0 ||
            ::mkdir(QFile::encodeName(own).constData(), 0777) != 0)
            ::_exit(2);
        ::chmod(QFile::encodeName(own).constData(), 0777);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(name).constData(),
                     sizeof address.sun_path - 1);
        if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(server, 4) != 0)
            ::_exit(3);
        ::chmod(address.sun_path, 0777);
        [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
        pollfd waiting{server, POLLIN, 0};
        ::_exit(::poll(&waiting, 1, 3000) == 0 ? 0 : 1); // 1: someone came to it
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    SingleInstance reader(settings.path());
    EXPECT_TRUE(reader.claim(QStringLiteral("/secret/book.txt"))); // runs a reader of its own
    int status = 0;
    ::waitpid(squatter, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(ready[0]);
    ::close(ready[1]);
    oldTmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", oldTmp);
    oldRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

} // namespace
