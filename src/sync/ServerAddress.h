// The sync server's address as the user gives it: what may be used, and the files under it.
#pragma once

#include <QString>
#include <QUrl>

// The address of the WebDAV folder the reader keeps its records in, as typed by the user.
namespace server_address {

enum class Verdict {
    Usable,        // https, or http to this machine
    NeedsConsent,  // plain http to another machine: sent only after the user agrees
    Invalid,       // not an http(s) address with a host
};

// The folder's address: blanks trimmed, "https://" assumed where no scheme is typed, and a
// trailing slash so that names resolve inside it.
QUrl folder(const QString& typed);
Verdict judge(const QUrl& folder);
// 127.0.0.0/8, ::1 and "localhost": a plain connection there never leaves the machine.
bool isLoopback(const QString& host);

// The reader's own files under the folder. Only fingerprints go into names, never a title or
// a path of the user's.
QString kRoot();                            // "qingdengge/"
QString placesFolder();                     // "qingdengge/places/"
QString booksFolder();                      // "qingdengge/books/"
QString placeFile(const QString& book);     // "qingdengge/places/<fingerprint>.json"
QString bookFile(const QString& book);      // "qingdengge/books/<fingerprint>.txt"
// A fingerprint is 32 hex digits; anything else read from a server is not one of ours.
bool isFingerprint(const QString& name);

} // namespace server_address
