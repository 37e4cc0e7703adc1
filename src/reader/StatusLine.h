#pragma once

#include <QObject>
#include <QTimer>

class Form1;
class Program;
class QLabel;

// The line under the text: chapter, how far into the book, time of day. Hidden unless the
// reader asks for it, since a reader at work shows as little as it can.
class StatusLine final : public QObject {
    Q_OBJECT
  public:
    StatusLine(Program& program, Form1& form1);

    bool shown() const;
    void setShown(bool shown); // remembered in qingdengge.ini
    void refresh();
    QString text() const;

  private:
    Program& program_;
    Form1& form1_;
    QLabel* label_;
    QTimer timer_;
};
