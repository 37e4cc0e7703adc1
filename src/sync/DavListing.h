// Reading a WebDAV folder listing (a PROPFIND's multistatus answer).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The entries of a PROPFIND answer: each file's name (the last part of its address, decoded)
// and its ETag; folders and the listed folder itself are left out.
namespace dav_listing {

struct Entry {
    QString name;
    QByteArray etag;
    qint64 bytes = -1; // -1 where the server did not say
};

// nullopt-like: `ok` false for an answer that is no multistatus (not a WebDAV folder).
struct Listing {
    bool ok = false;
    QList<Entry> files;
};
Listing parse(const QByteArray& multistatus);

// The body of a PROPFIND asking for what parse reads.
QByteArray request();

} // namespace dav_listing
