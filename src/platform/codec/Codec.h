#pragma once

#include "Encoding.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Text in any of the document encodings. Decoding never loses a byte: what is not valid in
// the encoding is carried as escapes (Escape.h), so encode(decode(bytes)) == bytes.
namespace codec {

QString decode(Encoding encoding, QByteArrayView bytes);
// A character the encoding cannot hold (Big5 has no simplified characters) is written as "?"
// and makes `held` false; the Unicode encodings hold every character.
QByteArray encode(Encoding encoding, QStringView text, bool* held = nullptr);
bool holds(Encoding encoding, QStringView text);

struct DecodedText {
    QString text; // without the byte-order mark
    DocumentEncoding encoding;
};

// The encoding of a file's bytes: `chosen`, or the one they show when none is chosen; with
// a byte-order mark when they begin with that encoding's.
DocumentEncoding documentEncoding(QByteArrayView bytes, std::optional<Encoding> chosen);
// A file's bytes in `chosen`, or in the encoding they show when none is chosen. A leading
// byte-order mark of that encoding is left out of the text and kept in the encoding.
DecodedText decodeDocument(QByteArrayView bytes, std::optional<Encoding> chosen = std::nullopt);
// The length of `bytes` up to and including their last line feed in `encoding`, 0 when they
// hold none: decoding starts afresh there, so text decoded in pieces cut there is the text
// decoded whole. The bytes begin at a character of the encoding.
qsizetype afterLastLineFeed(Encoding encoding, QByteArrayView bytes);
// The bytes of a document file: the byte-order mark when it had one, then the text.
QByteArray encodeDocument(QStringView text, DocumentEncoding encoding, bool* held = nullptr);

} // namespace codec
