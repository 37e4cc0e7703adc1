// A timer with the forms' Enabled and Interval, where an interval of 0 means no tick.
#pragma once

#include <QObject>
#include <QTimer>

// A timer with Enabled and Interval as the forms use them: it ticks only while enabled
// with an interval above 0, and takes intervals up to 65535 ms.
class VbTimer final : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxInterval = 65535;

    explicit VbTimer(int interval, bool enabled, QObject* parent = nullptr);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int interval() const { return interval_; }
    bool setInterval(int ms); // false, and no change, outside 0..65535
    bool running() const { return timer_.isActive(); }

  signals:
    void tick();

  private:
    void sync();

    QTimer timer_;
    int interval_;
    bool enabled_;
};
