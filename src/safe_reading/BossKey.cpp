// Concealing the reader, the bar, the titles and open questions, and revealing them as they were.
#include "BossKey.h"

#include "Form3.h"
#include "platform/controls/VbTimer.h"
#include "platform/Tray.h"
#include "reader/Form1.h"
#include "reader/ReadAloud.h"
#include "SafeReading.h"
#include "shell/Shared.h"

#include <QApplication>

#include <algorithm>

BossKey::BossKey(Form1& form1, SafeReading& reading)
    : QObject(&form1), form1_(form1), reading_(reading) {}

void BossKey::toggle() {
    concealed_ ? reveal() : conceal();
}

void BossKey::conceal() {
    Form1& f = form1_;
    resume_ = f.Timer2->enabled();
    f.Timer2->setEnabled(false);
    f.readAloud->hold(); // a voice reading on would give the novel away as well
    // A window being chosen would take one of ours, and its message would show the reader.
    capturing_ = f.Timer3->enabled();
    f.Timer3->setEnabled(false);
    reading_.giveTitlesBack();
    // The icon through its own door: its window, hidden as any other, never docks again.
    Tray& tray = form1_.shared.platform.tray;
    trayShown_ = tray.isShown();
    if (trayShown_)
        tray.remove();
    shown_.clear();
    // The bar first: it is what shows the novel; then the windows that have an owner, so that,
    // brought back in reverse, each maps after its owner and stays above it.
    QList<QWidget*> windows = QApplication::topLevelWidgets();
    std::stable_partition(windows.begin(), windows.end(),
                          [](const QWidget* w) { return w->parentWidget() != nullptr; });
    if (reading_.textBarLoaded())
        windows.prepend(&reading_.textBar());
    for (QWidget* w : windows)
        // A minimised window shows nothing and stays so: mapped again, some window managers
        // (awesome, herbstluftwm) would put it on screen however it asks.
        if (w->isVisible() && !w->isMinimized() && !(w == &f && f.stowedAway())) {
            // Hiding a question the usual way would answer it.
            const bool question = w->isModal();
            shown_.append({w, w->windowState(), question});
            if (question)
                form1_.shared.platform.windows.withdraw(w->winId());
            else
                w->hide();
        }
    concealed_ = true;
}

void BossKey::reveal() {
    concealed_ = false;
    // In reverse: owners before their dialogs, and the bar, hidden first, last and on top.
    for (auto it = shown_.crbegin(); it != shown_.crend(); ++it) {
        QWidget* w = it->window;
        if (w && it->question) {
            if (w->isVisible()) // still waiting for its answer
                form1_.shared.platform.windows.restore(w->winId());
            continue;
        }
        if (!w || w->isVisible())
            continue;
        if (reading_.textBarLoaded() && w == &reading_.textBar() && !reading_.inProgress())
            continue; // the reading ended meanwhile
        w->setWindowState(it->state);
        w->show();
    }
    shown_.clear();
    if (trayShown_)
        form1_.shared.platform.tray.add(form1_.shared.m.TrayIconData);
    if (capturing_)
        form1_.Timer3->setEnabled(true); // five seconds again to bring it in front
    if (resume_ && reading_.inProgress() && reading_.showStepAgain())
        form1_.Timer2->setEnabled(true);
    form1_.readAloud->letGo();
    form1_.keepReachable();
}
