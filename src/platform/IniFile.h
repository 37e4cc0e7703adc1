// An INI document read and written line by line as the Windows profile functions do.
#pragma once

#include "FileSystem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// An INI file read and written with the rules of the Windows profile functions, so a file
// written there reads the same here and the other way round.
class IniDocument final {
  public:
    // Parses `content` (ANSI, or UTF-16 LE when it starts with FF FE).
    explicit IniDocument(const QByteArray& content = {});
    // A missing file is an empty document; nullopt when the file exists but cannot be read.
    static std::optional<IniDocument> load(const QString& path);

    // The value as the profile API hands it back: trimmed, outer quotes removed, cut to
    // 127 ANSI bytes; empty when the section or key is missing.
    QString value(const QString& section, const QString& key) const;

    // Sets one key, changing only its line. False when the value holds a line break.
    bool setValue(const QString& section, const QString& key, const QString& value);

    QByteArray toBytes() const;
    // Replaces the file atomically: a failed write (a full disk) leaves the old file.
    fs::Failure save(const QString& path) const;

  private:
    struct Line {
        QString text;
        QString ending; // "\r\n", "\n", "\r" or "" on a last line without one
    };
    struct Location {
        qsizetype header = -1; // line index of the section header, -1 when missing
        qsizetype key = -1;    // line index of the key, -1 when missing
        qsizetype lastKey = -1;
    };
    Location locate(const QString& section, const QString& key) const;
    void insertLine(qsizetype at, const QString& text);

    QList<Line> lines_;
    bool utf16_ = false;
};

namespace ini {

// Reads one key; a missing file, section or key gives "".
QString readValue(const QString& file, const QString& section, const QString& key);
// Writes one key, replacing the file atomically. False when nothing was written.
bool writeValue(const QString& file, const QString& section, const QString& key,
                const QString& value);

} // namespace ini
