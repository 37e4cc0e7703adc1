// Fuzz target: any text (bytes read as the reader reads a file) searched for chapter headings.
#include "book/Chapters.h"
#include "platform/codec/Codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = codec::decodeDocument(QByteArrayView(data, qsizetype(size))).text;
    const QList<chapters::Chapter> list = chapters::find(text);
    int previous = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const int offset = list[i].offset;
        // In order, inside the text, each at the start of a line.
        if (offset <= previous || offset >= text.size() + 1)
            std::abort();
        if (offset > 0 && text[offset - 1] != u'\n' && text[offset - 1] != u'\r' &&
            text[offset - 1] != QChar::ParagraphSeparator)
            std::abort();
        if (chapters::indexAt(list, offset) != i)
            std::abort();
        previous = offset;
    }
    if (!list.isEmpty() && chapters::indexAt(list, list.first().offset - 1) != -1)
        std::abort();
    return 0;
}
