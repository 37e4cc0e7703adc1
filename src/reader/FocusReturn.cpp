// Marking dialogs opened from the reader, and asking for its focus again when one of them hides.
#include "FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

const char* const kOpenedFromReader = "qingdengge.openedFromReader"; // kept on the dialog

} // namespace

FocusReturn::FocusReturn(QWidget& reader, std::function<void()> keysToText)
    : QObject(&reader), reader_(reader), keysToText_(std::move(keysToText)) {
    qApp->installEventFilter(this);
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    // Dialogs and windows such as text management; not menus, tool tips or the text bar.
    if (!window || window == &reader_ ||
        (window->windowType() != Qt::Dialog && window->windowType() != Qt::Window))
        return false;
    if (event->type() == QEvent::Show) {
        // Only where the user was reading: a reminder over another program leaves it be.
        window->setProperty(kOpenedFromReader, QApplication::activeWindow() == &reader_);
    } else if (event->type() == QEvent::Hide && window->property(kOpenedFromReader).toBool()) {
        window->setProperty(kOpenedFromReader, false);
        // The window manager may pass the focus on after a first request: asked again while
        // no window of ours has it.
        for (const int ms : {0, 200, 500})
            QTimer::singleShot(ms, &reader_, [this, ms] {
                if (ms > 0 && QApplication::activeWindow())
                    return;
                // A question still open (one asked by the dialog) keeps the keys.
                if (reader_.isVisible() && !reader_.isMinimized() &&
                    !QApplication::activeModalWidget()) {
                    reader_.activateWindow();
                    keysToText_();
                }
            });
    }
    return false;
}
