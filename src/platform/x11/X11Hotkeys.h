// Global hotkeys on X11, as passive key grabs on the root window.
#pragma once

#include "platform/GlobalHotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QHash>

#include <xcb/xcb.h>

// Global keys as passive grabs on the root window: the X server hands a grabbed
// combination to us whatever window has the focus, and refuses one another client holds.
class X11Hotkeys final : public GlobalHotkeys, public QAbstractNativeEventFilter {
  public:
    explicit X11Hotkeys(xcb_connection_t* connection);
    ~X11Hotkeys() override;

    Grab grab(int id, const QKeySequence& keys) override;
    void release(int id) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

  private:
    struct Combination {
        xcb_keycode_t code = 0;
        uint16_t mask = 0;
        bool operator==(const Combination&) const = default;
    };
    xcb_keycode_t keycodeOf(uint32_t keysym);
    void ungrab(const Combination& combination);

    xcb_connection_t* c_;
    xcb_window_t root_;
    QHash<int, Combination> grabs_;
};
