/*
 * Tests that drive the safe-reading feature end to end through the fixture's program. Each test
 * sets the panel on Form1 (step size in Text2, seconds per step in Text3, where to show the steps
 * in Option1), presses Command3 to start, then calls Tick on the SafeReading object. Each tick
 * moves ReadPos and writes a step either to a foreign window's title, kept by fake.windows, or to
 * the labels of the text bar Form3. The tests check the steps tick by tick, the choice and
 * tracking of the target window, that every ending gives titles back, and how the reader hides and
 * returns through the fake tray.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/controls/VbControls.h"
#include "platform/controls/VbTimer.h"
#include "reader/Form1.h"
#include "reader/Frmfind.h"
#include "reader/SafeReadingPanel.h"
#include "safe_reading/BossKey.h"
#include "safe_reading/Form3.h"
#include "safe_reading/SafeReading.h"
#include "view/DocumentView.h"

#include <functional>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QWindow>

namespace {

// Fourteen characters with a CRLF in the middle, so the worked examples show how a step that spans
// the line break is displayed.
const QString kExample = QStringLiteral("ABCDEFGH\r\nIJKL");
// Two handles used only as keys into the fake window tables; SetUp gives them readable titles so
// the tests can see which window was written to.
constexpr ForeignWindows::Handle kEditor = 0x7000007, kBrowser = 0x7000008;

class SafeReadingForms : public ProgramFixture {
  protected:
    // Every test starts with a program loaded without a file, the editor window in front, kExample
    // in the view and a step size of 6; the tests reach reading only through start(), after this.
    void SetUp() override {
        lifecycle::Load(*program, QString());
        fake.windows.titles = {{kEditor, QStringLiteral("editor")},
                               {kBrowser, QStringLiteral("browser")}};
        fake.windows.active = kEditor;
        f().Text1->setText(kExample);
        // A step size of 6 is what every worked row below is traced with.
        panel().Text2->setText(QStringLiteral("6"));
    }
    Form1& f() { return program->form1(); }
    SafeReadingPanel& panel() { return *f().Frame2; }
    SafeReading& reading() { return program->safeReading(); }
    Form3& textBar() { return program->safeReading().textBar(); }
    // Pressing Command3 is the user's start; any refusal, such as an empty text or no target,
    // comes back through fake.dialogs.
    void start() { panel().Command3->click(); }
    // The window comes in front within the five seconds and is chosen.
    void choose(ForeignWindows::Handle window) {
        // Only Capture sees the chosen window in front, and the previous front window is put back
        // afterwards, so the tests show that the target is the captured window and not merely the
        // active one.
        const ForeignWindows::Handle before = fake.windows.active;
        fake.windows.active = window;
        reading().Capture();
        fake.windows.active = before;
        panel().Option1->setValue(1, true); // the panel is hidden: no capture offered
    }
    void tick() { reading().Tick(); }
    // Mouse events as the window system delivers them to a label of the bar.
    static void mouse(QWidget* target, QEvent::Type type) {
        // The point and button states follow the window system: a press reports the left button as
        // held, while a release reports that no button is held any more.
        const QPointF at(2, 2);
        QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }
    static void click(QWidget* target) {
        mouse(target, QEvent::MouseButtonPress);
        mouse(target, QEvent::MouseButtonRelease);
    }
    // A double-click arrives as press, release, double-click and release, so the bar first gets an
    // ordinary click; several tests check what that first click leaves behind.
    static void doubleClick(QWidget* target) {
        click(target);
        mouse(target, QEvent::MouseButtonDblClick);
        mouse(target, QEvent::MouseButtonRelease);
    }
    // One row of a worked example: what the tick shows, where the position goes, the caret.
    struct Row {
        // In title mode the text is written to a foreign window; in bar mode it goes to Label2.
        QString shown;
        // ReadPos is 1-based and points to the first character of the next step.
        int readPos;
        // The caret is the 0-based selStart in Text1 after the tick.
        int caret;
    };
};

// Title mode is the default target, so starting with no option set writes steps into the editor's
// title.
TEST_F(SafeReadingForms, TitleBarExampleTickByTick) {
    start();
    EXPECT_TRUE(f().Timer2->enabled());
    EXPECT_FALSE(panel().Command3->isEnabled());
    EXPECT_TRUE(textBar().isVisible());
    EXPECT_TRUE(textBar().Label4->isVisibleTo(&textBar())); // the compact bar
    EXPECT_EQ(fake.windows.titles[kEditor],
              QStringLiteral("editor")); // nothing before the first tick

    // With a step of 6 the positions are 1, 7, 13, 19 and 25. The second step, G H CR LF I J, is
    // shown as "GHIJ" because the line break is dropped. From the second step on, the caret sits
    // one character before the step's start: 5 before G at offset 6, 11 before K. After the step
    // that reaches the end, the caret is 14, the end of the text. The fourth tick delivers an
    // empty step.
    const Row rows[] = {{"ABCDEF", 7, 0}, {"GHIJ", 13, 5}, {"KL", 19, 11}, {"", 25, 14}};
    for (const Row& r : rows) {
        tick();
        EXPECT_EQ(fake.windows.titles[kEditor], r.shown);
        EXPECT_EQ(reading().ReadPos, r.readPos);
        EXPECT_EQ(f().Text1->selStart(), r.caret);
        EXPECT_EQ(f().windowTitle(), QStringLiteral("安全阅读正在进行中……"));
    }
    // The first tick after the empty step ends the reading.
    tick();
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_EQ(f().windowTitle(), QStringLiteral("安全阅读结束"));
    EXPECT_FALSE(textBar().isVisible());
    EXPECT_TRUE(panel().Command3->isEnabled());
    EXPECT_FALSE(f().isVisible()); // the reader stays hidden
}

TEST_F(SafeReadingForms, SingleLineBarExample) {
    // Option index 2 is the text bar, and LineOptions index 0 is its single line.
    panel().Option1->setValue(2, true);
    panel().LineOptions->setValue(0, true);
    start();
    // While reading runs, the target choices are locked and the reader is put away.
    EXPECT_FALSE(panel().Option1Buttons[0]->isEnabled());
    EXPECT_FALSE(panel().Option1Buttons[1]->isEnabled());
    EXPECT_FALSE(f().isVisible());
    const Row rows[] = {{"ABCDEF", 6, 0}, {"FGHI", 11, 3}, {"IJKL", 16, 8}, {"", 21, 13}};
    for (const Row& r : rows) {
        tick();
        EXPECT_EQ(textBar().Label2->caption(), r.shown);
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
    EXPECT_TRUE(textBar().Label3->isVisibleTo(&textBar()));
    // The upper line shows the previous step, or a greeting before the first one. The steps
    // advance by the full 6, as in title mode, with no overlap.
    const std::pair<const char*, const char*> rows[] = {
        {"欢迎使用本软件！", "ABCDEF"}, {"ABCDEF", "GHIJ"}, {"GHIJ", "KL"}, {"KL", ""}};
    for (const auto& [upper, lower] : rows) {
        tick();
        EXPECT_EQ(textBar().Label2->caption(), QString::fromUtf8(upper));
        EXPECT_EQ(textBar().Label3->caption(), QString::fromUtf8(lower));
    }
    tick();
    EXPECT_FALSE(f().Timer2->enabled());
}

TEST_F(SafeReadingForms, StartTakesTheTextFromTheCaretAfterBlanksAreTrimmed) {
    f().Text1->setText(QStringLiteral("  0123456789abcdefgh"));
    f().Text1->setSelStart(10);
    start();
    tick();
    // The two leading blanks are trimmed before the caret offset is applied. Offset 10 of
    // "0123456789abcdefgh" is 'a', which is offset 12 of the view, not the '8' under the caret.
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("abcdef")); // offset 12 of the view
}

TEST_F(SafeReadingForms, NothingStartsOnAnEmptyDocument) {
    f().Text1->setText(QString());
    start();
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_FALSE(textBar().isVisible());
    EXPECT_TRUE(panel().Command3->isEnabled());
}

// Title mode follows the front window: when the browser comes in front, the editor gets its own
// title back and the browser receives the next step.
TEST_F(SafeReadingForms, FocusTargetFollowsTheWindowInFrontAndGivesTheOneLeftItsTitle) {
    start();
    tick();
    fake.windows.active = kBrowser;
    tick();
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("editor"));
    EXPECT_EQ(fake.windows.titles[kBrowser], QStringLiteral("GHIJ"));
    EXPECT_EQ(program->m.TargetWindow, kBrowser);
}

TEST_F(SafeReadingForms, StepSizeAndPaceChangeDuringReading) {
    // 2.5 seconds becomes a 2500 ms timer interval at the start.
    panel().Text3->setText(QStringLiteral("2.5"));
    start();
    EXPECT_EQ(f().Timer2->interval(), 2500);
    tick();
    // Command7 raises the pace by half a second (2.5 to 3 s) and also takes the new step size. The
    // three characters from G are G, H and the CR, so the next title is "GH".
    panel().Text2->setText(QStringLiteral("3")); // 3 gives 2
    panel().Command7->click();
    EXPECT_EQ(f().Timer2->interval(), 3000);
    tick();
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("GH"));
}

TEST_F(SafeReadingForms, StepSizesThatDoNotMove) {
    // A size of 1, a non-number and a negative number all leave ReadPos at 1 tick after tick, yet
    // the timer keeps running.
    for (const char* size : {"1", "abc", "-4"}) {
        panel().Text2->setText(QString::fromLatin1(size));
        start();
        for (int i = 0; i < 3; ++i)
            tick();
        EXPECT_EQ(reading().ReadPos, 1) << size;
        EXPECT_TRUE(f().Timer2->enabled()) << size;
        if (QString::fromLatin1(size) == u"1") {
            EXPECT_EQ(fake.windows.titles[kEditor], QString()); // empty steps are delivered
        }
        // Stop between cases gives the editor its title back, which the check after the loop
        // confirms.
        reading().Stop();
    }
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("editor"));
}

// Choosing a window first asks the user to bring it in front for five seconds. Timer3 is the wait,
// and the reader hides so the window can come up.
TEST_F(SafeReadingForms, StopGivesTheChosenWindowItsTitleAndPlacesTheCaret) {
    fake.windows.titles[kEditor] = QStringLiteral("  my editor ");
    panel().show();
    // The Ok answer is taken by the first message.
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Ok);
    panel().Option1Buttons[1]->click();
    EXPECT_TRUE(f().Timer3->enabled());
    EXPECT_FALSE(f().isVisible());
    reading().Capture();
    EXPECT_FALSE(f().Timer3->enabled());
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(program->m.TargetWindow, kEditor);
    // The kept title is trimmed for display, while the line in the test that checks the title
    // after stopping shows that the exact original, blanks included, is what gets written back.
    EXPECT_EQ(program->m.TargetTitle, QStringLiteral("my editor"));
    ASSERT_EQ(fake.dialogs.messages.size(), 2);
    EXPECT_EQ(fake.dialogs.messages[0].text, QStringLiteral("请打开欲指定的窗口，保持五秒钟"));
    EXPECT_EQ(fake.dialogs.messages[0].buttons, Dialogs::Buttons::OkCancel);
    EXPECT_EQ(fake.dialogs.messages[1].text, QStringLiteral("窗口已经指定,请继续阅读"));

    // Once a window is chosen it is no longer follow-the-focus: steps go to the editor even with
    // the browser active.
    fake.windows.active = kBrowser; // the chosen window gets the steps wherever the focus is
    start();
    tick();
    tick();
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("GHIJ"));
    reading().PauseToggle();
    panel().Command4->click();                                               // stop while paused
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("  my editor ")); // exactly its own
    EXPECT_EQ(fake.windows.titles[kBrowser], QStringLiteral("browser"));
    // Stopping while paused still places the caret: after two steps it is 5, one before G.
    EXPECT_EQ(f().Text1->selStart(), 5);
    EXPECT_EQ(f().windowTitle(), QStringLiteral("安全阅读结束"));
    EXPECT_FALSE(f().Timer2->enabled());
}

TEST_F(SafeReadingForms, ACaptureWithOurOwnWindowInFrontChoosesNothing) {
    program->m.TargetWindow = kEditor; // chosen before
    panel().show();
    panel().Option1Buttons[1]->click();
    // When the reader's own window is in front at capture time, the earlier choice survives, the
    // window option is cleared and a second message says no window was chosen.
    fake.windows.active = f().winId(); // the reader could not step aside
    reading().Capture();
    EXPECT_EQ(program->m.TargetWindow, kEditor);
    EXPECT_FALSE(panel().Option1->value(1));
    ASSERT_EQ(fake.dialogs.messages.size(), 2);
    EXPECT_TRUE(fake.dialogs.messages[1].text.contains(QStringLiteral("没有指定窗口")));
    EXPECT_FALSE(f().Timer3->enabled());
}

TEST_F(SafeReadingForms, StartWithNowhereToShowTheStepsSaysSoAndReadsNothing) {
    // Each case clears the messages so that exactly one reminder, titled "提醒", is counted for a
    // start that has nowhere to show steps.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no target selected", [this] { panel().Option1->setValue(0, false); }},
        {"the chosen window closed",
         [this] {
             panel().Option1->setValue(1, true); // the panel is hidden: no capture offered
             program->m.TargetWindow = 0;
         }},
    };
    for (const auto& [name, arrange] : cases) {
        arrange();
        fake.dialogs.messages.clear();
        start();
        EXPECT_FALSE(f().Timer2->enabled()) << name;
        EXPECT_TRUE(panel().Command3->isEnabled()) << name;
        EXPECT_FALSE(textBar().isVisible()) << name;
        ASSERT_EQ(fake.dialogs.messages.size(), 1) << name;
        EXPECT_EQ(fake.dialogs.messages[0].title, QStringLiteral("提醒")) << name;
    }
}

TEST_F(SafeReadingForms, CancelledCaptureLeavesNoTarget) {
    panel().show();
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Cancel);
    // Cancelling the five-second prompt unchecks all three target options and stops the wait
    // timer.
    panel().Option1Buttons[1]->click();
    EXPECT_FALSE(panel().Option1->value(0) || panel().Option1->value(1) ||
                 panel().Option1->value(2));
    EXPECT_FALSE(f().Timer3->enabled());
}

// With a chosen window the ending is the same as in title mode: four steps, the last one empty,
// and the fifth tick restores the title.
TEST_F(SafeReadingForms, EndOfTextGivesTheChosenWindowItsTitle) {
    choose(kEditor);
    start();
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(fake.windows.titles[kEditor], QString()); // the empty last step
    tick();
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("editor"));
}

TEST_F(SafeReadingForms, BarClicksPauseResumeAndADoubleClickStops) {
    panel().Option1->setValue(2, true);
    start();
    tick();
    // A click on the text line pauses, and Label1 turns into the resume arrow.
    click(textBar().Label2);
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_EQ(textBar().Label1->caption(), QStringLiteral("→"));
    click(textBar().Label1);
    EXPECT_TRUE(f().Timer2->enabled());
    EXPECT_EQ(textBar().Label1->caption(), QStringLiteral("‖"));
    // Only the text line and the arrow react to a click; the lower line does not.
    click(textBar().Label3); // the lower line does nothing
    EXPECT_TRUE(f().Timer2->enabled());
    tick();
    EXPECT_EQ(textBar().Label2->caption(), QStringLiteral("FGHI")); // the next step, not a repeat

    // The release that ends the double-click must not resume the reading it stopped.
    const int caret = f().Text1->selStart();
    // The first click of this double-click pauses and the second stops; the caret is kept where
    // the last step put it.
    doubleClick(textBar().Label2);
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_TRUE(panel().Command3->isEnabled());
    EXPECT_FALSE(textBar().isVisible());
    EXPECT_FALSE(f().isVisible());
    EXPECT_EQ(f().Text1->selStart(), caret);
    EXPECT_EQ(f().windowTitle(), QStringLiteral("安全阅读结束"));

    // The double-click's first click paused: the next reading runs and must not show "→".
    start();
    EXPECT_TRUE(f().Timer2->enabled());
    EXPECT_EQ(textBar().Label1->caption(), QStringLiteral("‖"));
}

// Label4 is the bar's handle: releasing it restores the chosen window once.
TEST_F(SafeReadingForms, HandleReleaseRestoresTheTargetAndADoubleClickStopsWithNoGhostBar) {
    choose(kEditor);
    start();
    tick();
    click(textBar().Label4);
    EXPECT_EQ(fake.windows.restored, QList<ForeignWindows::Handle>{kEditor});
    doubleClick(textBar().Label4);
    // The double-click yields exactly one more restore, from its first click, and ends the
    // reading.
    EXPECT_EQ(fake.windows.restored.size(), 2); // the click inside the double-click, no more
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("editor"));
    EXPECT_FALSE(textBar().isVisible());

    // With the bar itself as the target its release restores nothing: it stays hidden.
    start();
    // If the target is the bar itself, nothing is restored, so no bar reappears after the stop.
    program->m.TargetWindow = textBar().winId();
    doubleClick(textBar().Label4);
    EXPECT_EQ(fake.windows.restored.size(), 2);
}

// Dialogs owned by the reader and the find dialog, which has no owner, are hidden with the reader
// at the start and shown again by a left click on the tray.
TEST_F(SafeReadingForms, TheReadersOwnWindowsHideWithItAndComeBackWithIt) {
    f().restore();
    QDialog chapters(&f()); // a list of the novel's chapters, say
    chapters.show();
    program->form1().findDialog().show(); // owned by no window: it stays above all
    start();                              // the reader goes into the notification area
    EXPECT_FALSE(f().isVisible());
    EXPECT_FALSE(chapters.isVisible());
    EXPECT_FALSE(program->form1().findDialog().isVisible());
    fake.tray.clickLeft();
    EXPECT_TRUE(f().isVisible());
    EXPECT_TRUE(chapters.isVisible());
    EXPECT_TRUE(program->form1().findDialog().isVisible());
}

TEST_F(SafeReadingForms, OurOwnWindowsAreNeverTargets) {
    start();
    EXPECT_TRUE(fake.windows.offTaskbar.contains(textBar().winId())); // nor on the taskbar
    tick();
    // Neither the bar nor the reader coming in front replaces the target, so these two ticks write
    // "GHIJ" and then "KL" to the editor.
    for (ForeignWindows::Handle own : {textBar().winId(), f().winId()}) {
        fake.windows.active = own; // the bar or the reader came in front
        tick();
        EXPECT_EQ(program->m.TargetWindow, kEditor);
    }
    // The bar takes no focus, is marked as a bystander and has no transient parent, which is how
    // it stays out of the target choice.
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("KL"));
    EXPECT_TRUE(textBar().windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(fake.windows.bystanders.contains(textBar().winId())); // nor the reader's
    EXPECT_FALSE(textBar().windowHandle()->transientParent());
}

// Each case starts with the editor as target, switches to the browser, and then ends in its own
// way; both titles must come back.
TEST_F(SafeReadingForms, EveryEndingGivesTheTitlesBack) {
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"停止", [this] { panel().Command4->click(); }},
        {"停止 with the bar out of sight",
         [this] {
             textBar().hide();
             panel().Command4->click();
         }},
        {"double-click on the text", [this] { doubleClick(textBar().Label2); }},
        {"double-click on the handle", [this] { doubleClick(textBar().Label4); }},
        {"the window manager closes the bar", [this] { textBar().close(); }},
        {"end of the text",
         [this] {
             for (int i = 0; i < 4; ++i)
                 tick();
         }},
    };
    for (const auto& [name, end] : endings) {
        start();
        tick();
        fake.windows.active = kBrowser;
        tick();
        EXPECT_EQ(fake.windows.titles[kBrowser], QStringLiteral("GHIJ")) << name;
        end();
        EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("editor")) << name;
        EXPECT_EQ(fake.windows.titles[kBrowser], QStringLiteral("browser")) << name;
        EXPECT_FALSE(f().Timer2->enabled()) << name;
        EXPECT_TRUE(panel().Command3->isEnabled()) << name;
        EXPECT_FALSE(textBar().isVisible()) << name;
        // Only the window in front is still watched, to know it again.
        EXPECT_EQ(fake.windows.watched.keys(), QList{program->m.TargetWindow}) << name;
        // Putting the editor in front again and the caret back at 0 lets the next case repeat the
        // same "ABCDEF", "GHIJ" trace.
        fake.windows.active = kEditor;
        f().Text1->setSelStart(0);
    }
    start();
    tick();
    // Unload while reading also restores the title and reports success.
    EXPECT_TRUE(lifecycle::Unload(*program)); // and at exit
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("editor"));
}

TEST_F(SafeReadingForms, AWindowThatRetitlesItselfGetsTheStepAgainAndLaterItsNewTitle) {
    start();
    tick();
    // When the target renames itself, the step is written back at once, and the new title becomes
    // what the stop restores.
    fake.windows.programSetsTitle(kEditor, QStringLiteral("~/src $"));
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("ABCDEF")); // written again at once
    const int writes = fake.windows.titleWrites;
    fake.windows.programSetsTitle(kEditor, QStringLiteral("~/src/x $"));
    // A second rename within a second causes no extra write, so the titleWrites count is
    // unchanged.
    EXPECT_EQ(fake.windows.titleWrites, writes); // not more than once a second
    // The throttled rewrite arrives later; QTRY polls for up to three seconds.
    QTRY_COMPARE_WITH_TIMEOUT(fake.windows.titles[kEditor], QStringLiteral("ABCDEF"), 3000);
    panel().Command4->click();
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("~/src/x $"));
}

TEST_F(SafeReadingForms, AClosedTargetIsForgottenBeforeItsIdComesBack) {
    choose(kEditor);
    start();
    tick();
    // A close reported by fake.windows clears the target, pauses the reading and shows the reason
    // in the reader's title.
    fake.windows.close(kEditor);
    EXPECT_EQ(program->m.TargetWindow, 0u);
    // The reading waits and the reader says why, rather than run on unseen.
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_EQ(textBar().Label1->caption(), QStringLiteral("→"));
    EXPECT_TRUE(f().windowTitle().contains(QStringLiteral("已经关闭")));
    // The same handle now belongs to another window, and the following tick and the stop must
    // leave its title alone and drop every watch.
    fake.windows.titles[kEditor] = QStringLiteral("an unrelated window");
    tick();
    panel().Command4->click();
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("an unrelated window"));
    EXPECT_TRUE(fake.windows.watched.isEmpty());
}

// X gives a closed window's id to the next new window at once: the reader must never take
// the newcomer for the window chosen.
TEST_F(SafeReadingForms, AChosenWindowsIdReusedByAnotherWindowIsNeverWrittenTo) {
    const QString stranger = QStringLiteral("a new window");
    const auto reopen = [&] {
        fake.windows.close(kEditor);
        fake.windows.titles[kEditor] = stranger;
    };
    // Every path ends with the chosen id belonging to a stranger. The reader must clear the
    // target, not run, say the window has gone, and not write its title either on a later tick or
    // on the stop.
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"stop, close, a new window, start",
         [&] {
             start();
             tick();
             panel().Command4->click();
             reopen();
             start();
         }},
        {"the boss key, close, a new window, the boss key",
         [&] {
             start();
             tick();
             program->bossKey().toggle();
             reopen();
             program->bossKey().toggle();
             tick();
         }},
        {"chosen, closed before the start, a new window, start",
         [&] {
             reopen();
             start();
         }},
        {"reused before the close was seen",
         [&] {
             start();
             tick();
             // The closings counter changes with no close notice, so only a check of this count on
             // the next tick can reveal the reuse.
             fake.windows.closings[kEditor]++; // closed and reused, no news of it yet
             fake.windows.titles[kEditor] = stranger;
             tick();
         }},
    };
    for (const auto& [name, path] : paths) {
        fake.windows.titles[kEditor] = QStringLiteral("editor");
        // Each path starts from a freshly chosen editor with the caret at 0 and no messages.
        choose(kEditor);
        f().Text1->setSelStart(0);
        fake.dialogs.messages.clear();
        path();
        EXPECT_EQ(fake.windows.titles[kEditor], stranger) << name;
        EXPECT_EQ(program->m.TargetWindow, 0u) << name;
        EXPECT_FALSE(f().Timer2->enabled()) << name;
        // Started anew, or brought back: the reader says the window has gone.
        const bool said = f().windowTitle().contains(QStringLiteral("已经关闭")) ||
                          (!fake.dialogs.messages.isEmpty() &&
                           fake.dialogs.messages.last().text.contains(QStringLiteral("已经关闭")));
        EXPECT_TRUE(said) << name;
        panel().Command4->click(); // its title is not given "back" either
        EXPECT_EQ(fake.windows.titles[kEditor], stranger) << name;
        // EndSafeReading leaves nothing running for the next path.
        program->safeReading().EndSafeReading();
    }
}

// Without a tray the reader is minimised rather than hidden.
TEST_F(SafeReadingForms, WithoutANotificationAreaTheReaderIsMinimisedNeverLost) {
    fake.tray.hasTray = false;
    panel().Option1->setValue(2, true);
    start();
    EXPECT_FALSE(f().isHidden());
    EXPECT_TRUE(f().isMinimized());
    panel().Command4->click();

    fake.tray.hasTray = true; // hidden in the notification area, which then goes away
    start();
    EXPECT_TRUE(f().isHidden());
    // When the tray disappears during reading, the hidden reader comes back minimised and is
    // returned to the taskbar.
    fake.tray.vanish();
    EXPECT_FALSE(f().isHidden());
    EXPECT_TRUE(f().isMinimized());
    EXPECT_FALSE(fake.windows.offTaskbar.contains(f().winId()));
}

// The view is locked so that Space reaches the focused control and stops the reading instead of
// hiding the reader.
TEST_F(SafeReadingForms, SpaceAfterTheTrayBringsTheReaderBackPressesStop) {
    f().Text1->setLocked(true); // reading: Space in the view would hide the reader
    panel().show();
    start();
    tick();
    ASSERT_FALSE(f().isVisible());
    fake.tray.clickLeft();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    // The focused control after the tray click is the one Space presses; the test checks that this
    // stops the reading and restores the title.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_FALSE(textBar().isVisible());
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("editor"));
}

// With neither a tray nor a minimise, the reader is stowed in the window manager's scratchpad for
// as long as the reading lasts.
TEST_F(SafeReadingForms, WhereNothingMinimisesTheReaderWaitsInTheScratchpad) {
    fake.tray.hasTray = false;
    fake.windows.scratchpad = true; // i3
    start();
    tick();
    // The boss key toggled twice leaves it stowed; only the stop unstows it.
    EXPECT_TRUE(fake.windows.stowed.contains(f().winId()));
    program->bossKey().toggle();
    program->bossKey().toggle();
    EXPECT_TRUE(fake.windows.stowed.contains(f().winId()));  // the boss key leaves it there
    doubleClick(textBar().Label2);                           // stop from the bar
    EXPECT_FALSE(fake.windows.stowed.contains(f().winId())); // and back
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("editor"));
}

// When the large view is shown, it is the view whose caret follows the steps, and Unload saves its
// position to Options.ini.
TEST_F(SafeReadingForms, TheLargeViewsCaretFollowsTheReading) {
    f().showView(true)->setText(kExample);
    start();
    tick();
    tick();
    EXPECT_EQ(f().text12->selStart(), 5);
    EXPECT_TRUE(lifecycle::Unload(*program));
    EXPECT_TRUE(readFile("Options.ini").contains("selstratu=5\r\n"));
}

TEST_F(SafeReadingForms, AHugeStepShowsAShortTitleAndTheReadingStillEnds) {
    f().Text1->setText(QString(100000, u'字'));
    panel().Text2->setText(QStringLiteral("9999999999"));
    start();
    tick();
    // The title is capped at 400 characters, although the step covers far more.
    EXPECT_EQ(fake.windows.titles[kEditor].size(), 400);
    // As in the short example, an empty step follows and then the end, even with a step size
    // beyond int range.
    tick();
    tick();
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_EQ(fake.windows.titles[kEditor], QStringLiteral("editor"));
}

TEST_F(SafeReadingForms, AVanishedTargetIsQuiet) {
    start();
    tick();
    fake.windows.titles.remove(kEditor); // the window closes while reading runs
    tick();
    tick();
    EXPECT_TRUE(f().Timer2->enabled());
    // A target that vanished is no longer written and raises no message, but reading continues: 1,
    // 7, 13, 19.
    EXPECT_EQ(reading().ReadPos, 19);
    EXPECT_FALSE(fake.windows.titles.contains(kEditor));
}

TEST_F(SafeReadingForms, StartingAgainResumesOneCharacterBeforeTheLastStep) {
    start();
    tick();
    tick();
    panel().Command4->click();
    // After two steps and a stop, the caret is 5, one character before G.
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
    // Opening the panel copies the view's background into its step-size box: 0x00FF00 becomes pure
    // green.
    EXPECT_EQ(panel().Text2->palette().color(QPalette::Base), QColor(0, 255, 0));
    // Command5 hides the panel, and two triggers of btread show and hide it again.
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
    // The title starts with three blanks and two dashes, so the words begin after them; they must
    // start past Command5's right edge and no more than 8 px beyond it.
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
    } cases[] = {{"6", 6, "5.5"},   {"1.5", 6, "1"},   {"1", 6, "1"},      {"1", 7, "1.5"},
                 {"0.5", 6, "0.5"}, {"0", 6, "0"},     {"1.2", 6, "0.7"},  {"0.7", 6, "0.7"},
                 {"6", 7, "6.5"},   {"65", 7, "65.5"}, {"65.5", 7, "65.5"}};
    // Each case is checked by the text in Text3 after one press. ↓ subtracts 0.5 only while the
    // value is above 1 (1.5 to 1, 1.2 to 0.7), and leaves 1, 0.7, 0.5 and 0 as they are. ↑ adds
    // 0.5 up to 65.5 and no further.
    for (const auto& c : cases) {
        panel().Text3->setText(QString::fromLatin1(c.from));
        (c.button == 6 ? panel().Command6 : panel().Command7)->click();
        EXPECT_EQ(panel().Text3->text(), QString::fromLatin1(c.to)) << c.from << " " << c.button;
    }
    // A value of 0 gives an interval of 0, and the timer then stays idle even when enabled.
    panel().Text3->setText(QStringLiteral("0"));
    EXPECT_EQ(f().Timer2->interval(), 0);
    f().Timer2->setEnabled(true);
    EXPECT_FALSE(f().Timer2->running()); // 0 means no step at all
}

// Frame4, the line choice, is shown only for the text-bar option.
TEST_F(SafeReadingForms, TextBarOptionShowsTheLineChoice) {
    panel().Option1->setValue(2, true);
    EXPECT_FALSE(panel().Frame4->isHidden());
    panel().Option1->setValue(0, true);
    EXPECT_TRUE(panel().Frame4->isHidden());
}

} // namespace
