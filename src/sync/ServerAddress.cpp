// Judging the sync server's address and naming the reader's files under it.
#include "ServerAddress.h"

#include <QRegularExpression>

namespace server_address {

QUrl folder(const QString& typed) {
    QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("https://"));
    // Strict parsing leaves a malformed address invalid; it is returned without a slash added, and
    // judge calls it Invalid.
    QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

bool isLoopback(const QString& host) {
    // QUrl gives IPv6 hosts without brackets and compressed ("::1").
    static const QRegularExpression ipv4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
           host == QStringLiteral("::1") || ipv4.match(host).hasMatch();
}

Verdict judge(const QUrl& folder) {
    const QString scheme = folder.scheme().toLower();
    if (!folder.isValid() || folder.host().isEmpty() ||
        (scheme != QStringLiteral("https") && scheme != QStringLiteral("http")))
        return Verdict::Invalid;
    // Plain http is used without the user's consent only toward this machine.
    if (scheme == QStringLiteral("http") && !isLoopback(folder.host()))
        return Verdict::NeedsConsent;
    return Verdict::Usable;
}

QString kRoot() {
    // There is no leading slash, so these names resolve under the folder address, to which folder
    // adds a trailing "/".
    return QStringLiteral("qingdengge/");
}

QString placesFolder() {
    return kRoot() + QStringLiteral("places/");
}

QString booksFolder() {
    return kRoot() + QStringLiteral("books/");
}

QString placeFile(const QString& book) {
    return placesFolder() + book + QStringLiteral(".json");
}

QString bookFile(const QString& book) {
    return booksFolder() + book + QStringLiteral(".txt");
}

bool isFingerprint(const QString& name) {
    // Only lowercase hex is accepted, so a name with uppercase hex digits is not taken as a
    // fingerprint.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(name).hasMatch();
}

} // namespace server_address
