// Joining text files into one, in the first one's encoding or in UTF-8.
#pragma once

#include "platform/codec/Encoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Joining text files into one.
namespace merging {

struct Source {
    QString name;
    QByteArray bytes;
    codec::DocumentEncoding encoding;
};

// Bytes of a source that stood for no character and became U+FFFD.
struct Replaced {
    QString name;
    qsizetype count = 0;
};

struct Merged {
    QByteArray bytes;
    codec::DocumentEncoding encoding; // the first source's, or UTF-8
    QStringList converted;            // the sources in another encoding, converted to it
    QList<Replaced> replaced;
};

// The sources' bytes as they are, one after the other, without the byte-order marks after
// the first; a source in another encoding than the first is converted to the first's. Where
// that encoding cannot hold a converted text (Big5 has no simplified characters), every
// source is converted to UTF-8 instead, so that no character becomes "?". Bytes a source's
// own encoding could not read are kept only where it is not converted; converted, each
// becomes U+FFFD, as does a cut last character of UTF-16 or UTF-32 that would shift the
// source after it.
Merged join(const QList<Source>& sources);

} // namespace merging
