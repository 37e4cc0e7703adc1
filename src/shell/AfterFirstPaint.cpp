// Watching a window for its first paint and running the work put off until then.
#include "AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

class FirstPaintWatch final : public QObject {
  public:
    FirstPaintWatch(QWidget& window, int latestMs, std::function<void()> work)
        : QObject(&window), work_(std::move(work)) {
        window.installEventFilter(this);
        QTimer::singleShot(latestMs, this, &FirstPaintWatch::run);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued: the paint under way is flushed to the screen before the work begins.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &FirstPaintWatch::run);
        return QObject::eventFilter(watched, event);
    }

  private:
    void run() {
        if (!work_)
            return;
        parent()->removeEventFilter(this);
        deleteLater();
        std::exchange(work_, {})();
    }

    std::function<void()> work_;
};

} // namespace

void afterFirstPaint(QWidget& window, int latestMs, std::function<void()> work) {
    new FirstPaintWatch(window, latestMs, std::move(work));
}
