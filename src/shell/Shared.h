// What every window of one run shares: the state, the platform, the files and folders.
#pragma once

#include "ExtraSettings.h"
#include "Module1.h"
#include "platform/Platform.h"
#include "platform/ProgramFolder.h"
#include "WriteFailureNotice.h"

#include <QString>

// The state every window of one run reads and writes, the platform they reach the desktop
// through, and the program's files. The windows are given it; none owns it.
class Shared {
  public:
    Shared(Platform& platform, const program_folder::Folders& folders);
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    Module1 m;
    Platform& platform;

    // A file of the program folder (Options.ini, Lishi.ly, the custom icon).
    QString programFile(const QString& name) const;
    // read.txt, the help text.
    QString helpFile() const;
    const QString& folder() const { return folder_; }
    // qingdengge.ini beside Options.ini.
    ExtraSettings& extra() { return extra_; }
    // Settings that could not be written, told once a run.
    WriteFailureNotice& writeFailures() { return writeFailures_; }

  private:
    QString folder_;
    QString helpFolder_;
    ExtraSettings extra_;
    WriteFailureNotice writeFailures_{platform.dialogs};
};
