// Shared helpers of the windows: whether a path exists, its extension, INI keys read and written.
#pragma once

#include "platform/FileSystem.h"

#include <QString>
#include <QStringList>

// The helpers every window uses: existence of a path, its extension, INI keys.

// Existence of a file or folder; "" is false.
bool PathExists(const QString& path);
// Text after the last "." when it lies after the last folder separator, else "".
QString FileExtension(const QString& path);
// One INI key: trimmed of blanks, cut to 127 ANSI bytes, "" when missing.
QString ReadIniValue(const QString& file, const QString& section, const QString& key);
// One INI key, its value cut to 128 characters; a failure leaves the file as it was.
bool WriteIniValue(const QString& file, const QString& section, const QString& key,
                   const QString& value);
// Several keys of one section with one read of the file, each as ReadIniValue gives it.
QStringList ReadIniValues(const QString& file, const QString& section, const QStringList& keys);
// Several keys with one replacement of the file, each as WriteIniValue writes it; a key whose
// value cannot be written is skipped. Says why the file could not be written, if it could not.
fs::Failure WriteIniValues(const QString& file, const QString& section,
                    const QList<std::pair<QString, QString>>& values);
