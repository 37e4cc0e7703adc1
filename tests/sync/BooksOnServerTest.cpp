// Book files kept on a real WebDAV server: sent once, listed on the machines that lack them,
// fetched whole or not at all.
#include "book/BookFingerprint.h"
#include "sync/ServerAddress.h"
#include "sync/SyncEngine.h"
#include "sync/SyncStore.h"
#include "WebDavServer.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using place_record::Record;

QByteArray novel(const QString& name) {
    QByteArray text;
    for (int line = 0; line < 2000; ++line)
        text += QStringLiteral("%1　第%2行，青灯照着窗外的雨。\r\n").arg(name).arg(line).toUtf8();
    return text;
}

// One machine: its own records, and books in a folder of its own.
struct Machine {
    Machine(const QString& name, const QUrl& folder) : name(name) {
        engine.setAccount({folder, "reader", "secret"});
    }
    // A book of this machine, read here: its file, and its record sent to the server.
    QString read(const QString& file, const QByteArray& bytes) {
        const QString path = dir.filePath(file);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        Record r;
        r.book = book_fingerprint::of(QString::fromUtf8(bytes));
        r.title = file;
        r.machine = name;
        r.readAt = QDateTime::currentDateTimeUtc();
        r.place = {100, 0.25, QStringLiteral("第三章")};
        engine.noteLocal(r);
        engine.uploadBook(r.book, path);
        return r.book;
    }
    bool settled() {
        return QTest::qWaitFor([&] { return engine.idle(); }, 20000);
    }
    QList<Record> remote() {
        QList<Record> books;
        bool done = false;
        engine.remoteBooks([&](const QList<Record>& found) {
            books = found;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        return books;
    }
    struct Fetched {
        QString path;
        DavFailure failure = DavFailure::ServerError;
        qint64 received = 0, total = 0;
    };
    Fetched fetch(const Record& book) {
        Fetched got;
        bool done = false;
        engine.downloadBook(
            book, books(),
            [&](qint64 received, qint64 total) {
                got.received = received;
                got.total = total;
            },
            [&](const QString& path, DavFailure failure) {
                got.path = path;
                got.failure = failure;
                done = true;
            });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        return got;
    }
    QString books() const { return dir.filePath("books"); }

    QString name;
    QTemporaryDir dir;
    SyncStore store{dir.path() + "/sync"};
    SyncEngine engine{store};
};

// How many times the server took a request ("PUT /dav/…") with success.
int taken(const WebDavServer& server, const QString& request) {
    QFile log(QFileInfo(server.davFolder()).path() + "/access.log");
    EXPECT_TRUE(log.open(QIODevice::ReadOnly));
    return QString::fromUtf8(log.readAll()).count(request + " HTTP/1.1 2");
}

TEST(BooksOnServer, SentOnceListedWhereMissingFetchedByteForByte) {
    WebDavServer server;
    START_SERVER(server);
    Machine office("公司电脑", server.url()), home("家里", server.url());
    const QByteArray bytes = novel("凡人");
    const QString onlyThere = office.read("凡人.txt", bytes);
    const QString both = office.read("诛仙.txt", novel("诛仙"));
    ASSERT_TRUE(office.settled());
    home.read("诛仙（家）.txt", novel("诛仙"));
    ASSERT_TRUE(home.settled());

    QFile kept(server.davFolder() + "/qingdengge/books/" + onlyThere + ".txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
    // Read again, an unchanged book is not sent again, by this machine nor another.
    office.engine.uploadBook(onlyThere, office.dir.filePath("凡人.txt"));
    ASSERT_TRUE(office.settled());
    for (const QString& book : {onlyThere, both})
        EXPECT_EQ(taken(server, "PUT /dav/" + server_address::bookFile(book)), 1);

    // Home lists the book it lacks, with the office's place, and not the one it has.
    const QList<Record> remote = home.remote();
    ASSERT_EQ(remote.size(), 1);
    EXPECT_EQ(remote[0].book, onlyThere);
    EXPECT_EQ(remote[0].title, "凡人.txt");
    EXPECT_EQ(remote[0].machine, "公司电脑");
    EXPECT_TRUE(office.remote().isEmpty());

    const Machine::Fetched fetched = home.fetch(remote[0]);
    EXPECT_EQ(fetched.failure, DavFailure::None);
    EXPECT_EQ(fetched.path, home.books() + "/凡人.txt");
    QFile file(fetched.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(fetched.received, bytes.size());
    EXPECT_EQ(fetched.total, bytes.size());
    // Fetched, it is no longer listed; a second copy never replaces a file of that name.
    EXPECT_TRUE(home.remote().isEmpty());
    EXPECT_EQ(home.fetch(remote[0]).path, home.books() + "/凡人 (2).txt");
}

// A server that answers every request with a book cut short: headers promising the whole,
// half the bytes, and the connection closed.
class CuttingServer final : public QTcpServer {
  public:
    explicit CuttingServer(QByteArray body) : body_(std::move(body)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                              QByteArray::number(body_.size()) + "\r\n\r\n" +
                              body_.left(body_.size() / 2));
                socket->flush();
                socket->disconnectFromHost();
            });
        });
    }

  private:
    QByteArray body_;
};

TEST(BooksOnServer, AFailedOrShortFetchLeavesNoFile) {
    WebDavServer server;
    START_SERVER(server);
    Machine office("公司电脑", server.url()), home("家里", server.url());
    const QString book = office.read("凡人.txt", novel("凡人"));
    ASSERT_TRUE(office.settled());
    Record record = home.remote().value(0);
    ASSERT_EQ(record.book, book);

    // The file gone from the server, the server away, the connection cut mid-book.
    ASSERT_TRUE(QFile::remove(server.davFolder() + "/" + server_address::bookFile(book)));
    EXPECT_EQ(home.fetch(record).failure, DavFailure::NotFound);
    server.stop();
    EXPECT_EQ(home.fetch(record).failure, DavFailure::Unreachable);
    CuttingServer cutting(novel("凡人"));
    ASSERT_TRUE(cutting.listen(QHostAddress::LocalHost));
    home.engine.setAccount(
        {QUrl(QStringLiteral("http://127.0.0.1:%1/dav/").arg(cutting.serverPort())), "", ""});
    const Machine::Fetched cut = home.fetch(record);
    EXPECT_NE(cut.failure, DavFailure::None);
    EXPECT_TRUE(cut.path.isEmpty());
    EXPECT_TRUE(QDir(home.books()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(home.books()).entryList(QDir::Files | QDir::Hidden).join(", ").toStdString();
}

} // namespace
