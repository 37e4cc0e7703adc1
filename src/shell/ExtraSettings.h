// qingdengge.ini: the reader's settings that Options.ini has no key for.
#pragma once

#include "platform/FileSystem.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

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
    // Written to disk at once: a crash loses nothing that was set. A write that fails (a
    // full disk) leaves the old file, and the change is written again with the next one.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    QStringList childKeys(const QString& group) const;
    // Whether every change is on disk (a failed write keeps them for the next one).
    bool allWritten() const { return unwritten_.empty(); }
    // Why the file could not be written since the last call, if it could not.
    fs::Failure takeWriteFailure();

  private:
    void write();
    bool writtenWhole() const;
    fs::Failure whyNotWritten() const;

    QString path_;
    // Made again for the write after a failed one: a QSettings reports a failure ever after.
    mutable std::optional<QSettings> settings_;
    bool remake_ = false;
    // Changes not yet on disk, in order: a value, or nullopt for a removal.
    std::vector<std::pair<QString, std::optional<QVariant>>> unwritten_;
    fs::Failure failure_ = fs::Failure::None;
};
