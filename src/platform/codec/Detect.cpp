// Encoding detection: byte-order marks, UTF-8 scans, unmarked UTF-16/32, code pages compared.
#include "Detect.h"

#include "CodePage.h"
#include "Codec.h"
#include "CommonCharacters.h"
#include "Escape.h"
#include "Utf8.h"

#include <QByteArray>
#include <QList>

#include <algorithm>

#include <cstring>
#include <memory>
#include <optional>
#include <uchardet.h>

namespace codec {
namespace {

// Enough of a novel's start to tell its code page, and cheap to look at whatever the size.
constexpr qsizetype kSampleBytes = 64 * 1024;
// A longer file is looked at in its start and in windows spread over the rest, so that a
// long preface or one chapter in another encoding does not decide for the whole.
constexpr qint64 kWholeScan = 4 << 20;
constexpr qint64 kSampleHead = 1 << 20;
constexpr int kSampleWindows = 48;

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

enum class Utf8Verdict { Ascii, Utf8, Other, Unsure };

struct Utf8Scan {
    Utf8Verdict verdict;
    qsizetype invalid; // bytes
};

// Valid UTF-8 holding multi-byte characters. Bad bytes (a cut end, a stray byte, a chapter
// pasted in from a GBK file) do not outweigh twice as many good characters; in code-page text
// nearly every pair is bad. A few two-byte letters that are not Latin (лл) are as likely a
// short GBK text (谢谢): unsure.
Utf8Scan scanUtf8(QByteArrayView bytes) {
    const uchar* p = bytesOf(bytes);
    const uchar* const end = p + bytes.size();
    qsizetype multiByte = 0;
    qsizetype twoByteNotLatin = 0;
    qsizetype invalid = 0;
    constexpr qsizetype kGoodPerBad = 2;
    constexpr qsizetype kFewLetters = 32;
    while (p < end) {
        p += utf8::asciiRun(p, end);
        if (p == end)
            break;
        if (const int length = utf8::sequenceLength(p, end)) {
            ++multiByte;
            twoByteNotLatin += length == 2 && *p >= 0xC9;
            p += length;
            continue;
        }
        ++p;
        ++invalid;
        // Code-page text is told within its first quarter or so: from here even every byte
        // left making good two-byte characters would not outweigh the bad ones.
        if (invalid * kGoodPerBad > multiByte + (end - p) / 2)
            return {Utf8Verdict::Other, invalid};
    }
    if (multiByte == 0 && invalid == 0)
        return {Utf8Verdict::Ascii, 0};
    if (multiByte == 0 || invalid * kGoodPerBad > multiByte)
        return {Utf8Verdict::Other, invalid};
    if (twoByteNotLatin == multiByte && multiByte < kFewLetters)
        return {Utf8Verdict::Unsure, invalid};
    return {Utf8Verdict::Utf8, invalid};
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

// Characters of ordinary Chinese, Japanese or European text, with the punctuation, box
// drawing and symbols novels use. Hangul and Yi are left out: a code page's text read as
// UTF-16 falls there.
bool plainText(char32_t u) {
    return (u >= 0x20 && u < 0x7F) || u == u'\t' || u == u'\r' || u == u'\n' ||
           (u >= 0xA0 && u <= 0x24F) || (u >= 0x370 && u <= 0x52F) ||
           (u >= 0x2000 && u <= 0x2BFF) || (u >= 0x2E80 && u <= 0x9FFF) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
           (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x20000 && u <= 0x3134F);
}

// Whether text read in a code page has what no novel has: bytes that read as nothing,
// private-use characters, or control characters other than line breaks and tabs.
bool readsBadly(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || escape::isEscape(text, i) ||
            (u >= 0xE000 && u <= 0xF8FF))
            return true;
    }
    return false;
}

// UTF-16 or UTF-32 without a mark, in either byte order: read in its own byte order nearly
// every unit is plain text and none is broken, read in the other one far fewer. A code page
// never holds a NUL byte while such text nearly always does (line breaks, Latin letters);
// text without one (a line of Chinese) is taken only when the code pages read it badly.
std::optional<Detection> unicodeWithoutMark(QByteArrayView sample, int width) {
    const uchar* p = bytesOf(sample);
    const qsizetype units = sample.size() / width;
    if (units == 0)
        return std::nullopt;
    qsizetype plain[2] = {0, 0};
    qsizetype broken[2] = {0, 0};
    qsizetype wide[2] = {0, 0}; // Chinese and Japanese characters, punctuation, box drawing
    for (int order = 0; order < 2; ++order) {
        const bool little = order == 0;
        for (qsizetype i = 0; i < units; ++i) {
            char32_t u = 0;
            for (int k = 0; k < width; ++k)
                u |= char32_t(p[i * width + k]) << (8 * (little ? k : width - 1 - k));
            if (width == 2 && QChar::isHighSurrogate(u) && i + 1 < units) {
                const uchar* q = p + (i + 1) * 2;
                const char16_t low =
                    little ? char16_t(q[0] | q[1] << 8) : char16_t(q[0] << 8 | q[1]);
                if (QChar::isLowSurrogate(low)) {
                    u = QChar::surrogateToUcs4(char16_t(u), low);
                    ++i;
                    ++plain[order]; // counted once for two units
                }
            }
            if (u > 0x10FFFF || (u >= 0xD800 && u < 0xE000))
                ++broken[order];
            else if (plainText(u))
                ++plain[order];
            wide[order] += u >= 0x2000 && plainText(u);
        }
    }
    // Latin letters read in the wrong order are CJK characters too: there the NUL bytes tell,
    // being the high bytes of the units in the right order.
    qsizetype highNuls[2] = {0, 0};
    for (qsizetype i = 0; i < units * width; ++i)
        if (p[i] == 0)
            ++highNuls[i % width < width / 2 ? 1 : 0];
    auto fits = [&](int order) {
        return plain[order] * 10 >= units * 9 && broken[order] <= units / 100;
    };
    int best = 0;
    if (fits(0) && fits(1))
        best = highNuls[0] != highNuls[1] ? (highNuls[0] > highNuls[1] ? 0 : 1)
                                          : (plain[0] >= plain[1] ? 0 : 1);
    else if (fits(1))
        best = 1;
    else if (!fits(0))
        return std::nullopt;
    // Without a NUL the text has no Latin letters: nearly all of it is Chinese or Japanese.
    const bool hasNul = highNuls[0] + highNuls[1] > 0;
    constexpr qsizetype kFewest = 4;
    if (!hasNul && (units < kFewest || wide[best] * 10 < units * 9 ||
                    !readsBadly(decodeGb18030(sample)) || !readsBadly(decodeBig5(sample))))
        return std::nullopt;
    const Encoding encoding = width == 4 ? (best == 0 ? Encoding::Utf32Le : Encoding::Utf32Be)
                                         : (best == 0 ? Encoding::Utf16Le : Encoding::Utf16Be);
    return Detection{encoding, hasNul};
}

// Where a code page's text starts to show: the line holding the first byte that is not
// ASCII, so that a long English preface leaves room for the text after it.
QByteArrayView codePageSample(QByteArrayView bytes) {
    const uchar* p = bytesOf(bytes);
    const qsizetype ascii = utf8::asciiRun(p, p + bytes.size());
    const qsizetype line = bytes.first(ascii).lastIndexOf('\n') + 1;
    return bytes.sliced(line, std::min(bytes.size() - line, kSampleBytes));
}

qsizetype carriedBytes(QStringView text) {
    qsizetype carried = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        carried += escape::isEscape(text, i);
    return carried;
}

// The code page whose reading of the sample is made of the most common characters; uchardet's
// answer where its reading is nearly as good. Sure when both agree on a sample long enough.
// `whole` is all the bytes looked at, of which the sample is the start.
Detection byCodePage(QByteArrayView sample, QByteArrayView whole, bool utf8Too) {
    struct Candidate {
        Encoding encoding;
        double share;
    };
    constexpr double kNearlyAsGood = 0.15;
    constexpr qsizetype kLongEnough = 256; // bytes that are not ASCII
    const std::optional<Encoding> answer = askUchardet(sample);
    QList<Candidate> candidates;
    for (const Encoding e :
         {Encoding::Gb18030, Encoding::Big5, Encoding::Big5Hkscs, Encoding::Utf8})
        if (e != Encoding::Utf8 || utf8Too)
            candidates.append({e, 0});
    const auto shareOf = [sample](Encoding e) { return commonShare(decode(e, sample)); };
    // No reading's share is above 1: where uchardet's answer reads that nearly, it stands
    // whatever the others read, and their tables are not built (a GB18030 book's first page
    // does not wait for Big5's).
    const auto answered =
        std::find_if(candidates.begin(), candidates.end(),
                     [answer](const Candidate& c) { return answer == c.encoding; });
    if (answered != candidates.end())
        answered->share = shareOf(answered->encoding);
    if (answered != candidates.end() && answered->share >= 1.0 - kNearlyAsGood)
        candidates = {*answered};
    else
        for (Candidate& c : candidates)
            if (answer != c.encoding)
                c.share = shareOf(c.encoding);
    Candidate best = candidates.first();
    for (const Candidate& c : candidates)
        if (c.share > best.share)
            best = c;
    for (const Candidate& c : candidates)
        if (answer == c.encoding && c.share >= best.share - kNearlyAsGood)
            best = c;
    // Big5-HKSCS is Big5 with Hong Kong's characters added, which uchardet does not tell
    // apart. A few of them among much Big5 text hardly move the shares, yet Big5 reads each
    // as nothing and swallows the character after it: bytes only Big5-HKSCS reads decide for
    // it; where both read the text alike, Big5 stays. They may first come late in the book,
    // past the sample: all of it is looked at.
    bool hongKongCodes = false;
    if (best.encoding == Encoding::Big5 || best.encoding == Encoding::Big5Hkscs) {
        const auto carried = [whole](Encoding e) { return carriedBytes(decode(e, whole)); };
        const qsizetype big5Carried = carried(Encoding::Big5);
        hongKongCodes = big5Carried > 0 && carried(Encoding::Big5Hkscs) < big5Carried;
        best.encoding = hongKongCodes ? Encoding::Big5Hkscs : Encoding::Big5;
    }
    const bool agreed =
        answer == best.encoding || (hongKongCodes && answer == Encoding::Big5);
    const qsizetype nonAscii =
        std::count_if(sample.cbegin(), sample.cend(), [](char b) { return uchar(b) >= 0x80; });
    return {best.encoding, agreed && nonAscii >= kLongEnough};
}

} // namespace

QByteArray detectionSample(qint64 size, const std::function<QByteArray(qint64, qint64)>& read) {
    if (size <= kWholeScan)
        return read(0, size);
    QByteArray sample;
    sample.reserve(kSampleHead + kSampleWindows * kSampleBytes); // grown once: fresh pages cost
    sample += read(0, kSampleHead);
    const qint64 step = (size - kSampleHead) / kSampleWindows;
    for (int k = 1; k <= kSampleWindows; ++k) {
        const QByteArray window = read(kSampleHead + step * k - kSampleBytes, kSampleBytes);
        // From a line start, where no character is cut.
        const qsizetype line = window.indexOf('\n') + 1;
        if (line > 0)
            sample += QByteArrayView(window).sliced(line);
    }
    return sample;
}

Detection detectEncoding(QByteArrayView bytes) {
    if (const std::optional<Encoding> marked = byByteOrderMark(bytes))
        return {*marked, true};
    if (bytes.size() > kWholeScan)
        return detectEncoding(detectionSample(bytes.size(), [bytes](qint64 offset, qint64 length) {
            return bytes.sliced(offset, length).toByteArray();
        }));
    const Utf8Scan utf8 = scanUtf8(bytes);
    if (utf8.verdict == Utf8Verdict::Utf8)
        return {Encoding::Utf8, utf8.invalid == 0};
    const QByteArrayView start = bytes.first(std::min(bytes.size(), kSampleBytes));
    // Latin text in UTF-16 is all ASCII bytes, NULs among them. UTF-32 is tried first: read
    // as UTF-16, its NUL halves are no text.
    for (const int width : {4, 2})
        if (const std::optional<Detection> unicode = unicodeWithoutMark(start, width))
            return *unicode;
    if (utf8.verdict == Utf8Verdict::Ascii)
        return {Encoding::Gb18030, true};
    return byCodePage(codePageSample(bytes), bytes, utf8.verdict == Utf8Verdict::Unsure);
}

Encoding detect(QByteArrayView bytes) {
    return detectEncoding(bytes).encoding;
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
