#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Plain file-system operations the program needs, with the platform's folder separator.
namespace fs {

inline constexpr QChar kSeparator = u'/';

bool exists(const QString& path); // files and folders alike; "" is false
bool isFolder(const QString& path);
std::optional<qint64> size(const QString& path);
// Whole content; nullopt when the file cannot be opened (a folder reads as empty).
std::optional<QByteArray> readAll(const QString& path);
// Creates or replaces the file safely: a failure leaves the old content.
bool writeAll(const QString& path, const QByteArray& bytes);
bool remove(const QString& path);
// Moves a file without replacing an existing target and without copying across volumes.
bool moveNoReplace(const QString& from, const QString& to);

} // namespace fs
