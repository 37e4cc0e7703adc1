// The countdown, the minute watcher and the clock that turn the monitor off and lock.
#include "Frmclosesceen.h"

#include "platform/controls/Appearance.h"
#include "platform/controls/VbTimer.h"
#include "reader/Form1.h"
#include "shell/Shared.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using appearance::place;

namespace {

// These are seconds counted by countdownTick. The monitor is sent off at 21, 23, 24 and 25, with
// 22 passed over, and the countdown ends at 25.
constexpr int kFirstOff = 21, kSkipped = 22, kLast = 25; // seconds after opening

// Makes a Songti label in the given size and weight, coloured through the palette's WindowText
// role.
QLabel* label(const QString& text, QWidget* parent, double points, bool bold, const QColor& color) {
    auto* l = new QLabel(text, parent);
    l->setFont(appearance::songti(points, bold));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

} // namespace

Frmclosesceen::Frmclosesceen(Form1& form1)
    : QDialog(&form1, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), form1_(form1) {
    setWindowTitle(QStringLiteral("关闭显示器 "));
    setWindowIcon(form1.windowIcon());
    // The sizes are twips converted by appearance::twips, and the dialog cannot be resized.
    setFixedSize(appearance::twips(5475), appearance::twips(2790));

    Label3 = place(label(QStringLiteral("Label3"), this, 12, false, QColor(128, 64, 0)), 1560, 240,
                   2895, 255);
    Label1 =
        place(label(QStringLiteral("显示器将在半分钟内关闭"), this, 15.75, true, QColor(0, 128, 0)),
              960, 720, 3855, 375);
    Check1 = place(new QCheckBox(QStringLiteral("同时锁定电脑"), this), 1320, 1200, 2655, 375);
    Check1->setFont(appearance::songti(14.25, false));
    Command1 = place(new QPushButton(QStringLiteral("立即执行"), this), 720, 1740, 1575, 615);
    Command2 = place(new QPushButton(QStringLiteral("退出"), this), 3120, 1740, 1575, 615);
    for (QPushButton* b : {Command1, Command2}) {
        b->setFont(appearance::songti(15, true));
        b->setAutoDefault(false);
    }
    // Label4 is not given through place. It is moved and then sized to its own text, in the
    // dialog's ordinary text colour.
    Label4 = label(QStringLiteral("温馨提醒：手动关闭显示器电源，有损其使用寿命。"), this, 10.5,
                   false, palette().color(QPalette::WindowText));
    Label4->move(appearance::twips(360), appearance::twips(2460));
    Label4->adjustSize();

    // Load: the countdown starts; the minute watcher and the clock run from the start.
    Timer1 = new VbTimer(1000, true, this);
    Timer2 = new VbTimer(10000, true, this);
    Timer3 = new VbTimer(100, true, this);
    connect(Timer1, &VbTimer::tick, this, &Frmclosesceen::countdownTick);
    connect(Timer2, &VbTimer::tick, this, &Frmclosesceen::minuteTick);
    connect(Timer3, &VbTimer::tick, this, &Frmclosesceen::clockTick);
    connect(Command1, &QPushButton::clicked, this, &Frmclosesceen::doItNow);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // However it closes ("退出", Esc, the close box), the dialog is unloaded and the reader
    // comes back.
    connect(this, &QDialog::finished, this, [this] {
        form1_.show();
        deleteLater();
    });
    // Fills the clock at once, so "Label3" is not seen until Timer3's first tick.
    clockTick();
}

void Frmclosesceen::countdownTick() {
    // Example: after 21 ticks the monitor goes off, at 22 nothing is sent, and at 23 and 24 it is
    // sent again.
    ++OffSeconds;
    if (OffSeconds >= kFirstOff && OffSeconds != kSkipped)
        form1_.shared.platform.desktop.monitorOff();
    if (OffSeconds != kLast)
        return;
    // The lock comes once per countdown, after the last monitor-off call of that countdown.
    if (Check1->isChecked())
        form1_.shared.platform.desktop.lockSession();
    // Resetting and stopping Timer1 ends the repeats. From here Timer2's minute watcher alone
    // turns the monitor off again.
    OffSeconds = 0;
    Timer1->setEnabled(false);
    Timer2->setEnabled(true);
}

void Frmclosesceen::minuteTick() {
    // With no minute recorded, value_or(0) compares with 0. The first watch turns the monitor off
    // unless the clock reads minute 0, and later watches do so only when the minute has changed,
    // up to ten seconds late.
    if (LastMinute.value_or(0) != now().minute())
        form1_.shared.platform.desktop.monitorOff();
    LastMinute = now().minute();
}

void Frmclosesceen::clockTick() {
    Label3->setText(QStringLiteral("当前时间：") + now().toString(QStringLiteral("HH:mm:ss")));
}

// Stops the countdown, so the monitor is not sent off again at seconds 21 to 25. Timer2 is not
// enabled here.
void Frmclosesceen::doItNow() {
    form1_.shared.platform.desktop.monitorOff();
    Timer1->setEnabled(false);
    if (Check1->isChecked())
        form1_.shared.platform.desktop.lockSession();
}
