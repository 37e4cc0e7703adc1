// Bytes no encoding can read, carried through the text as lone low surrogates.
#pragma once

#include <QString>

// Bytes that are not valid in a document's encoding travel through the text as lone low
// surrogates U+DC00 + byte, which no decoded text holds otherwise, and are written back as
// the same byte: opening and saving never changes a byte the user did not edit.
namespace codec::escape {

inline constexpr char16_t kBase = 0xDC00;

inline QChar of(uchar byte) {
    return QChar(char16_t(kBase + byte));
}

// A lone low surrogate of U+DC00..U+DCFF (no high surrogate before it) is one carried byte.
inline bool isEscape(QStringView text, qsizetype i) {
    return (text[i].unicode() & 0xFF00) == kBase && (i == 0 || !text[i - 1].isHighSurrogate());
}

inline char byteOf(QChar escape) {
    return char(escape.unicode() - kBase);
}

// The text editor keeps U+FDD0 and U+FDD1 as its own frame marks and gives them back as
// line breaks: characters decoding to them are carried as their bytes instead.
inline bool reserved(char32_t codePoint) {
    return codePoint == 0xFDD0 || codePoint == 0xFDD1;
}

} // namespace codec::escape
