// UTF-8, UTF-16 and UTF-32 decoding and encoding that keeps invalid bytes.
#pragma once

#include <QByteArray>
#include <QString>

// UTF-8, UTF-16 and UTF-32 with every byte sequence kept: what is not valid (a lone
// surrogate, a cut sequence, an odd last byte) is carried as escaped bytes. Each decodes into
// `reuse` where it has room (as TextBuffer takes it).
namespace codec {

QString decodeUtf8(QByteArrayView bytes, QString* reuse = nullptr);
QByteArray encodeUtf8(QStringView text);

QString decodeUtf16(QByteArrayView bytes, bool littleEndian, QString* reuse = nullptr);
QByteArray encodeUtf16(QStringView text, bool littleEndian);

QString decodeUtf32(QByteArrayView bytes, bool littleEndian, QString* reuse = nullptr);
QByteArray encodeUtf32(QStringView text, bool littleEndian);

} // namespace codec
