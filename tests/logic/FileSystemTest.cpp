/*
 * Checks fs::isRegularFile and fs::readAll against each kind of place a path can name, and then
 * the fs functions on a file whose on-disk name is GBK bytes. SpecialFiles builds its places in a
 * fresh temporary folder before each test, and TearDown closes the bound socket.
 */
#include "platform/FileSystem.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A place of each kind a path can name; only the regular file and the link to it are files.
class SpecialFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile f(path("book.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text");
        f.close();
        ASSERT_EQ(::mkfifo(native("fifo.txt"), 0600), 0);
        ASSERT_EQ(::symlink(native("book.txt"), native("link.txt")), 0);
        ASSERT_EQ(::symlink(native("fifo.txt"), native("fifo-link.txt")), 0);
        ASSERT_EQ(::symlink("/dev/zero", native("zero.txt")), 0);
        ASSERT_EQ(::symlink(native("gone.txt"), native("dangling.txt")), 0);
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ::strncpy(address.sun_path, native("socket.txt").constData(), sizeof address.sun_path - 1);
        // The address was zeroed, and strncpy copies at most one byte less than sun_path, so the
        // path stays terminated.
        ASSERT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    // Only the socket needs closing; QTemporaryDir removes the folder and its entries.
    void TearDown() override { ::close(socket_); }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // POSIX calls take the encoded bytes of the path, not the QString.
    QByteArray native(const char* name) const { return QFile::encodeName(path(name)); }

    QTemporaryDir dir;
    int socket_ = -1;
};

TEST_F(SpecialFiles, OnlyRegularFilesAndLinksToThemAreRead) {
    const struct {
        const char* name;
        bool regular;
    } cases[] = {{"book.txt", true},       {"link.txt", true},     {"fifo.txt", false},
                 {"fifo-link.txt", false}, {"zero.txt", false},    {"socket.txt", false},
                 {"dangling.txt", false},  {"missing.txt", false}, {"", false}};
    for (const auto& c : cases) {
        // An empty name tests the empty path, not the folder itself.
        const QString p = *c.name ? path(c.name) : QString();
        EXPECT_EQ(fs::isRegularFile(p), c.regular) << c.name;
        // Reading runs apart, so that a FIFO that blocks fails the test instead of hanging it.
        auto read = std::async(std::launch::async, [p] { return fs::readAll(p); });
        // Opening the FIFO for writing lets a reader blocked on it go on, and closing it ends that
        // reader's input. Without this, the std::async future would wait forever when it is
        // destroyed at the end of the iteration.
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << c.name << " blocked";
            ::close(::open(QFile::encodeName(p).constData(), O_WRONLY | O_NONBLOCK)); // release it
            continue;
        }
        const std::optional<QByteArray> bytes = read.get();
        EXPECT_EQ(bytes.has_value(), c.regular) << c.name;
        if (c.regular) {
            EXPECT_EQ(*bytes, QByteArray("text")) << c.name;
        }
    }
    EXPECT_FALSE(fs::isRegularFile(dir.path()));
    EXPECT_FALSE(fs::readAll(dir.path()).has_value());
    // A device is refused when named directly, not only through a link.
    EXPECT_FALSE(fs::readAll(QStringLiteral("/dev/zero")).has_value());
}

} // namespace

namespace {

// A chapter unzipped from a Windows archive: its name is GBK bytes, not UTF-8.
TEST(GbkFileNames, AreListedReadableAndOpenedReadAndReplacedUnderTheirOwnBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray raw = folder + "/\xB5\xDA\x31\xD5\xC2.txt"; // 第1章.txt in GBK
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "text", 4), 4);
    ::close(fd);

    // The raw bytes are listed under the decoded name, and that name reaches the same file again.
    EXPECT_EQ(fs::entryNames(dir.path()), QStringList{QStringLiteral("第1章.txt")});
    const QString path = dir.path() + QStringLiteral("/第1章.txt");
    EXPECT_TRUE(fs::isRegularFile(path));
    EXPECT_EQ(fs::size(path), 4);
    EXPECT_EQ(fs::readAll(path), QByteArray("text"));
    ASSERT_TRUE(fs::writeAll(path, "new text"));
    EXPECT_EQ(fs::entryNames(dir.path()), QStringList{QStringLiteral("第1章.txt")});
    struct stat st {};
    ASSERT_EQ(::stat(raw.constData(), &st), 0);
    // stat through the raw bytes sees the 8 new bytes, so writeAll replaced the file under its own
    // name rather than adding a second one.
    EXPECT_EQ(st.st_size, 8);
    EXPECT_TRUE(fs::remove(path));
    EXPECT_TRUE(fs::entryNames(dir.path()).isEmpty());
}

} // namespace
