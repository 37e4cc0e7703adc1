/*
 * Drives the reader's global keys from end to end through the fakes. Each test restarts the
 * program and fills Text1 with a short text. fake.hotkeys holds the desktop's key grabs, and
 * fake.windows holds the foreign windows whose titles a reading rewrites. A first press of kBoss
 * conceals every window and stops the step timer Timer2 and the window-choosing timer Timer3; a
 * second press brings back only what was shown, resuming at the same step. The option dialog's
 * HotkeyBox checks new keys, applies them only on its OK button Command2, stores them in
 * qingdengge.ini and reports keys that other programs hold or that cannot be grabbed.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/controls/VbControls.h"
#include "platform/controls/VbTimer.h"
#include "reader/Form1.h"
#include "reader/SafeReadingPanel.h"
#include "safe_reading/BossKey.h"
#include "safe_reading/Form3.h"
#include "safe_reading/GlobalKeys.h"
#include "safe_reading/SafeReading.h"
#include "tools/Frmoption.h"
#include "tools/HotkeyBox.h"
#include "view/DocumentView.h"

#include <QApplication>
#include <QDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// The fake knows these two foreign windows by handle; load() gives them titles and makes the
// editor the active one.
constexpr ForeignWindows::Handle kEditor = 0x7000007, kBrowser = 0x7000008;
// These are the three keys grabbed by default. The tests expect them in fake.hotkeys.grabbed right
// after a load, and press them to conceal or to step.
const QKeySequence kBoss(QStringLiteral("Ctrl+Alt+Z"));
const QKeySequence kNext(QStringLiteral("Ctrl+Alt+PgDown"));
const QKeySequence kPrevious(QStringLiteral("Ctrl+Alt+PgUp"));

class GlobalKeysForms : public ProgramFixture {
  protected:
    void SetUp() override { load(); }
    // Starts a fresh program on every call, so a test can reload after changing the fakes or
    // qingdengge.ini. With Text2 set to 6, the tests expect the text to be read in the steps
    // ABCDEF, GHIJ and KL.
    void load() {
        restart();
        lifecycle::Load(*program, QString());
        program->finishStart(); // at once, as after the first paint: the keys are taken
        fake.windows.titles = {{kEditor, QStringLiteral("editor")},
                               {kBrowser, QStringLiteral("browser")}};
        fake.windows.active = kEditor;
        f().Text1->setText(QStringLiteral("ABCDEFGH\r\nIJKL"));
        panel().Text2->setText(QStringLiteral("6"));
    }
    Form1& f() { return program->form1(); }
    SafeReadingPanel& panel() { return *f().Frame2; }
    Form3& textBar() { return program->safeReading().textBar(); }
    QString editor() { return fake.windows.titles[kEditor]; }
};

TEST_F(GlobalKeysForms, TheBossKeyHidesEveryTraceAndBringsBackWhatWasShown) {
    EXPECT_EQ(fake.hotkeys.grabbed.value(GlobalKeys::Boss), kBoss); // held from the start
    panel().show();
    // Command3 starts the reading, and each Tick writes the next step into the active window's
    // title. The first step goes into the editor; after the switch to the browser, GHIJ lands
    // there instead.
    panel().Command3->click();
    program->safeReading().Tick();
    fake.windows.active = kBrowser;
    program->safeReading().Tick();
    ASSERT_EQ(fake.windows.titles[kBrowser], QStringLiteral("GHIJ"));
    f().restore(); // the reader shown as well

    // Concealing puts back every foreign title it changed, hides the text bar, the reader and the
    // tray icon, and stops Timer2.
    fake.hotkeys.press(kBoss);
    EXPECT_EQ(editor(), QStringLiteral("editor"));
    EXPECT_EQ(fake.windows.titles[kBrowser], QStringLiteral("browser"));
    EXPECT_FALSE(textBar().isVisible());
    EXPECT_FALSE(f().isVisible());
    EXPECT_FALSE(f().Timer2->enabled());
    EXPECT_TRUE(program->bossKey().concealed());
    EXPECT_FALSE(fake.tray.shown);
    fake.hotkeys.press(kNext); // no step reaches a window while hidden
    EXPECT_EQ(fake.windows.titles[kBrowser], QStringLiteral("browser"));

    // The second press shows again what was shown and re-enables Timer2. It first rewrites the
    // step that was on screen, and the next Tick moves on from there.
    fake.hotkeys.press(kBoss);
    EXPECT_TRUE(textBar().isVisible());
    EXPECT_TRUE(f().isVisible());
    EXPECT_TRUE(fake.tray.shown);
    EXPECT_TRUE(f().Timer2->enabled());
    EXPECT_EQ(fake.windows.titles[kBrowser], QStringLiteral("GHIJ")); // the same step again
    program->safeReading().Tick();
    EXPECT_EQ(fake.windows.titles[kBrowser], QStringLiteral("KL")); // and on from there
}

// Records the order in which windows are shown.
class ShowOrder final : public QObject {
  public:
    QList<QObject*> shown;
    // Returns false so every event still reaches the watched window; the filter only records the
    // order of Show events.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            shown.append(watched);
        return false;
    }
};

TEST_F(GlobalKeysForms, TheBossKeyBringsDialogsBackAboveTheReader) {
    f().restore();
    ShowOrder order;
    f().installEventFilter(&order);
    // Several: the application lists its windows in no fixed order.
    std::vector<std::unique_ptr<QDialog>> dialogs;
    // Eight child dialogs of the reader, so that a pass cannot come from one lucky ordering of the
    // application's window list.
    for (int i = 0; i < 8; ++i) {
        dialogs.push_back(std::make_unique<QDialog>(&f()));
        dialogs.back()->show();
        dialogs.back()->installEventFilter(&order);
    }
    fake.hotkeys.press(kBoss);
    ASSERT_FALSE(dialogs.front()->isVisible());
    order.shown.clear();
    fake.hotkeys.press(kBoss); // a dialog mapped before its owner comes back under it
    // Nine Show events are expected: the reader plus its eight dialogs. The reader must come first
    // so that the dialogs are mapped above it.
    ASSERT_EQ(order.shown.size(), 9);
    EXPECT_EQ(order.shown.front(), &f());
}

TEST_F(GlobalKeysForms, AWindowBeingChosenWaitsWhileTheBossKeyHidesEverything) {
    panel().show();
    // The second target choice arms Timer3, the countdown before the front window is captured.
    // Concealing must stop it and revealing must restart it.
    panel().Option1Buttons[1]->click(); // "keep the window in front for five seconds"
    ASSERT_TRUE(f().Timer3->enabled());
    fake.hotkeys.press(kBoss);
    EXPECT_FALSE(f().Timer3->enabled()); // no capture, no message, no reader while hidden
    fake.hotkeys.press(kBoss);
    EXPECT_TRUE(f().Timer3->enabled());
}

TEST_F(GlobalKeysForms, AQuestionOpenAtTheBossKeyHidesAndComesBackUnanswered) {
    f().restore();
    QDialog question(&f());
    bool checked = false;
    // exec blocks the test, so the boss presses run inside the dialog's own event loop through a
    // zero-delay timer. The fake lists the dialog as withdrawn and then as restored while Qt still
    // counts it visible, and exec must still return the answer given afterwards.
    QTimer::singleShot(0, &question, [&] {
        fake.hotkeys.press(kBoss);
        EXPECT_TRUE(fake.windows.withdrawn.contains(question.winId()));
        EXPECT_TRUE(question.isVisible()); // still waiting for its answer
        EXPECT_FALSE(f().isVisible());
        fake.hotkeys.press(kBoss);
        EXPECT_TRUE(fake.windows.withdrawn.isEmpty());
        EXPECT_TRUE(fake.windows.restored.contains(question.winId()));
        EXPECT_TRUE(f().isVisible());
        checked = true;
        question.accept(); // the user answers it
    });
    EXPECT_EQ(question.exec(), QDialog::Accepted);
    EXPECT_TRUE(checked);
}

TEST_F(GlobalKeysForms, TheBossKeyLeavesAPausedReadingPausedAndWhatWasHiddenHidden) {
    panel().Command3->click(); // the reader hides in the notification area
    // The reading is paused before concealing. Revealing must not restart Timer2, nor show the
    // reader that went to the notification area, while the text bar that was shown comes back.
    program->safeReading().PauseToggle();
    fake.hotkeys.press(kBoss);
    fake.hotkeys.press(kBoss);
    EXPECT_TRUE(textBar().isVisible());
    EXPECT_FALSE(f().isVisible());
    EXPECT_FALSE(f().Timer2->enabled());
}

TEST_F(GlobalKeysForms, StepsByHandWithTheTimerAtZero) {
    // Text3 at 0 leaves only the next and previous keys to move the reading. A next press before
    // Command3 has started anything leaves the editor's title as it is.
    panel().Text3->setText(QStringLiteral("0"));
    fake.hotkeys.press(kNext); // nothing is being read yet
    EXPECT_EQ(editor(), QStringLiteral("editor"));
    panel().Command3->click();
    // Each press is paired with the title the editor must show after it. A previous press at the
    // first step stays on ABCDEF, and the following next press goes forward from there.
    const struct {
        const QKeySequence& key;
        const char* shown;
    } presses[] = {{kNext, "ABCDEF"},   {kNext, "GHIJ"},       {kNext, "KL"},
                   {kPrevious, "GHIJ"}, {kPrevious, "ABCDEF"}, {kPrevious, "ABCDEF"},
                   {kNext, "GHIJ"}};
    for (const auto& p : presses) {
        fake.hotkeys.press(p.key);
        EXPECT_EQ(editor(), QString::fromLatin1(p.shown)) << p.shown;
    }
    EXPECT_EQ(f().Text1->selStart(), 5); // the caret follows steps by hand too
}

TEST_F(GlobalKeysForms, StepsBackOnTheTwoLineBarKeepTheLinesInReadingOrder) {
    panel().Text3->setText(QStringLiteral("0"));
    // Option 2 targets the text bar instead of a title bar, and LineOptions 1 gives the bar two
    // lines. The lower line shows the current step and the upper line the step before, empty at
    // the first step, so stepping back must shift both lines.
    panel().Option1->setValue(2, true);
    panel().LineOptions->setValue(1, true);
    panel().Command3->click();
    const struct {
        const QKeySequence& key;
        const char* upper;
        const char* lower;
    } presses[] = {{kNext, "", "ABCDEF"},     {kNext, "ABCDEF", "GHIJ"},
                   {kNext, "GHIJ", "KL"},     {kPrevious, "ABCDEF", "GHIJ"},
                   {kPrevious, "", "ABCDEF"}, {kPrevious, "", "ABCDEF"},
                   {kNext, "ABCDEF", "GHIJ"}};
    textBar().Label3->setCaption({});
    for (const auto& p : presses) {
        fake.hotkeys.press(p.key);
        EXPECT_EQ(textBar().Label2->caption(), QString::fromLatin1(p.upper)) << p.lower;
        EXPECT_EQ(textBar().Label3->caption(), QString::fromLatin1(p.lower)) << p.lower;
    }
}

TEST_F(GlobalKeysForms, AKeyWithoutCtrlAltOrWinIsNeverTakenFromOtherPrograms) {
    program->frmoption().showWithState();
    HotkeyBox& box = *program->frmoption().Frame5;
    // Keys without Ctrl, Alt or Win are each refused on editingFinished with exactly one message,
    // and the field falls back to the key held before.
    for (const char* key : {"A", "Shift+A", "F12"}) {
        fake.dialogs.messages.clear();
        box.Keys[GlobalKeys::Boss]->setKeySequence(QKeySequence(QString::fromLatin1(key)));
        emit box.Keys[GlobalKeys::Boss]->editingFinished();
        ASSERT_EQ(fake.dialogs.messages.size(), 1) << key;
        EXPECT_TRUE(fake.dialogs.messages[0].text.contains(QStringLiteral("不能用作全局热键")));
        EXPECT_EQ(box.Keys[GlobalKeys::Boss]->keySequence(), kBoss) << key;
    }
    // A valid key is only recorded in the field; the grab itself changes when Command2 confirms
    // the dialog.
    box.Keys[GlobalKeys::Boss]->setKeySequence(QKeySequence(QStringLiteral("Meta+F12")));
    emit box.Keys[GlobalKeys::Boss]->editingFinished();
    EXPECT_EQ(fake.hotkeys.grabbed.value(GlobalKeys::Boss), kBoss); // only recorded
    program->frmoption().Command2->click();
    EXPECT_EQ(fake.hotkeys.grabbed.value(GlobalKeys::Boss),
              QKeySequence(QStringLiteral("Meta+F12")));

    // A key written into the file by hand never passes the field's check. The reload must refuse
    // to grab it, mark it Unsupported and show the panel's note.
    QSettings(file("qingdengge.ini"), QSettings::IniFormat).setValue("hotkeys/next", "B");
    load(); // written into the file by hand: not taken either, and the panel says so
    EXPECT_FALSE(fake.hotkeys.grabbed.contains(GlobalKeys::NextStep));
    EXPECT_EQ(program->globalKeys().state(GlobalKeys::NextStep), GlobalHotkeys::Grab::Unsupported);
    EXPECT_FALSE(panel().Notes->isHidden());
}

TEST_F(GlobalKeysForms, KeysAnotherProgramHoldsAreReportedAndCanBeChanged) {
    // Because another program holds kNext, that grab fails at load. Its state becomes Taken, and
    // the panel's note names the key in the desktop's own text.
    fake.hotkeys.heldByOthers = {kNext};
    load();
    EXPECT_EQ(program->globalKeys().state(GlobalKeys::NextStep), GlobalHotkeys::Grab::Taken);
    EXPECT_FALSE(panel().Notes->isHidden());
    EXPECT_TRUE(panel().Notes->text().contains(kNext.toString(QKeySequence::NativeText)));
    // Kept to check later that the panel shrinks back once the note goes.
    const int designHeight = panel().height();

    Frmoption& dialog = program->frmoption();
    dialog.showWithState();
    HotkeyBox& box = *dialog.Frame5;
    EXPECT_EQ(box.States[GlobalKeys::NextStep]->text(), QStringLiteral("已被占用"));
    EXPECT_EQ(box.States[GlobalKeys::Boss]->text(), QString());

    // Another held combination: refused with a message at "确定", the old key stays in the box
    // and the dialog stays open for another choice.
    fake.hotkeys.heldByOthers.insert(QKeySequence(QStringLiteral("Ctrl+Alt+B")));
    box.Keys[GlobalKeys::Boss]->setKeySequence(QKeySequence(QStringLiteral("Ctrl+Alt+B")));
    dialog.Command2->click();
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_TRUE(fake.dialogs.messages[0].text.contains(QStringLiteral("已被其他程序占用")));
    EXPECT_EQ(box.Keys[GlobalKeys::Boss]->keySequence(), kBoss);
    EXPECT_EQ(fake.hotkeys.grabbed.value(GlobalKeys::Boss), kBoss);
    EXPECT_TRUE(dialog.isVisible());

    // A free one is taken, kept in qingdengge.ini, and the note goes.
    const QKeySequence free(QStringLiteral("Ctrl+Alt+N"));
    box.Keys[GlobalKeys::NextStep]->setKeySequence(free);
    dialog.Command2->click();
    EXPECT_EQ(fake.hotkeys.grabbed.value(GlobalKeys::NextStep), free);
    EXPECT_EQ(box.States[GlobalKeys::NextStep]->text(), QString());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(panel().Notes->isHidden());
    EXPECT_LT(panel().height(), designHeight);
    EXPECT_EQ(QSettings(file("qingdengge.ini"), QSettings::IniFormat).value("hotkeys/next"),
              QStringLiteral("Ctrl+Alt+N"));
    // The keys belong to qingdengge.ini only; Options.ini must not gain a hotkeys entry.
    EXPECT_FALSE(readFile("Options.ini").contains("hotkeys"));

    load(); // the next run takes the stored key
    EXPECT_EQ(program->globalKeys().key(GlobalKeys::NextStep), free);
    EXPECT_EQ(fake.hotkeys.grabbed.value(GlobalKeys::NextStep), free);
}

// Typing a combination: the X server hands it to a program's grab when there is one, else to
// the widget with the keyboard focus.
void typeKeys(FakeHotkeys& hotkeys, const QKeySequence& keys) {
    // A combination that is currently grabbed goes to the fake's press. Anything else becomes a
    // key click of its first chord on the focused widget, and the test fails if no widget has
    // focus.
    if (hotkeys.grabbed.values().contains(keys))
        return hotkeys.press(keys);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, keys[0].key(), keys[0].keyboardModifiers());
}

TEST_F(GlobalKeysForms, TheBossKeyTypedIntoAKeyFieldIsOnlyRecordedAndCancelUndoesIt) {
    f().restore();
    Frmoption& dialog = program->frmoption();
    dialog.showWithState();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    HotkeyBox& box = *dialog.Frame5;
    // In both the NextStep field and the Boss field, typing the grabbed boss key must only fill
    // the field; nothing is concealed while a key field has focus.
    for (int field : {GlobalKeys::NextStep, GlobalKeys::Boss}) {
        QTest::mouseClick(box.Keys[field], Qt::LeftButton);
        ASSERT_TRUE(box.Keys[field]->hasFocus());
        box.Keys[field]->clear();
        typeKeys(fake.hotkeys, kBoss);
        EXPECT_FALSE(program->bossKey().concealed()) << field;
        EXPECT_TRUE(f().isVisible());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(box.Keys[field]->keySequence(), kBoss) << field;
    }
    QTest::mouseClick(box.Keys[GlobalKeys::PreviousStep], Qt::LeftButton);
    box.Keys[GlobalKeys::PreviousStep]->clear();
    typeKeys(fake.hotkeys, QKeySequence(QStringLiteral("Ctrl+Alt+P")));

    dialog.Command1->click(); // "取消": every key as it was, none stored
    // After Cancel every grab keeps its old key, including PreviousStep, whose field had received
    // Ctrl+Alt+P.
    EXPECT_EQ(fake.hotkeys.grabbed.value(GlobalKeys::Boss), kBoss);
    EXPECT_EQ(fake.hotkeys.grabbed.value(GlobalKeys::NextStep), kNext);
    EXPECT_EQ(fake.hotkeys.grabbed.value(GlobalKeys::PreviousStep), kPrevious);
    EXPECT_FALSE(QSettings(file("qingdengge.ini"), QSettings::IniFormat).contains("hotkeys/boss"));
    typeKeys(fake.hotkeys, kBoss); // and it works again
    EXPECT_TRUE(program->bossKey().concealed());
}

TEST_F(GlobalKeysForms, OnWaylandThePanelSaysWhereTitlesCanGo) {
    EXPECT_TRUE(panel().Notes->isHidden());
    // The note is hidden at first. After a reload with wayland set in the fake, it shows a single
    // line naming XWayland.
    fake.windows.wayland = true;
    load();
    EXPECT_FALSE(panel().Notes->isHidden());
    EXPECT_TRUE(panel().Notes->text().contains(QStringLiteral("XWayland")));
    EXPECT_EQ(panel().Notes->text().count(u'\n'), 0); // one line
}

TEST_F(GlobalKeysForms, WithoutX11TheTitleBarTargetsSayTheyNeedItAndTheTextBarReads) {
    // With titles unreachable, the two title-bar targets are disabled and the note names X11. A
    // title target still stored in Option1 is refused at Command3 with a message pointing to the
    // text bar, and no reading starts.
    fake.windows.titlesReachable = false;
    load();
    EXPECT_FALSE(panel().Option1Buttons[0]->isEnabled());
    EXPECT_FALSE(panel().Option1Buttons[1]->isEnabled());
    EXPECT_TRUE(panel().Option1Buttons[2]->isEnabled());
    EXPECT_TRUE(panel().Notes->text().contains(QStringLiteral("X11")));
    ASSERT_TRUE(panel().Option1->value(0)); // the stored choice, from another desktop
    panel().Command3->click();
    EXPECT_FALSE(f().Timer2->enabled());
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_TRUE(fake.dialogs.messages[0].text.contains(QStringLiteral("文字显示条")));

    // Switching to the text bar target reads normally. Command4 ends the reading, and the title
    // targets stay disabled after it.
    panel().Option1->setValue(2, true);
    panel().Command3->click();
    program->safeReading().Tick();
    EXPECT_EQ(textBar().Label2->caption(), QStringLiteral("ABCDEF"));
    panel().Command4->click();
    EXPECT_FALSE(panel().Option1Buttons[0]->isEnabled()); // still, after the reading
}

} // namespace
