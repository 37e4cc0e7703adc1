// The tray icon on this desktop, watching that the notification area is still there.
#pragma once

#include "../Tray.h"

#include <xcb/xcb.h>

class QSystemTrayIcon;
class QTimer;
class TrayManagerWatch;

// The notification area of the desktop, through QSystemTrayIcon.
class QtTray final : public Tray {
    Q_OBJECT
  public:
    // With an X connection the area's end is heard from X; without, asked for now and then.
    explicit QtTray(xcb_connection_t* x11, QObject* parent = nullptr);
    bool available() const override;
    void add(const QIcon& icon) override;
    void remove() override;
    bool isShown() const override;

  private:
    QSystemTrayIcon* icon_ = nullptr;
    void checkStillThere();
    void listen(); // for the area's end, while the icon is in it

    TrayManagerWatch* managerWatch_ = nullptr; // the area's end as X tells it
    QTimer* poll_ = nullptr; // asks where X cannot tell (an area over D-Bus, Wayland)
    bool wasAvailable_ = false;
};
