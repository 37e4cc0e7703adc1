#pragma once

#include "Encoding.h"

#include <QByteArrayView>
#include <QStringView>

namespace codec {

// The encoding a document's bytes show, in this order: a byte-order mark; valid UTF-8
// holding multi-byte characters; UTF-16 without a mark, Big5 or GB18030 as a sample of the
// start tells; GB18030 otherwise, pure ASCII included.
Encoding detect(QByteArrayView bytes);

// Whether decoded text is rather a program, a picture or an archive than a document: more
// than one character in a hundred is a control character other than a line break or a tab
// (NUL bytes and other controls, which no novel holds) or in a run of bytes the encoding
// has no character for.
bool looksBinary(QStringView text);

} // namespace codec
