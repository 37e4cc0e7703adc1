#include "ProgramFixture.h"

#include "platform/controls/DocumentView.h"
#include "platform/controls/VbControls.h"
#include "platform/controls/VbTimer.h"
#include "reader/Form1.h"
#include "safe_reading/Form3.h"
#include "safe_reading/SafeReading.h"
#include "safe_reading/SafeReadingPanel.h"
#include "shell/Lifecycle.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

const QString kExample = QStringLiteral("ABCDEFGH\r\nIJKL");
constexpr ForeignWindows::Handle kEditor = 7, kBrowser = 8;

class SafeReadingForms : public ProgramFixture {
  protected:
    void SetUp() override {
        lifecycle::Load(*program, QString());
        fake.windows.titles = {{kEditor, QStringLiteral("editor")},
                               {kBrowser, QStringLiteral("browser")}};
        fake.windows.active = kEditor;
        f().Text1->setText(kExample);
        panel().Text2->setText(QStringLiteral("6"));
    }
    Form1& f() { return program->form1(); }
    SafeReadingPanel& panel() { return *f().Frame2; }
    SafeReading& reading() { return program->safeReading(); }
    Form3& bar() { return program->form3(); }
    void start() { panel().Command3->click(); }
    void tick() { reading().Tick(); }
    // One row of a worked example: what the tick shows, where the position goes, the caret.
    struct Row {
        QString shown;
        int readPos;
        int caret;
    };
};

TEST_F(SafeReadingForms, TitleBarExampleTickByTick) {
    start();
    EXPECT_TRUE(f().Timer2->enabled());
    EXPECT_FALSE(panel().Command3->isEnabled());
    EXPECT_TRUE(bar().isVisible());
    EXPECT_TRUE(bar().Label4->isVisibleTo(&bar())); // the compact bar
    EXPECT_EQ(fake.windows.titles[kEditor],
              QStringLiteral("editor")); // nothing before the first tick

    const Row rows[] = {{"ABCDEF", 7, 0}, {"GHIJ", 13, 5}, {"KL", 19, 11}, {"", 25, 14}};
    for (const Row& r : rows) {
        tick();
        EXPECT_EQ(fake.windows.titles[kEditor], r.shown);
        EXPECT_EQ(reading().ReadPos, r.readPos);
        EXPECT_EQ(f().Text1->selStart(), r.caret);
        EXPECT_EQ(f().windowTitle(), QStringLiteral("安全阅读正在进行中……"));
    }
    tick();
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_EQ(f().windowTitle(), QStringLiteral("安全阅读结束"));
    EXPECT_FALSE(bar().isVisible());
    EXPECT_TRUE(panel().Command3->isEnabled());
    EXPECT_FALSE(f().isVisible()); // the reader stays hidden
}

TEST_F(SafeReadingForms, SingleLineBarExample) {
    panel().Option1->setValue(2, true);
    panel().LineOptions->setValue(0, true);
    start();
    EXPECT_FALSE(panel().Option1Buttons[0]->isEnabled());
    EXPECT_FALSE(panel().Option1Buttons[1]->isEnabled());
    EXPECT_FALSE(f().isVisible());
    const Row rows[] = {{"ABCDEF", 6, 0}, {"FGHI", 11, 3}, {"IJKL", 16, 8}, {"", 21, 13}};
    for (const Row& r : rows) {
        tick();
        EXPECT_EQ(bar().Label2->caption(), r.shown);
        EXPECT_EQ(reading().ReadPos, r.readPos);
    }
    tick();
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_TRUE(panel().Option1Buttons[0]->isEnabled());
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("editor")); // no title was touched
}

TEST_F(SafeReadingForms, DoubleLineBarExample) {
    panel().Option1->setValue(2, true);
    panel().LineOptions->setValue(1, true);
    start();
    EXPECT_TRUE(bar().Label3->isVisibleTo(&bar()));
    const std::pair<const char*, const char*> rows[] = {
        {"欢迎使用本软件！", "ABCDEF"}, {"ABCDEF", "GHIJ"}, {"GHIJ", "KL"}, {"KL", ""}};
    for (const auto& [upper, lower] : rows) {
        tick();
        EXPECT_EQ(bar().Label2->caption(), QString::fromUtf8(upper));
        EXPECT_EQ(bar().Label3->caption(), QString::fromUtf8(lower));
    }
    tick();
    EXPECT_FALSE(f().Timer2->enabled());
}

TEST_F(SafeReadingForms, StartTakesTheTextFromTheCaretAfterBlanksAreTrimmed) {
    f().Text1->setText(QStringLiteral("  0123456789abcdefgh"));
    f().Text1->setSelStart(10);
    start();
    tick();
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("abcdef")); // offset 12 of the view
}

TEST_F(SafeReadingForms, NothingStartsOnAnEmptyDocument) {
    f().Text1->setText(QString());
    start();
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_FALSE(bar().isVisible());
    EXPECT_TRUE(panel().Command3->isEnabled());
}

TEST_F(SafeReadingForms, FocusTargetFollowsTheWindowInFrontAndEmptiesTheOneLeft) {
    start();
    tick();
    fake.windows.active = kBrowser;
    tick();
    EXPECT_EQ(fake.windows.titles[kEditor], QString());
    EXPECT_EQ(fake.windows.titles[kBrowser], QStringLiteral("GHIJ"));
    EXPECT_EQ(program->m.TargetWindow, kBrowser);
}

TEST_F(SafeReadingForms, StepSizeAndPaceChangeDuringReading) {
    panel().Text3->setText(QStringLiteral("2.5"));
    start();
    EXPECT_EQ(f().Timer2->interval(), 2500);
    tick();
    panel().Text2->setText(QStringLiteral("3")); // 3 gives 2
    panel().Command7->click();
    EXPECT_EQ(f().Timer2->interval(), 3000);
    tick();
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("GH"));
}

TEST_F(SafeReadingForms, StepSizesThatDoNotMove) {
    for (const char* size : {"1", "abc", "-4"}) {
        panel().Text2->setText(QString::fromLatin1(size));
        start();
        for (int i = 0; i < 3; ++i)
            tick();
        EXPECT_EQ(reading().ReadPos, 1) << size;
        EXPECT_TRUE(f().Timer2->enabled()) << size;
        reading().Stop();
    }
    EXPECT_EQ(fake.windows.titles[kEditor], QString()); // 0 delivered empty steps; -4 nothing
}

TEST_F(SafeReadingForms, StopGivesTheChosenWindowItsTitleAndPlacesTheCaret) {
    fake.windows.titles[kEditor] = QStringLiteral("  my editor ");
    panel().show();
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Ok);
    panel().Option1Buttons[1]->click();
    EXPECT_TRUE(f().Timer3->enabled());
    EXPECT_FALSE(f().isVisible());
    reading().Capture();
    EXPECT_FALSE(f().Timer3->enabled());
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(program->m.TargetWindow, kEditor);
    EXPECT_EQ(program->m.TargetTitle, QStringLiteral("my editor"));
    ASSERT_EQ(fake.dialogs.messages.size(), 2);
    EXPECT_EQ(fake.dialogs.messages[0].text, QStringLiteral("请打开欲指定的窗口，保持五秒钟"));
    EXPECT_EQ(fake.dialogs.messages[0].buttons, Dialogs::Buttons::OkCancel);
    EXPECT_EQ(fake.dialogs.messages[1].text, QStringLiteral("窗口已经指定,请继续阅读"));

    fake.windows.active = kBrowser; // the chosen window gets the steps wherever the focus is
    start();
    tick();
    tick();
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("GHIJ"));
    reading().PauseToggle();
    panel().Command4->click(); // stop while paused
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("my editor"));
    EXPECT_EQ(fake.windows.titles[kBrowser], QStringLiteral("browser"));
    EXPECT_EQ(f().Text1->selStart(), 5);
    EXPECT_EQ(f().windowTitle(), QStringLiteral("安全阅读结束"));
    EXPECT_FALSE(f().Timer2->enabled());
}

TEST_F(SafeReadingForms, CancelledCaptureLeavesNoTarget) {
    panel().show();
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Cancel);
    panel().Option1Buttons[1]->click();
    EXPECT_FALSE(panel().Option1->value(0) || panel().Option1->value(1) ||
                 panel().Option1->value(2));
    EXPECT_FALSE(f().Timer3->enabled());
}

TEST_F(SafeReadingForms, EndOfTextEmptiesEvenTheChosenWindow) {
    program->m.TargetWindow = kEditor;
    program->m.TargetTitle = QStringLiteral("editor");
    panel().Option1->setValue(1, true); // the panel is hidden: no capture offered
    start();
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_EQ(fake.windows.titles[kEditor], QString());
}

TEST_F(SafeReadingForms, BarClicksPauseResumeAndStop) {
    panel().Option1->setValue(2, true);
    start();
    tick();
    bar().Label1->setCaption(QStringLiteral("‖"));
    emit bar().pauseClicked();
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_EQ(bar().Label1->caption(), QStringLiteral("→"));
    emit bar().pauseClicked();
    EXPECT_TRUE(f().Timer2->enabled());
    EXPECT_EQ(bar().Label1->caption(), QStringLiteral("‖"));
    tick();
    EXPECT_EQ(bar().Label2->caption(), QStringLiteral("FGHI")); // the next step, not a repeat

    const int caret = f().Text1->selStart();
    emit bar().stopRequested(false);
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_FALSE(bar().isVisible());
    EXPECT_FALSE(f().isVisible());
    EXPECT_EQ(f().Text1->selStart(), caret);
    EXPECT_EQ(f().windowTitle(), QStringLiteral("安全阅读结束"));
}

TEST_F(SafeReadingForms, HandleDoubleClickRestoresTheChosenTitleAndReleaseRestoresTheWindow) {
    program->m.TargetWindow = kEditor;
    program->m.TargetTitle = QStringLiteral("editor");
    panel().Option1->setValue(1, true);
    start();
    tick();
    emit bar().handleReleased();
    EXPECT_EQ(fake.windows.restored, QList<ForeignWindows::Handle>{kEditor});
    emit bar().stopRequested(true);
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("editor"));
}

TEST_F(SafeReadingForms, AVanishedTargetIsQuiet) {
    start();
    tick();
    fake.windows.titles.remove(kEditor); // the window closes while reading runs
    tick();
    tick();
    EXPECT_TRUE(f().Timer2->enabled());
    EXPECT_EQ(reading().ReadPos, 19);
    EXPECT_FALSE(fake.windows.titles.contains(kEditor));
}

TEST_F(SafeReadingForms, StartingAgainResumesOneCharacterBeforeTheLastStep) {
    start();
    tick();
    tick();
    panel().Command4->click();
    EXPECT_EQ(f().Text1->selStart(), 5);
    start();
    tick();
    EXPECT_EQ(fake.windows.titles[kEditor],
              QStringLiteral("FGHI")); // the last step again, from "F"
}

TEST_F(SafeReadingForms, PanelTogglesCopiesColoursAndHidesOnEsc) {
    f().Text1->setBackColor(0x00FF00);
    f().btread->trigger();
    EXPECT_FALSE(panel().isHidden());
    EXPECT_EQ(panel().Text2->palette().color(QPalette::Base), QColor(0, 255, 0));
    panel().Command5->click();
    EXPECT_TRUE(panel().isHidden());
    f().btread->trigger();
    f().btread->trigger();
    EXPECT_TRUE(panel().isHidden());
}

TEST_F(SafeReadingForms, PanelCaptionWordsStandClearOfTheHideButton) {
    QStyleOptionGroupBox option;
    option.initFrom(&panel());
    option.text = panel().title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = panel().style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                        QStyle::SC_GroupBoxLabel, &panel());
    const int lead = option.fontMetrics.horizontalAdvance(QStringLiteral("   --"));
    EXPECT_EQ(panel().title(), QStringLiteral("   --安全模式"));
    EXPECT_GT(label.left() + lead, panel().Command5->geometry().right());
    EXPECT_LE(label.left() + lead, panel().Command5->geometry().right() + 8);
}

TEST_F(SafeReadingForms, IntervalButtonsKeepToWhatATimerTakes) {
    const struct {
        const char* from;
        int button; // 6 "↓", 7 "↑"
        const char* to;
    } cases[] = {{"6", 6, "5.5"},   {"1.5", 6, "1"},    {"1", 6, "1"},     {"0.5", 6, "0.5"},
                 {"0", 6, "0"},     {"1.2", 6, "0.7"},  {"0.7", 6, "0.7"}, {"6", 7, "6.5"},
                 {"65", 7, "65.5"}, {"65.5", 7, "65.5"}};
    for (const auto& c : cases) {
        panel().Text3->setText(QString::fromLatin1(c.from));
        (c.button == 6 ? panel().Command6 : panel().Command7)->click();
        EXPECT_EQ(panel().Text3->text(), QString::fromLatin1(c.to)) << c.from << " " << c.button;
    }
    panel().Text3->setText(QStringLiteral("0"));
    EXPECT_EQ(f().Timer2->interval(), 0);
    f().Timer2->setEnabled(true);
    EXPECT_FALSE(f().Timer2->running()); // 0 means no step at all
}

TEST_F(SafeReadingForms, TextBarOptionShowsTheLineChoice) {
    panel().Option1->setValue(2, true);
    EXPECT_FALSE(panel().Frame4->isHidden());
    panel().Option1->setValue(0, true);
    EXPECT_TRUE(panel().Frame4->isHidden());
}

} // namespace
