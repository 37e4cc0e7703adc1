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

struct Merged {
    QByteArray bytes;
    codec::DocumentEncoding encoding; // the first source's, or UTF-8
    QStringList converted;            // the sources in another encoding, converted to it
};

// The sources' bytes as they are, one after the other, without the byte-order marks after
// the first; a source in another encoding than the first is converted to the first's. Where
// that encoding cannot hold a converted text (Big5 has no simplified characters), every
// source is converted to UTF-8 instead, so that no character becomes "?".
Merged join(const QList<Source>& sources);

} // namespace merging
