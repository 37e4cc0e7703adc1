// Names, code-unit widths and byte-order marks of the document encodings.
#include "Encoding.h"

namespace codec {

// Each enumerator maps to the name shown and stored in settings. fromName matches against these
// strings, so changing one changes which stored names are recognised. The empty string is reached
// only for a value outside the enumerators, such as one made by a cast.
QString name(Encoding encoding) {
    switch (encoding) {
    case Encoding::Gb18030:
        return QStringLiteral("GB18030");
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16Le:
        return QStringLiteral("UTF-16LE");
    case Encoding::Utf16Be:
        return QStringLiteral("UTF-16BE");
    case Encoding::Utf32Le:
        return QStringLiteral("UTF-32LE");
    case Encoding::Utf32Be:
        return QStringLiteral("UTF-32BE");
    case Encoding::Big5:
        return QStringLiteral("Big5");
    case Encoding::Big5Hkscs:
        return QStringLiteral("Big5-HKSCS");
    }
    return {};
}

// Tries each entry of kEncodings in turn, ignoring case, so "utf-8" and "UTF-8" both give Utf8. A
// name matching none of them gives nullopt.
std::optional<Encoding> fromName(QStringView text) {
    for (Encoding e : kEncodings)
        if (text.compare(name(e), Qt::CaseInsensitive) == 0)
            return e;
    return std::nullopt;
}

int codeUnitBytes(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        return 2;
    case Encoding::Utf32Le:
    case Encoding::Utf32Be:
        return 4;
    case Encoding::Gb18030:
    case Encoding::Utf8:
    case Encoding::Big5:
    case Encoding::Big5Hkscs:
        break;
    }
    // The code pages and UTF-8 reach this, as does any value outside the enumerators.
    return 1;
}

QByteArrayView byteOrderMark(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return "\xEF\xBB\xBF";
    case Encoding::Utf16Le:
        return QByteArrayView("\xFF\xFE", 2);
    case Encoding::Utf16Be:
        return QByteArrayView("\xFE\xFF", 2);
    case Encoding::Utf32Le:
        // The UTF-32 marks hold NUL bytes, so their lengths are given explicitly; a view of the
        // bare literal would end at the first NUL. The UTF-32LE mark begins with the UTF-16LE one,
        // so a caller matching marks must try UTF-32LE first.
        return QByteArrayView("\xFF\xFE\0\0", 4);
    case Encoding::Utf32Be:
        return QByteArrayView("\0\0\xFE\xFF", 4);
    case Encoding::Gb18030:
    case Encoding::Big5:
    case Encoding::Big5Hkscs:
        break;
    }
    return {};
}

} // namespace codec
