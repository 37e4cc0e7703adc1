// Reading and writing qingdengge.ini at once on every change, and checking it was written whole.
#include "ExtraSettings.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

ExtraSettings::ExtraSettings(const QString& path) : path_(path) {
    settings_.emplace(path_, QSettings::IniFormat);
}

QString ExtraSettings::fileKey(const QString& group, const QString& path) {
    return group + u'/' + QString::fromLatin1(path.toUtf8().toPercentEncoding());
}

QVariant ExtraSettings::value(const QString& key, const QVariant& fallback) const {
    return settings_->value(key, fallback);
}

void ExtraSettings::setValue(const QString& key, const QVariant& value) {
    unwritten_.emplace_back(key, value);
    write();
}

void ExtraSettings::remove(const QString& key) {
    unwritten_.emplace_back(key, std::nullopt);
    write();
}

QStringList ExtraSettings::childKeys(const QString& group) const {
    settings_->beginGroup(group);
    const QStringList keys = settings_->childKeys();
    settings_->endGroup();
    return keys;
}

fs::Failure ExtraSettings::takeWriteFailure() {
    return std::exchange(failure_, fs::Failure::None);
}

void ExtraSettings::write() {
    if (std::exchange(remake_, false)) {
        settings_.reset();
        settings_.emplace(path_, QSettings::IniFormat);
    }
    // A failed write before took the file back from disk: what it held is set again.
    for (const auto& [key, value] : unwritten_)
        value ? settings_->setValue(key, *value) : settings_->remove(key);
    // A second name keeps the old file until the new one has proved whole.
    const QByteArray file = QFile::encodeName(path_);
    const QByteArray kept = file + ".kept";
    ::unlink(kept.constData());
    const bool keeping = ::link(file.constData(), kept.constData()) == 0;
    const int linkError = errno;
    const std::optional<QByteArray> old =
        keeping || linkError == ENOENT ? std::nullopt : fs::readAll(path_);
    settings_->sync();
    if (settings_->status() == QSettings::NoError && writtenWhole()) {
        if (keeping)
            ::unlink(kept.constData());
        unwritten_.clear();
        return;
    }
    failure_ = whyNotWritten();
    if (keeping) {
        ::rename(kept.constData(), file.constData());
        ::unlink(kept.constData()); // still there when the old file had never left
    } else {
        ::unlink(file.constData()); // a cut file is worse than none
        if (old) // no second name on this volume: the old bytes, as far as room allows
            fs::writeFile(path_, *old);
    }
    remake_ = true;
}

fs::Failure ExtraSettings::whyNotWritten() const {
    const QByteArray folder = QFile::encodeName(QFileInfo(path_).absolutePath());
    if (::access(folder.constData(), W_OK) == 0)
        return fs::Failure::DiskFull; // room, or the quota, ran out
    return errno == EROFS ? fs::Failure::ReadOnlyVolume : fs::Failure::NoPermission;
}

// Every key has a line of its own and the last line is complete: a file cut short lacks a
// key or ends inside a line. (QSettings puts such a file in place and reports no failure.)
bool ExtraSettings::writtenWhole() const {
    const std::optional<QByteArray> bytes = fs::readAll(path_);
    if (!bytes || (!bytes->isEmpty() && !bytes->endsWith('\n')))
        return false;
    qsizetype keyLines = 0;
    for (const QByteArray& line : bytes->split('\n'))
        if (!line.startsWith('[') && line.contains('='))
            ++keyLines;
    return keyLines == settings_->allKeys().size();
}
