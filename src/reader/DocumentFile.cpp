#include "DocumentFile.h"

#include "platform/AnsiCodec.h"
#include "platform/FileSystem.h"

namespace document_file {

std::optional<QString> read(const QString& path) {
    const std::optional<QByteArray> bytes = fs::readAll(path);
    if (!bytes)
        return std::nullopt;
    return ansi::decode(*bytes);
}

bool write(const QString& path, const QString& text) {
    return !path.isEmpty() && fs::writeAll(path, ansi::encode(text + QStringLiteral("\r\n")));
}

} // namespace document_file

namespace document_file {

std::optional<QString> backupPath(const QString& document) {
    if (!document.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) || document.size() <= 4)
        return std::nullopt;
    return document.chopped(2);
}

} // namespace document_file
