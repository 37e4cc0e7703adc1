// WebDAV over Qt Network: requests with basic authentication, time-outs, and failures sorted.
#include "WebDavClient.h"

#include "DavListing.h"
#include "ServerAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Qt's own error is tried first. Errors left to the default branch are sorted by HTTP status: 412
// becomes Changed, 405 or 501 becomes NotDav, and status 0 (no HTTP answer at all) becomes
// Unreachable. Any other status becomes ServerError.
DavFailure failureOf(QNetworkReply& reply, int status) {
    switch (reply.error()) {
    case QNetworkReply::NoError:
        return DavFailure::None;
    case QNetworkReply::SslHandshakeFailedError:
        return DavFailure::CertificateRefused;
    // The transfer time-out set in send() ends a stalled reply as cancelled, so both errors count
    // as TimedOut.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return DavFailure::TimedOut;
    case QNetworkReply::AuthenticationRequiredError:
        return DavFailure::Unauthorized;
    case QNetworkReply::ContentNotFoundError:
        return DavFailure::NotFound;
    default:
        break;
    }
    if (status == 401)
        return DavFailure::Unauthorized;
    if (status == 404)
        return DavFailure::NotFound;
    if (status == 412)
        return DavFailure::Changed;
    if (status == 405 || status == 501)
        return DavFailure::NotDav;
    if (status == 0)
        return DavFailure::Unreachable;
    return DavFailure::ServerError;
}

} // namespace

WebDavClient::WebDavClient(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)) {
    // A password is sent with each request, never remembered by Qt nor asked for in a dialog.
    network_->setAutoDeleteReplies(false);
}

QNetworkReply* WebDavClient::send(const QByteArray& verb, const QString& path,
                                  const QByteArray& body,
                                  const QList<std::pair<QByteArray, QByteArray>>& headers,
                                  Done done) {
    // The address is judged before anything is sent. An invalid address, or plain http without
    // consent, never leaves the machine, and the function returns null. Callers must therefore
    // check the pointer before connecting to it, as get() does.
    const server_address::Verdict verdict = server_address::judge(account_.folder);
    if (verdict == server_address::Verdict::Invalid ||
        (verdict == server_address::Verdict::NeedsConsent && !account_.plainAgreed)) {
        const DavFailure failure = verdict == server_address::Verdict::Invalid
                                       ? DavFailure::Unreachable
                                       : DavFailure::PlainRefused;
        // Still in the background: the caller's flow is the same as for an answer.
        QTimer::singleShot(0, this, [done, failure] { done({failure, 0, {}, {}, {}}); });
        return nullptr;
    }
    // The path is relative to the folder's URL. For example, "x.json" under ".../reader/" resolves
    // to ".../reader/x.json".
    QNetworkRequest request(account_.folder.resolved(QUrl(path)));
    request.setTransferTimeout(timeoutMs_);
    // Redirects are followed, except those that would lower the security of the connection.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // The basic credentials are built anew for each request from "user:password" in UTF-8, then
    // base64. An empty user sends no Authorization header at all.
    if (!account_.user.isEmpty())
        request.setRawHeader("Authorization",
                             "Basic " + (account_.user + u':' + account_.password).toUtf8().toBase64());
    // The caller's headers are set after Authorization, so a header of the same name replaces it.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = network_->sendCustomRequest(request, verb, body);
    // This runs once, when the reply finishes, whether it ended by success, error or time-out.
    // `done` therefore receives exactly one DavReply per sent request.
    connect(reply, &QNetworkReply::finished, this, [reply, done] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        DavReply answer;
        answer.status = status;
        answer.failure = failureOf(*reply, status);
        answer.etag = reply->rawHeader("ETag");
        if (reply->isOpen()) // not after a time-out
            answer.body = reply->readAll();
        answer.detail = reply->errorString();
        reply->deleteLater();
        done(answer);
    });
    return reply;
}

void WebDavClient::get(const QString& path, Done done, Progress progress) {
    QNetworkReply* reply = send("GET", path, {}, {}, std::move(done));
    // Progress is connected only when a request really went out; a refused address has no reply to
    // follow.
    if (reply && progress)
        connect(reply, &QNetworkReply::downloadProgress, this, progress);
}

void WebDavClient::put(const QString& path, const QByteArray& body, const QByteArray& etag,
                       Done done) {
    // A server that rejects either condition answers 412, which failureOf turns into Changed.
    const std::pair<QByteArray, QByteArray> condition =
        etag.isEmpty() ? std::pair<QByteArray, QByteArray>("If-None-Match", "*")
                       : std::pair<QByteArray, QByteArray>("If-Match", etag);
    send("PUT", path, body, {condition}, std::move(done));
}

void WebDavClient::mkcol(const QString& path, Done done) {
    send("MKCOL", path, {}, {}, std::move(done));
}

void WebDavClient::propfind(const QString& path, int depth, Done done) {
    // The body is the PROPFIND query from dav_listing, and Depth carries the number given.
    send("PROPFIND", path, dav_listing::request(),
         {{"Depth", QByteArray::number(depth)}, {"Content-Type", "application/xml; charset=utf-8"}},
         std::move(done));
}
