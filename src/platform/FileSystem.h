// The file-system operations the program uses, and the failures they report.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

class QFile;

// Plain file-system operations the program needs, with the platform's folder separator.
namespace fs {

inline constexpr QChar kSeparator = u'/';

// Why an operation on a file did not happen; None when it did.
enum class Failure {
    None,
    DiskFull,
    NoPermission,
    ReadOnlyVolume,
    Missing,
    Exists,
    NotAFile,
    Unreadable,
    Other
};

// A file name holds at most this many bytes.
inline constexpr int kNameBytes = 255;
// The first of several outcomes that is a failure; None when all went well.
inline Failure firstFailure(std::initializer_list<Failure> outcomes) {
    for (const Failure f : outcomes)
        if (f != Failure::None)
            return f;
    return Failure::None;
}

bool exists(const QString& path); // files and folders alike; "" is false
// `name` cut at the end, a whole character at a time, to at most `bytes` bytes on disk.
QString shortenedName(QString name, int bytes);
bool isFolder(const QString& path);
// A regular file, or a link to one: the only kind of file the program reads as text.
// Folders, FIFOs, devices and sockets are not; asking never blocks.
bool isRegularFile(const QString& path);
// A folder whose entries can be listed.
bool isListableFolder(const QString& path);
// The names in a folder, "." and ".." left out, each read as file_names reads it.
QStringList entryNames(const QString& folder);
std::optional<qint64> size(const QString& path);
// Why `path` cannot be opened for reading as a regular file: Missing, NotAFile (a folder,
// FIFO, device or socket), NoPermission, or Unreadable; None when it can. Never blocks.
Failure readFailure(const QString& path);
// Opens a regular file (or a link to one) for reading, on the same terms as readAll.
bool openForReading(QFile& file, const QString& path);
// Whole content of a regular file (or a link to one); nullopt for anything else or when it
// cannot be read. Never blocks on a FIFO, never reads a device.
std::optional<QByteArray> readAll(const QString& path);
// The first `length` bytes (fewer when the file is shorter), on the same terms as readAll.
std::optional<QByteArray> readStart(const QString& path, qint64 length);
// Whether a write waits until the bytes are on the disk.
enum class Flush { ToDisk, Later };
// Creates or replaces a regular file safely: a failure leaves the old content. A link is
// kept and the file it names replaced. With Flush::ToDisk the new name, too, is on the disk
// when it returns.
Failure writeFile(const QString& path, const QByteArray& bytes, Flush flush = Flush::ToDisk);
inline bool writeAll(const QString& path, const QByteArray& bytes) {
    return writeFile(path, bytes) == Failure::None;
}
// Removes the temporaries that writeFile leaves in `folder` when it is killed mid-write: only
// names of its own pattern, only files of this user that no process holds open for writing.
void removeLeftoverTemporaries(const QString& folder);
bool remove(const QString& path);
// Makes one folder; an existing folder is fine, an existing file of that name is not.
Failure makeFolder(const QString& path);
// Moves a file without replacing an existing target and without copying across volumes.
Failure moveNoReplace(const QString& from, const QString& to);
// Copies a regular file to a path that does not exist yet.
Failure copyNoReplace(const QString& from, const QString& to);
// Moves a file into the desktop's trash, where a file manager can put it back.
Failure moveToTrash(const QString& path);

} // namespace fs
