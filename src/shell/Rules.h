// The small rules every window shares: trimming blanks, reading numbers and flags from text.
#pragma once

#include <QString>

#include <optional>

// The small rules every window shares: blanks, numbers in text boxes, flags, size classes.
namespace rules {

// Removes U+0020 from both ends; tabs, line breaks and U+3000 stay.
QString trimBlanks(QStringView text);
// The same for a text of its own: no copy is made when there is nothing to remove.
QString trimBlanks(QString&& text);

// The number at the start of a text: blanks skipped, a sign, digits and one "."; 0 if none.
double numericPrefix(QStringView text);

// Rounds to the nearest whole number, halves to the even one.
double roundHalfEven(double value);

// A whole text as a 32-bit (or 16-bit) integer, rounded halves to even; nullopt when the
// text is not a number or out of range.
std::optional<qint32> toInt32(QStringView text);
std::optional<qint32> toInt32(double value);
std::optional<qint16> toInt16(double value);

// "True"/"False" in any case, or a number (0 is false).
std::optional<bool> parseFlag(QStringView text);
QString flagText(bool value);

// The shortest plain decimal text that reads back as the same number: "30", "10.5", "-2",
// "0.00000001", never an exponent.
QString decimalText(double value);

// Kilobyte size class of a file: whole KB + 1.
qint64 sizeClass(qint64 bytes);

} // namespace rules
