// File names as bytes on disk: UTF-8 mostly, and GBK names from Windows archives too.
#pragma once

#include <QByteArray>
#include <QString>

// File names as the disk holds them: bytes, nearly always UTF-8, but chapters unzipped from
// Windows archives keep GBK names, which Qt's own conversion would turn into "?" and then
// never find. Such a name is shown in its GB18030 reading, and turned back into its own
// bytes wherever the program touches the disk.
namespace file_names {

// A name or a whole path, each of its parts in UTF-8 where it is valid, else in GB18030
// where that reads it, else as Qt reads it.
QString decode(const QByteArray& raw);
// The bytes of a path: its UTF-8 form where that exists, else, part by part, the GB18030 form
// of a part where the folder holds that and not the UTF-8 one.
QByteArray encode(const QString& path);

} // namespace file_names
