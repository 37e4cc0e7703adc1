// The places where a text was read from a character's second code, kept for saving.
#pragma once

#include <QtGlobal>

#include <vector>

// Where a text holds a character read from the other of its two codes (Big5 has A2CC and
// A451 for 十): saving writes those places back with the bytes they were read from, and every
// other place with the code the standard converters write.
namespace codec {

struct SecondCode {
    qsizetype at; // in the decoded text, UTF-16 code units
    quint16 bytes;
    bool operator==(const SecondCode&) const = default;
};

using SecondCodes = std::vector<SecondCode>; // in text order

} // namespace codec
