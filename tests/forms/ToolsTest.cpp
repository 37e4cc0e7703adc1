/*
 * Tests the reader's tools: the rest reminder, the monitor-off dialog, and the menu items that
 * open sites or show the about message. Tests call the tick methods directly instead of waiting on
 * timers. The fake records each dialog message and desktop call (monitor offs, locks, URLs), and
 * the tests check those counts and values.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/controls/VbControls.h"
#include "platform/controls/VbTimer.h"
#include "reader/Form1.h"
#include "tools/Frmclosesceen.h"
#include "tools/RestReminder.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

namespace {

class Tools : public ProgramFixture {
  protected:
    // Each test starts from a program loaded through lifecycle::Load, so the reader form, its
    // menus and its timers exist.
    void SetUp() override { lifecycle::Load(*program, QString()); }
    Form1& f() { return program->form1(); }
    // One call of rest_reminder::Tick stands for one minute, so tests count minutes in calls, not
    // in real time.
    void minutes(int n) {
        for (int i = 0; i < n; ++i)
            rest_reminder::Tick(program->form1());
    }
    // Only messages with the reminder title are counted, so the about message or any other message
    // is left out.
    int reminders() const {
        return int(std::count_if(
            fake.dialogs.messages.cbegin(), fake.dialogs.messages.cend(),
            [](const Dialogs::Message& m) { return m.title == QStringLiteral("时间提醒"); }));
    }
    // Triggering the menu action creates and shows the dialog, and frmclosesceen() hands back that
    // same instance.
    Frmclosesceen& openMonitorOff() {
        f().Manuclosesceen->trigger();
        return program->frmclosesceen();
    }
};

TEST_F(Tools, RestReminderCountsOnlyMinutesOutsideSafeReading) {
    program->m.ReminderMinutes = 3;
    vb::setTag(f().Timer4, QStringLiteral("3"));
    minutes(2);
    EXPECT_EQ(reminders(), 0);
    f().Timer2->setEnabled(true); // a reading runs: the countdown stands still
    minutes(5);
    // The two minutes before the reading counted the tag down from 3 to 2 to 1. The five minutes
    // with Timer2 on left it at 1.
    EXPECT_EQ(vb::tag(f().Timer4), QStringLiteral("1"));
    f().Timer2->setEnabled(false);
    // This minute brings the countdown to its end: one reminder is shown above all windows, and
    // the tag is set back to the period of 3.
    minutes(1);
    ASSERT_EQ(reminders(), 1);
    EXPECT_EQ(fake.dialogs.messages.last().text, QStringLiteral("为了您的眼睛健康，休息一下吧"));
    EXPECT_TRUE(fake.dialogs.messages.last().aboveAllWindows);
    EXPECT_EQ(vb::tag(f().Timer4), QStringLiteral("3"));
}

TEST_F(Tools, RestReminderSkipsTheMessageWhileTheReaderIsHidden) {
    program->m.ReminderMinutes = 1;
    vb::setTag(f().Timer4, QStringLiteral("1"));
    f().hide();
    minutes(1);
    EXPECT_EQ(reminders(), 0);
    // The countdown reaches its end and restarts at the period even though the message is
    // withheld.
    EXPECT_EQ(vb::tag(f().Timer4), QStringLiteral("1")); // the countdown restarts all the same
    f().show();
    minutes(1);
    EXPECT_EQ(reminders(), 1);
}

TEST_F(Tools, NoReminderWithAPeriodOfZero) {
    // ReminderMinutes is not set here, and ten minutes leave the tag at 4, so nothing is counted
    // down.
    vb::setTag(f().Timer4, QStringLiteral("4"));
    minutes(10);
    EXPECT_EQ(reminders(), 0);
    EXPECT_EQ(vb::tag(f().Timer4), QStringLiteral("4"));
}

TEST_F(Tools, MonitorOffCountdownTurnsItOffFourTimesThenLocks) {
    Frmclosesceen& dialog = openMonitorOff();
    EXPECT_FALSE(f().isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("关闭显示器 "));
    dialog.Check1->setChecked(true);
    QList<int> offAt;
    // Each pass is one second, and the seconds at which the monitor-off count grew are recorded.
    // The loop stops once Timer1 is switched off, which the test expects after the fourth turn-off
    // and the single lock.
    for (int second = 1; second <= 30; ++second) {
        const int before = fake.desktop.monitorOffs;
        dialog.countdownTick();
        if (fake.desktop.monitorOffs > before)
            offAt.append(second);
        if (!dialog.Timer1->enabled())
            break;
    }
    EXPECT_EQ(offAt, (QList<int>{21, 23, 24, 25}));
    EXPECT_EQ(fake.desktop.locks, 1);
    EXPECT_FALSE(dialog.Timer1->enabled());
    EXPECT_TRUE(dialog.Timer2->enabled());
}

TEST_F(Tools, MinuteWatcherTurnsTheMonitorOffWhenTheMinuteChanges) {
    Frmclosesceen& dialog = openMonitorOff();
    int minute = 0;
    // The clock is injected, so the test chooses the minute each tick sees.
    dialog.now = [&minute] { return QTime(9, minute, 0); };
    dialog.minuteTick(); // minute 0 after an empty start: nothing
    EXPECT_EQ(fake.desktop.monitorOffs, 0);
    minute = 1;
    dialog.minuteTick();
    // A second tick within minute 1 adds nothing: only a change of minute turns the monitor off.
    dialog.minuteTick();
    EXPECT_EQ(fake.desktop.monitorOffs, 1);
    dialog.clockTick();
    EXPECT_EQ(dialog.Label3->text(), QStringLiteral("当前时间：09:01:00"));
}

TEST_F(Tools, DoItNowLocksOnceAndStopsTheCountdown) {
    Frmclosesceen& dialog = openMonitorOff();
    dialog.Check1->setChecked(true);
    dialog.Command1->click();
    EXPECT_EQ(fake.desktop.monitorOffs, 1);
    EXPECT_EQ(fake.desktop.locks, 1);
    EXPECT_FALSE(dialog.Timer1->enabled());
}

TEST_F(Tools, ClosingTheDialogBringsTheReaderBackAndStartsAfreshNextTime) {
    Frmclosesceen& dialog = openMonitorOff();
    dialog.Check1->setChecked(true);
    dialog.Command2->click();
    // Runs the pending deleteLater, so the dialog is really destroyed. Reopening then builds a new
    // dialog whose check box starts unchecked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f().isVisible());
    EXPECT_FALSE(program->frmclosesceenLoaded());
    EXPECT_FALSE(openMonitorOff().Check1->isChecked());
}

TEST_F(Tools, NovelSitesOpenInTheBrowser) {
    for (QAction* item : f().Manufindx)
        item->trigger();
    // The URLs come in the order of the Manufindx actions, so each index names one menu item.
    ASSERT_EQ(fake.desktop.urls.size(), 7);
    EXPECT_EQ(fake.desktop.urls[0], QStringLiteral("https://www.baidu.com/"));
    EXPECT_EQ(fake.desktop.urls[5], QStringLiteral("https://www.qidian.com/"));
    EXPECT_TRUE(
        fake.desktop.urls[4].startsWith(QStringLiteral("https://www.baidu.com/s?wd=%E7%88%B1")));
    // "谷歌小说搜索排行" searches Google for what it names.
    EXPECT_EQ(fake.desktop.urls[3],
              QStringLiteral("https://www.google.com.hk/"
                             "search?q=%E5%B0%8F%E8%AF%B4%E6%90%9C%E7%B4%A2%E6%8E%92%E8%A1%8C"));
}

TEST_F(Tools, VisitingTheHomePageTellsWhereTheProgramAndItsFilesAre) {
    f().ManuMYsite->trigger();
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    const Dialogs::Message& about = fake.dialogs.messages[0];
    EXPECT_EQ(about.title, QStringLiteral("关于青灯阁"));
    EXPECT_TRUE(about.text.startsWith(QStringLiteral("青灯阁 V1.6.2"))) << about.text.toStdString();
    for (const QString& expected : {QCoreApplication::applicationDirPath(), file("Options.ini"),
                                    file("qingdengge.ini"), file("Lishi.ly"), program->helpFile()})
        EXPECT_TRUE(about.text.contains(expected)) << expected.toStdString();
    EXPECT_TRUE(fake.desktop.urls.isEmpty());
}

} // namespace
