/*
 * Tests the 下一页 and 上一页 buttons (Command1 and Command2) on a 400-line ch1.txt, with ch2.txt to
 * lead on to. Each press clicks a button and then runs pending events, so the view has carried out
 * its page key before the test looks. Command2's tag works as a memo of the caret from which the
 * last page-down did not move. The tests check that a moving step leaves the memo empty, that a
 * matching memo or the end of the text opens ch2, and that no stale memo skips a document. The
 * last test covers how the buttons rise and collapse on hover.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/controls/VbControls.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "view/DocumentView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>

namespace {

class Paging : public ProgramFixture {
  protected:
    void SetUp() override {
        // The options file is written before Load, so this run starts with these settings.
        writeFile("Options.ini", "[OPTION]\r\nNpagevisible=True\r\nnextfile=True\r\n");
        lifecycle::Load(*program, QString());
        f().resize(800, 600);
        QByteArray lines;
        // 400 short lines are more than one 800×600 page, so a page-down has room to move the
        // caret forward.
        for (int i = 0; i < 400; ++i)
            lines += "line " + QByteArray::number(i) + "\r\n";
        writeFile("ch1.txt", lines);
        writeFile("ch2.txt", "two");
        loader::LoadDocument(program->form1(), file("ch1.txt"));
        QCoreApplication::processEvents();
    }
    Form1& f() { return program->form1(); }
    void press(QPushButton* button) {
        button->click();
        QCoreApplication::processEvents(); // the view carries out the page key
    }
    void hover(QWidget* widget) {
        // A move at (2, 2) with no buttons held stands in for the pointer over the widget;
        // sendEvent hands it over at once, so the button has changed by the time hover returns.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }
};

// Both presses move the caret, 上一页 brings it back, and because every step moved, Command2's tag
// stays empty and ch1 stays open.
TEST_F(Paging, PageStepsPageAndAMovingStepLeavesNoMemo) {
    press(f().Command1);
    const int first = f().Text1->selStart();
    EXPECT_GT(first, 0);
    EXPECT_EQ(vb::tag(f().Command2), QString());
    press(f().Command1);
    const int second = f().Text1->selStart();
    EXPECT_GT(second, first);
    press(f().Command2);
    EXPECT_LT(f().Text1->selStart(), second);
    EXPECT_EQ(vb::tag(f().Command2), QString());
    EXPECT_EQ(f().windowTitle(), file("ch1.txt"));
}

// The memo says the last page-down from this caret did not move; nothing else may leave one
// that makes "下一页" skip the next document unseen.
TEST_F(Paging, NoStaleMemoSkipsADocument) {
    writeFile("ch3.txt", "three");
    const struct {
        const char* after;
        std::function<void()> step;
    } cases[] = {
        {"上一页 at the top", [this] { press(f().Command2); }},
        {"a page-down, then Ctrl+Home",
         [this] {
             press(f().Command1);
             QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
             QCoreApplication::sendEvent(f().Text1, &home);
             ASSERT_EQ(f().Text1->selStart(), 0);
         }},
        {"a file switch",
         [this] {
             // The memo "0" matches the caret at the start of the reloaded ch1, so the load itself
             // must clear it, or the next press would open ch2 unseen.
             vb::setTag(f().Command2, QStringLiteral("0")); // stuck at 0 in the last one
             loader::LoadDocument(program->form1(), file("ch1.txt"));
         }},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh load of ch1, so no earlier case's memo carries over.
        loader::LoadDocument(program->form1(), file("ch1.txt"));
        c.step();
        press(f().Command1);
        EXPECT_EQ(f().windowTitle(), file("ch1.txt")) << c.after;
        EXPECT_GT(f().Text1->selStart(), 0) << c.after;
    }
}

TEST_F(Paging, AtTheEndPageDownOpensTheNextFile) {
    f().Text1->setSelStart(f().Text1->length()); // the text ends with a line end
    press(f().Command1);
    EXPECT_EQ(f().windowTitle(), file("ch2.txt"));
}

TEST_F(Paging, APageStepThatDidNotMoveLeadsOn) {
    // The memo "8" with the caret at 8 says a page-down from here already failed to move, so this
    // press leads on even though ch1 goes on past offset 8.
    vb::setTag(f().Command2, QStringLiteral("8"));
    f().Text1->setSelStart(8);
    press(f().Command1);
    EXPECT_EQ(f().windowTitle(), file("ch2.txt"));
}

TEST_F(Paging, WithoutSmartNextFileItOnlyPages) {
    // With this off, a second press at the end, where a memo now matches, still leaves ch1 open.
    program->m.SmartNextFile = false;
    f().Text1->setSelStart(f().Text1->length());
    press(f().Command1);
    press(f().Command1);
    EXPECT_EQ(f().windowTitle(), file("ch1.txt"));
}

TEST_F(Paging, AnEmptyDocumentMovesOnAtOnce) {
    // An empty ch1 has no page to step through, so the first press opens ch2.
    writeFile("ch1.txt", "");
    loader::LoadDocument(program->form1(), file("ch1.txt"));
    press(f().Command1);
    EXPECT_EQ(f().windowTitle(), file("ch2.txt"));
}

TEST_F(Paging, HoverRaisesOneButtonAndTheTextCollapsesIt) {
    // The collapsed y is read before any hover; a raised button sits with its bottom on Text1's
    // bottom and shows its caption, a collapsed one shows "~".
    const int collapsed = f().Command1->y();
    hover(f().Command1);
    EXPECT_EQ(f().Command1->y(), f().Text1->height() - f().Command1->height());
    EXPECT_EQ(f().Command1->text(), QStringLiteral("下一页"));
    hover(f().Command2); // the other stays down while one is up
    EXPECT_EQ(f().Command2->y(), collapsed);
    EXPECT_EQ(f().Command2->text(), QStringLiteral("~"));
    hover(f().Text1->viewport());
    EXPECT_EQ(f().Command1->y(), collapsed);
    EXPECT_EQ(f().Command1->text(), QStringLiteral("~"));
    hover(f().Command2);
    EXPECT_EQ(f().Command2->text(), QStringLiteral("上一页"));
}

} // namespace
