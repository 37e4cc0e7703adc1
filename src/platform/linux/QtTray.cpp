// Showing the tray icon, passing on left clicks, and polling for the notification area's loss.
#include "QtTray.h"

#include <QSystemTrayIcon>
#include <QTimer>

QtTray::QtTray(QObject* parent) : Tray(parent), watch_(new QTimer(this)) {
    // Nothing tells when the notification area ends: ask now and then while the icon is in it.
    watch_->setInterval(1000);
    connect(watch_, &QTimer::timeout, this, [this] {
        const bool now = available();
        if (wasAvailable_ && !now)
            emit vanished();
        wasAvailable_ = now;
    });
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
    watch_->start();
}

bool QtTray::isShown() const {
    return icon_ && icon_->isVisible();
}

void QtTray::remove() {
    watch_->stop();
    if (icon_)
        icon_->hide();
}
