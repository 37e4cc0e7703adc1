// Fuzz target: any bytes decoded in every encoding, encoded back, and decoded in pieces.
#include "platform/codec/Codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    for (const codec::Encoding encoding : codec::kEncodings) {
        const QString text = codec::decode(encoding, bytes);
        // No byte is lost: what could not be decoded is carried and written back.
        if (codec::encode(encoding, text) != bytes)
            std::abort();
        // Decoding starts afresh after the last line feed, as a file read in pieces does.
        const qsizetype cut = codec::afterLastLineFeed(encoding, bytes);
        if (codec::decode(encoding, bytes.first(cut)) + codec::decode(encoding, bytes.sliced(cut)) !=
            text)
            std::abort();
    }
    return 0;
}
