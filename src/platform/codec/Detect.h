// Telling which encoding a document's bytes are in, and whether they are text at all.
#pragma once

#include "Encoding.h"

#include <QByteArrayView>
#include <QStringView>

#include <functional>

namespace codec {

struct Detection {
    Encoding encoding = Encoding::Gb18030;
    bool sure = true; // false where another reading is nearly as likely
};

// The encoding a document's bytes show, in this order: a byte-order mark; valid UTF-8
// holding multi-byte characters (a few bad bytes among many good ones too); UTF-32 or UTF-16
// without a mark; the code page (GB18030, Big5, Big5-HKSCS) whose reading of the text is
// made of the most common characters, uchardet's where it is nearly as good, Big5-HKSCS over
// Big5 where it reads bytes Big5 has no character for; GB18030 for pure ASCII.
Detection detectEncoding(QByteArrayView bytes);
Encoding detect(QByteArrayView bytes);

// What detectEncoding needs of a file of `size` bytes, read by `read(offset, length)`: the
// whole of a file up to a few megabytes, else its start and windows spread over the rest.
QByteArray detectionSample(qint64 size, const std::function<QByteArray(qint64, qint64)>& read);

// Whether decoded text is rather a program, a picture or an archive than a document: more
// than one character in a hundred is a control character other than a line break or a tab
// (NUL bytes and other controls, which no novel holds) or in a run of bytes the encoding
// has no character for.
bool looksBinary(QStringView text);

} // namespace codec
