#include "FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <fcntl.h>

namespace fs {

bool exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

std::optional<qint64> size(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    return info.isDir() ? 0 : info.size();
}

std::optional<QByteArray> readAll(const QString& path) {
    if (isFolder(path))
        return QByteArray();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool remove(const QString& path) {
    return !path.isEmpty() && QFile::remove(path);
}

bool moveNoReplace(const QString& from, const QString& to) {
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    // renameat2 with RENAME_NOREPLACE refuses an existing target atomically; it never copies.
    return renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0;
}

} // namespace fs
