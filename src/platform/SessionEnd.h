// The signal that the session or the system is ending the program, so nothing is lost.
#pragma once

#include <QObject>

// Tells when the desktop session ends or the system asks the program to stop, so that
// settings, history and changed text are kept.
class SessionEnd : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  signals:
    void ending();
};
