#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>

// Other programs' top-level windows: the one in front, their titles, restoring one.
// A handle of 0 names no window; a handle whose window has gone is ignored.
class ForeignWindows : public QObject {
    Q_OBJECT
  public:
    using Handle = std::uintptr_t;

    // A title as its program set it, kept to be put back exactly: `text` is what shows,
    // `native` whatever else the window system needs for that.
    struct SavedTitle {
        QString text;
        QByteArray native;
    };

    using QObject::QObject;
    virtual Handle activeWindow() = 0;
    virtual QString title(Handle window) = 0;
    virtual void setTitle(Handle window, const QString& title) = 0;
    virtual SavedTitle saveTitle(Handle window) = 0;
    virtual void restoreTitle(Handle window, const SavedTitle& title) = 0;
    // Reports titleChanged() and closed() for the window until unwatch().
    virtual void watch(Handle window) = 0;
    virtual void unwatch(Handle window) = 0;
    // One of this program's own windows, which are never targets.
    virtual bool isOwn(Handle window) = 0;
    virtual void restore(Handle window) = 0;
    // Asks the window manager to leave a top-level window (ours included) off the taskbar
    // and the pager, or to list it again.
    virtual void keepOffTaskbar(Handle window, bool off) = 0;
    // On a Wayland desktop only XWayland windows can be reached.
    virtual bool reachesOnlyXWayland() const = 0;

  signals:
    void titleChanged(ForeignWindows::Handle window); // by its own program, or by us
    void closed(ForeignWindows::Handle window);       // its id may soon name another window
};

// Where no window system can be reached: every handle names no window.
class NoForeignWindows final : public ForeignWindows {
  public:
    Handle activeWindow() override { return 0; }
    QString title(Handle) override { return {}; }
    void setTitle(Handle, const QString&) override {}
    SavedTitle saveTitle(Handle) override { return {}; }
    void restoreTitle(Handle, const SavedTitle&) override {}
    void watch(Handle) override {}
    void unwatch(Handle) override {}
    bool isOwn(Handle) override { return false; }
    void restore(Handle) override {}
    void keepOffTaskbar(Handle, bool) override {}
    bool reachesOnlyXWayland() const override { return false; }
};
