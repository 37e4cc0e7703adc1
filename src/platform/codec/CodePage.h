// GB18030, Big5 and Big5-HKSCS decoding and encoding through tables built once.
#pragma once

#include "SecondCodes.h"

#include <QByteArray>
#include <QString>

// The multi-byte code pages, table-driven: the tables are read once from the system's
// converter (iconv), so decoding runs at memory speed and reads every byte sequence as that
// converter does. A character with two codes is written with the one the converter writes,
// or with the one it was read from where `seconds` says so. A character a code page cannot
// hold is written as "?" and makes `held` false. Decoding writes into `reuse` where it has room
// (the storage of a text no longer needed, as TextBuffer takes it).
namespace codec {

QString decodeGb18030(QByteArrayView bytes, QString* reuse = nullptr);
QByteArray encodeGb18030(QStringView text, bool* held = nullptr);

QString decodeBig5(QByteArrayView bytes, SecondCodes* seconds = nullptr, QString* reuse = nullptr);
QByteArray encodeBig5(QStringView text, bool* held = nullptr, const SecondCodes* seconds = nullptr);

QString decodeBig5Hkscs(QByteArrayView bytes, SecondCodes* seconds = nullptr,
                        QString* reuse = nullptr);
QByteArray encodeBig5Hkscs(QStringView text, bool* held = nullptr,
                           const SecondCodes* seconds = nullptr);

} // namespace codec
