#pragma once

#include "platform/ForeignWindows.h"

#include <xcb/xcb.h>

#include <array>

// Other programs' windows on an X11 display, through the xcb connection Qt opened.
// Requests on windows that have gone are checked, so they fail quietly.
class X11Windows final : public ForeignWindows {
  public:
    explicit X11Windows(xcb_connection_t* connection);

    Handle activeWindow() override;
    QString title(Handle window) override;
    void setTitle(Handle window, const QString& title) override;
    void restore(Handle window) override;
    void keepOffTaskbar(Handle window) override;

  private:
    xcb_atom_t atom(const char* name);
    bool exists(xcb_window_t window);
    xcb_window_t clientOf(xcb_window_t topLevel, int depth);
    void sendToWindowManager(xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 3> data);

    xcb_connection_t* c_;
    xcb_window_t root_;
};
