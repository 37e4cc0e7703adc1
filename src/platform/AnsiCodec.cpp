#include "AnsiCodec.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace ansi {
namespace {

constexpr char16_t kEscapeBase = 0xDC00; // lone low surrogates carry undecodable bytes

// A carried byte is a low surrogate with no high surrogate before it.
bool isEscape(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !text[i - 1].isHighSurrogate());
}

// iconv descriptor that is closed when it goes out of scope.
class Converter final {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    size_t run(char** in, size_t* inLeft, char** out, size_t* outLeft) {
        return iconv(cd_, in, inLeft, out, outLeft);
    }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

  private:
    iconv_t cd_;
};

constexpr size_t kChunk = 1 << 16;

} // namespace

QString decode(QByteArrayView bytes) {
    QString out;
    if (bytes.isEmpty())
        return out;
    out.reserve(bytes.size());
    Converter cv("UTF-16LE", "GB18030");
    if (!cv.valid()) {
        for (char b : bytes)
            out.append(static_cast<uchar>(b) < 0x80 ? QChar(b)
                                                    : QChar(kEscapeBase + static_cast<uchar>(b)));
        return out;
    }
    std::vector<char16_t> buffer(kChunk);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    while (inLeft > 0) {
        char* dst = reinterpret_cast<char*>(buffer.data());
        size_t room = buffer.size() * sizeof(char16_t);
        const size_t result = cv.run(&in, &inLeft, &dst, &room);
        const int err = errno;
        out.append(QStringView(buffer.data(), (dst - reinterpret_cast<char*>(buffer.data())) / 2));
        if (result != static_cast<size_t>(-1) || err == E2BIG)
            continue;
        // An invalid or truncated sequence: carry its first byte through and go on after it.
        out.append(QChar(kEscapeBase + static_cast<uchar>(*in)));
        ++in;
        --inLeft;
        cv.reset();
    }
    return out;
}

QByteArray encode(QStringView text) {
    QByteArray out;
    if (text.isEmpty())
        return out;
    out.reserve(text.size() * 2);
    Converter cv("GB18030", "UTF-16LE");
    std::vector<char> buffer(kChunk * 4);

    auto encodeRun = [&](QStringView run) {
        char* in = reinterpret_cast<char*>(const_cast<QChar*>(run.data()));
        size_t inLeft = static_cast<size_t>(run.size()) * sizeof(char16_t);
        while (inLeft > 0) {
            char* dst = buffer.data();
            size_t room = buffer.size();
            const size_t result = cv.valid() ? cv.run(&in, &inLeft, &dst, &room) : size_t(-1);
            const int err = errno;
            out.append(buffer.data(), dst - buffer.data());
            if (result != static_cast<size_t>(-1) || (cv.valid() && err == E2BIG))
                continue;
            // A code unit GB18030 cannot hold (an unpaired surrogate): write "?".
            out.append('?');
            in += sizeof(char16_t);
            inLeft -= sizeof(char16_t);
            if (cv.valid())
                cv.reset();
        }
    };

    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isEscape(text, i))
            continue;
        encodeRun(text.mid(runStart, i - runStart));
        out.append(static_cast<char>(text[i].unicode() - kEscapeBase));
        runStart = i + 1;
    }
    encodeRun(text.mid(runStart));
    return out;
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
