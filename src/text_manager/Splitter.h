#pragma once

#include <QString>
#include <QStringList>

// Cutting a text into numbered parts of a fixed number of characters, each cut moved back
// to a "。" that lies within the last 50 characters of its part.
namespace splitter {

// The bodies of parts 1 .. n + 1, n being the text's length divided by `partLength`.
// The text after the last cut, which has no following part, ends the last part. A negative
// length gives no parts; 0 gives one empty part.
QStringList SplitIntoParts(const QString& text, int partLength);

// A part file's text: the body, a line end, the footer line, a line end.
QString partFileText(const QString& body);

// "约NK": the size of one part at two bytes a character, from the box's value.
QString sizeEstimate(double charactersPerPart);

} // namespace splitter
