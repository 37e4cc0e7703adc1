// Other programs' windows on X11, reached through Qt's xcb connection.
#pragma once

#include "platform/ForeignWindows.h"

#include <QAbstractNativeEventFilter>
#include <QHash>

#include <xcb/xcb.h>

#include <array>

// Other programs' windows on an X11 display, through the xcb connection Qt opened.
// Requests on windows that have gone are checked, so they fail quietly.
class X11Windows final : public ForeignWindows, public QAbstractNativeEventFilter {
  public:
    explicit X11Windows(xcb_connection_t* connection);
    ~X11Windows() override;

    Handle activeWindow() override;
    QString title(Handle window) override;
    void setTitle(Handle window, const QString& title) override;
    SavedTitle saveTitle(Handle window) override;
    void restoreTitle(Handle window, const SavedTitle& title) override;
    QByteArray identity(Handle window) override;
    void watch(Handle window) override;
    void unwatch(Handle window) override;
    bool isOwn(Handle window) override;
    void restore(Handle window) override;
    void withdraw(Handle window) override;
    bool stowAway(Handle window) override;
    void bringBack(Handle window) override;
    void keepOffTaskbar(Handle window, bool off) override;
    void makeBystander(Handle window) override;
    bool reachesTitles() const override { return true; }
    bool reachesOnlyXWayland() const override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

  private:
    xcb_atom_t atom(const char* name);
    bool exists(xcb_window_t window);
    xcb_window_t clientOf(xcb_window_t topLevel, int depth);
    void sendToWindowManager(xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 3> data);
    void setEventMask(xcb_window_t window, uint32_t mask);
    // A command to i3 through its socket, named on the root window; false without i3.
    bool i3Command(const QByteArray& command);

    xcb_connection_t* c_;
    xcb_window_t root_;
    QHash<QByteArray, xcb_atom_t> atoms_;
    QHash<xcb_window_t, int> watched_; // how many watch() calls each window has
};
