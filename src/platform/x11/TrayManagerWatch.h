// Hearing from the X server when the program holding the notification area goes away.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <xcb/xcb.h>

// The notification area's manager, as X knows it: the window owning the _NET_SYSTEM_TRAY_S0
// selection. Its DestroyNotify says the area is gone, with no need to ask now and then.
class TrayManagerWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    explicit TrayManagerWatch(xcb_connection_t* connection, QObject* parent = nullptr);
    ~TrayManagerWatch() override;

    // Watches the manager holding the area now; false when none holds it through X (an area
    // reached over D-Bus, or none at all).
    bool watch();
    void stop();

  signals:
    void gone();

  private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

    xcb_connection_t* c_;
    xcb_window_t manager_ = XCB_WINDOW_NONE;
};
