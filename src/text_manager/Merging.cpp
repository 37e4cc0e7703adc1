#include "Merging.h"

#include "platform/codec/Codec.h"

namespace merging {
namespace {

// The sources in `encoding`: a source already in it as its bytes are, without its byte-order
// mark, any other converted; `held` false when a converted one had characters it cannot hold.
Merged joinIn(const QList<Source>& sources, codec::DocumentEncoding encoding, bool& held) {
    Merged merged;
    merged.encoding = encoding;
    if (encoding.bom)
        merged.bytes = codec::byteOrderMark(encoding.encoding).toByteArray();
    for (const Source& source : sources) {
        const qsizetype mark =
            source.encoding.bom ? codec::byteOrderMark(source.encoding.encoding).size() : 0;
        const QByteArrayView body = QByteArrayView(source.bytes).sliced(mark);
        if (source.encoding.encoding == encoding.encoding) {
            merged.bytes += body;
            continue;
        }
        merged.bytes +=
            codec::encode(encoding.encoding, codec::decode(source.encoding.encoding, body), &held);
        merged.converted.append(source.name);
    }
    return merged;
}

} // namespace

Merged join(const QList<Source>& sources) {
    if (sources.isEmpty())
        return Merged();
    bool held = true;
    const Merged merged = joinIn(sources, sources.first().encoding, held);
    if (held)
        return merged;
    return joinIn(sources, codec::kHoldsEverything, held);
}

} // namespace merging
