#include "DocumentFile.h"

#include "platform/FileSystem.h"
#include "shell/ExtraSettings.h"

namespace document_file {
namespace {

const QString kEncodingsGroup = QStringLiteral("encodings");

bool endsWithLineBreak(const QString& text) {
    return text.endsWith(u'\n') || text.endsWith(u'\r');
}

} // namespace

std::optional<codec::Encoding> chosenEncoding(const ExtraSettings& settings, const QString& path) {
    return codec::fromName(
        settings.value(ExtraSettings::fileKey(kEncodingsGroup, path)).toString());
}

void chooseEncoding(ExtraSettings& settings, const QString& path, codec::Encoding encoding) {
    settings.setValue(ExtraSettings::fileKey(kEncodingsGroup, path), codec::name(encoding));
}

bool write(const QString& path, const QString& text, codec::DocumentEncoding encoding) {
    if (path.isEmpty())
        return false;
    const bool closed = text.isEmpty() || endsWithLineBreak(text);
    return fs::writeAll(
        path, codec::encodeDocument(closed ? text : text + QStringLiteral("\r\n"), encoding));
}

std::optional<QString> backupPath(const QString& document) {
    if (!document.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) || document.size() <= 4)
        return std::nullopt;
    return document.chopped(2);
}

} // namespace document_file
