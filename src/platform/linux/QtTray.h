// The tray icon on this desktop, watching that the notification area is still there.
#pragma once

#include "../Tray.h"

class QSystemTrayIcon;
class QTimer;

// The notification area of the desktop, through QSystemTrayIcon.
class QtTray final : public Tray {
    Q_OBJECT
  public:
    explicit QtTray(QObject* parent = nullptr);
    bool available() const override;
    void add(const QIcon& icon) override;
    void remove() override;
    bool isShown() const override;

  private:
    QSystemTrayIcon* icon_ = nullptr;
    QTimer* watch_ = nullptr; // whether the notification area is still there
    bool wasAvailable_ = false;
};
