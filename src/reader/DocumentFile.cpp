/*
 * Keeps the encoding the user chose for each file in the settings under the file's path, and
 * writes a document in its encoding. When that encoding cannot hold every character, the file is
 * written in one that can, and the encoding actually used is returned so the caller can keep it.
 * It also names the backup copy of a .txt document.
 */
#include "DocumentFile.h"

#include "platform/FileSystem.h"
#include "shell/ExtraSettings.h"

namespace document_file {
namespace {

const QString kEncodingsGroup = QStringLiteral("encodings");

// Empty, or ending with a line break: blanks after it (left out of the view when the text
// was read) start no line.
bool closed(QStringView text) {
    // Only plain spaces are dropped here: "abc\n  " counts as closed and gets no extra line break.
    while (text.endsWith(u' '))
        text.chop(1);
    return text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r');
}

} // namespace

std::optional<codec::Encoding> chosenEncoding(const ExtraSettings& settings, const QString& path) {
    return codec::fromName(
        settings.value(ExtraSettings::fileKey(kEncodingsGroup, path)).toString());
}

void chooseEncoding(ExtraSettings& settings, const QString& path, codec::Encoding encoding) {
    settings.setValue(ExtraSettings::fileKey(kEncodingsGroup, path), codec::name(encoding));
}

std::optional<codec::DocumentEncoding> write(const QString& path, const QString& text,
                                             codec::DocumentEncoding encoding, bool closeLastLine) {
    if (path.isEmpty())
        return std::nullopt;
    // CR LF is appended only when the caller asks for it and the text does not already end a line.
    const QString whole = !closeLastLine || closed(text) ? text : text + QStringLiteral("\r\n");
    bool held = true;
    QByteArray bytes = codec::encodeDocument(whole, encoding, &held);
    if (!held) {
        encoding = codec::kHoldsEverything;
        bytes = codec::encodeDocument(whole, encoding);
    }
    if (!fs::writeAll(path, bytes))
        return std::nullopt;
    return encoding;
}

std::optional<QString> backupPath(const QString& document) {
    // A bare ".txt", only four characters long, has no name to cut from, so it gets no backup
    // path.
    if (!document.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) || document.size() <= 4)
        return std::nullopt;
    return document.chopped(2);
}

} // namespace document_file
