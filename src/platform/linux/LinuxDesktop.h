// The desktop services on Linux: DPMS, the session lock command, the default browser.
#pragma once

#include "../Desktop.h"

#include <xcb/xcb.h>

// Monitor power through the X server's DPMS extension, the session lock through the
// desktop's command for it, web pages through the default browser.
class LinuxDesktop final : public Desktop {
  public:
    explicit LinuxDesktop(xcb_connection_t* x11); // null without an X display
    void monitorOff() override;
    void lockSession() override;
    void openUrl(const QString& url) override;

  private:
    xcb_connection_t* x11_;
};
