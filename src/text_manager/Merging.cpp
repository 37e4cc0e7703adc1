#include "Merging.h"

#include "platform/codec/Codec.h"

namespace merging {

Merged join(const QList<Source>& sources) {
    Merged merged;
    if (sources.isEmpty())
        return merged;
    merged.bytes = sources.first().bytes;
    merged.encoding = sources.first().encoding;
    for (const Source& source : sources.sliced(1)) {
        const qsizetype mark =
            source.encoding.bom ? codec::byteOrderMark(source.encoding.encoding).size() : 0;
        const QByteArrayView body = QByteArrayView(source.bytes).sliced(mark);
        if (source.encoding.encoding == merged.encoding.encoding) {
            merged.bytes += body;
            continue;
        }
        merged.bytes +=
            codec::encode(merged.encoding.encoding, codec::decode(source.encoding.encoding, body));
        merged.converted.append(source.name);
    }
    return merged;
}

} // namespace merging
