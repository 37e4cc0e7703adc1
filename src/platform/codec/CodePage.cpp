// Building the multi-byte code page tables from iconv, and decoding and encoding with them.
#include "CodePage.h"

#include "Buffers.h"
#include "Escape.h"

#include <QHash>
#include <QSysInfo>

#include <iconv.h>
#include <mutex>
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

constexpr const char* kUtf32 =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-32LE" : "UTF-32BE";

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

// Up to two characters a byte sequence stands for (a few Hong Kong codes are a letter and
// its accent); none when it stands for nothing.
struct Decoded {
    char32_t first = 0;
    char32_t second = 0;
};

// One byte sequence through iconv.
class SequenceDecoder final {
  public:
    explicit SequenceDecoder(const char* charset) : cd_(iconv_open(kUtf32, charset)) {}
    ~SequenceDecoder() {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    SequenceDecoder(const SequenceDecoder&) = delete;
    SequenceDecoder& operator=(const SequenceDecoder&) = delete;

    Decoded operator()(quint32 packed) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return {};
        char in[4];
        const int n = packed > 0xFFFF ? 4 : 2;
        for (int i = 0; i < n; ++i)
            in[i] = char(packed >> (8 * (n - 1 - i)));
        char32_t out[3];
        char* src = in;
        size_t srcLeft = size_t(n);
        char* dst = reinterpret_cast<char*>(out);
        size_t dstLeft = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || srcLeft != 0)
            return {};
        const size_t count = (sizeof out - dstLeft) / sizeof(char32_t);
        if (count == 1)
            return {out[0], 0};
        if (count == 2)
            return {out[0], out[1]};
        return {};
    }

  private:
    iconv_t cd_;
};

// The bytes the system's converter writes for one character; 0 when it has none.
quint32 encoderBytes(const char* charset, char32_t codePoint) {
    const iconv_t cd = iconv_open(charset, kUtf32);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0;
    char32_t in = codePoint;
    char out[8];
    char* src = reinterpret_cast<char*>(&in);
    size_t srcLeft = sizeof in;
    char* dst = out;
    size_t dstLeft = sizeof out;
    const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1) &&
                    iconv(cd, nullptr, nullptr, &dst, &dstLeft) != size_t(-1);
    iconv_close(cd);
    const int n = int(sizeof out - dstLeft);
    return ok && (n == 2 || n == 4) ? pack(reinterpret_cast<const uchar*>(out), n) : 0;
}

// A character a code page can give: not ASCII, which stands for itself, nor a surrogate or
// one of the editor's frame marks.
bool usable(char32_t c) {
    return c >= 0x80 && !(c >= 0xD800 && c < 0xE000) && c <= 0x10FFFF && !escape::reserved(c);
}

class CodePage final {
  public:
    CodePage(const char* charset, bool fourByte);
    QString decode(QByteArrayView bytes, SecondCodes* seconds, QString* reuse) const;
    QByteArray encode(QStringView text, bool* held, const SecondCodes* seconds) const;

  private:
    static constexpr char32_t kComposed = 0xFFFFFFFF; // a pair standing for two characters

    // GB18030's four-byte codes of the basic plane, read from iconv when first needed (one is
    // met, or text is written): most novels have none, and they are most of the table's cost.
    struct FourByteCodes {
        std::vector<char16_t> bmp; // by fourByteIndex
        std::vector<quint32> fromBmp; // the characters no pair gives
        QHash<quint32, char32_t> astralExceptions; // codes that are not arithmetic
    };
    const FourByteCodes& fourByteCodes() const;
    quint32 bmpBytes(char16_t u) const; // what a character of the basic plane is written as

    // Gives the character to the sequence unless an earlier sequence has it already.
    bool claim(char32_t codePoint, quint32 bytes);
    void addPair(quint32 bytes, Decoded decoded, QList<char32_t>& shared);
    char32_t decodeFourBytes(const uchar* s) const;
    quint32 bytesOf(char32_t codePoint) const;
    static bool isPair(quint32 bytes) {
        return bytes >> 8 >= kFirstLead && bytes >> 8 <= 0xFE && (bytes & 0xFF) >= kFirstTrail;
    }
    static qsizetype pairIndex(quint32 bytes) {
        return qsizetype((bytes >> 8) - kFirstLead) * kTrails + (bytes & 0xFF) - kFirstTrail;
    }

    const char* charset_;
    bool fourByte_; // GB18030's four-byte codes
    mutable std::once_flag fourByteCodesRead_;
    mutable FourByteCodes fourByteCodes_;
    std::vector<char32_t> pairs_ = std::vector<char32_t>(kPairs, 0);
    std::vector<bool> secondPair_ = std::vector<bool>(kPairs, false); // not the encoder's code
    // By the pair's two bytes: the one character of the basic plane it plainly stands for (not a
    // letter and its accent, not the second code of its character), else 0. Nearly every pair
    // of a novel reads through it.
    std::vector<char16_t> plainPairs_ = std::vector<char16_t>(0x10000, 0);
    std::vector<quint32> fromBmp_ = std::vector<quint32>(0x10000, 0); // by pairs
    QHash<char32_t, quint32> fromAstral_;   // astral characters with a code of their own
    QHash<quint32, Decoded> composed_;      // by pair
    QHash<quint64, quint32> composedBytes_; // by the two characters
};

CodePage::CodePage(const char* charset, bool fourByte) : charset_(charset), fourByte_(fourByte) {
    SequenceDecoder decodeSequence(charset);
    QList<char32_t> shared; // characters that more than one pair stands for
    for (int lead = kFirstLead; lead <= 0xFE; ++lead)
        for (int trail = kFirstTrail; trail <= 0xFE; ++trail) {
            const quint32 bytes = quint32(lead << 8 | trail);
            addPair(bytes, decodeSequence(bytes), shared);
        }
    // Such a character is written as the system's converter writes it; its other pairs still
    // read as it, and are written back as they were where the text keeps them (SecondCodes).
    for (const char32_t c : shared) {
        const quint32 chosen = encoderBytes(charset, c);
        if (chosen == 0 || chosen > 0xFFFF || pairs_[pairIndex(chosen)] != c)
            continue;
        if (c < 0x10000)
            fromBmp_[c] = chosen;
        else
            fromAstral_.insert(c, chosen);
    }
    for (quint32 bytes = kFirstLead << 8; bytes <= 0xFEFE; ++bytes)
        if ((bytes & 0xFF) >= kFirstTrail && pairs_[pairIndex(bytes)] != kComposed &&
            pairs_[pairIndex(bytes)] != 0)
            secondPair_[pairIndex(bytes)] = bytesOf(pairs_[pairIndex(bytes)]) != bytes;
    for (quint32 bytes = kFirstLead << 8; bytes <= 0xFEFE; ++bytes) {
        if ((bytes & 0xFF) < kFirstTrail)
            continue;
        const char32_t c = pairs_[pairIndex(bytes)];
        if (c != kComposed && c != 0 && c < 0x10000 && !secondPair_[pairIndex(bytes)])
            plainPairs_[bytes] = char16_t(c);
    }
}

const CodePage::FourByteCodes& CodePage::fourByteCodes() const {
    std::call_once(fourByteCodesRead_, [this] {
        FourByteCodes& codes = fourByteCodes_;
        codes.bmp.assign(kFourByteBmpCount, 0);
        codes.fromBmp.assign(0x10000, 0);
        const auto unclaimed = [&](char32_t c) {
            return fromBmp_[c] == 0 && codes.fromBmp[c] == 0;
        };
        SequenceDecoder decodeSequence(charset_);
        for (int index = 0; index < kFourByteBmpCount; ++index) {
            const quint32 bytes = fourBytesOf(index);
            const Decoded d = decodeSequence(bytes);
            const char32_t c = d.second == 0 ? d.first : 0;
            // A character that a pair or an earlier code gives keeps that code.
            if (c != 0 && c < 0x10000 && usable(c) && unclaimed(c)) {
                codes.fromBmp[c] = bytes;
                codes.bmp[index] = char16_t(c);
            }
        }
        for (auto it = fromAstral_.cbegin(); it != fromAstral_.cend(); ++it) {
            char32_t replacement = 0; // no character: the four bytes are carried as they are
            for (const FormerPrivateUse& f : kFormerPrivateUse)
                if (f.pair == it.value() && unclaimed(f.codePoint))
                    replacement = f.codePoint;
            const quint32 four = astralBytes(it.key());
            codes.astralExceptions.insert(four, replacement);
            if (replacement != 0)
                codes.fromBmp[replacement] = four;
        }
    });
    return fourByteCodes_;
}

quint32 CodePage::bmpBytes(char16_t u) const {
    if (fromBmp_[u] != 0 || !fourByte_)
        return fromBmp_[u];
    return fourByteCodes().fromBmp[u];
}

void CodePage::addPair(quint32 bytes, Decoded decoded, QList<char32_t>& shared) {
    char32_t& pair = pairs_[pairIndex(bytes)];
    if (decoded.second != 0) {
        // A letter and its accent: both are written together as this pair.
        if (decoded.first >= 0x10000 || decoded.second >= 0x10000 || !usable(decoded.second))
            return;
        pair = kComposed;
        composed_.insert(bytes, decoded);
        composedBytes_.insert(quint64(decoded.first) << 32 | decoded.second, bytes);
        return;
    }
    const char32_t c = decoded.first;
    if (!usable(c))
        return;
    pair = c;
    if (!claim(c, bytes) && !shared.contains(c))
        shared.append(c);
}

bool CodePage::claim(char32_t c, quint32 bytes) {
    if (!usable(c))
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

quint32 CodePage::bytesOf(char32_t c) const {
    return c < 0x10000 ? fromBmp_[c] : fromAstral_.value(c, fourByte_ ? astralBytes(c) : 0);
}

char32_t CodePage::decodeFourBytes(const uchar* s) const {
    if (s[0] < kFirstAstralLead) {
        const int index = fourByteIndex(s);
        return index < kFourByteBmpCount ? fourByteCodes().bmp[size_t(index)] : 0;
    }
    const char32_t c =
        char32_t(fourByteIndex(s) - (kFirstAstralLead - kFirstLead) * 12600) + 0x10000;
    if (c > 0x10FFFF)
        return 0;
    return fourByteCodes().astralExceptions.value(pack(s, 4), c);
}

QString CodePage::decode(QByteArrayView bytes, SecondCodes* seconds, QString* reuse) const {
    // Never more code units than bytes: a pair gives at most two, four bytes at most two.
    TextBuffer out(bytes.size(), reuse);
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    const char16_t* const plainPairs = plainPairs_.data();
    while (p < end) {
        // ASCII and plain pairs, nearly all of a novel, in a loop of their own that keeps where
        // it writes in a register: through the buffer, each character waited on the last.
        char16_t* o = reinterpret_cast<char16_t*>(out.room());
        while (p < end) {
            const uchar b = *p;
            if (b < 0x80) {
                *o++ = b;
                ++p;
            } else if (const char16_t plain = end - p >= 2 ? plainPairs[b << 8 | p[1]] : 0) {
                *o++ = plain;
                p += 2;
            } else {
                break;
            }
        }
        out.wrote(reinterpret_cast<QChar*>(o));
        if (p == end)
            break;
        const uchar b = *p;
        char32_t c = 0;
        int length = 0;
        if (b >= kFirstLead && b <= 0xFE && end - p >= 2) {
            const uchar b2 = p[1];
            if (b2 >= kFirstTrail) {
                const qsizetype index = (b - kFirstLead) * kTrails + b2 - kFirstTrail;
                c = pairs_[size_t(index)];
                length = 2;
                if (seconds && secondPair_[size_t(index)])
                    seconds->push_back({out.size(), quint16(b << 8 | b2)});
            } else if (fourByte_ && b2 >= 0x30 && b2 <= 0x39 && end - p >= 4 && p[2] >= 0x81 &&
                       p[2] <= 0xFE && p[3] >= 0x30 && p[3] <= 0x39) {
                c = decodeFourBytes(p);
                length = 4;
            }
        }
        if (c == kComposed) {
            const Decoded d = composed_.value(quint32(b << 8 | p[1]));
            out.put(char16_t(d.first));
            out.put(char16_t(d.second));
            p += length;
        } else if (c == 0) {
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

QByteArray CodePage::encode(QStringView text, bool* held, const SecondCodes* seconds) const {
    ByteBuffer out(text.size() * 4);
    const qsizetype n = text.size();
    auto second = seconds ? seconds->cbegin() : SecondCodes::const_iterator();
    const auto secondsEnd = seconds ? seconds->cend() : SecondCodes::const_iterator();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out.put(char(u));
            continue;
        }
        quint32 bytes = 0;
        while (second != secondsEnd && second->at < i)
            ++second;
        if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            ++i;
            bytes = bytesOf(c);
        } else if (escape::isEscape(text, i)) {
            out.put(escape::byteOf(text[i]));
            continue;
        } else if (i + 1 < n && text[i + 1].category() == QChar::Mark_NonSpacing &&
                   composedBytes_.contains(quint64(u) << 32 | text[i + 1].unicode())) {
            bytes = composedBytes_.value(quint64(u) << 32 | text[i + 1].unicode());
            ++i;
        } else if (second != secondsEnd && second->at == i && isPair(second->bytes) &&
                   pairs_[pairIndex(second->bytes)] == u) {
            bytes = second->bytes;
        } else {
            bytes = bmpBytes(u);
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

const CodePage& big5Hkscs() {
    static const CodePage page("BIG5-HKSCS", false);
    return page;
}

} // namespace

QString decodeGb18030(QByteArrayView bytes, QString* reuse) {
    return gb18030().decode(bytes, nullptr, reuse);
}

QByteArray encodeGb18030(QStringView text, bool* held) {
    return gb18030().encode(text, held, nullptr);
}

QString decodeBig5(QByteArrayView bytes, SecondCodes* seconds, QString* reuse) {
    return big5().decode(bytes, seconds, reuse);
}

QByteArray encodeBig5(QStringView text, bool* held, const SecondCodes* seconds) {
    return big5().encode(text, held, seconds);
}

QString decodeBig5Hkscs(QByteArrayView bytes, SecondCodes* seconds, QString* reuse) {
    return big5Hkscs().decode(bytes, seconds, reuse);
}

QByteArray encodeBig5Hkscs(QStringView text, bool* held, const SecondCodes* seconds) {
    return big5Hkscs().encode(text, held, seconds);
}

} // namespace codec
