#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <unistd.h>

namespace {

constexpr int kConnectMs = 1000;
// The running reader may be busy opening a large novel before it answers.
constexpr int kAnswerMs = 10000;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

// The user's own runtime folder where there is one: no other user can reach the socket.
QString socketFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

} // namespace

SingleInstance::SingleInstance(const QString& settingsFolder, QObject* parent) : QObject(parent) {
    const QString folder = QFileInfo(settingsFolder).canonicalFilePath();
    const QByteArray key =
        QByteArray::number(getuid()) + ':' + (folder.isEmpty() ? settingsFolder : folder).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    name_ = socketFolder() + QStringLiteral("/qingdengge-") + QString::fromLatin1(hash.left(16));
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_.nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] { readFrom(client); });
            readFrom(client);
        }
    });
}

bool SingleInstance::claim(const QString& document) {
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
    socket.write(document.toUtf8() + '\n');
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

void SingleInstance::readFrom(QLocalSocket* client) {
    if (!client->canReadLine())
        return;
    QByteArray line = client->readLine();
    line.chop(1);
    client->write(kAnswer);
    client->disconnectFromServer();
    // Opening may ask a question first, whose event loop can delete this connection while
    // its own signal is still reading it: the document goes on from the event loop.
    QMetaObject::invokeMethod(
        this, [this, document = QString::fromUtf8(line)] { emit received(document); },
        Qt::QueuedConnection);
}
