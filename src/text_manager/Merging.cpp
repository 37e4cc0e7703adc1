// Putting the sources' bytes together, converting those in another encoding.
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
    for (qsizetype k = 0; k < sources.size(); ++k) {
        const Source& source = sources[k];
        const qsizetype mark =
            source.encoding.bom ? codec::byteOrderMark(source.encoding.encoding).size() : 0;
        const QByteArrayView body = QByteArrayView(source.bytes).sliced(mark);
        qsizetype replaced = 0;
        if (source.encoding.encoding == encoding.encoding) {
            const qsizetype cut =
                k + 1 < sources.size() ? body.size() % codec::codeUnitBytes(encoding.encoding) : 0;
            merged.bytes += body.chopped(cut);
            for (qsizetype i = 0; i < cut; ++i)
                merged.bytes += codec::encode(encoding.encoding, u"\uFFFD");
            replaced = cut;
        } else {
            QString text = codec::decode(source.encoding.encoding, body);
            replaced = codec::replaceCarriedBytes(text);
            merged.bytes += codec::encode(encoding.encoding, text, &held);
            merged.converted.append(source.name);
        }
        if (replaced > 0)
            merged.replaced.append({source.name, replaced});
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
