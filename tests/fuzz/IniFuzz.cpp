// Fuzz target: any bytes as an INI file, read and written one key at a time.
#include "platform/IniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IniDocument doc(bytes);
    // Untouched, the file comes back byte for byte (UTF-16 drops only a last odd byte).
    const bool utf16 = bytes.startsWith("\xFF\xFE");
    if (doc.toBytes() != (utf16 ? bytes.left(bytes.size() & ~qsizetype(1)) : bytes))
        std::abort();
    for (const char* key : {"textBackColor", "Openpath", "", " x "})
        doc.value(QStringLiteral("OPTION"), QString::fromLatin1(key));
    // A value written reads back as written, also after the bytes are parsed again.
    if (!doc.setValue(QStringLiteral("OPTION"), QStringLiteral("selstratu"), QStringLiteral("42")))
        std::abort();
    if (IniDocument(doc.toBytes()).value(QStringLiteral("OPTION"), QStringLiteral("selstratu")) !=
        QStringLiteral("42"))
        std::abort();
    return 0;
}
