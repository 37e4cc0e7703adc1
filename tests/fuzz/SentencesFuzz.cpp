// Fuzz target: any text (bytes read as the reader reads a file) cut into the sentences read aloud.
#include "book/Sentences.h"
#include "platform/codec/Codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = codec::decodeDocument(QByteArrayView(data, qsizetype(size))).text;
    qsizetype at = 0;
    while (const std::optional<sentences::Sentence> s = sentences::next(text, at)) {
        // Each inside the text, after the last, never empty nor longer than a piece, never
        // beginning with a blank or a line end: reading goes on and ends.
        if (s->from < at || s->to <= s->from || s->to > text.size() ||
            s->to - s->from > sentences::kLongest || text[s->from].isSpace())
            std::abort();
        // Never cutting a character of two halves apart.
        if (text[s->to - 1].isHighSurrogate() && s->to < text.size() &&
            text[s->to].isLowSurrogate())
            std::abort();
        at = s->to;
    }
    return 0;
}
