// Fuzz target: any bytes decoded in every encoding, encoded back, and decoded in pieces.
#include "platform/codec/Codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    for (const codec::Encoding encoding : codec::kEncodings) {
        codec::SecondCodes seconds;
        const QString text = codec::decode(encoding, bytes, &seconds);
        // No byte is lost: what could not be decoded is carried and written back, and a
        // character read from the second of its two codes goes back to that code.
        if (codec::encode(encoding, text, nullptr, &seconds) != bytes)
            std::abort();
        // Decoding starts afresh after the last line feed, as a file read in pieces does.
        const qsizetype cut = codec::afterLastLineFeed(encoding, bytes);
        if (codec::decode(encoding, bytes.first(cut)) + codec::decode(encoding, bytes.sliced(cut)) !=
            text)
            std::abort();
        // A piece decoded into the storage of the one before it, as the rest of a book is.
        QString storage = codec::decode(encoding, bytes.first(cut));
        if (codec::decode(encoding, bytes.sliced(cut), nullptr, &storage) !=
            codec::decode(encoding, bytes.sliced(cut)))
            std::abort();
    }
    // Valid UTF-8 reads as Qt reads it (which leaves out a byte-order mark at the start).
    const QString utf8 = codec::decode(codec::Encoding::Utf8, bytes);
    if (!bytes.startsWith("\xEF\xBB\xBF") && utf8.toUtf8() == bytes &&
        utf8 != QString::fromUtf8(bytes))
        std::abort();
    return 0;
}
