// Fuzz target: any bytes as Lishi.ly, every record the reader looks at decoded and encoded.
#include "book/HistoryFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    history_file::headerCount(history_file::recordAt(file, 1));
    for (int n = 1; n <= history_file::kLastRecordRead + 1; ++n) {
        const HistoryRecord record = history_file::recordAt(file, n);
        // A record read and written again reads the same and keeps its width.
        const QByteArray again = history_file::encodeRecord(record);
        if (again.size() != history_file::kRecordBytes)
            std::abort();
        const HistoryRecord reread = history_file::decodeRecord(again);
        if (reread.Caret != record.Caret || reread.Path != record.Path)
            std::abort();
    }
    return 0;
}
