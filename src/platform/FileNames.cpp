// Reading path bytes as UTF-8 or GB18030 name by name, and finding the bytes a path has on disk.
#include "FileNames.h"

#include "codec/CodePage.h"
#include "codec/Escape.h"

#include <QFile>
#include <QList>
#include <QStringDecoder>

#include <sys/stat.h>

namespace file_names {
namespace {

bool present(const QByteArray& raw) {
    // lstat does not follow links, so a link whose target is gone still counts as present.
    struct stat st {};
    return ::lstat(raw.constData(), &st) == 0;
}

// A name is read as UTF-8 when that decodes without error. Otherwise it is read as GB18030, unless
// that yields escapes or control characters, in which case QFile::decodeName is used instead.
QString decodePart(QByteArrayView raw) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(raw);
    if (!utf8.hasError())
        return text;
    const QString gb = codec::decodeGb18030(raw);
    for (qsizetype i = 0; i < gb.size(); ++i)
        if (codec::escape::isEscape(gb, i) || gb[i].unicode() < 0x20)
            return QFile::decodeName(raw.toByteArray());
    return gb;
}

} // namespace

// Each name in the path is decoded on its own, so one folder may be UTF-8 while the next is
// GB18030.
QString decode(const QByteArray& raw) {
    QStringList parts;
    for (const QByteArray& part : raw.split('/'))
        parts.append(decodePart(part));
    return parts.join(u'/');
}

QByteArray encode(const QString& path) {
    const QByteArray utf8 = QFile::encodeName(path);
    // The path as QFile::encodeName gives it is used whenever it already exists on disk.
    if (path.isEmpty() || present(utf8))
        return utf8;
    QByteArray out;
    const QStringList parts = path.split(u'/');
    // Otherwise the bytes are built name by name, and empty names from a leading or doubled '/'
    // add only the slash.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '/';
        if (parts[i].isEmpty())
            continue;
        const QByteArray asUtf8 = out + QFile::encodeName(parts[i]);
        bool held = true;
        const QByteArray asGb = out + codec::encodeGb18030(parts[i], &held);
        // GB18030 is chosen only when the UTF-8 form is absent, every character encoded, and the
        // GB18030 form exists; in all other cases UTF-8 is used.
        out = !present(asUtf8) && held && present(asGb) ? asGb : asUtf8;
    }
    return out;
}

} // namespace file_names
