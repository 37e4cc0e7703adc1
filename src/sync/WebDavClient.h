// The WebDAV requests the sync needs, each in the background with a time-out.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// How a request ended, in the terms the reader tells the user and acts on.
enum class DavFailure {
    None,
    Unreachable,        // no connection: name unknown, refused, network down
    TimedOut,
    Unauthorized,       // 401: wrong user or password
    CertificateRefused, // the server's certificate did not pass the checks
    PlainRefused,       // plain http to another machine, not agreed to
    NotFound,           // 404
    Changed,            // 412: the file is not what we last saw (a lost race)
    NotDav,             // the address answers, but not as a WebDAV folder
    ServerError,        // any other answer
};

struct DavReply {
    DavFailure failure = DavFailure::None;
    int status = 0;     // the HTTP status, 0 without an answer
    QByteArray etag;
    QByteArray body;
    QString detail;     // Qt's own words, for a log
};

// One WebDAV folder: PROPFIND, MKCOL, GET and PUT with If-Match / If-None-Match, relative to
// the folder's address. Every request runs in the background and ends within the time-out;
// `done` is called once, on the thread of the client. Certificates are checked as Qt checks
// them; plain http leaves the machine only where the user agreed.
class WebDavClient final : public QObject {
    Q_OBJECT
  public:
    struct Account {
        QUrl folder;
        QString user;
        QString password;
        bool plainAgreed = false;
    };
    using Done = std::function<void(const DavReply&)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;

    static constexpr int kTimeoutMs = 15000;

    explicit WebDavClient(QObject* parent = nullptr);

    void setAccount(const Account& account) { account_ = account; }
    const Account& account() const { return account_; }
    void setTimeout(int ms) { timeoutMs_ = ms; }

    void get(const QString& path, Done done, Progress progress = {});
    // With `etag` the file is replaced only while it is still that version; without, it is
    // created only where there is none (If-None-Match: *). Either way a lost race is Changed.
    void put(const QString& path, const QByteArray& body, const QByteArray& etag, Done done);
    void mkcol(const QString& path, Done done);
    // Depth 0 (the item itself) or 1 (a folder and its entries).
    void propfind(const QString& path, int depth, Done done);

  private:
    QNetworkReply* send(const QByteArray& verb, const QString& path, const QByteArray& body,
                        const QList<std::pair<QByteArray, QByteArray>>& headers, Done done);

    QNetworkAccessManager* network_;
    Account account_;
    int timeoutMs_ = kTimeoutMs;
};
