// How much of a text is common Chinese characters: the judge of a code page's reading.
#pragma once

#include <QStringView>

// The characters Chinese writing uses most, in simplified and in traditional forms: a short
// text read in the right code page is mostly made of them, read in a wrong one seldom.
namespace codec {

// The share of the text's Chinese characters that are common ones, less one for each
// character that no novel holds (a byte that reads as nothing, a private-use character, a
// control character).
double commonShare(QStringView text);

} // namespace codec
