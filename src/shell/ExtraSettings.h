#pragma once

#include <QSettings>
#include <QString>

// The reader's own settings beyond Options.ini (hotkeys, encodings per file, page look,
// bookmarks): one INI file beside it, so Options.ini keeps exactly its 21 keys.
class ExtraSettings final {
  public:
    static inline const QString kFileName = QStringLiteral("qingdengge.ini");

    explicit ExtraSettings(const QString& path);

    // A key for one file under a group ("encodings", "bookmarks"): a path holds slashes,
    // which the INI format would take for subgroups.
    static QString fileKey(const QString& group, const QString& path);

    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    // Written to disk at once: a crash loses nothing that was set.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    QStringList childKeys(const QString& group) const;
    // False when the file could not be written (full disk, no permission).
    bool writable() const;

  private:
    mutable QSettings settings_;
};
