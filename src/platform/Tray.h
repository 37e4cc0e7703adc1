// The notification-area icon the reader hides in, reporting left clicks and its going away.
#pragma once

#include <QIcon>
#include <QObject>

// The notification-area icon. It only reports left clicks; it has no menu.
class Tray : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    virtual bool available() const = 0;
    virtual void add(const QIcon& icon) = 0;
    virtual void remove() = 0;
    virtual bool isShown() const = 0;

  signals:
    void leftClicked();
    // The notification area went away while the icon was in it.
    void vanished();
};
