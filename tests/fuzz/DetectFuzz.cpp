// Fuzz target: any bytes as a document file: its encoding found, its text read and saved back.
#include "platform/codec/Codec.h"
#include "platform/codec/Detect.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const codec::DecodedText document = codec::decodeDocument(bytes);
    codec::looksBinary(document.text);
    // An unchanged document saves back byte for byte, mark and all, as a save over its file
    // does (a character read from the second of its two codes goes back to that code).
    const qsizetype mark = codec::encodeDocument(QStringView(), document.encoding).size();
    if (codec::encodeDocumentOver(document.text, document.encoding, bytes.sliced(mark)) != bytes)
        std::abort();
    return 0;
}
