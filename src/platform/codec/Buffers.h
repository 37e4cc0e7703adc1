// Text and byte buffers the decoders and encoders fill, sized for the worst case.
#pragma once

#include "Escape.h"
#include "platform/Memory.h"

#include <QByteArray>
#include <QString>

// Text and bytes written straight into storage sized for the worst case, then cut to size:
// no growth, no copy (the cut of a large block is a shrinking reallocation).
namespace codec {

class TextBuffer final {
  public:
    // Written into `reuse` (the storage of a text no longer needed) where it has room, and then
    // kept at its full room for the next text; fresh memory otherwise.
    explicit TextBuffer(qsizetype maxUnits, QString* reuse = nullptr) : keepRoom_(reuse) {
        if (reuse && reuse->capacity() >= maxUnits) {
            text_ = std::move(*reuse);
            text_.resize(maxUnits);
        } else {
            text_ = QString(maxUnits, Qt::Uninitialized);
            memory::adviseLargePages(text_.constData(), maxUnits * qsizetype(sizeof(char16_t)));
        }
        begin_ = reinterpret_cast<char16_t*>(text_.data());
        o_ = begin_;
    }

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
    // Where a decoder of its own writes next, and the end of what it wrote.
    QChar* room() { return reinterpret_cast<QChar*>(o_); }
    void wrote(QChar* end) { o_ = reinterpret_cast<char16_t*>(end); }
    void carry(const uchar* bytes, qsizetype count) {
        for (qsizetype k = 0; k < count; ++k)
            *o_++ = escape::of(bytes[k]).unicode();
    }
    QString take() {
        text_.truncate(o_ - begin_);
        if (!keepRoom_)
            text_.squeeze();
        return std::move(text_);
    }

  private:
    bool keepRoom_;
    QString text_;
    char16_t* begin_ = nullptr;
    char16_t* o_ = nullptr;
};

class ByteBuffer final {
  public:
    explicit ByteBuffer(qsizetype maxBytes)
        : bytes_(maxBytes, Qt::Uninitialized), begin_(bytes_.data()), o_(begin_) {
        memory::adviseLargePages(begin_, maxBytes);
    }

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
