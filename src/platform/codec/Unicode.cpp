// The UTF decoders and encoders, carrying invalid sequences as escaped bytes.
#include "Unicode.h"

#include "Buffers.h"
#include "Escape.h"
#include "Utf8.h"

#include <QStringDecoder>

namespace codec {
namespace {

// Read as unsigned so that tests such as `< 0x80` and the shifts in the UTF-16/32 readers never
// see sign-extended bytes.
const uchar* bytesOf(QByteArrayView bytes) {
    return reinterpret_cast<const uchar*>(bytes.data());
}

} // namespace

// Advances over ASCII runs and valid sequences without copying. When it meets an invalid byte, or
// the valid sequence EF B7 90/91 (U+FDD0/U+FDD1), it first flushes the pending valid run through
// the Qt decoder, then carries those bytes as escapes. Example: "A\xC3(": C3 has no continuation
// byte, so sequenceLength gives 0. "A" is flushed, C3 becomes U+DCC3, and decoding resumes at "(".
QString decodeUtf8(QByteArrayView bytes, QString* reuse) {
    const uchar* p = bytesOf(bytes);
    const uchar* const end = p + bytes.size();
    const uchar* run = p; // start of the valid bytes not yet decoded
    TextBuffer out(bytes.size(), reuse); // a unit a byte at most, an escape or a character
    // Runs of valid UTF-8 only, each a whole sequence: nothing carries over between them.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    auto flush = [&](const uchar* upTo) {
        // The decoder drops a byte-order mark at the start of what it is given; the text keeps it.
        while (upTo - run >= 3 && run[0] == 0xEF && run[1] == 0xBB && run[2] == 0xBF) {
            out.put(0xFEFF);
            run += 3;
        }
        if (upTo > run)
            out.wrote(decoder.appendToBuffer(out.room(), QByteArrayView(run, upTo - run)));
    };
    while (p < end) {
        p += utf8::asciiRun(p, end);
        if (p == end)
            break;
        const int length = utf8::sequenceLength(p, end);
        const bool frameMark =
            length == 3 && p[0] == 0xEF && p[1] == 0xB7 && (p[2] == 0x90 || p[2] == 0x91);
        if (length != 0 && !frameMark) {
            p += length;
            continue;
        }
        // Flushing before carrying keeps the escapes in text order. `run` then restarts after the
        // carried bytes.
        flush(p);
        // An invalid byte is carried alone, so decoding resynchronises at the very next byte. A
        // frame-mark character is carried as all three of its bytes.
        const int carried = length == 0 ? 1 : length;
        out.carry(p, carried);
        p += carried;
        run = p;
    }
    flush(end);
    return out.take();
}

// Converts the text between escapes with toUtf8 and writes each escape as its single raw byte.
// This reproduces the bytes decodeUtf8 carried.
QByteArray encodeUtf8(QStringView text) {
    QByteArray out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!escape::isEscape(text, i))
            continue;
        out += text.mid(start, i - start).toUtf8();
        out.append(escape::byteOf(text[i]));
        start = i + 1;
    }
    out += text.mid(start).toUtf8();
    return out;
}

// A high surrogate followed by a low one is kept as a pair. Any other surrogate, or U+FDD0/U+FDD1,
// is carried as its two bytes. Example (LE): 00 D8 41 00 gives D800 with no low surrogate after
// it, so it becomes U+DC00 U+DCD8, followed by "A".
QString decodeUtf16(QByteArrayView bytes, bool littleEndian, QString* reuse) {
    const uchar* p = bytesOf(bytes);
    const qsizetype n = bytes.size();
    auto unit = [&](qsizetype k) -> char16_t {
        return littleEndian ? char16_t(p[k] | p[k + 1] << 8) : char16_t(p[k] << 8 | p[k + 1]);
    };
    TextBuffer out(n, reuse); // an escape per byte at worst
    qsizetype i = 0;
    while (i + 1 < n) {
        const char16_t u = unit(i);
        if (QChar::isHighSurrogate(u) && i + 3 < n && QChar::isLowSurrogate(unit(i + 2))) {
            out.put(u);
            out.put(unit(i + 2));
            i += 4;
        } else if (QChar::isSurrogate(u) || escape::reserved(u)) {
            out.carry(p + i, 2);
            i += 2;
        } else {
            out.put(u);
            i += 2;
        }
    }
    // n - i is 0 for an even length and 1 for an odd one.
    out.carry(p + i, n - i); // an odd last byte
    return out.take();
}

// Escapes go back as single bytes, so carried halves and an odd last byte are restored. Every
// other unit, a lone surrogate included, is written whole in the chosen byte order.
QByteArray encodeUtf16(QStringView text, bool littleEndian) {
    ByteBuffer out(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (escape::isEscape(text, i)) {
            out.put(escape::byteOf(text[i]));
        } else if (littleEndian) {
            out.put(char(u));
            out.put(char(u >> 8));
        } else {
            out.put(char(u >> 8));
            out.put(char(u));
        }
    }
    return out.take();
}

// Assembles each four bytes into a code point, e.g. LE 41 00 00 00 gives 0x41. Values above
// U+10FFFF, surrogates and the frame marks are carried as their four bytes.
QString decodeUtf32(QByteArrayView bytes, bool littleEndian, QString* reuse) {
    const uchar* p = bytesOf(bytes);
    const qsizetype n = bytes.size();
    TextBuffer out(n, reuse);
    qsizetype i = 0;
    for (; i + 3 < n; i += 4) {
        char32_t c = 0;
        for (int k = 0; k < 4; ++k)
            c |= char32_t(p[i + k]) << (8 * (littleEndian ? k : 3 - k));
        if (c > 0x10FFFF || QChar::isSurrogate(c) || escape::reserved(c))
            out.carry(p + i, 4);
        else
            out.putCodePoint(c);
    }
    // The 0 to 3 bytes left over are carried one escape each.
    out.carry(p + i, n - i); // a cut last character
    return out.take();
}

QByteArray encodeUtf32(QStringView text, bool littleEndian) {
    ByteBuffer out(text.size() * 4);
    auto put = [&](char32_t c) {
        for (int k = 0; k < 4; ++k)
            out.put(char(c >> (8 * (littleEndian ? k : 3 - k))));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar u = text[i];
        // A pair is tested before escapes, so a low surrogate right after a high one is never read
        // as an escape. This matches isEscape's own rule.
        if (u.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            put(QChar::surrogateToUcs4(u, text[i + 1]));
            ++i;
        } else if (escape::isEscape(text, i)) {
            out.put(escape::byteOf(u));
        } else {
            put(u.unicode());
        }
    }
    return out.take();
}

} // namespace codec
