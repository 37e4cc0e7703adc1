/*
 * Tests the writing side of fs: writeFile replacing files whole, through links and at the longest
 * names; removal of leftover temporaries; refusals with their fs::Failure; a full disk; missing
 * rights; copy and move that never replace; and the trash. Tests that must change a whole process
 * run their body through inChild and return kSkipped when the system does not allow that, and the
 * parent turns that code into a skip.
 */
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <fcntl.h>
#include <functional>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exit code a child body returns when it cannot set up its conditions, set apart from the step
// codes 0 to 4.
constexpr int kSkipped = 77;

QByteArray contentOf(const QString& path) {
    QFile f(path);
    // A marker instead of empty bytes, so a file that cannot be read never matches expected
    // content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs `body` in a child process (its exit code is the result), so that it can change
// what only a whole process can: its user, its mounts.
int inChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which matches no code a body returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool writeProc(const char* file, const QByteArray& text) {
    const int fd = ::open(file, O_WRONLY);
    const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Mounts of our own, as root or, where the system allows it, in a user namespace.
bool ownMounts() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // Root only needs a new mount namespace. Another user first gets a user namespace in which it
    // maps itself to uid and gid 0, with setgroups denied, because the kernel accepts an
    // unprivileged gid_map only after that.
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
               !writeProc("/proc/self/setgroups", "deny") ||
               !writeProc("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
               !writeProc("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1")) {
        return false;
    }
    // Making every mount private keeps a tmpfs mounted later out of the parent's view.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Root passes every permission check: a user without rights stands in for it.
bool withoutRootRights() {
    if (::geteuid() != 0)
        return true;
    const passwd* nobody = ::getpwnam("nobody");
    // The group is changed first, because after setuid to nobody the process can no longer change
    // it.
    return nobody && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
}

class FileWriting : public ::testing::Test {
  protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QStringList entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir;
};

TEST_F(FileWriting, ReplacesTheWholeFileAndKeepsALinkAndItsMode) {
    // The old content is longer than the new one, so a file only overwritten in place would keep a
    // tail.
    put(path("book.txt"), "a much longer old content");
    ::chmod(QFile::encodeName(path("book.txt")).constData(), 0640);
    ASSERT_TRUE(QFile::link(path("book.txt"), path("link.txt")));
    EXPECT_EQ(fs::writeFile(path("link.txt"), "new"), fs::Failure::None);
    EXPECT_EQ(contentOf(path("book.txt")), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("book.txt")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), (QStringList{"book.txt", "link.txt"})); // no temporary left
}

// The temporary beside a file of the longest names stays within a name's 255 bytes, cut
// between characters.
TEST_F(FileWriting, NamesAtTheLimitAreWritten) {
    for (const QString& name : {QString(250, u'x') + QStringLiteral(".txt"),
                                QString(83, u'章') + QStringLiteral(".txt")}) {
        // In UTF-8 the names take 254 and 253 bytes: 250 + 4, and 83 × 3 + 4.
        ASSERT_LE(QFile::encodeName(name).size(), 255);
        EXPECT_EQ(fs::writeFile(dir.filePath(name), "long"), fs::Failure::None);
        EXPECT_EQ(contentOf(dir.filePath(name)), QByteArray("long"));
        EXPECT_EQ(entries(), QStringList{name}); // no temporary left
        QFile::remove(dir.filePath(name));
    }
    // 90 characters of 3 bytes each are cut to 85, exactly 255 bytes. In a😀 the pair needs 4 bytes
    // after a, so with a limit of 4 it is dropped whole.
    EXPECT_EQ(fs::shortenedName(QString(90, u'章'), 255), QString(85, u'章'));
    EXPECT_EQ(fs::shortenedName(QStringLiteral("a😀"), 4), QStringLiteral("a"));
}

// What a killed writer left goes; a temporary being written, another user's file and names
// of other patterns stay.
TEST_F(FileWriting, LeftoverTemporariesAreRemovedWhenNoOneHoldsThem) {
    for (const char* name : {"book.txt.qdg4242-0", "book.txt.qdg77-1", "book.txt.qdg", "notes.qdg1-x",
                             "book.txt"})
        put(path(name), "x");
    // An exclusive flock on an open descriptor marks a writer at work, and it lasts until the
    // close at the end.
    const int held = ::open(QFile::encodeName(path("book.txt.qdg77-1")).constData(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0); // a writer at work
    put(path("theirs.txt.qdg5-0"), "x");
    const passwd* nobody = ::getpwnam("nobody");
    // chown to another user works only with rights; without them the file stays ours and is
    // expected to go.
    const bool chowned = nobody && ::chown(QFile::encodeName(path("theirs.txt.qdg5-0")).constData(),
                                           nobody->pw_uid, nobody->pw_gid) == 0;
    fs::removeLeftoverTemporaries(dir.path());
    // Of the files made here, only book.txt.qdg4242-0 is expected to go, and theirs.txt.qdg5-0 too
    // when it still belongs to us.
    QStringList expected{"book.txt", "book.txt.qdg", "book.txt.qdg77-1", "notes.qdg1-x"};
    if (chowned)
        expected.append("theirs.txt.qdg5-0");
    expected.sort();
    EXPECT_EQ(entries(), expected);
    ::close(held);
}

TEST_F(FileWriting, RefusesWhatIsNoRegularFileAndSaysWhy) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    QDir(dir.path()).mkdir(QStringLiteral("folder.txt"));
    EXPECT_EQ(fs::writeFile(path("pipe.txt"), "x"), fs::Failure::NotAFile); // and no hang
    EXPECT_EQ(fs::writeFile(path("folder.txt"), "x"), fs::Failure::NotAFile);
    EXPECT_EQ(fs::writeFile(path("gone/a.txt"), "x"), fs::Failure::Missing);
    EXPECT_FALSE(fs::isRegularFile(path("pipe.txt")));
    // An existing folder is already what makeFolder asks for, so it is no failure; a plain file in
    // its place gives NotAFile.
    EXPECT_EQ(fs::makeFolder(path("folder.txt")), fs::Failure::None);
    put(path("plain"), "x");
    EXPECT_EQ(fs::makeFolder(path("plain")), fs::Failure::NotAFile);
}

TEST_F(FileWriting, AFullDiskIsNamedAndLeavesTheOldContent) {
    const QByteArray small = QFile::encodeName(path("small"));
    QDir().mkpath(path("small"));
    const int result = inChild([&] {
        // 64 KiB of tmpfs cannot take the 512 KiB write that follows.
        if (!ownMounts() || ::mount("none", small.constData(), "tmpfs", 0, "size=64k") != 0)
            return kSkipped;
        // Each failing step returns its own code, so the parent's EXPECT shows which step broke.
        const QString book = QString::fromLocal8Bit(small) + QStringLiteral("/book.txt");
        if (fs::writeFile(book, "old") != fs::Failure::None)
            return 1;
        if (fs::writeFile(book, QByteArray(512 * 1024, 'x')) != fs::Failure::DiskFull)
            return 2;
        if (contentOf(book) != "old")
            return 3;
        // A single file means the temporary of the failed write was removed.
        return QDir(QString::fromLocal8Bit(small)).entryList(QDir::Files | QDir::Hidden).size() == 1
                   ? 0
                   : 4;
    });
    if (result == kSkipped)
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(result, 0);
}

TEST_F(FileWriting, AFolderWithoutRightsIsNamedAndCannotBeListed) {
    // The parent stays 0755 so the folder can be reached, and closed gets 0311, which lets others
    // only pass through it.
    QDir().mkpath(path("closed"));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(path("closed")).constData(), 0311); // no reading, no writing
    const QString closed = path("closed");
    // Rights are given up in a child, so the test process keeps its own.
    const int result = inChild([&] {
        if (!withoutRootRights())
            return kSkipped;
        if (fs::writeFile(closed + QStringLiteral("/a.txt"), "x") != fs::Failure::NoPermission)
            return 1;
        // The root folder, listable by all, shows that the check is not simply false.
        if (fs::isListableFolder(closed) || !fs::isListableFolder(QStringLiteral("/")))
            return 2;
        return 0;
    });
    ::chmod(QFile::encodeName(closed).constData(), 0755);
    // Rights were given back before this point, so QTemporaryDir can remove the folder even when
    // the test skips.
    if (result == kSkipped)
        GTEST_SKIP() << "cannot give up root rights";
    EXPECT_EQ(result, 0);
}

TEST_F(FileWriting, CopyingLeavesTheSourceAndNeverReplaces) {
    put(path("a.ico"), "icon");
    EXPECT_EQ(fs::copyNoReplace(path("a.ico"), path("b.ico")), fs::Failure::None);
    EXPECT_EQ(contentOf(path("a.ico")), QByteArray("icon"));
    EXPECT_EQ(contentOf(path("b.ico")), QByteArray("icon"));
    put(path("c.ico"), "other");
    EXPECT_EQ(fs::copyNoReplace(path("a.ico"), path("c.ico")), fs::Failure::Exists);
    EXPECT_EQ(contentOf(path("c.ico")), QByteArray("other"));
    EXPECT_EQ(fs::moveNoReplace(path("a.ico"), path("c.ico")), fs::Failure::Exists);
}

TEST_F(FileWriting, TrashKeepsTheFileWhereAFileManagerFindsIt) {
    // The desktop's trash of a home folder of our own.
    const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
    // The trash follows the freedesktop.org layout under XDG_DATA_HOME: Trash/files holds the file
    // and Trash/info holds a .trashinfo with its Path= line.
    qputenv("HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
    put(path("第1章.txt"), "text");
    const fs::Failure failure = fs::moveToTrash(path("第1章.txt"));
    // The environment is put back right after the call and before any check, and a variable that
    // was unset is unset again.
    qputenv("HOME", home);
    data.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", data);
    EXPECT_EQ(failure, fs::Failure::None);
    EXPECT_FALSE(QFile::exists(path("第1章.txt")));
    EXPECT_EQ(contentOf(path("data/Trash/files/第1章.txt")), QByteArray("text"));
    EXPECT_TRUE(contentOf(path("data/Trash/info/第1章.txt.trashinfo")).contains("Path="));
    // Trashing the same path again finds nothing and gives Missing.
    EXPECT_EQ(fs::moveToTrash(path("第1章.txt")), fs::Failure::Missing);
}

} // namespace
