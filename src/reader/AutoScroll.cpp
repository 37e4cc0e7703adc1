// The page moving by itself: the timer, the pauses the user's own moves make, the end of a book.
#include "AutoScroll.h"

#include "shell/ExtraSettings.h"
#include "view/DocumentView.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace {

const QString kMode = QStringLiteral("autoscroll/mode");
const QString kPixelsPerSecond = QStringLiteral("autoscroll/pixelsPerSecond");
const QString kSecondsPerPage = QStringLiteral("autoscroll/secondsPerPage");
// Each smooth step moves by the time actually elapsed, not by this interval, so a late tick moves
// further: at 24 pixels a second a 25 ms tick moves 0.6 pixels, and one that comes at 65 ms moves
// 1.56.
constexpr int kSmoothTick = 25; // ms: a steady 40 moves a second
// Faster multiplies the pixel speed by 1.25 and slower by 0.8; in page mode the seconds are
// divided instead, so 20 seconds a page becomes 16 when faster.
constexpr double kStep = 1.25;  // each + or − changes the speed by a quarter

// Keys that move the page by themselves; while running they pause it but still reach the view, so
// their own move happens.
bool pagingKey(int key) {
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
    case Qt::Key_Space:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

// Stored values are read once here and clamped: any mode other than "pages" gives smooth, and a
// stored 1000 pixels a second becomes 600. The timer is not started until setRunning(true).
AutoScroll::AutoScroll(ExtraSettings& settings, std::function<DocumentView*()> view,
                       std::function<bool()> nextFile, QObject* parent)
    : QObject(parent), settings_(settings), view_(std::move(view)),
      nextFile_(std::move(nextFile)), timer_(new QTimer(this)),
      mode_(settings.value(kMode).toString() == QStringLiteral("pages") ? Mode::Pages
                                                                           : Mode::Smooth),
      pixelsPerSecond_(std::clamp(settings.value(kPixelsPerSecond, 24).toDouble(), 2.0, 600.0)),
      secondsPerPage_(std::clamp(settings.value(kSecondsPerPage, 20).toDouble(), 1.0, 600.0)) {
    connect(timer_, &QTimer::timeout, this, &AutoScroll::step);
}

// Both the view and its viewport get the filter, so clicks, wheel turns and keys reach eventFilter
// whichever of the two receives them.
void AutoScroll::watch(DocumentView* view) {
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

// Returning on an unchanged state keeps runningChanged from firing twice and keeps the elapsed
// time from being reset.
void AutoScroll::setRunning(bool run) {
    if (run == running_)
        return;
    running_ = run;
    if (run)
        restartTimer();
    else
        timer_->stop();
    emit runningChanged(run);
}

void AutoScroll::setMode(Mode mode) {
    mode_ = mode;
    settings_.setValue(kMode, mode == Mode::Pages ? QStringLiteral("pages")
                                                  : QStringLiteral("smooth"));
    // The timer interval depends on the mode, so a running timer must restart to take the new one.
    if (running_)
        restartTimer();
}

double AutoScroll::speed() const {
    return mode_ == Mode::Smooth ? pixelsPerSecond_ : secondsPerPage_;
}

void AutoScroll::faster() {
    changeSpeed(kStep);
}

void AutoScroll::slower() {
    changeSpeed(1 / kStep);
}

// Pixels are rounded to whole numbers, seconds shown with one decimal.
QString AutoScroll::speedText() const {
    return mode_ == Mode::Smooth
               ? QStringLiteral("每秒 %1 像素").arg(qRound(pixelsPerSecond_))
               : QStringLiteral("每页 %1 秒").arg(QString::number(secondsPerPage_, 'f', 1));
}

// At a limit the speed stays put: 600 pixels a second made faster is still 600, yet the value is
// saved again and speedChanged still fires.
void AutoScroll::changeSpeed(double factor) {
    if (mode_ == Mode::Smooth) {
        pixelsPerSecond_ = std::clamp(pixelsPerSecond_ * factor, 2.0, 600.0);
        settings_.setValue(kPixelsPerSecond, pixelsPerSecond_);
    } else { // faster means fewer seconds a page
        secondsPerPage_ = std::clamp(secondsPerPage_ / factor, 1.0, 600.0);
        settings_.setValue(kSecondsPerPage, secondsPerPage_);
    }
    if (running_)
        restartTimer();
    emit speedChanged();
}

void AutoScroll::restartTimer() {
    // In page mode the interval is the whole page time, e.g. 16 seconds gives 16000 ms; restarting
    // sinceStep_ makes the first smooth step measure from now.
    timer_->start(mode_ == Mode::Smooth ? kSmoothTick : qRound(secondsPerPage_ * 1000));
    sinceStep_.start();
}

void AutoScroll::step() {
    DocumentView* view = view_();
    // Hidden (the notification area, the boss key): moving on unseen would lose the place.
    if (!view->isVisible()) {
        setRunning(false);
        return;
    }
    const double seconds = sinceStep_.restart() / 1000.0;
    const bool moved = mode_ == Mode::Smooth ? view->scrollSmoothly(pixelsPerSecond_ * seconds)
                                             : view->turnPage();
    // A view that cannot move further is taken as the end of the document.
    if (!moved)
        reachedEnd();
}

// When a next file opens, the timer keeps running as it is.
void AutoScroll::reachedEnd() {
    if (!nextFile_())
        setRunning(false);
    else
        sinceStep_.restart(); // the next book from its first page
}

// Only a running scroll reacts; otherwise every event passes untouched.
bool AutoScroll::eventFilter(QObject* watched, QEvent* event) {
    if (!running_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        setRunning(false); // the user moves the page: it stays where they put it
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is allowed, so + typed with Shift still counts; combinations with Ctrl or Alt are
        // left to other shortcuts.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal)) {
            faster();
            // The speed keys are consumed so the view never sees them.
            return true;
        }
        if (plain && key->key() == Qt::Key_Minus) {
            slower();
            return true;
        }
        if (pagingKey(key->key()))
            setRunning(false);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
