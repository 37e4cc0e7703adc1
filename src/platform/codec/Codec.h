// Decoding and encoding document text in any of its encodings without losing a byte.
#pragma once

#include "Encoding.h"
#include "SecondCodes.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Text in any of the document encodings. Decoding never loses a byte: what is not valid in
// the encoding is carried as escapes (Escape.h), so encode(decode(bytes)) == bytes.
namespace codec {

// `seconds` gathers the places of characters read from the second of their two codes. `reuse`
// is the storage of a text no longer needed (a piece of a document read in pieces): the text
// is decoded into it where it has room, and keeps that room for the next piece.
QString decode(Encoding encoding, QByteArrayView bytes, SecondCodes* seconds = nullptr,
               QString* reuse = nullptr);
// A character the encoding cannot hold (Big5 has no simplified characters) is written as "?"
// and makes `held` false; the Unicode encodings hold every character.
QByteArray encode(Encoding encoding, QStringView text, bool* held = nullptr,
                  const SecondCodes* seconds = nullptr);
bool holds(Encoding encoding, QStringView text);
// Readies a text read in one encoding for writing in another: a carried byte stands for
// nothing there, so each becomes U+FFFD. Returns how many did.
qsizetype replaceCarriedBytes(QString& text);

struct DecodedText {
    QString text; // without the byte-order mark
    DocumentEncoding encoding;
};

// The encoding of a file's bytes: `chosen`, or the one they show when none is chosen; with
// a byte-order mark when they begin with that encoding's. `sure` tells whether another
// reading was nearly as likely (a chosen encoding is sure).
DocumentEncoding documentEncoding(QByteArrayView bytes, std::optional<Encoding> chosen,
                                  bool* sure = nullptr);
// A file's bytes in `chosen`, or in the encoding they show when none is chosen. A leading
// byte-order mark of that encoding is left out of the text and kept in the encoding.
DecodedText decodeDocument(QByteArrayView bytes, std::optional<Encoding> chosen = std::nullopt);
// The length of `bytes` up to and including their last line feed in `encoding`, 0 when they
// hold none: decoding starts afresh there, so text decoded in pieces cut there is the text
// decoded whole. The bytes begin at a character of the encoding.
qsizetype afterLastLineFeed(Encoding encoding, QByteArrayView bytes);
// The bytes of a document file: the byte-order mark when it had one, then the text.
QByteArray encodeDocument(QStringView text, DocumentEncoding encoding, bool* held = nullptr,
                          const SecondCodes* seconds = nullptr);
// Whether some characters have two codes in the encoding (Big5's 十, 卅 and box drawing).
bool hasSecondCodes(Encoding encoding);
// The same as encodeDocument, for a file that replaces `previous` (its text, read in the same
// encoding without the byte-order mark): characters read from their second code are written so
// again where the text around them is unchanged, so an unchanged document saves back byte for byte.
QByteArray encodeDocumentOver(QStringView text, DocumentEncoding encoding, QByteArrayView previous,
                              bool* held = nullptr);

} // namespace codec
