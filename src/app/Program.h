// One run of the program: the shared state, the platform, and the windows made on demand.
#pragma once

#include "platform/Platform.h"
#include "platform/ProgramFolder.h"
#include "shell/ExtraSettings.h"
#include "shell/Module1.h"
#include "WriteFailureNotice.h"

#include <QPointer>
#include <QString>

class Form1;
class Form2;
class Form3;
class SafeReading;
class BossKey;
class GlobalKeys;
class Frmclosesceen;
class Frmoption;
class Frmfind;

// One run of the program: the shared state, the platform and the windows.
class Program final {
  public:
    Program(Platform& platform, const program_folder::Folders& folders);
    // Everything in one folder, as where the program was built.
    Program(Platform& platform, const QString& folder) : Program(platform, {folder, folder}) {}
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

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

    Form1& form1() { return *form1_; }
    // The secondary windows are loaded hidden on first use and may be unloaded.
    Form2& form2();
    Form3& form3();
    SafeReading& safeReading() { return *safeReading_; }
    BossKey& bossKey() { return *bossKey_; }
    GlobalKeys& globalKeys() { return *globalKeys_; }
    // Loaded when shown; closing it unloads it.
    Frmclosesceen& frmclosesceen();
    bool frmclosesceenLoaded() const { return !frmclosesceen_.isNull(); }
    Frmoption& frmoption();
    Frmfind& frmfind();
    bool frmfindLoaded() const { return !frmfind_.isNull(); }
    bool frmoptionLoaded() const { return !frmoption_.isNull(); }
    bool form3Loaded() const { return !form3_.isNull(); }
    void unloadSecondaryWindows();

  private:
    QString folder_;
    QString helpFolder_;
    ExtraSettings extra_;
    WriteFailureNotice writeFailures_{*this};
    Form1* form1_;
    SafeReading* safeReading_; // owned by Form1, as the two below
    BossKey* bossKey_;
    GlobalKeys* globalKeys_;
    QPointer<Form2> form2_;
    QPointer<Form3> form3_;
    QPointer<Frmclosesceen> frmclosesceen_;
    QPointer<Frmoption> frmoption_;
    QPointer<Frmfind> frmfind_;
};
