#pragma once

#include <QString>

#include <cstdint>

// Other programs' top-level windows: the one in front, their titles, restoring one.
// A handle of 0 names no window; a handle whose window has gone is ignored.
class ForeignWindows {
  public:
    using Handle = std::uintptr_t;

    virtual ~ForeignWindows() = default;
    virtual Handle activeWindow() = 0;
    virtual QString title(Handle window) = 0;
    virtual void setTitle(Handle window, const QString& title) = 0;
    virtual void restore(Handle window) = 0;
    // Asks the window manager to leave a top-level window (ours included) off the taskbar.
    virtual void keepOffTaskbar(Handle window) = 0;
};

// Where no window system can be reached: every handle names no window.
class NoForeignWindows final : public ForeignWindows {
  public:
    Handle activeWindow() override { return 0; }
    QString title(Handle) override { return {}; }
    void setTitle(Handle, const QString&) override {}
    void restore(Handle) override {}
    void keepOffTaskbar(Handle) override {}
};
