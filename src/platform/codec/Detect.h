#pragma once

#include "Encoding.h"

#include <QByteArrayView>

namespace codec {

// The encoding a document's bytes show, in this order: a byte-order mark; valid UTF-8
// holding multi-byte characters; UTF-16 without a mark, Big5 or GB18030 as a sample of the
// start tells; GB18030 otherwise, pure ASCII included.
Encoding detect(QByteArrayView bytes);

} // namespace codec
