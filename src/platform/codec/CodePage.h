#pragma once

#include <QByteArray>
#include <QString>

// The two multi-byte code pages, table-driven: the tables are read once from the system's
// converter (iconv), so decoding runs at memory speed. Each byte sequence maps to its own
// character, so every sequence that decodes comes back as the same bytes. A character a code
// page cannot hold is written as "?" and makes `held` false.
namespace codec {

QString decodeGb18030(QByteArrayView bytes);
QByteArray encodeGb18030(QStringView text, bool* held = nullptr);

QString decodeBig5(QByteArrayView bytes);
QByteArray encodeBig5(QStringView text, bool* held = nullptr);

} // namespace codec
