// The bundle of operating-system services, and the native one chosen at start-up.
#pragma once

#include "Desktop.h"
#include "Dialogs.h"
#include "ForeignWindows.h"
#include "GlobalHotkeys.h"
#include "Secrets.h"
#include "SessionEnd.h"
#include "Speaker.h"
#include "Tray.h"

#include <memory>

// Every door to the operating system the program uses, chosen once at start-up.
struct Platform {
    Dialogs& dialogs;
    Tray& tray;
    ForeignWindows& windows;
    Desktop& desktop;
    SessionEnd& sessionEnd;
    GlobalHotkeys& hotkeys;
    Speaker& speaker;
    Secrets& secrets;
};

// The implementation for this desktop; owns the objects the Platform refers to.
class NativePlatform final {
  public:
    NativePlatform();
    ~NativePlatform();
    Platform& get() { return platform_; }

  private:
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<Tray> tray_;
    std::unique_ptr<ForeignWindows> windows_;
    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<SessionEnd> sessionEnd_;
    std::unique_ptr<GlobalHotkeys> hotkeys_;
    std::unique_ptr<Speaker> speaker_;
    std::unique_ptr<Secrets> secrets_;
    Platform platform_;
};
