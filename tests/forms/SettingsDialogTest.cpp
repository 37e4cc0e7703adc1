/*
 * Drives the options dialog of a program loaded with first-run defaults and checks how each
 * control reaches the main window, its Timer4, the model in program->m and the saved Options.ini.
 * Each test opens the dialog through the main window's Manuoption action, then ticks boxes, types,
 * clicks OK (Command2) or Cancel (Command1), or releases over the icon box. It then reads the
 * outcome from widgets, model fields and the fake message and file dialogs. Tests that seed keys
 * held by other programs call restart() and load again, so the seeded state is present when the
 * keys are grabbed.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/controls/VbControls.h"
#include "platform/controls/VbTimer.h"
#include "reader/Form1.h"
#include "reader/SafeReadingPanel.h"
#include "safe_reading/GlobalKeys.h"
#include "text_manager/Form2.h"
#include "tools/Frmoption.h"
#include "tools/HotkeyBox.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Every test starts from the defaults SetUp loads; the helpers open the dialog, stand in for a
// release over the icon box, and make and read back single-colour icons.
class SettingsDialog : public ProgramFixture {
  protected:
    void SetUp() override { lifecycle::Load(*program, QString()); } // first-run defaults
    Form1& f() { return program->form1(); }
    // Opened the way a user opens it, by triggering the menu action, so whatever that action does
    // before showing the form runs too.
    Frmoption& dialog() {
        f().Manuoption->trigger();
        return program->frmoption();
    }
    // Calls the handler a mouse release over the icon box runs. With CheckYouico ticked it asks
    // the fake file dialog for an icon; unticked, it clears the custom icon.
    void releaseOverIconBox() { program->frmoption().customIconReleased(); }
    // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void; a failed save then surfaces later, as a wrong colour.
    QString makeIcon(const QString& path, Qt::GlobalColor color) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(path, "ICO"));
        return path;
    }
    // Samples the centre pixel of a 32-pixel rendering; for a solid icon from makeIcon that pixel
    // is its fill colour.
    static QColor colour(const QIcon& icon) { return icon.pixmap(32).toImage().pixelColor(16, 16); }
};

// Check31 is disabled yet ticked because Check3 is off at first run; Text1 is disabled while the
// reminder box is unticked but already holds the default 30.
TEST_F(SettingsDialog, OpensWithTheStateInForce) {
    Frmoption& d = dialog();
    EXPECT_FALSE(d.Check2->isChecked());
    EXPECT_FALSE(d.Text1->isEnabled());
    EXPECT_EQ(d.Text1->text(), QStringLiteral("30"));
    EXPECT_FALSE(d.Check3->isChecked()); // page buttons hidden at first run
    EXPECT_FALSE(d.Check31->isEnabled());
    EXPECT_TRUE(d.Check31->isChecked());
    EXPECT_TRUE(d.Check4->isChecked());
    EXPECT_FALSE(d.Check1->isChecked());
    EXPECT_TRUE(d.Check5->isChecked());
    EXPECT_FALSE(d.CheckYouico->isChecked());
}

// Timer4 is switched off first so that only OK can turn it back on; the minutes come from Text1's
// default 30 and are kept as text in the timer's tag.
TEST_F(SettingsDialog, ReminderTickedThenOkStartsTheTimer) {
    Frmoption& d = dialog();
    f().Timer4->setEnabled(false);
    d.Check2->setChecked(true);
    EXPECT_TRUE(d.Text1->isEnabled());
    d.Command2->click();
    EXPECT_EQ(program->m.ReminderMinutes, 30);
    EXPECT_TRUE(f().Timer4->enabled());
    EXPECT_EQ(vb::tag(f().Timer4), QStringLiteral("30"));
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(program->frmoptionLoaded()); // "确定" only hides it
}

// Unticking acts on the model and on Timer4's tag as soon as the box changes, so the Cancel that
// follows cannot bring the 20 back.
TEST_F(SettingsDialog, UntickingTheReminderClearsItAtOnceEvenOnCancel) {
    program->m.ReminderMinutes = 20;
    Frmoption& d = dialog();
    d.Check2->setChecked(false);
    d.Command1->click();
    EXPECT_EQ(program->m.ReminderMinutes, 0);
    EXPECT_EQ(vb::tag(f().Timer4), QStringLiteral("0"));
    // Cancel's unloading takes effect only once deferred deletions are delivered, so they are
    // flushed before frmoptionLoaded is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(program->frmoptionLoaded()); // "取消" unloads it
}

TEST_F(SettingsDialog, TypedMinutesRoundHalvesToEven) {
    Frmoption& d = dialog();
    d.Check2->setChecked(true);
    for (const auto& [typed, minutes] :
         {std::pair{"12.5", 12}, {"13.5", 14}, {" 7 ", 7}, {"abc", 0}, {"99999", 0}}) {
        // Reset each round so a value left from the previous entry cannot pass for the expected
        // one.
        program->m.ReminderMinutes = 0;
        d.Text1->setText(QString::fromLatin1(typed));
        emit d.Text1->editingFinished();
        EXPECT_EQ(program->m.ReminderMinutes, minutes) << typed;
    }
}

// No editingFinished is emitted, so the refusal comes from OK's own check of Text1's text.
TEST_F(SettingsDialog, ANegativePeriodIsRefusedAndTheDialogStays) {
    Frmoption& d = dialog();
    d.Check2->setChecked(true);
    d.Text1->setText(QStringLiteral("-5"));
    d.Command2->click();
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].text, QStringLiteral("时间设定不可以小于0"));
    EXPECT_EQ(fake.dialogs.messages[0].title, QStringLiteral("提醒"));
    EXPECT_TRUE(d.isVisible());
}

// Each entry is first stored by editingFinished and then refused by OK; the model and Timer4's tag
// must keep the 30 set before the dialog opened. Here 0.4 rounds to 0, below the allowed 1, and
// 99999 is above 32767.
TEST_F(SettingsDialog, ATickedReminderWithoutAWholeMinuteIsRefusedAndTheDialogStays) {
    program->m.ReminderMinutes = 30;
    vb::setTag(f().Timer4, QStringLiteral("30"));
    Frmoption& d = dialog();
    for (const char* typed : {"abc", "0", "0.4", "", "99999"}) {
        // Cleared each round so the size check counts only this entry's refusal.
        fake.dialogs.messages.clear();
        d.Text1->setText(QString::fromLatin1(typed));
        emit d.Text1->editingFinished();
        d.Command2->click();
        ASSERT_EQ(fake.dialogs.messages.size(), 1) << typed;
        EXPECT_EQ(fake.dialogs.messages[0].text,
                  QStringLiteral("提醒时间请填写 1 到 32767 之间的分钟数"));
        EXPECT_TRUE(d.isVisible()) << typed;
        EXPECT_EQ(program->m.ReminderMinutes, 30) << typed;
        EXPECT_EQ(vb::tag(f().Timer4), QStringLiteral("30")) << typed;
    }
}

// The value stored on leaving the box must not outlive the refusal and a later Cancel. Five ticks
// of Timer4 afterwards must raise no reminder, so the refusal stays the only message.
TEST_F(SettingsDialog, ARefusedPeriodNeverTakesEffect) {
    program->m.ReminderMinutes = 30;
    vb::setTag(f().Timer4, QStringLiteral("30"));
    Frmoption& d = dialog();
    d.Text1->setText(QStringLiteral("-5"));
    emit d.Text1->editingFinished(); // leaving the box
    d.Command2->click();             // refused
    d.Command1->click();             // then "取消"
    EXPECT_EQ(program->m.ReminderMinutes, 30);
    EXPECT_EQ(vb::tag(f().Timer4), QStringLiteral("30"));
    for (int minute = 0; minute < 5; ++minute)
        emit f().Timer4->tick();
    EXPECT_EQ(fake.dialogs.messages.size(), 1); // the refusal only, no reminder
}

// While Check1 is ticked, Save and Undo show, both views unlock, and Check4 and Check5 are
// disabled. Unticking it relocks Text1 because Check4 is ticked by default; unticking Check4 then
// unlocks text12.
TEST_F(SettingsDialog, EditingUnlocksAndLockingFollowsCheck4) {
    Frmoption& d = dialog();
    d.Check1->setChecked(true);
    EXPECT_TRUE(f().Save->isVisible());
    EXPECT_TRUE(f().Undo->isVisible());
    EXPECT_FALSE(f().Text1->locked());
    EXPECT_FALSE(f().text12->locked());
    EXPECT_FALSE(d.Check4->isEnabled());
    EXPECT_FALSE(d.Check5->isEnabled());
    d.Check1->setChecked(false);
    EXPECT_FALSE(f().Save->isVisible());
    EXPECT_TRUE(f().Text1->locked()); // Check4 is ticked
    d.Check4->setChecked(false);
    EXPECT_FALSE(f().text12->locked());
}

// Check3 shows both page buttons and sets Command1's tag to "true". Unticking it hides them and
// disables Check31 while SmartNextFile keeps its value; Check5 drives ArrowKeyNextFile.
TEST_F(SettingsDialog, PageButtonsAndNextFileOptions) {
    Frmoption& d = dialog();
    d.Check3->setChecked(true);
    EXPECT_FALSE(f().Command1->isHidden());
    EXPECT_FALSE(f().Command2->isHidden());
    EXPECT_EQ(vb::tag(f().Command1), QStringLiteral("true"));
    d.Check3->setChecked(false);
    EXPECT_TRUE(f().Command1->isHidden());
    EXPECT_FALSE(d.Check31->isEnabled());
    EXPECT_TRUE(program->m.SmartNextFile); // unchanged
    d.Check5->setChecked(false);
    EXPECT_FALSE(program->m.ArrowKeyNextFile);
}

// The source icon lies in a subfolder, so its copy in the program folder, file("a.ico"), has a
// different path from the user's file.
TEST_F(SettingsDialog, CustomIconIsCopiedIntoTheProgramFolderAndCanBeTakenBack) {
    QDir().mkpath(file("icons"));
    const QString chosen = makeIcon(file("icons/a.ico"), Qt::red);
    Frmoption& d = dialog();
    d.CheckYouico->setChecked(true);
    fake.dialogs.fileAnswers.enqueue(chosen);
    // Ticked, the release asks the fake file dialog, which answers with the queued path; the
    // filter it was asked with is checked next.
    releaseOverIconBox();
    EXPECT_EQ(fake.dialogs.fileRequests.last().filterDescription,
              QStringLiteral("图标文件(*.ico)"));
    EXPECT_EQ(program->m.IconFile, file("a.ico"));
    EXPECT_TRUE(QFile::exists(file("a.ico")));
    EXPECT_TRUE(QFile::exists(chosen)); // copied: the user's file stays where it was
    EXPECT_EQ(colour(f().windowIcon()), QColor(Qt::red));
    EXPECT_EQ(colour(program->form2().windowIcon()), QColor(Qt::red));
    EXPECT_FALSE(d.Picture1->isHidden());

    // Unticked, the release clears the icon; the built-in icon returns, so the centre pixel is no
    // longer red.
    d.CheckYouico->setChecked(false);
    releaseOverIconBox();
    EXPECT_EQ(program->m.IconFile, QString());
    EXPECT_NE(colour(f().windowIcon()), QColor(Qt::red));
    EXPECT_TRUE(d.Picture1->isHidden());

    // The cleared name must also reach Options.ini at exit, as an empty Iconame.
    ASSERT_TRUE(lifecycle::Unload(*program));
    EXPECT_TRUE(readFile("Options.ini").contains("\r\nIconame=\r\n"));
}

// A different icon named a.ico in the program folder blocks the copy: one message, the box
// unticked, no icon file kept, and the green one must not be taken up either.
TEST_F(SettingsDialog, AnIconThatCannotBeCopiedIsReportedAndNotTicked) {
    QDir().mkpath(file("icons"));
    const QString chosen = makeIcon(file("icons/a.ico"), Qt::red);
    makeIcon(file("a.ico"), Qt::green); // another icon of that name is in the program folder
    Frmoption& d = dialog();
    d.CheckYouico->setChecked(true);
    fake.dialogs.fileAnswers.enqueue(chosen);
    releaseOverIconBox();
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].text,
              QStringLiteral("图标未能复制到程序文件夹（同名文件已存在），自定义图标未设置。"));
    EXPECT_FALSE(d.CheckYouico->isChecked());
    EXPECT_EQ(program->m.IconFile, QString());
    EXPECT_NE(colour(f().windowIcon()), QColor(Qt::green));

    // An identical file of the same name counts as already in place, so it is used with no further
    // message and the count stays at the earlier one.
    QFile::copy(chosen, file("icons/same.ico"));
    QFile::copy(chosen, file("same.ico")); // the very same icon already there is used
    d.CheckYouico->setChecked(true);
    fake.dialogs.fileAnswers.enqueue(file("icons/same.ico"));
    releaseOverIconBox();
    EXPECT_EQ(program->m.IconFile, file("same.ico"));
    EXPECT_EQ(fake.dialogs.messages.size(), 1);
}

// The text file is written and then moved into icons/, so it starts outside the program folder;
// after the refusal, nothing of that name may be left there.
TEST_F(SettingsDialog, AFileThatIsNoIconIsRefusedAndTheWindowsKeepTheirIcon) {
    writeFile("notes.ico", "not an icon");
    QDir().mkpath(file("icons"));
    QFile::rename(file("notes.ico"), file("icons/notes.ico"));
    Frmoption& d = dialog();
    d.CheckYouico->setChecked(true);
    fake.dialogs.fileAnswers.enqueue(file("icons/notes.ico"));
    releaseOverIconBox();
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].text,
              QStringLiteral("所选文件不是图标，自定义图标未设置。"));
    EXPECT_FALSE(d.CheckYouico->isChecked());
    EXPECT_EQ(program->m.IconFile, QString());
    EXPECT_FALSE(QFile::exists(file("notes.ico"))); // nothing kept in the program folder
    // Non-empty available sizes show that both windows still have an icon after the refusal.
    EXPECT_FALSE(f().windowIcon().availableSizes().isEmpty());
    EXPECT_FALSE(program->form2().windowIcon().availableSizes().isEmpty());
}

// An icon picked from the program folder itself is used at that path. The second release, still
// ticked, finds no queued answer, so the file dialog is cancelled and the custom icon goes off.
TEST_F(SettingsDialog, AnIconAlreadyInTheProgramFolderIsUsedInPlaceAndCancelTurnsItOff) {
    makeIcon(file("b.ico"), Qt::blue);
    Frmoption& d = dialog();
    d.CheckYouico->setChecked(true);
    fake.dialogs.fileAnswers.enqueue(file("b.ico"));
    releaseOverIconBox();
    EXPECT_EQ(program->m.IconFile, file("b.ico"));
    EXPECT_EQ(colour(f().windowIcon()), QColor(Qt::blue));

    releaseOverIconBox(); // ticked, and the dialog cancelled this time
    EXPECT_FALSE(d.CheckYouico->isChecked());
    EXPECT_EQ(program->m.IconFile, QString());
}

// The Ctrl+Alt combinations stock openbox, Xfce, GNOME, KDE and i3 hold for themselves.
const char* const kStockDesktopKeys[] = {
    "Ctrl+Alt+Left", "Ctrl+Alt+Right", "Ctrl+Alt+Up",   "Ctrl+Alt+Down", "Ctrl+Alt+Tab",
    "Ctrl+Alt+Del",  "Ctrl+Alt+Esc",   "Ctrl+Alt+Home", "Ctrl+Alt+End",  "Ctrl+Alt+D",
    "Ctrl+Alt+F",    "Ctrl+Alt+L",     "Ctrl+Alt+T",    "Ctrl+Alt+F1",   "Ctrl+Alt+F2"};

// Every stock-desktop combination is marked as held by other programs before restarting. Each
// default global key must still be grabbed and the panel's notes must stay hidden, so no default
// clashes with them.
TEST_F(SettingsDialog, ANewcomersGlobalKeysAreFreeOnStockDesktops) {
    for (const char* key : kStockDesktopKeys)
        fake.hotkeys.heldByOthers.insert(QKeySequence(QString::fromLatin1(key)));
    restart();
    lifecycle::Load(*program, QString());
    EXPECT_TRUE(f().Frame2->Notes->isHidden()) << f().Frame2->Notes->text().toStdString();
    for (int a = 0; a < GlobalKeys::kActions; ++a)
        EXPECT_EQ(program->globalKeys().state(GlobalKeys::Action(a)), GlobalHotkeys::Grab::Done);
}

// Tab runs from the Boss field through each later key field; focus must land in each field or in a
// child of it. Then Tab leaves the box and Escape cancels. No message may follow, and every key
// keeps its default.
TEST_F(SettingsDialog, WalkingThroughTheKeyFieldsOrCancellingWarnsOfNothing) {
    // A step key another program took before this run: the panel says so, the dialog need not.
    fake.hotkeys.heldByOthers.insert(GlobalKeys::defaultKey(GlobalKeys::NextStep));
    restart();
    lifecycle::Load(*program, QString());
    Frmoption& d = dialog();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    HotkeyBox& box = *d.Frame5;
    // Focus starts in the Boss field, the one just before NextStep, so the first Tab must reach
    // NextStep.
    box.Keys[GlobalKeys::Boss]->setFocus();
    for (int field = GlobalKeys::NextStep; field < GlobalKeys::kActions; ++field) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(box.Keys[field]->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == box.Keys[field])
            << "Tab stayed in the field before " << field;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // out of the key fields
    ASSERT_FALSE(box.isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // 取消
    QTest::qWait(1200); // past the time a key field waits for more keys
    // gtest builds the streamed text only when the check fails, that is when the list is not
    // empty, so reading element 0 there stays in range.
    EXPECT_TRUE(fake.dialogs.messages.isEmpty()) << fake.dialogs.messages[0].text.toStdString();
    for (int a = 0; a < GlobalKeys::kActions; ++a)
        EXPECT_EQ(program->globalKeys().key(GlobalKeys::Action(a)),
                  GlobalKeys::defaultKey(GlobalKeys::Action(a)));
}

} // namespace
