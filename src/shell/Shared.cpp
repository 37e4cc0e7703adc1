// The program's files, found in the folders chosen at start-up.
#include "Shared.h"

#include "platform/FileSystem.h"

Shared::Shared(Platform& platform, const program_folder::Folders& folders)
    : platform(platform), folder_(folders.settings), helpFolder_(folders.help),
      extra_(folders.settings + fs::kSeparator + ExtraSettings::kFileName) {}

QString Shared::programFile(const QString& name) const {
    return folder_ + fs::kSeparator + name;
}

QString Shared::helpFile() const {
    return helpFolder_ + fs::kSeparator + QStringLiteral("read.txt");
}
