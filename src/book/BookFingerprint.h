// Knowing a book by its text: a fingerprint and line-end-neutral offsets into it.
#pragma once

#include <QString>
#include <QStringView>

// A book is known by its decoded text, not by its path or bytes: the same novel renamed, moved,
// saved in another encoding or with other line ends is the same book on every machine.
namespace book_fingerprint {

// Texts up to this many characters (after line ends are made LFs) are hashed whole.
constexpr qsizetype kWholeLimit = 256 * 1024;
// Longer ones are hashed by their length and this many evenly spread slices of kSliceChars:
// a 30 MB book is known in a few milliseconds, and two different books never share length and
// every slice.
constexpr int kSlices = 64;
constexpr qsizetype kSliceChars = 4096;

// 32 hex digits: a SHA-256 of the text with CR LF and lone CR read as LF. Safe in a URL and a
// file name, and it tells nothing of the book.
QString of(QStringView text);

// Offsets counted as if every line end were one LF, so a place found in a CR LF copy lands on
// the same character in an LF copy; and back, clamped to the text.
int neutralOffset(QStringView text, int offset);
int offsetFromNeutral(QStringView text, int neutral);

} // namespace book_fingerprint
