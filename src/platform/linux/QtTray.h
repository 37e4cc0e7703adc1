#pragma once

#include "../Tray.h"

class QSystemTrayIcon;

// The notification area of the desktop, through QSystemTrayIcon.
class QtTray final : public Tray {
    Q_OBJECT
  public:
    explicit QtTray(QObject* parent = nullptr);
    bool available() const override;
    void add(const QIcon& icon) override;
    void remove() override;

  private:
    QSystemTrayIcon* icon_ = nullptr;
};
