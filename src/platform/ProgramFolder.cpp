// Choosing the settings and help folders from where the executable runs and what is writable.
#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace program_folder {
namespace {

bool writable(const QString& folder) {
    // Access bits lie on some file systems: try to create a file.
    QTemporaryFile probe(folder + QStringLiteral("/.qingdengge-XXXXXX"));
    return probe.open();
}

// <prefix>/share/qingdengge when the executable sits in <prefix>/bin of an installation.
QString installedShare(const QString& executableFolder) {
    const QString share =
        QDir::cleanPath(executableFolder + QStringLiteral("/../share/qingdengge"));
    return QFileInfo::exists(share + QStringLiteral("/read.txt")) ? share : QString();
}

} // namespace

Folders choose(const QString& executableFolder) {
    if (const QString share = installedShare(executableFolder); !share.isEmpty())
        return {perUser(), share};
    return {writable(executableFolder) ? executableFolder : perUser(), executableFolder};
}

QString perUser() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString folder = data + QStringLiteral("/qingdengge");
    QDir().mkpath(folder);
    return folder;
}

} // namespace program_folder
