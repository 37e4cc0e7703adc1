// ANSI text through the GB18030 code page, and cutting a text to a number of its bytes.
#include "AnsiCodec.h"

#include "codec/CodePage.h"

namespace ansi {

QString decode(QByteArrayView bytes) {
    return codec::decodeGb18030(bytes);
}

QByteArray encode(QStringView text) {
    return codec::encodeGb18030(text);
}

QString leftBytes(QStringView text, qsizetype maxBytes) {
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype width =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                               : 1;
        const qsizetype bytes = encode(text.mid(i, width)).size();
        if (used + bytes > maxBytes)
            break;
        used += bytes;
        i += width;
    }
    return text.left(i).toString();
}

} // namespace ansi
