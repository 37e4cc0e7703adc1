// GB18030 as the program's ANSI code page, for its own files and for new documents.
#pragma once

#include <QByteArray>
#include <QString>

// The ANSI code page of Options.ini, Lishi.ly and new documents: GB18030, a superset of
// GBK. Bytes that are not valid GB18030 decode to escapes (codec/Escape.h) and encode back
// to the same byte, so reading and writing a file never changes bytes the user did not edit.
namespace ansi {

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);

// The longest leading part of `text` whose encoding fits in `maxBytes`, never cutting a
// multi-byte character in two.
QString leftBytes(QStringView text, qsizetype maxBytes);

} // namespace ansi
