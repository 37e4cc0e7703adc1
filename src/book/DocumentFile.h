// A document read from and written to disk in its own encoding, or the one chosen for it.
#pragma once

#include "platform/codec/Codec.h"

#include <QString>

#include <optional>

class ExtraSettings;

// Documents on disk: text in the encoding the user chose for the file, else the one its
// bytes show; written back in the same encoding, byte-order mark included.
namespace document_file {

// The encoding chosen for a file in the encoding menu, kept in the reader's own settings.
std::optional<codec::Encoding> chosenEncoding(const ExtraSettings& settings, const QString& path);
void chooseEncoding(ExtraSettings& settings, const QString& path, codec::Encoding encoding);

// The text, creating or replacing the file safely, followed by CR LF when `closeLastLine`
// unless it is empty or ends with a line break already, blanks after it aside (so an
// unchanged document saves back as it was; a file read with its last line open is written
// with `closeLastLine` false). A text the encoding cannot hold is written in UTF-8 instead,
// so that no character becomes "?"; bytes its own encoding could not read then become U+FFFD.
// Returns what was written; nullopt when the file could not be written.
struct Written {
    codec::DocumentEncoding encoding;
    qsizetype replaced = 0; // bytes that became U+FFFD
};
// Characters with two codes (Big5's 十) keep the code the file at `codesFrom` (the file
// replaced when empty) had for them where the text is unchanged from it.
std::optional<Written> write(const QString& path, const QString& text,
                             codec::DocumentEncoding encoding, bool closeLastLine = true,
                             const QString& codesFrom = QString());

// The auto-save copy of a .txt document: its path without the last two characters
// ("第3章.txt" → "第3章.t"); none for other names, whose cut could name an unrelated file.
std::optional<QString> backupPath(const QString& document);

} // namespace document_file
