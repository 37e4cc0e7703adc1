#pragma once

#include <QString>

#include <optional>

// Documents on disk: text in the ANSI code page.
namespace document_file {

// The whole file decoded; nullopt when it cannot be read.
std::optional<QString> read(const QString& path);
// The whole text followed by CR LF, creating or replacing the file safely.
bool write(const QString& path, const QString& text);

} // namespace document_file

namespace document_file {

// The auto-save copy of a .txt document: its path without the last two characters
// ("第3章.txt" → "第3章.t"); none for other names, whose cut could name an unrelated file.
std::optional<QString> backupPath(const QString& document);

} // namespace document_file
