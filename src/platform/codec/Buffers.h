// Text and byte buffers the decoders and encoders fill, sized for the worst case.
#pragma once

#include "Escape.h"

#include <QByteArray>
#include <QString>

// Text and bytes written straight into storage sized for the worst case, then cut to size:
// no growth, no copy (the cut of a large block is a shrinking reallocation).
namespace codec {

class TextBuffer final {
  public:
    explicit TextBuffer(qsizetype maxUnits)
        : text_(maxUnits, Qt::Uninitialized), begin_(reinterpret_cast<char16_t*>(text_.data())),
          o_(begin_) {}

    qsizetype size() const { return o_ - begin_; }
    void put(char16_t unit) { *o_++ = unit; }
    void putCodePoint(char32_t c) {
        if (c < 0x10000) {
            *o_++ = char16_t(c);
        } else {
            *o_++ = QChar::highSurrogate(c);
            *o_++ = QChar::lowSurrogate(c);
        }
    }
    void carry(const uchar* bytes, qsizetype count) {
        for (qsizetype k = 0; k < count; ++k)
            *o_++ = escape::of(bytes[k]).unicode();
    }
    QString take() {
        text_.truncate(o_ - begin_);
        text_.squeeze();
        return std::move(text_);
    }

  private:
    QString text_;
    char16_t* begin_;
    char16_t* o_;
};

class ByteBuffer final {
  public:
    explicit ByteBuffer(qsizetype maxBytes)
        : bytes_(maxBytes, Qt::Uninitialized), begin_(bytes_.data()), o_(begin_) {}

    void put(char byte) { *o_++ = byte; }
    QByteArray take() {
        bytes_.truncate(o_ - begin_);
        bytes_.squeeze();
        return std::move(bytes_);
    }

  private:
    QByteArray bytes_;
    char* begin_;
    char* o_;
};

} // namespace codec
