// Sending each encoding to its decoder and encoder, and reading a document's bytes as text.
#include "Codec.h"

#include "CodePage.h"
#include "Detect.h"
#include "Escape.h"
#include "Unicode.h"

namespace codec {

// GB18030 breaks out of the switch to the return after it, so GB18030 and any value outside the
// listed enumerators are decoded as GB18030. Only the code-page decoders receive `seconds`;
// `reuse` goes to every decoder.
QString decode(Encoding encoding, QByteArrayView bytes, SecondCodes* seconds, QString* reuse) {
    switch (encoding) {
    case Encoding::Gb18030:
        break;
    case Encoding::Utf8:
        return decodeUtf8(bytes, reuse);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        return decodeUtf16(bytes, encoding == Encoding::Utf16Le, reuse);
    case Encoding::Utf32Le:
    case Encoding::Utf32Be:
        return decodeUtf32(bytes, encoding == Encoding::Utf32Le, reuse);
    case Encoding::Big5:
        return decodeBig5(bytes, seconds, reuse);
    case Encoding::Big5Hkscs:
        return decodeBig5Hkscs(bytes, seconds, reuse);
    }
    return decodeGb18030(bytes, reuse);
}

// Only the code-page encoders receive `held`; the Unicode branches never write it. A caller must
// set it to true beforehand, as holds does. As in decode, anything not listed ends at GB18030.
QByteArray encode(Encoding encoding, QStringView text, bool* held, const SecondCodes* seconds) {
    switch (encoding) {
    case Encoding::Gb18030:
        break;
    case Encoding::Utf8:
        return encodeUtf8(text);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        return encodeUtf16(text, encoding == Encoding::Utf16Le);
    case Encoding::Utf32Le:
    case Encoding::Utf32Be:
        return encodeUtf32(text, encoding == Encoding::Utf32Le);
    case Encoding::Big5:
        return encodeBig5(text, held, seconds);
    case Encoding::Big5Hkscs:
        return encodeBig5Hkscs(text, held, seconds);
    }
    return encodeGb18030(text, held);
}

DocumentEncoding documentEncoding(QByteArrayView bytes, std::optional<Encoding> chosen,
                                  bool* sure) {
    // A chosen encoding skips detection entirely and is reported as sure.
    const Detection detection = chosen ? Detection{*chosen, true} : detectEncoding(bytes);
    const Encoding encoding = detection.encoding;
    if (sure)
        *sure = detection.sure;
    // An encoding without a mark gives an empty view, so `bom` is false. Otherwise it is true only
    // when the bytes really begin with that mark.
    const QByteArrayView mark = byteOrderMark(encoding);
    return {encoding, !mark.isEmpty() && bytes.startsWith(mark)};
}

DecodedText decodeDocument(QByteArrayView bytes, std::optional<Encoding> chosen) {
    const DocumentEncoding encoding = documentEncoding(bytes, chosen);
    // The mark is sliced off before decoding, so it never shows up as a character at the start of
    // the text.
    const qsizetype mark = encoding.bom ? byteOrderMark(encoding.encoding).size() : 0;
    return {decode(encoding.encoding, bytes.sliced(mark)), encoding};
}

qsizetype afterLastLineFeed(Encoding encoding, QByteArrayView bytes) {
    // Width 1 is a byte-wide encoding. Widths 2 and 4 are UTF-16 and UTF-32, where a 0x0A byte may
    // be half of another unit and only a whole aligned unit counts.
    const int width = codeUnitBytes(encoding);
    if (width == 1) // a line feed byte is never part of a longer character
        return bytes.lastIndexOf('\n') + 1;
    const bool little = encoding == Encoding::Utf16Le || encoding == Encoding::Utf32Le;
    // A line feed unit is 0x0A in its low byte with every other byte zero. For example, UTF-16BE
    // is 00 0A and UTF-32LE is 0A 00 00 00.
    const int lineFeedAt = little ? 0 : width - 1;
    // The scan starts at the last whole unit, and trailing bytes of a cut unit are ignored. For 7
    // bytes of UTF-16 it starts at 7/2*2-2 = 4.
    for (qsizetype p = bytes.size() / width * width - width; p >= 0; p -= width) {
        bool lineFeed = true;
        for (int k = 0; k < width && lineFeed; ++k)
            lineFeed = uchar(bytes[p + k]) == (k == lineFeedAt ? 0x0A : 0);
        if (lineFeed)
            return p + width;
    }
    return 0;
}

QByteArray encodeDocument(QStringView text, DocumentEncoding encoding, bool* held,
                          const SecondCodes* seconds) {
    QByteArray out = encoding.bom ? byteOrderMark(encoding.encoding).toByteArray() : QByteArray();
    out += encode(encoding.encoding, text, held, seconds);
    return out;
}

bool hasSecondCodes(Encoding encoding) {
    return encoding == Encoding::Big5 || encoding == Encoding::Big5Hkscs;
}

QByteArray encodeDocumentOver(QStringView text, DocumentEncoding encoding, QByteArrayView previous,
                              bool* held) {
    if (!hasSecondCodes(encoding.encoding))
        return encodeDocument(text, encoding, held);
    SecondCodes before;
    const QString old = decode(encoding.encoding, previous, &before);
    // Text with no character read from a second code needs no carrying over and is encoded
    // plainly.
    if (before.empty())
        return encodeDocument(text, encoding, held);
    // The places an edit left alone: the common start and the common end of the two texts.
    const qsizetype shorter = std::min(old.size(), text.size());
    qsizetype start = 0;
    while (start < shorter && old[start] == text[start])
        ++start;
    qsizetype end = 0;
    // The suffix is bounded by shorter - start so it cannot overlap the prefix. For old "ABCD" and
    // new "ABXCD", start is 2 and end can reach 2 ("CD").
    while (end < shorter - start && old[old.size() - 1 - end] == text[text.size() - 1 - end])
        ++end;
    SecondCodes kept;
    // Second codes in the common prefix keep their place. Those in the common suffix shift by the
    // length change, and those in the edited middle are dropped. With "ABCD" becoming "ABXCD", a
    // code at 3 (D) moves to 3+5-4 = 4.
    for (const SecondCode& s : before)
        if (s.at < start)
            kept.push_back(s);
        else if (s.at >= old.size() - end)
            kept.push_back({s.at + text.size() - old.size(), s.bytes});
    return encodeDocument(text, encoding, held, &kept);
}

qsizetype replaceCarriedBytes(QString& text) {
    qsizetype replaced = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (escape::isEscape(text, i)) {
            text[i] = QChar::ReplacementCharacter;
            ++replaced;
        }
    return replaced;
}

bool holds(Encoding encoding, QStringView text) {
    // The flag starts true because Unicode encodings never clear it. The encoded bytes are thrown
    // away, and only whether every character fit is kept.
    bool held = true;
    encode(encoding, text, &held);
    return held;
}

} // namespace codec
