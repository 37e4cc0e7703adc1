// Keeping the QTimer running only while the timer is enabled with an interval above 0.
#include "VbTimer.h"

VbTimer::VbTimer(int interval, bool enabled, QObject* parent)
    : QObject(parent), interval_(interval), enabled_(enabled) {
    connect(&timer_, &QTimer::timeout, this, &VbTimer::tick);
    sync();
}

void VbTimer::setEnabled(bool enabled) {
    enabled_ = enabled;
    sync();
}

bool VbTimer::setInterval(int ms) {
    if (ms < 0 || ms > kMaxInterval)
        return false;
    interval_ = ms;
    sync();
    return true;
}

void VbTimer::sync() {
    // A QTimer with interval 0 would fire continuously; here 0 means no tick at all.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_); // (re)starts the countdown, as changing either property does
    else
        timer_.stop();
}
