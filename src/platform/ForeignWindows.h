// Other programs' windows as the reader reaches them: the front one, titles, hiding, restoring.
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
    // What the window was made with (its program's class and process): an id reused by
    // another window gives another identity. Empty when no window has the id.
    virtual QByteArray identity(Handle window) = 0;
    // Reports titleChanged() and closed() for the window until as many unwatch() as watch()
    // calls, or until it closes.
    virtual void watch(Handle window) = 0;
    virtual void unwatch(Handle window) = 0;
    // One of this program's own windows, which are never targets.
    virtual bool isOwn(Handle window) = 0;
    virtual void restore(Handle window) = 0;
    // Takes one of our own windows off the screen behind the toolkit's back: a question
    // waiting for its answer stays open, to come back with restore().
    virtual void withdraw(Handle window) = 0;
    // Where the window manager cannot minimise (i3), puts a window of ours out of sight its
    // own way (i3's scratchpad); false where there is no such way.
    virtual bool stowAway(Handle window) = 0;
    virtual void bringBack(Handle window) = 0; // from where stowAway() put it
    // Asks the window manager to leave a top-level window (ours included) off the taskbar
    // and the pager, or to list it again.
    virtual void keepOffTaskbar(Handle window, bool off) = 0;
    // Makes a window of ours a bystander: it floats above the others without belonging to
    // any of them (so it is not minimised with the reader) and never takes the keyboard,
    // not even when clicked. Before it is first shown.
    virtual void makeBystander(Handle window) = 0;
    // Whether other programs' title bars can be reached at all (not without an X display).
    virtual bool reachesTitles() const = 0;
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
    QByteArray identity(Handle) override { return {}; }
    void watch(Handle) override {}
    void unwatch(Handle) override {}
    bool isOwn(Handle) override { return false; }
    void restore(Handle) override {}
    void withdraw(Handle) override {}
    bool stowAway(Handle) override { return false; }
    void bringBack(Handle) override {}
    void keepOffTaskbar(Handle, bool) override {}
    void makeBystander(Handle) override {}
    bool reachesTitles() const override { return false; }
    bool reachesOnlyXWayland() const override { return false; }
};
