#include "Detect.h"

#include "Escape.h"
#include "Utf8.h"

#include <QByteArray>

#include <cstring>
#include <memory>
#include <optional>
#include <uchardet.h>

namespace codec {
namespace {

// Enough of a novel's start to tell its code page, and cheap to look at whatever the size.
constexpr qsizetype kSampleBytes = 64 * 1024;

const uchar* bytesOf(QByteArrayView bytes) {
    return reinterpret_cast<const uchar*>(bytes.data());
}

std::optional<Encoding> byByteOrderMark(QByteArrayView bytes) {
    // UTF-32LE's mark begins with UTF-16LE's: the longer one is tried first.
    for (Encoding e : {Encoding::Utf32Le, Encoding::Utf32Be, Encoding::Utf8, Encoding::Utf16Le,
                       Encoding::Utf16Be})
        if (bytes.startsWith(byteOrderMark(e)))
            return e;
    return std::nullopt;
}

enum class Utf8Verdict { Ascii, Utf8, Other };

// Valid UTF-8 holding multi-byte characters. A few bad bytes (a cut end, a stray byte) do not
// outweigh many good characters; in code-page text nearly every pair is bad, so the scan of
// such a file stops early.
Utf8Verdict scanUtf8(QByteArrayView bytes) {
    const uchar* p = bytesOf(bytes);
    const uchar* const end = p + bytes.size();
    qsizetype multiByte = 0;
    qsizetype invalid = 0;
    constexpr qsizetype kGoodPerBad = 8;
    while (p < end) {
        p += utf8::asciiRun(p, end);
        if (p == end)
            break;
        if (const int length = utf8::sequenceLength(p, end)) {
            ++multiByte;
            p += length;
            continue;
        }
        ++p;
        if (++invalid > 64 && invalid * kGoodPerBad > multiByte)
            return Utf8Verdict::Other;
    }
    if (multiByte == 0 && invalid == 0)
        return Utf8Verdict::Ascii;
    return multiByte > 0 && invalid * kGoodPerBad <= multiByte ? Utf8Verdict::Utf8
                                                               : Utf8Verdict::Other;
}

std::optional<Encoding> askUchardet(QByteArrayView sample) {
    const std::unique_ptr<uchardet, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                         &uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), sample.data(), size_t(sample.size())))
        return std::nullopt;
    uchardet_data_end(detector.get());
    const QByteArray answer = QByteArray(uchardet_get_charset(detector.get())).toUpper();
    if (answer == "GB18030" || answer == "GBK" || answer == "GB2312")
        return Encoding::Gb18030;
    if (answer == "BIG5")
        return Encoding::Big5;
    if (answer == "UTF-16LE")
        return Encoding::Utf16Le;
    if (answer == "UTF-16BE")
        return Encoding::Utf16Be;
    return std::nullopt;
}

// Characters of ordinary Chinese or Latin text.
bool plainText(char16_t u) {
    return (u >= 0x20 && u < 0x7F) || u == u'\t' || u == u'\r' || u == u'\n' ||
           (u >= 0xA0 && u <= 0xFF) || (u >= 0x2000 && u <= 0x206F) ||
           (u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) ||
           (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFFEF);
}

// UTF-16 without a mark: text in a code page never holds a NUL byte, while UTF-16 text
// does (line breaks, Latin letters); and read in its own byte order nearly every code unit
// is plain text, read in the other one far fewer.
std::optional<Encoding> utf16WithoutMark(QByteArrayView sample) {
    if (std::memchr(sample.data(), 0, size_t(sample.size())) == nullptr)
        return std::nullopt;
    const uchar* p = bytesOf(sample);
    const qsizetype units = sample.size() / 2;
    qsizetype little = 0;
    qsizetype big = 0;
    for (qsizetype i = 0; i < units; ++i) {
        little += plainText(char16_t(p[2 * i] | p[2 * i + 1] << 8));
        big += plainText(char16_t(p[2 * i] << 8 | p[2 * i + 1]));
    }
    const qsizetype best = std::max(little, big);
    if (units == 0 || best * 10 < units * 9)
        return std::nullopt;
    return little >= big ? Encoding::Utf16Le : Encoding::Utf16Be;
}

// A short traditional text can be too little for uchardet. Big5 when every pair is built
// like a Big5 character and many have a trail byte of 40..7E, which simplified text in GBK
// seldom uses (its common characters have both bytes from A1 up).
bool looksBig5(QByteArrayView sample) {
    const uchar* p = bytesOf(sample);
    const uchar* const end = p + sample.size();
    qsizetype pairs = 0;
    qsizetype lowTrails = 0;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        if (end - p < 2)
            break; // a pair cut by the end of the sample
        const uchar lead = p[0];
        const uchar trail = p[1];
        if (lead < 0xA1 || lead > 0xF9 || trail < 0x40 || (trail > 0x7E && trail < 0xA1) ||
            trail == 0xFF)
            return false;
        ++pairs;
        lowTrails += trail <= 0x7E;
        p += 2;
    }
    return pairs > 0 && lowTrails * 4 >= pairs;
}

} // namespace

Encoding detect(QByteArrayView bytes) {
    if (const std::optional<Encoding> marked = byByteOrderMark(bytes))
        return *marked;
    const Utf8Verdict utf8 = scanUtf8(bytes);
    if (utf8 == Utf8Verdict::Utf8)
        return Encoding::Utf8;
    const QByteArrayView sample = bytes.first(std::min(bytes.size(), kSampleBytes));
    // Latin text in UTF-16 is all ASCII bytes, NULs among them.
    if (const std::optional<Encoding> utf16 = utf16WithoutMark(sample))
        return *utf16;
    if (utf8 == Utf8Verdict::Ascii)
        return Encoding::Gb18030;
    if (const std::optional<Encoding> answer = askUchardet(sample))
        return *answer;
    return looksBig5(sample) ? Encoding::Big5 : Encoding::Gb18030;
}

bool looksBinary(QStringView text) {
    // A stray byte the encoding has no character for is a typo; a run of them is no text.
    constexpr qsizetype kCarriedRun = 8;
    qsizetype controls = 0;
    qsizetype carried = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f' &&
            c != u'\v')
            ++controls;
        carried = escape::isEscape(text, i) ? carried + 1 : 0;
        if (carried == kCarriedRun)
            controls += kCarriedRun;
        else if (carried > kCarriedRun)
            ++controls;
    }
    return controls > 2 && controls * 100 > text.size(); // a stray one or two do not count
}

} // namespace codec
