// Where settings and help live: beside the executable, or in per-user and shared folders.
#pragma once

#include <QString>

// Where the program keeps its files. Run from where it was built, the executable's folder
// holds everything, as it always did. Installed (<prefix>/bin beside
// <prefix>/share/qingdengge), the settings go to the per-user data folder and the help text
// is read from the shared folder. A folder that cannot be written also sends the settings
// to the per-user folder, so that none are lost.
namespace program_folder {

struct Folders {
    QString settings; // Options.ini, Lishi.ly, qingdengge.ini, the custom icon
    QString help;     // read.txt
};

Folders choose(const QString& executableFolder);
// $XDG_DATA_HOME/qingdengge (by default ~/.local/share/qingdengge), created when missing.
QString perUser();

} // namespace program_folder
