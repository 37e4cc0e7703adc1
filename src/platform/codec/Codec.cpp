#include "Codec.h"

#include "CodePage.h"
#include "Detect.h"
#include "Unicode.h"

namespace codec {

QString decode(Encoding encoding, QByteArrayView bytes) {
    switch (encoding) {
    case Encoding::Gb18030:
        break;
    case Encoding::Utf8:
        return decodeUtf8(bytes);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        return decodeUtf16(bytes, encoding == Encoding::Utf16Le);
    case Encoding::Utf32Le:
    case Encoding::Utf32Be:
        return decodeUtf32(bytes, encoding == Encoding::Utf32Le);
    case Encoding::Big5:
        return decodeBig5(bytes);
    }
    return decodeGb18030(bytes);
}

QByteArray encode(Encoding encoding, QStringView text, bool* held) {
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
        return encodeBig5(text, held);
    }
    return encodeGb18030(text, held);
}

DocumentEncoding documentEncoding(QByteArrayView bytes, std::optional<Encoding> chosen) {
    const Encoding encoding = chosen.value_or(detect(bytes));
    const QByteArrayView mark = byteOrderMark(encoding);
    return {encoding, !mark.isEmpty() && bytes.startsWith(mark)};
}

DecodedText decodeDocument(QByteArrayView bytes, std::optional<Encoding> chosen) {
    const DocumentEncoding encoding = documentEncoding(bytes, chosen);
    const qsizetype mark = encoding.bom ? byteOrderMark(encoding.encoding).size() : 0;
    return {decode(encoding.encoding, bytes.sliced(mark)), encoding};
}

qsizetype afterLastLineFeed(Encoding encoding, QByteArrayView bytes) {
    int width = 1;
    switch (encoding) {
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        width = 2;
        break;
    case Encoding::Utf32Le:
    case Encoding::Utf32Be:
        width = 4;
        break;
    case Encoding::Gb18030: // a line feed byte is never part of a longer character
    case Encoding::Utf8:
    case Encoding::Big5:
        return bytes.lastIndexOf('\n') + 1;
    }
    const bool little = encoding == Encoding::Utf16Le || encoding == Encoding::Utf32Le;
    const int lineFeedAt = little ? 0 : width - 1;
    for (qsizetype p = bytes.size() / width * width - width; p >= 0; p -= width) {
        bool lineFeed = true;
        for (int k = 0; k < width && lineFeed; ++k)
            lineFeed = uchar(bytes[p + k]) == (k == lineFeedAt ? 0x0A : 0);
        if (lineFeed)
            return p + width;
    }
    return 0;
}

QByteArray encodeDocument(QStringView text, DocumentEncoding encoding, bool* held) {
    QByteArray out = encoding.bom ? byteOrderMark(encoding.encoding).toByteArray() : QByteArray();
    out += encode(encoding.encoding, text, held);
    return out;
}

bool holds(Encoding encoding, QStringView text) {
    bool held = true;
    encode(encoding, text, &held);
    return held;
}

} // namespace codec
