#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace program_folder {
namespace {

bool writable(const QString& folder) {
    // Access bits lie on some file systems: try to create a file.
    QTemporaryFile probe(folder + QStringLiteral("/.qingdengge-XXXXXX"));
    return probe.open();
}

} // namespace

QString choose(const QString& executableFolder) {
    return writable(executableFolder) ? executableFolder : perUser(executableFolder);
}

QString perUser(const QString& executableFolder) {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString folder = data + QStringLiteral("/qingdengge");
    QDir().mkpath(folder);
    // read.txt ships beside the executable; keep Help working from the per-user folder.
    const QString help = QStringLiteral("/read.txt");
    if (!QFileInfo::exists(folder + help))
        QFile::copy(executableFolder + help, folder + help);
    return folder;
}

} // namespace program_folder
