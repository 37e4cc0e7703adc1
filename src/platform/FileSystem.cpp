// File-system calls over POSIX: errno read as a failure, files replaced through a temporary.
#include "FileSystem.h"

#include "FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs {
namespace {

Failure failureOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Failure::DiskFull;
    case EACCES:
    case EPERM:
        return Failure::NoPermission;
    case EROFS:
        return Failure::ReadOnlyVolume;
    case ENOENT:
    case ENOTDIR:
        return Failure::Missing;
    case EEXIST:
        return Failure::Exists;
    case EISDIR:
        return Failure::NotAFile;
    default:
        return Failure::Other;
    }
}

bool writeWhole(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A new file beside `target`, created exclusively so that no other file is touched: the
// target's name, cut where the suffix would take it past a name's limit, then ".qdg<pid>-<n>".
int createTemporary(const QByteArray& path, QByteArray& name) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = path.left(slash + 1);
    for (int attempt = 0;; ++attempt) {
        const QByteArray suffix =
            ".qdg" + QByteArray::number(::getpid()) + '-' + QByteArray::number(attempt);
        QByteArray base = path.mid(slash + 1);
        if (base.size() + suffix.size() > kNameBytes) {
            qsizetype cut = kNameBytes - suffix.size();
            while (cut > 0 && (uchar(base[cut]) & 0xC0) == 0x80) // not inside a UTF-8 character
                --cut;
            base.truncate(cut);
        }
        name = folder + base + suffix;
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            ::flock(fd, LOCK_EX); // held while it is written: a later start leaves it alone
        if (fd >= 0 || errno != EEXIST || attempt == 100)
            return fd;
    }
}

// A temporary's name as createTemporary makes it.
bool isTemporaryName(const QByteArray& name) {
    static const QRegularExpression pattern(QStringLiteral("\\.qdg[0-9]+-[0-9]+$"));
    return pattern.match(QString::fromLatin1(name)).hasMatch();
}

// Makes a rename in `folder` last through a power cut.
void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.isEmpty() ? "." : folder.constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// stat of the file a path names, links followed; false when there is none.
bool statOf(const QString& path, struct stat& st) {
    return !path.isEmpty() && ::stat(file_names::encode(path).constData(), &st) == 0;
}

bool exists(const QString& path) {
    struct stat st {};
    return statOf(path, st);
}

QString shortenedName(QString name, int bytes) {
    while (file_names::encode(name).size() > bytes) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name;
}

bool isFolder(const QString& path) {
    struct stat st {};
    return statOf(path, st) && S_ISDIR(st.st_mode);
}

bool isRegularFile(const QString& path) {
    struct stat st {};
    // stat follows links and, unlike open, never waits for a FIFO's writer.
    return statOf(path, st) && S_ISREG(st.st_mode);
}

bool isListableFolder(const QString& path) {
    if (path.isEmpty())
        return false;
    DIR* dir = ::opendir(file_names::encode(path).constData());
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

QStringList entryNames(const QString& folder) {
    QStringList names;
    DIR* dir = folder.isEmpty() ? nullptr : ::opendir(file_names::encode(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(file_names::decode(name));
    }
    ::closedir(dir);
    return names;
}

std::optional<qint64> size(const QString& path) {
    struct stat st {};
    if (!statOf(path, st))
        return std::nullopt;
    return S_ISDIR(st.st_mode) ? 0 : qint64(st.st_size);
}

bool openForReading(QFile& file, const QString& path) {
    if (path.isEmpty())
        return false;
    // Non-blocking, so a FIFO put in place after a check cannot hang the program; the type is
    // checked again on the open descriptor.
    const int fd = ::open(file_names::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

Failure readFailure(const QString& path) {
    if (path.isEmpty())
        return Failure::Missing;
    const int fd = ::open(file_names::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const Failure failure = failureOf(errno);
        return failure == Failure::Missing || failure == Failure::NoPermission ? failure
                                                                               : Failure::Unreadable;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular ? Failure::None : Failure::NotAFile;
}

std::optional<QByteArray> readAll(const QString& path) {
    return readStart(path, -1);
}

std::optional<QByteArray> readStart(const QString& path, qint64 length) {
    QFile f;
    if (!openForReading(f, path))
        return std::nullopt;
    QByteArray bytes = length < 0 ? f.readAll() : f.read(length);
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

Failure writeFile(const QString& path, const QByteArray& bytes, Flush flush) {
    if (path.isEmpty())
        return Failure::Missing;
    QByteArray target = file_names::encode(path);
    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;
    if (existed) {
        if (!S_ISREG(old.st_mode))
            return Failure::NotAFile; // never replace a folder, a FIFO or a device
        if (char* real = ::realpath(target.constData(), nullptr)) { // the file a link names
            target = real;
            std::free(real);
        }
    }
    QByteArray temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return failureOf(errno);
    bool ok = (!existed || ::fchmod(fd, old.st_mode & 07777) == 0) && writeWhole(fd, bytes) &&
              (flush == Flush::Later || ::fsync(fd) == 0);
    int error = errno;
    const int lock = ::dup(fd); // the lock lasts until the temporary has its final name
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.constData(), target.constData()) == 0) {
        if (lock >= 0)
            ::close(lock);
        if (flush == Flush::ToDisk)
            syncFolder(temporary.left(temporary.lastIndexOf('/') + 1));
        return Failure::None;
    }
    if (ok)
        error = errno;
    ::unlink(temporary.constData());
    if (lock >= 0)
        ::close(lock);
    return failureOf(error);
}

void removeLeftoverTemporaries(const QString& folder) {
    DIR* dir = ::opendir(file_names::encode(folder).constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isTemporaryName(name))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // A writer holds its lock until the rename: a file no one locks was left behind.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

bool remove(const QString& path) {
    return !path.isEmpty() && ::unlink(file_names::encode(path).constData()) == 0;
}

Failure makeFolder(const QString& path) {
    if (isFolder(path))
        return Failure::None;
    if (::mkdir(file_names::encode(path).constData(), 0777) == 0)
        return Failure::None;
    return errno == EEXIST ? Failure::NotAFile : failureOf(errno);
}

Failure moveNoReplace(const QString& from, const QString& to) {
    const QByteArray src = file_names::encode(from);
    const QByteArray dst = file_names::encode(to);
    // renameat2 with RENAME_NOREPLACE refuses an existing target atomically; it never copies.
    if (renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return Failure::None;
    return failureOf(errno);
}

Failure copyNoReplace(const QString& from, const QString& to) {
    if (!isRegularFile(from))
        return Failure::NotAFile;
    if (exists(to))
        return Failure::Exists;
    const std::optional<QByteArray> bytes = readAll(from);
    return bytes ? writeFile(to, *bytes) : Failure::Unreadable;
}

Failure moveToTrash(const QString& path) {
    if (!exists(path))
        return Failure::Missing;
    // The home trash lives in the data folder, which must be there for it to be made.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    errno = 0;
    if (QFile::moveToTrash(path))
        return Failure::None;
    return errno ? failureOf(errno) : Failure::Other;
}

} // namespace fs
