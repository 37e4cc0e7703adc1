// The encodings a document can be in, their names, code-unit widths and byte-order marks.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

namespace codec {

// The encodings a document can be read and written in.
enum class Encoding { Gb18030, Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be, Big5, Big5Hkscs };

inline constexpr std::array<Encoding, 8> kEncodings = {
    Encoding::Gb18030, Encoding::Utf8,    Encoding::Utf16Le, Encoding::Utf16Be,
    Encoding::Utf32Le, Encoding::Utf32Be, Encoding::Big5,    Encoding::Big5Hkscs};

// A document's encoding, and whether its file began with that encoding's byte-order mark
// (written back when it is saved).
struct DocumentEncoding {
    Encoding encoding = Encoding::Gb18030;
    bool bom = false;
    bool operator==(const DocumentEncoding&) const = default;
};

// What a text is written in where its own encoding cannot hold it, so that no character is
// ever saved as "?".
inline constexpr DocumentEncoding kHoldsEverything{Encoding::Utf8, false};

// The name shown in the menu and kept in the settings ("GB18030", "UTF-8", "Big5-HKSCS" …).
QString name(Encoding encoding);
std::optional<Encoding> fromName(QStringView name);
// The bytes of one code unit: 2 in UTF-16, 4 in UTF-32, 1 otherwise.
int codeUnitBytes(Encoding encoding);
// The byte-order mark of a Unicode encoding; empty for the code pages, which have none.
QByteArrayView byteOrderMark(Encoding encoding);

} // namespace codec
