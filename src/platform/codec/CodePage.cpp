#include "CodePage.h"

#include "Buffers.h"
#include "Escape.h"

#include <QHash>
#include <QSysInfo>

#include <iconv.h>
#include <vector>

namespace codec {
namespace {

constexpr uchar kFirstLead = 0x81;
constexpr uchar kFirstTrail = 0x40;
constexpr int kTrails = 0x100 - kFirstTrail;
constexpr int kPairs = (0xFF - kFirstLead) * kTrails;
constexpr int kFourByteBmpCount = 39420; // 81 30 81 30 … 84 31 A4 39
constexpr uchar kFirstAstralLead = 0x90; // 90 30 81 30 is U+10000

// Before GB18030-2022 these two-byte codes were private-use characters; their ideographs
// also have four-byte codes. Those four-byte codes take the old private-use characters,
// as GB18030-2022 does, so that neither code turns into the other when saved.
struct FormerPrivateUse {
    quint32 pair;
    char32_t codePoint;
};
constexpr FormerPrivateUse kFormerPrivateUse[] = {{0xFE51, 0xE816}, {0xFE52, 0xE817},
                                                  {0xFE53, 0xE818}, {0xFE6C, 0xE831},
                                                  {0xFE76, 0xE83B}, {0xFE91, 0xE855}};

// Bytes of one character, big-endian in one number: a pair is below 0x10000, four bytes above.
quint32 pack(const uchar* s, int n) {
    quint32 v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | s[i];
    return v;
}

int fourByteIndex(const uchar* s) {
    return (((s[0] - kFirstLead) * 10 + (s[1] - 0x30)) * 126 + (s[2] - 0x81)) * 10 + (s[3] - 0x30);
}

quint32 fourBytesOf(int index) {
    const uchar s[4] = {uchar(kFirstLead + index / 12600), uchar(0x30 + index / 1260 % 10),
                        uchar(0x81 + index / 10 % 126), uchar(0x30 + index % 10)};
    return pack(s, 4);
}

quint32 astralBytes(char32_t codePoint) {
    const int index = int(codePoint - 0x10000) + (kFirstAstralLead - kFirstLead) * 12600;
    return fourBytesOf(index);
}

// One byte sequence through iconv: its single character, or 0.
class SequenceDecoder final {
  public:
    explicit SequenceDecoder(const char* charset)
        : cd_(iconv_open(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-32LE" : "UTF-32BE",
                         charset)) {}
    ~SequenceDecoder() {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    SequenceDecoder(const SequenceDecoder&) = delete;
    SequenceDecoder& operator=(const SequenceDecoder&) = delete;

    char32_t operator()(quint32 packed) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return 0;
        char in[4];
        const int n = packed > 0xFFFF ? 4 : 2;
        for (int i = 0; i < n; ++i)
            in[i] = char(packed >> (8 * (n - 1 - i)));
        char32_t out[2];
        char* src = in;
        size_t srcLeft = size_t(n);
        char* dst = reinterpret_cast<char*>(out);
        size_t dstLeft = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || srcLeft != 0 ||
            dstLeft != sizeof out - sizeof(char32_t))
            return 0;
        return out[0];
    }

  private:
    iconv_t cd_;
};

class CodePage final {
  public:
    CodePage(const char* charset, bool fourByte);
    QString decode(QByteArrayView bytes) const;
    QByteArray encode(QStringView text, bool* held) const;

  private:
    // Gives the character to the sequence unless an earlier sequence has it already.
    bool claim(char32_t codePoint, quint32 bytes);
    char32_t decodeFourBytes(const uchar* s) const;

    bool fourByte_; // GB18030's four-byte codes
    std::vector<char32_t> pairs_ = std::vector<char32_t>(kPairs, 0);
    std::vector<char16_t> fourByteBmp_;
    std::vector<quint32> fromBmp_ = std::vector<quint32>(0x10000, 0);
    QHash<char32_t, quint32> fromAstral_;       // astral characters with a code of their own
    QHash<quint32, char32_t> astralExceptions_; // four-byte codes that are not arithmetic
};

CodePage::CodePage(const char* charset, bool fourByte) : fourByte_(fourByte) {
    SequenceDecoder decodeSequence(charset);
    for (int lead = kFirstLead; lead <= 0xFE; ++lead) {
        for (int trail = kFirstTrail; trail <= 0xFE; ++trail) {
            const quint32 bytes = quint32(lead << 8 | trail);
            const char32_t c = decodeSequence(bytes);
            if (c != 0 && claim(c, bytes))
                pairs_[(lead - kFirstLead) * kTrails + trail - kFirstTrail] = c;
        }
    }
    if (!fourByte_)
        return;
    fourByteBmp_.assign(kFourByteBmpCount, 0);
    for (int index = 0; index < kFourByteBmpCount; ++index) {
        const quint32 bytes = fourBytesOf(index);
        const char32_t c = decodeSequence(bytes);
        if (c != 0 && c < 0x10000 && claim(c, bytes))
            fourByteBmp_[index] = char16_t(c);
    }
    for (auto it = fromAstral_.cbegin(); it != fromAstral_.cend(); ++it) {
        char32_t replacement = 0; // no character: the four bytes are carried as they are
        for (const FormerPrivateUse& f : kFormerPrivateUse)
            if (f.pair == it.value() && fromBmp_[f.codePoint] == 0)
                replacement = f.codePoint;
        const quint32 four = astralBytes(it.key());
        astralExceptions_.insert(four, replacement);
        if (replacement != 0)
            fromBmp_[replacement] = four;
    }
}

bool CodePage::claim(char32_t c, quint32 bytes) {
    if (c < 0x80 || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF || escape::reserved(c))
        return false;
    if (c < 0x10000) {
        if (fromBmp_[c] != 0)
            return false;
        fromBmp_[c] = bytes;
        return true;
    }
    if (fromAstral_.contains(c))
        return false;
    fromAstral_.insert(c, bytes);
    return true;
}

char32_t CodePage::decodeFourBytes(const uchar* s) const {
    if (s[0] < kFirstAstralLead) {
        const int index = fourByteIndex(s);
        return index < kFourByteBmpCount ? fourByteBmp_[index] : 0;
    }
    const char32_t c =
        char32_t(fourByteIndex(s) - (kFirstAstralLead - kFirstLead) * 12600) + 0x10000;
    if (c > 0x10FFFF)
        return 0;
    return astralExceptions_.value(pack(s, 4), c);
}

QString CodePage::decode(QByteArrayView bytes) const {
    // Never more code units than bytes: a pair gives at most two, four bytes at most two.
    TextBuffer out(bytes.size());
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    while (p < end) {
        const uchar b = *p;
        if (b < 0x80) {
            out.put(b);
            ++p;
            continue;
        }
        char32_t c = 0;
        int length = 0;
        if (b >= kFirstLead && b <= 0xFE && end - p >= 2) {
            const uchar b2 = p[1];
            if (b2 >= kFirstTrail) {
                c = pairs_[(b - kFirstLead) * kTrails + b2 - kFirstTrail];
                length = 2;
            } else if (fourByte_ && b2 >= 0x30 && b2 <= 0x39 && end - p >= 4 && p[2] >= 0x81 &&
                       p[2] <= 0xFE && p[3] >= 0x30 && p[3] <= 0x39) {
                c = decodeFourBytes(p);
                length = 4;
            }
        }
        if (c == 0) {
            // Not a character: the byte is carried, and reading goes on at the next one.
            out.carry(p, 1);
            ++p;
        } else {
            out.putCodePoint(c);
            p += length;
        }
    }
    return out.take();
}

QByteArray CodePage::encode(QStringView text, bool* held) const {
    ByteBuffer out(text.size() * 4);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out.put(char(u));
            continue;
        }
        quint32 bytes = 0;
        if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            ++i;
            bytes = fromAstral_.value(c, fourByte_ ? astralBytes(c) : 0);
        } else if (escape::isEscape(text, i)) {
            out.put(escape::byteOf(text[i]));
            continue;
        } else {
            bytes = fromBmp_[u];
        }
        if (bytes == 0) {
            out.put('?'); // a character this code page cannot hold
            if (held)
                *held = false;
            continue;
        }
        if (bytes > 0xFFFF) {
            out.put(char(bytes >> 24));
            out.put(char(bytes >> 16));
        }
        out.put(char(bytes >> 8));
        out.put(char(bytes));
    }
    return out.take();
}

const CodePage& gb18030() {
    static const CodePage page("GB18030", true);
    return page;
}

const CodePage& big5() {
    static const CodePage page("BIG5", false);
    return page;
}

} // namespace

QString decodeGb18030(QByteArrayView bytes) {
    return gb18030().decode(bytes);
}

QByteArray encodeGb18030(QStringView text, bool* held) {
    return gb18030().encode(text, held);
}

QString decodeBig5(QByteArrayView bytes) {
    return big5().decode(bytes);
}

QByteArray encodeBig5(QStringView text, bool* held) {
    return big5().encode(text, held);
}

} // namespace codec
