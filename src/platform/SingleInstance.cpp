// The single reader's local socket: claiming it, handing a document over, serving hand-overs.
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kConnectMs = 1000;
// The running reader may be busy opening a large novel before it answers.
constexpr int kAnswerMs = 10000;
// A connection that says nothing is let go after this long, freeing its place.
constexpr int kSilenceMs = 10000;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
// Ends a hand-over: a path holds any byte but this one, line breaks included.
constexpr char kEnd = '\0';

// A folder of this user's that no one else can enter.
bool isPrivate(const QString& folder) {
    struct stat st {};
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// The peer at the other end of a local socket runs as this user.
bool sameUser(const QLocalSocket& socket) {
    ucred peer {};
    socklen_t length = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &length) == 0 &&
           peer.uid == ::getuid();
}

} // namespace

QString SingleInstance::privateFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivate(runtime))
        return runtime;
    // Made here, or found made by an earlier start: taken only if it is still ours alone.
    const QString own = QDir::tempPath() + QStringLiteral("/qingdengge-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return isPrivate(own) ? own : QString();
}

SingleInstance::SingleInstance(const QString& settingsFolder, QObject* parent) : QObject(parent) {
    const QString folder = QFileInfo(settingsFolder).canonicalFilePath();
    const QByteArray key =
        QByteArray::number(getuid()) + ':' + (folder.isEmpty() ? settingsFolder : folder).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    if (const QString place = privateFolder(); !place.isEmpty())
        name_ = place + QStringLiteral("/qingdengge-") + QString::fromLatin1(hash.left(16));
    else
        qWarning("No private folder for the reader's socket: a later start opens a reader of its own");
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.setMaxPendingConnections(kMostClients);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_.nextPendingConnection())
            accept(client);
    });
}

bool SingleInstance::claim(const QString& document) {
    if (name_.isEmpty())
        return true;
    if (handOver(document))
        return false;
    if (listen())
        return true;
    // The name is taken: by a reader that started at the same moment, or left behind by one
    // that crashed.
    if (handOver(document))
        return false;
    QLocalServer::removeServer(name_);
    listen(); // should it fail, a reader that later starts cannot find this one: still run
    return true;
}

bool SingleInstance::handOver(const QString& document) const {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    if (!sameUser(socket)) { // not ours: it gets no path, and this start runs a reader
        qWarning("The reader's socket is held by another user");
        return false;
    }
    socket.write(document.toUtf8() + kEnd);
    socket.flush();
    // Connected, the reader exists: should it not answer in time, still do not start a second.
    while (socket.bytesAvailable() < kAnswer.size() && socket.waitForReadyRead(kAnswerMs)) {
    }
    if (socket.readAll() != kAnswer)
        qWarning("青灯阁 is already running, but did not answer");
    return true;
}

bool SingleInstance::listen() {
    return server_.listen(name_);
}

void SingleInstance::accept(QLocalSocket* client) {
    if (clients_ >= kMostClients || !sameUser(*client)) {
        client->abort();
        client->deleteLater();
        return;
    }
    ++clients_;
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QObject::destroyed, this, [this] { --clients_; });
    connect(client, &QLocalSocket::readyRead, this, [this, client] { readFrom(client); });
    QTimer::singleShot(kSilenceMs, client, [client] { client->abort(); });
    readFrom(client);
}

void SingleInstance::readFrom(QLocalSocket* client) {
    const QByteArray waiting = client->peek(kLongestMessage + 1);
    const qsizetype end = waiting.indexOf(kEnd);
    if (end < 0) {
        if (waiting.size() > kLongestMessage) // no path is this long
            client->abort();
        return;
    }
    const QByteArray message = client->read(end + 1).chopped(1);
    client->write(kAnswer);
    client->disconnectFromServer();
    // Opening may ask a question first, whose event loop can delete this connection while
    // its own signal is still reading it: the document goes on from the event loop.
    QMetaObject::invokeMethod(
        this, [this, document = QString::fromUtf8(message)] { emit received(document); },
        Qt::QueuedConnection);
}
