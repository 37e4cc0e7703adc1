// One run of the program: the shared state, the windows, and how they are wired together.
#pragma once

#include "reader/ReaderHost.h"
#include "shell/Shared.h"

#include <QPointer>

#include <functional>

class Form1;
class Form2;
class SafeReading;
class BossKey;
class GlobalKeys;
class Frmclosesceen;
class Frmoption;

// One run: the state every window shares, and the windows. Each window is given what it
// calls; the reader's menu items for the windows above it are connected here.
class Program final : public Shared, private ReaderHost {
  public:
    Program(Platform& platform, const program_folder::Folders& folders);
    // Everything in one folder, as where the program was built.
    Program(Platform& platform, const QString& folder) : Program(platform, {folder, folder}) {}
    ~Program() override;

    Form1& form1() { return *form1_; }
    SafeReading& safeReading() { return *safeReading_; }
    BossKey& bossKey() { return *bossKey_; }
    // Made, its keys taken, once the first page is on screen (or when needed before).
    GlobalKeys& globalKeys();
    // What the first page does not need waits for its first paint; whatever needs it sooner
    // (the text manager, the exit) finishes it first.
    void putOffRestOfStart(std::function<void()> rest) { restOfStart_ = std::move(rest); }
    void finishStart();
    bool startFinished() const { return !restOfStart_; }
    // The secondary windows are loaded hidden on first use and may be unloaded.
    Form2& form2();
    // Loaded when shown; closing it unloads it.
    Frmclosesceen& frmclosesceen();
    bool frmclosesceenLoaded() const { return !frmclosesceen_.isNull(); }
    Frmoption& frmoption();
    bool frmoptionLoaded() const { return !frmoption_.isNull(); }
    void unloadSecondaryWindows();

  private:
    bool concealed() const override;
    bool safeReadingInProgress() const override;
    bool unload() override;
    void endSession() override;
    void connectToolCommands();

    Form1* form1_;
    SafeReading* safeReading_; // owned by Form1, as the one below
    BossKey* bossKey_;
    GlobalKeys* globalKeys_ = nullptr; // owned by Form1
    std::function<void()> restOfStart_;
    QPointer<Form2> form2_;
    QPointer<Frmclosesceen> frmclosesceen_;
    QPointer<Frmoption> frmoption_;
};
