// Hiding the window's furniture for the immersive full screen, and bringing it back.
#include "Immersive.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWindowStateChangeEvent>

namespace {

constexpr int kTopEdge = 2; // pixels: the pointer this near the top brings the menu bar back

void collectActions(const QList<QAction*>& actions, QList<QAction*>& into) {
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu())
            collectActions(menu->actions(), into);
        else if (!action->shortcut().isEmpty())
            into.append(action);
    }
}

} // namespace

Immersive::Immersive(QMainWindow& window, std::function<void(bool)> fullScreen,
                     QList<QWidget*> buttons, QList<QAbstractScrollArea*> views)
    : QObject(&window), window_(window), fullScreen_(std::move(fullScreen)),
      buttons_(std::move(buttons)), views_(std::move(views)) {
    window_.installEventFilter(this);
    // The top row of the screen is the views' frame, around their pages.
    for (QAbstractScrollArea* view : views_)
        for (QWidget* w : {static_cast<QWidget*>(view), view->viewport()}) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
    window_.menuBar()->installEventFilter(this);
}

void Immersive::setOn(bool on) {
    if (on == on_)
        return;
    on_ = on;
    if (on) {
        leaveFullScreen_ = !window_.isFullScreen();
        buttonsShown_.clear();
        for (QWidget* button : buttons_) {
            buttonsShown_.append(button->isVisibleTo(&window_));
            button->hide();
        }
        for (QAbstractScrollArea* view : views_)
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        showMenuBar(false);
        fullScreen_(true);
    } else {
        for (qsizetype i = 0; i < buttons_.size(); ++i)
            buttons_[i]->setVisible(buttonsShown_.value(i));
        for (QAbstractScrollArea* view : views_)
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        showMenuBar(true);
        if (leaveFullScreen_)
            fullScreen_(false);
    }
    emit changed(on);
}

void Immersive::showMenuBar(bool shown) {
    QMenuBar* bar = window_.menuBar();
    bar->setVisible(shown);
    // A hidden menu bar takes its items' keys with it: the window holds them meanwhile, so
    // that every key, this one's too, still works.
    if (!shown && lent_.isEmpty()) {
        collectActions(bar->actions(), lent_);
        window_.addActions(lent_);
    } else if (shown) {
        for (QAction* action : std::exchange(lent_, {}))
            window_.removeAction(action);
    }
}

void Immersive::pointerAt(int windowY) {
    QMenuBar* bar = window_.menuBar();
    if (!bar->isVisible() && windowY <= kTopEdge)
        showMenuBar(true);
    // Gone again once the pointer leaves it, unless one of its menus is open.
    else if (bar->isVisible() && windowY > bar->height() + kTopEdge &&
             !QApplication::activePopupWidget())
        showMenuBar(false);
}

bool Immersive::eventFilter(QObject* watched, QEvent* event) {
    if (!on_)
        return false;
    if (watched == &window_ && event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Full screen left by another way (F11, the window manager): everything comes back.
        if (change->oldState().testFlag(Qt::WindowFullScreen) && !window_.isFullScreen()) {
            leaveFullScreen_ = false; // out already
            setOn(false);
        }
    } else if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        pointerAt(window_.mapFromGlobal(move->globalPosition().toPoint()).y());
    }
    return false;
}
