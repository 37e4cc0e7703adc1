// Path checks and INI keys read and written one by one or a section at a time.
#include "Helpers.h"

#include "Rules.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"

bool PathExists(const QString& path) {
    return fs::exists(path);
}

QString FileExtension(const QString& path) {
    // The last dot counts only if it comes after the last separator. For a folder "dir.d" followed
    // by a separator and "name", the dot lies before the separator, so "" comes back. With no
    // separator, sep is -1, so "x.txt" gives "txt" and ".ini" gives "ini".
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype sep = path.lastIndexOf(fs::kSeparator);
    if (dot < 0 || dot <= sep)
        return {};
    return path.mid(dot + 1);
}

namespace {

// The buffer's text ends at its first NUL; blanks around it go.
QString asRead(QString value) {
    // A value read back with a NUL inside keeps only what comes before the NUL. Blanks are then
    // trimmed from that part alone.
    if (const qsizetype nul = value.indexOf(QChar(0)); nul >= 0)
        value.truncate(nul);
    return rules::trimBlanks(value);
}

QString toWrite(const QString& value) {
    // Both the single-key and the section-wide writers pass values through here, so both cut them
    // alike.
    return value.left(128);
}

} // namespace

QString ReadIniValue(const QString& file, const QString& section, const QString& key) {
    // A one-key list always gives back one value, so constFirst never meets an empty list.
    return ReadIniValues(file, section, {key}).constFirst();
}

QStringList ReadIniValues(const QString& file, const QString& section, const QStringList& keys) {
    // The file is loaded once for all keys. If it cannot be loaded, each key reads as "" instead
    // of the call failing.
    const std::optional<IniDocument> doc = IniDocument::load(file);
    QStringList values;
    for (const QString& key : keys)
        values.append(doc ? asRead(doc->value(section, key)) : QString());
    return values;
}

bool WriteIniValue(const QString& file, const QString& section, const QString& key,
                   const QString& value) {
    return ini::writeValue(file, section, key, toWrite(value));
}

fs::Failure WriteIniValues(const QString& file, const QString& section,
                           const QList<std::pair<QString, QString>>& values) {
    std::optional<IniDocument> doc = IniDocument::load(file);
    // An unloadable file is reported before any value is set, so nothing is written over it.
    if (!doc)
        return fs::Failure::Unreadable;
    for (const auto& [key, value] : values)
        doc->setValue(section, key, toWrite(value));
    return doc->save(file);
}
