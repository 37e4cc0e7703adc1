// The monitor-off window: a clock, the monitor off after a countdown, optionally a lock.
#pragma once

#include <QDialog>
#include <QTime>

#include <functional>
#include <optional>

class Form1;
class QCheckBox;
class QLabel;
class QPushButton;
class VbTimer;

// "关闭显示器 ": shows the time, turns the monitor off about twenty seconds after it opens
// (locking the session when asked) and again whenever the minute changes, until closed.
class Frmclosesceen final : public QDialog {
    Q_OBJECT
  public:
    explicit Frmclosesceen(Form1& form1);

    QLabel* Label3; // the clock
    QLabel* Label1;
    QCheckBox* Check1;     // "同时锁定电脑"
    QPushButton* Command1; // "立即执行"
    QPushButton* Command2; // "退出"
    QLabel* Label4;
    VbTimer* Timer1; // countdown, every second
    VbTimer* Timer2; // minute watcher, every ten seconds
    VbTimer* Timer3; // clock

    int OffSeconds = 0;
    std::optional<int> LastMinute;
    std::function<QTime()> now = [] { return QTime::currentTime(); }; // tests set the clock

    void countdownTick();
    void minuteTick();
    void clockTick();
    void doItNow();

  private:
    Form1& form1_;
};
