#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/AnsiCodec.h"
#include "reader/AutoScroll.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

namespace {

QByteArray lines(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("　　第%1行，灯下读书。\r\n").arg(i);
    return ansi::encode(text);
}

class AutoScrolling : public ProgramFixture {
  protected:
    // A run whose qingdengge.ini holds these speeds.
    void startAt(int pixelsPerSecond, int secondsPerPage = 20) {
        program->extra().setValue(QStringLiteral("autoscroll/pixelsPerSecond"), pixelsPerSecond);
        program->extra().setValue(QStringLiteral("autoscroll/secondsPerPage"), secondsPerPage);
        restart();
        lifecycle::Load(*program, QString());
        f().resize(800, 600);
        f().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
    }
    Form1& f() { return program->form1(); }
    DocumentView* view() { return f().activeView(); }
    void open(const QString& name) { loader::LoadDocument(program->form1(), file(name)); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        f().activateWindow();
        view()->setFocus();
        QTest::keyClick(view(), k, mods);
    }
    void startByKey() { key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier); }
    bool moves() {
        const int before = view()->firstShownOffset();
        return QTest::qWaitFor([&] { return view()->firstShownOffset() != before; }, 3000);
    }
    bool stays() {
        const int before = view()->firstShownOffset();
        QTest::qWait(300);
        return view()->firstShownOffset() == before;
    }
};

// The user's own moves pause it where they put the page; the same key goes on from there;
// + and − change the speed without typing into the text; hidden, it stops.
TEST_F(AutoScrolling, MovesByItselfPausesForTheUsersMovesAndResumesWithItsKey) {
    startAt(200);
    writeFile("book.txt", lines(400));
    open("book.txt");
    f().setEditingEnabled(true);
    startByKey();
    ASSERT_TRUE(f().autoScroll->running());
    EXPECT_TRUE(moves());

    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(f().autoScroll->running());
    EXPECT_FALSE(f().autoScrollItem->isChecked());
    EXPECT_TRUE(stays());

    startByKey();
    EXPECT_TRUE(moves());
    const double speed = f().autoScroll->speed();
    const QString text = view()->text();
    key(Qt::Key_Plus);
    EXPECT_GT(f().autoScroll->speed(), speed);
    key(Qt::Key_Minus);
    key(Qt::Key_Minus);
    EXPECT_LT(f().autoScroll->speed(), speed);
    EXPECT_EQ(view()->text(), text); // nothing typed

    QWheelEvent wheel(QPointF(100, 100), view()->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view()->viewport(), &wheel);
    EXPECT_FALSE(f().autoScroll->running());

    startByKey();
    key(Qt::Key_PageDown);
    EXPECT_FALSE(f().autoScroll->running());

    startByKey();
    f().hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f().autoScroll->running(); }, 3000));
}

// At the end of a book it goes on into the next numbered file where the user reads on into
// it, and stops at the end of the last one; a page at a time works the same way.
TEST_F(AutoScrolling, AtTheEndGoesOnIntoTheNextNumberedFileOrStops) {
    startAt(600, 1);
    writeFile("ch1.txt", lines(40));
    writeFile("ch2.txt", lines(40));
    open("ch1.txt");
    program->m.SmartNextFile = true;
    startByKey();
    EXPECT_TRUE(QTest::qWaitFor([&] { return program->m.CurrentFile == file("ch2.txt"); }, 5000));
    EXPECT_TRUE(f().autoScroll->running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f().autoScroll->running(); }, 5000));
    EXPECT_EQ(program->m.CurrentFile, file("ch2.txt"));
    EXPECT_GT(view()->firstShownOffset(), 0);

    program->m.SmartNextFile = false;
    open("ch1.txt");
    f().pageTurnItem->trigger();
    startByKey();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f().autoScroll->running(); }, 8000));
    EXPECT_EQ(program->m.CurrentFile, file("ch1.txt"));
    EXPECT_GT(view()->firstShownOffset(), 0);
}

} // namespace
