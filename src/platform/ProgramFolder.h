#pragma once

#include <QString>

// The folder that holds Options.ini, Lishi.ly, read.txt and the custom icon: the
// executable's folder, or the per-user data folder when that one cannot be written.
namespace program_folder {

QString choose(const QString& executableFolder);
// The per-user data folder, created when missing, with the help text copied into it.
QString perUser(const QString& executableFolder);

} // namespace program_folder
