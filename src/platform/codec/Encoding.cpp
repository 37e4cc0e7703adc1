#include "Encoding.h"

namespace codec {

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
    }
    return {};
}

std::optional<Encoding> fromName(QStringView text) {
    for (Encoding e : kEncodings)
        if (text.compare(name(e), Qt::CaseInsensitive) == 0)
            return e;
    return std::nullopt;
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
        return QByteArrayView("\xFF\xFE\0\0", 4);
    case Encoding::Utf32Be:
        return QByteArrayView("\0\0\xFE\xFF", 4);
    case Encoding::Gb18030:
    case Encoding::Big5:
        break;
    }
    return {};
}

} // namespace codec
