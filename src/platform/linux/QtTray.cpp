// Showing the tray icon, passing on left clicks, and hearing of the notification area's loss.
#include "QtTray.h"

#include "platform/x11/TrayManagerWatch.h"

#include <QSystemTrayIcon>
#include <QTimer>

QtTray::QtTray(xcb_connection_t* x11, QObject* parent) : Tray(parent), poll_(new QTimer(this)) {
    if (x11) {
        managerWatch_ = new TrayManagerWatch(x11, this);
        // Qt hears of the loss from the same event: asked after it has, the answer is right.
        connect(managerWatch_, &TrayManagerWatch::gone, this,
                [this] { QTimer::singleShot(0, this, &QtTray::checkStillThere); });
    }
    poll_->setInterval(1000);
    connect(poll_, &QTimer::timeout, this, &QtTray::checkStillThere);
}

void QtTray::checkStillThere() {
    const bool now = available();
    if (wasAvailable_ && !now)
        emit vanished();
    wasAvailable_ = now;
    listen();
}

void QtTray::listen() {
    // Asking goes on only while X has no manager to watch: none yet, or one over D-Bus.
    if (managerWatch_ && managerWatch_->watch())
        poll_->stop();
    else
        poll_->start();
}

bool QtTray::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTray::add(const QIcon& icon) {
    if (!icon_) {
        icon_ = new QSystemTrayIcon(this);
        connect(icon_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason why) {
                    if (why == QSystemTrayIcon::Trigger) // the left button; nothing else reacts
                        emit leftClicked();
                });
    }
    icon_->setIcon(icon);
    icon_->show();
    wasAvailable_ = available();
    listen();
}

bool QtTray::isShown() const {
    return icon_ && icon_->isVisible();
}

void QtTray::remove() {
    poll_->stop();
    if (managerWatch_)
        managerWatch_->stop();
    if (icon_)
        icon_->hide();
}
