// Cutting a text into numbered parts of a fixed size, each cut moved back to a full stop.
#pragma once

#include "platform/codec/Encoding.h"

#include <QString>
#include <QStringList>

#include <optional>

// Cutting a text into numbered parts of a fixed number of characters, each cut moved back
// to a "。" that lies within the last 50 characters of its part.
namespace splitter {

// The largest number of characters per part the box accepts.
inline constexpr int kLongestPart = 10'000'000;

// The characters per part typed in the box: a whole number from 1 to kLongestPart, or
// nullopt for anything else (0, negative, not a number, absurdly large).
std::optional<int> partLength(const QString& box);

// How many parts a text of `textLength` characters gives (n + 1, n being the length divided
// by the part length).
qint64 partCount(qint64 textLength, int partLength);

// Cuts the parts one after the other, so that a text of many parts is never held twice.
// A cut never falls between the two halves of a character outside the BMP.
class PartCutter final {
  public:
    PartCutter(const QString& text, int partLength);
    // The next part's body; false when every part was given. The text after the last cut,
    // which has no following part, ends the last part.
    bool next(QString& body);

  private:
    qsizetype boundary(qint64 j) const;

    QString s_;
    int length_;
    qint64 count_;
    qint64 j_ = 0;
    QString carry_;
};

// The bodies of all parts (see PartCutter).
QStringList SplitIntoParts(const QString& text, int partLength);

// The footer line every part ends with, in traditional characters where `encoding` has no
// simplified ones.
QString closingLine(codec::Encoding encoding);
// A part file's text: the body, a line end, the footer line, a line end.
QString partFileText(const QString& body, codec::Encoding encoding = codec::Encoding::Gb18030);
// A part file's bytes in the source's encoding, byte-order mark included.
QByteArray partFileBytes(const QString& body, codec::DocumentEncoding encoding);

// "约NK": the size of one part at two bytes a character, from the box's value.
QString sizeEstimate(double charactersPerPart);

} // namespace splitter
