#include "QtTray.h"

#include <QSystemTrayIcon>

QtTray::QtTray(QObject* parent) : Tray(parent) {}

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
}

void QtTray::remove() {
    if (icon_)
        icon_->hide();
}
