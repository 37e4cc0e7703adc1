// Fuzz target: any bytes as a book's reading record from the server, read and written again.
#include "book/PlaceRecord.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    const place_record::Parsed parsed = place_record::fromJson(json);
    if (parsed.status != place_record::Parsed::Status::Ok)
        return 0;
    // What was read is written so that it reads back the same.
    const place_record::Parsed again = place_record::fromJson(place_record::toJson(parsed.record));
    if (again.status != place_record::Parsed::Status::Ok || !(again.record == parsed.record))
        std::abort();
    return 0;
}
