// Starting, stepping and stopping safe reading, and following its target window.
#include "SafeReading.h"

#include "Feeder.h"
#include "Form3.h"
#include "platform/controls/Appearance.h"
#include "platform/controls/VbControls.h"
#include "platform/controls/VbTimer.h"
#include "reader/Form1.h"
#include "reader/SafeReadingPanel.h"
#include "shell/Messages.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "TitleKeeper.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace {

const QString kReadingCaption = QStringLiteral("安全阅读正在进行中……");
const QString kEndedCaption = QStringLiteral("安全阅读结束");
const QString kTargetGoneCaption = QStringLiteral("指定的窗口已经关闭，安全阅读已暂停");
constexpr int kFocusWindow = 0, kChosenWindow = 1, kTextBar = 2;
constexpr double kShortestInterval = 0.5, kLongestInterval = 65.5; // seconds

} // namespace

SafeReading::SafeReading(Form1& f)
    : QObject(&f), form1_(f), titles_(new TitleKeeper(f.shared.platform.windows, this)) {
    connect(titles_, &TitleKeeper::closed, this, &SafeReading::targetClosed);
    connect(&f.shared.platform.windows, &ForeignWindows::closed, this, &SafeReading::targetClosed);
    SafeReadingPanel& panel = *f.Frame2;
    connect(panel.Text2, &QLineEdit::textChanged, this, &SafeReading::stepSizeChanged);
    connect(panel.Text3, &QLineEdit::textChanged, this, &SafeReading::intervalChanged);
    connect(panel.Command3, &QPushButton::clicked, this, &SafeReading::Start);
    connect(panel.Command4, &QPushButton::clicked, this, &SafeReading::Stop);
    connect(panel.Option1, &OptionGroup::clicked, this, &SafeReading::targetChosen);
    connect(panel.LineOptions, &OptionGroup::clicked, this, [this](int index) {
        if (textBarLoaded()) // else it takes the choice when made
            showLines(index);
    });
    connect(f.Timer2, &VbTimer::tick, this, &SafeReading::Tick);
    connect(f.Timer3, &VbTimer::tick, this, &SafeReading::Capture);

    connect(f.btread, &QAction::triggered, this, &SafeReading::togglePanel);
    connect(panel.Command5, &QPushButton::clicked, &panel, &QWidget::hide);
    auto* esc = new QShortcut(Qt::Key_Escape, &f);
    connect(esc, &QShortcut::activated, this, [&panel] {
        if (!panel.isHidden())
            panel.Command5->click();
    });
    setTargetsEnabled(true); // the title-bar targets only where titles can be reached
    connect(panel.Command6, &QPushButton::clicked, this, [this] { changeInterval(-0.5); });
    connect(panel.Command7, &QPushButton::clicked, this, [this] { changeInterval(+0.5); });
    // The bar shows the steps in the look the user gives the views.
    connect(&f, &Form1::fontSizeChosen, this, [this](double points) {
        Form3& b = textBar();
        Form3::setFontSize({b.Label2, b.Label1, b.Label3}, points);
    });
    connect(&f, &Form1::boldChosen, this, [this](bool bold) {
        Form3& b = textBar();
        Form3::setBold({b.Label1, b.Label2, b.Label3}, bold);
    });
    connect(&f, &Form1::textColorChosen, this, [this](int color) {
        Form3& b = textBar();
        Form3::setTextColor({b.Label1, b.Label2, b.Label3, b.Label4}, color);
    });
    connect(&f, &Form1::backColorChosen, this,
            [this](int color) { textBar().setBackColor(color); });
}

Form3& SafeReading::textBar() {
    if (bar_)
        return *bar_;
    bar_ = new Form3(form1_);
    for (int index : {0, 1})
        if (form1_.Frame2->LineOptions->value(index))
            showLines(index);
    connect(bar_, &Form3::pauseClicked, this, &SafeReading::PauseToggle);
    connect(bar_, &Form3::stopRequested, this, &SafeReading::StopFromBar);
    connect(bar_, &Form3::handleReleased, this, [this] {
        ForeignWindows& windows = form1_.shared.platform.windows;
        // A hidden bar must stay hidden; a stranger's window under a reused id must too.
        if (targetStillThere() && !windows.isOwn(form1_.shared.m.TargetWindow))
            windows.restore(form1_.shared.m.TargetWindow);
    });
    return *bar_;
}

void SafeReading::showLines(int lineOption) {
    lineOption == 0 ? bar_->singleLineChosen() : bar_->doubleLineChosen();
}

void SafeReading::unloadTextBar() {
    delete bar_;
}

bool SafeReading::running() const {
    return form1_.Timer2->enabled();
}

bool SafeReading::inProgress() const {
    return !form1_.Frame2->Command3->isEnabled();
}

void SafeReading::giveTitlesBack() {
    titles_->giveAllBack();
}

void SafeReading::targetClosed(ForeignWindows::Handle window) {
    // X reuses the ids of closed windows: nothing may be written under this one again.
    if (window != 0 && form1_.shared.m.TargetWindow == window)
        targetGone();
}

void SafeReading::setTarget(ForeignWindows::Handle window) {
    Module1& m = form1_.shared.m;
    if (window == m.TargetWindow)
        return;
    ForeignWindows& windows = form1_.shared.platform.windows;
    if (m.TargetWindow != 0)
        windows.unwatch(m.TargetWindow);
    m.TargetWindow = window;
    targetIdentity_ = windows.identity(window);
    if (window != 0)
        windows.watch(window);
}

bool SafeReading::targetStillThere() {
    const ForeignWindows::Handle target = form1_.shared.m.TargetWindow;
    if (target != 0 && form1_.shared.platform.windows.identity(target) == targetIdentity_)
        return true;
    if (target != 0)
        targetGone();
    return false;
}

void SafeReading::targetGone() {
    Module1& m = form1_.shared.m;
    form1_.shared.platform.windows.unwatch(m.TargetWindow);
    m.TargetWindow = 0;
    targetIdentity_.clear();
    Form1& f = form1_;
    if (!inProgress() || !f.Frame2->Option1->value(kChosenWindow))
        return; // the window in front is taken afresh at every step
    // The steps would run on unseen: the reading waits, and the reader says why.
    f.Timer2->setEnabled(false);
    textBar().Label1->setCaption(QStringLiteral("→"));
    f.setWindowTitle(kTargetGoneCaption);
}

void SafeReading::stepSizeChanged() {
    const QString text = form1_.Frame2->Text2->text();
    if (!text.isEmpty())
        form1_.shared.m.StepChars = feeder::stepChars(rules::numericPrefix(text));
}

void SafeReading::intervalChanged() {
    Form1& f = form1_;
    // A value the timer cannot take leaves the pace as it was.
    if (const auto ms = feeder::intervalMs(rules::numericPrefix(f.Frame2->Text3->text())))
        f.Timer2->setInterval(*ms);
}

void SafeReading::Start() {
    Form1& f = form1_;
    SafeReadingPanel& panel = *f.Frame2;
    Module1& m = form1_.shared.m;
    DocumentView* view = f.activeView();
    if (view->length() == 0)
        return;
    // Steps with nowhere to go would run the novel through unseen, the place with them.
    if (const QString missing = missingTarget(); !missing.isEmpty()) {
        form1_.shared.platform.dialogs.message(&f, notice(missing));
        return;
    }
    ReadText = rules::trimBlanks(view->text());
    ReadPos = view->selStart() + 1; // the view's offset, not corrected for blanks trimmed
    stepStarts_.clear();

    m.StepChars = feeder::stepChars(rules::numericPrefix(panel.Text2->text()));
    intervalChanged();
    f.Timer2->setEnabled(true);

    Form3& bar = textBar();
    bar.applyLook(f.Text1->fontSize(), f.Text1->bold(), f.Text1->foreColor(), f.Text1->backColor());
    // A reading that ended paused (the first click of a double-click pauses) left "→" behind.
    bar.Label1->setCaption(QStringLiteral("‖"));
    if (panel.Option1->value(kTextBar)) {
        panel.Option1Buttons[kFocusWindow]->setEnabled(false);
        panel.Option1Buttons[kChosenWindow]->setEnabled(false);
        bar.showTextBar(panel.LineOptions->value(1));
        f.minimise(); // hidden in the notification area, or minimised where there is none
    } else {
        bar.showCompactBar();
        f.minimise();
    }
    panel.Command3->setEnabled(false);
    panel.Command4->setFocus(); // the next button the user wants
}

QString SafeReading::missingTarget() {
    const OptionGroup& target = *form1_.Frame2->Option1;
    if (!target.value(kFocusWindow) && !target.value(kChosenWindow) && !target.value(kTextBar))
        return QStringLiteral("请先在“显示位置”中选择文字显示在哪里。");
    if (!target.value(kTextBar) && !form1_.shared.platform.windows.reachesTitles())
        return QStringLiteral("没有 X11 时标题栏模式用不了，请选择“文字显示条”。");
    if (target.value(kChosenWindow) && !targetStillThere())
        return QStringLiteral("指定的窗口已经关闭或还没有指定，请重新选择“指定窗口标题栏”。");
    return {};
}

void SafeReading::Tick() {
    Form1& f = form1_;
    SafeReadingPanel& panel = *f.Frame2;
    Module1& m = form1_.shared.m;
    ForeignWindows& windows = form1_.shared.platform.windows;
    if (m.StepChars < 0)
        return; // a negative step cannot be cut: nothing is shown and nothing moves

    const ForeignWindows::Handle previous = m.TargetWindow;
    const feeder::Step step = feeder::cut(ReadText, ReadPos, m.StepChars);
    if (step.ended) {
        EndSafeReading();
        return;
    }
    // The chosen window (or, with no target selected, the last one) may have gone.
    if (!panel.Option1->value(kFocusWindow) && !panel.Option1->value(kTextBar) &&
        !targetStillThere())
        return; // nothing is shown and nothing moves
    StepText = step.text;
    stepStarts_.append(ReadPos);

    if (panel.Option1->value(kFocusWindow)) {
        // Our own windows (the bar, the reader) are never targets: the text stays put.
        if (const ForeignWindows::Handle active = windows.activeWindow(); !windows.isOwn(active))
            setTarget(active);
        if (m.TargetWindow != previous)
            titles_->giveBack(previous);
    }
    Form3& bar = textBar();
    if (!panel.Option1->value(kTextBar)) {
        titles_->write(m.TargetWindow, StepText);
        ReadPos += m.StepChars;
    } else if (panel.LineOptions->value(1)) {
        bar.Label2->setCaption(bar.Label3->caption());
        bar.Label3->setCaption(StepText);
        ReadPos += m.StepChars;
    } else {
        bar.Label2->setCaption(StepText);
        ReadPos += m.StepChars - 1; // the last character of a step begins the next
    }
    setCaret(ReadPos - m.StepChars - 2);
    f.setWindowTitle(kReadingCaption);
}

void SafeReading::stepForward() {
    if (!inProgress() || !textBar().isVisible())
        return; // nothing is being read, or the boss key hid it
    Form1& f = form1_;
    Tick();
    if (f.Timer2->enabled())
        f.Timer2->setEnabled(true); // a full interval until the next step by itself
}

void SafeReading::stepBack() {
    if (!inProgress() || !textBar().isVisible() || stepStarts_.isEmpty())
        return;
    const qint64 shown = stepStarts_.takeLast();
    ReadPos = stepStarts_.isEmpty() ? shown : stepStarts_.takeLast();
    const SafeReadingPanel& panel = *form1_.Frame2;
    if (!panel.Option1->value(kTextBar) || !panel.LineOptions->value(1)) {
        stepForward();
        return;
    }
    // Two lines show the step before above the step: both go back, in reading order.
    Form3& bar = textBar();
    if (stepStarts_.isEmpty()) {
        stepForward();
        bar.Label2->setCaption({});
        return;
    }
    const qint64 again = ReadPos;
    ReadPos = stepStarts_.takeLast();
    Tick();
    ReadPos = again;
    stepForward();
}

bool SafeReading::showStepAgain() {
    const SafeReadingPanel& panel = *form1_.Frame2;
    if (!inProgress() || panel.Option1->value(kTextBar))
        return true;
    if (panel.Option1->value(kChosenWindow) && !targetStillThere())
        return false;
    if (!stepStarts_.isEmpty())
        titles_->write(form1_.shared.m.TargetWindow, StepText);
    return true;
}

void SafeReading::Stop() {
    Form1& f = form1_;
    // A reading under way ends here whether or not its bar shows: one left running unseen
    // would write on after the stop, and its last step would stay in a window's title.
    if (inProgress()) {
        f.setWindowTitle(kEndedCaption);
        f.Frame2->Command3->setEnabled(true);
        titles_->giveAllBack();
        textBar().hide();
        setTargetsEnabled(true);
    }
    f.Timer2->setEnabled(false);
    placeCaretAfterSteps();
}

void SafeReading::EndSafeReading() {
    Form1& f = form1_;
    if (f.stowedAway()) // no way back from i3's scratchpad but by hand: it comes back itself
        f.restore();
    f.Timer2->setEnabled(false);
    f.setWindowTitle(kEndedCaption);
    f.Frame2->Command3->setEnabled(true);
    titles_->giveAllBack(); // however reading ends, no window keeps a step as its title
    textBar().hide();
    setTargetsEnabled(true);
}

void SafeReading::StopFromBar() {
    EndSafeReading();
}

void SafeReading::PauseToggle() {
    Form1& f = form1_;
    const bool pause = f.Timer2->enabled();
    f.Timer2->setEnabled(!pause);
    textBar().Label1->setCaption(pause ? QStringLiteral("→") : QStringLiteral("‖"));
}

void SafeReading::placeCaretAfterSteps() {
    setCaret(ReadPos - form1_.shared.m.StepChars - 2);
}

// The visible view's caret follows the reading, so the place is kept whatever the size.
void SafeReading::setCaret(qint64 offset) {
    if (offset < 0)
        return;
    DocumentView* view = form1_.activeView();
    view->showAtTop(int(std::min<qint64>(offset, view->length())));
}

void SafeReading::setTargetsEnabled(bool enabled) {
    const auto& options = form1_.Frame2->Option1Buttons;
    const bool titles = form1_.shared.platform.windows.reachesTitles();
    for (QRadioButton* option : options)
        option->setEnabled(enabled && (titles || option == options[kTextBar]));
}

void SafeReading::targetChosen() {
    Form1& f = form1_;
    SafeReadingPanel& panel = *f.Frame2;
    panel.Frame4->setVisible(panel.Option1->value(kTextBar));
    if (running() || !panel.Option1->value(kChosenWindow) || panel.isHidden())
        return;
    const Dialogs::Answer answer = form1_.shared.platform.dialogs.message(
        &f, {QStringLiteral("请打开欲指定的窗口，保持五秒钟"), QStringLiteral("提醒"),
             Dialogs::Buttons::OkCancel, Dialogs::Icon::Warning, Dialogs::Answer::Ok});
    if (answer == Dialogs::Answer::Ok) {
        f.minimise();
        f.Timer3->setEnabled(true);
    } else {
        panel.Option1->setValue(kChosenWindow, false);
    }
}

void SafeReading::Capture() {
    Form1& f = form1_;
    Module1& m = form1_.shared.m;
    f.Timer3->setEnabled(false); // before the message box, so the capture runs once
    const ForeignWindows::Handle active = form1_.shared.platform.windows.activeWindow();
    // Where the reader cannot step aside (i3 has no minimise) it is still in front: a step
    // written into our own window would show nowhere.
    if (active == 0 || form1_.shared.platform.windows.isOwn(active)) {
        f.restore();
        form1_.shared.platform.dialogs.message(
            &f,
            notice(QStringLiteral("五秒钟后在前面的仍是青灯阁自己的窗口，没有指定窗口。\n"
                                  "请重新选择“指定窗口标题栏”，再在五秒钟内打开欲指定的窗口。")));
        f.Frame2->Option1->setValue(kChosenWindow, false);
        return;
    }
    setTarget(active);
    m.TargetTitle =
        rules::trimBlanks(GetWindowTitle(form1_.shared.platform.windows, m.TargetWindow));
    Dialogs::Message done{QStringLiteral("窗口已经指定,请继续阅读"), QStringLiteral("提醒"),
                          Dialogs::Buttons::Ok, Dialogs::Icon::Warning, Dialogs::Answer::Ok};
    done.aboveAllWindows = true;
    form1_.shared.platform.dialogs.message(&f, done);
    f.restore();
    f.Frame2->Command3->setFocus(); // starting is what comes next
}

void SafeReading::togglePanel() {
    Form1& f = form1_;
    SafeReadingPanel& panel = *f.Frame2;
    panel.setVisible(panel.isHidden());
    for (QLineEdit* box : {panel.Text2, panel.Text3}) {
        appearance::paint(box, QPalette::Base, f.Text1->backColor());
        appearance::paint(box, QPalette::Text, f.Text1->foreColor());
    }
    if (!panel.isHidden())
        panel.Command3->setFocus();
}

void SafeReading::changeInterval(double delta) {
    QLineEdit* box = form1_.Frame2->Text3;
    const double value = rules::numericPrefix(box->text());
    const double next = value + delta;
    // "↓" stops at 1 s (and never goes below half a second); "↑" at what a timer can take.
    if ((delta < 0 && value == 1) || next < kShortestInterval || next > kLongestInterval)
        return;
    box->setText(rules::decimalText(next));
}
