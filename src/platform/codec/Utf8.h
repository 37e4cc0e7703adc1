// UTF-8 sequence checks and fast ASCII runs, shared by detection and decoding.
#pragma once

#include <QtGlobal>

#include <cstring>

// UTF-8 validation shared by detection and decoding.
namespace codec::utf8 {

// The length of the valid UTF-8 sequence at `p` (1 for ASCII), or 0 when the bytes there
// are not one: overlong forms, surrogates and code points beyond U+10FFFF are not.
inline int sequenceLength(const uchar* p, const uchar* end) {
    const uchar b = p[0];
    if (b < 0x80)
        return 1;
    const auto left = end - p;
    auto follows = [&](int i) { return left > i && (p[i] & 0xC0) == 0x80; };
    if (b < 0xC2)
        return 0;
    if (b < 0xE0)
        return follows(1) ? 2 : 0;
    if (b < 0xF0) {
        if (!follows(1) || !follows(2) || (b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (b < 0xF5) {
        if (!follows(1) || !follows(2) || !follows(3) || (b == 0xF0 && p[1] < 0x90) ||
            (b == 0xF4 && p[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

// The length of the run of ASCII bytes at `p`, read eight at a time.
inline qsizetype asciiRun(const uchar* p, const uchar* end) {
    const uchar* q = p;
    while (end - q >= 8) {
        quint64 word;
        std::memcpy(&word, q, 8);
        if (word & 0x8080808080808080ULL)
            break;
        q += 8;
    }
    while (q < end && *q < 0x80)
        ++q;
    return q - p;
}

} // namespace codec::utf8
