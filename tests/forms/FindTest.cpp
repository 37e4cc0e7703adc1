/*
 * Exercises the find and replace dialog against both document views by driving real keys, an input
 * method commit and mouse clicks. The fixture loads a generated novel large enough for the large
 * view text12 to show it, and keeps the same text in a member. nth() then turns each expected
 * match into an offset taken from that text rather than a fixed number. The checks read the view's
 * selection and the dialog's Note, Count and Results, and tool tips when the dialog is closed.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/Frmfind.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWindow>

namespace {

// A novel over 64 KB (the large view shows it) with "青灯" in chapters 2, 30 and 59.
QString novel() {
    QString text;
    for (int chapter = 1; chapter <= 60; ++chapter) {
        text += QStringLiteral("第%1章 夜雨\r\n").arg(chapter);
        for (int line = 0; line < 30; ++line)
            text += (line == 7 && chapter % 28 == 2)
                        ? QStringLiteral("　　他在青灯下读书，读到天明。\r\n")
                        : QStringLiteral("　　窗外的雨下了一夜，他一直没有睡着。\r\n");
    }
    return text;
}

class Find : public ProgramFixture {
  protected:
    // A fixed window size keeps the layout the dialog-placement test relies on. The assertion
    // stops the test if the large view is not the one showing the novel.
    void SetUp() override {
        writeFile("Options.ini", "[OPTION]\r\nSaveVisible=True\r\n");
        lifecycle::Load(*program, QString());
        f().resize(900, 700);
        text = novel();
        writeFile("novel.txt", text.toUtf8());
        loader::LoadDocument(program->form1(), file("novel.txt"));
        ASSERT_FALSE(f().text12->isHidden());
        activateReader();
    }
    Form1& f() { return program->form1(); }
    Frmfind& dialog() { return program->form1().findDialog(); }
    DocumentView* view() { return f().text12; }
    // Key clicks reach the focus widget of the active window, so the reader must be active again
    // before keys are sent to it.
    void activateReader() {
        f().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
        view()->setFocus();
    }
    // Ctrl+F in the reader, the word typed into the dialog, Enter.
    void findByKeys(const QString& word) {
        QTest::keyClick(view(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
        QInputMethodEvent typed; // Chinese comes from an input method
        typed.setCommitString(word);
        QApplication::sendEvent(QApplication::focusWidget(), &typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // The reader is activated before every key because an open dialog may hold activation.
    void readerKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        activateReader();
        QTest::keyClick(view(), key, modifiers);
    }
    // Gives the offset of the n-th occurrence, counting from 1, or -1 when there are fewer. Each
    // search starts one past the last hit, so nth(w, 1) searches from 0.
    int nth(const QString& word, int n) {
        qsizetype at = -1;
        for (int i = 0; i < n; ++i)
            at = text.indexOf(word, at + 1);
        return int(at);
    }
    QString text;
};

// With the caret at chapter 10, the first search skips the match in chapter 2 and lands on the
// second one. F3 then reaches the third, and a further F3 wraps round to the first and notes it.
// Shift+F3 wraps back to the third, and one more search without a wrap clears the note.
TEST_F(Find, KeysFindThroughTheWholeLargeTextBothWaysAndWrapRoundOnce) {
    view()->setSelStart(nth(QStringLiteral("第10章"), 1)); // the search starts at the caret
    findByKeys(QStringLiteral("青灯"));
    EXPECT_EQ(view()->selStart(), nth(QStringLiteral("青灯"), 2));
    EXPECT_EQ(view()->selText(), QStringLiteral("青灯"));
    EXPECT_TRUE(dialog().Note->text().isEmpty());

    readerKey(Qt::Key_F3);
    EXPECT_EQ(view()->selStart(), nth(QStringLiteral("青灯"), 3));
    readerKey(Qt::Key_F3); // past the last: round to the first, and the dialog says so
    EXPECT_EQ(view()->selStart(), nth(QStringLiteral("青灯"), 1));
    EXPECT_EQ(dialog().Note->text(), QStringLiteral("已到文末，从开头继续查找"));
    readerKey(Qt::Key_F3, Qt::ShiftModifier); // backwards, round to the last
    EXPECT_EQ(view()->selStart(), nth(QStringLiteral("青灯"), 3));
    EXPECT_EQ(dialog().Note->text(), QStringLiteral("已到开头，从文末继续查找"));
    readerKey(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(view()->selStart(), nth(QStringLiteral("青灯"), 2));
    EXPECT_TRUE(dialog().Note->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), view()); // F3 leaves the keys in the reader
}

// The keys go to the dialog's own window and must search without taking activation away from it.
TEST_F(Find, F3AndShiftF3FindInTheDialogToo) {
    view()->setSelStart(nth(QStringLiteral("第10章"), 1));
    findByKeys(QStringLiteral("青灯"));
    ASSERT_EQ(view()->selStart(), nth(QStringLiteral("青灯"), 2));
    QWindow* window = dialog().windowHandle();
    QTest::keyClick(window, Qt::Key_F3);
    EXPECT_EQ(view()->selStart(), nth(QStringLiteral("青灯"), 3));
    QTest::keyClick(window, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(view()->selStart(), nth(QStringLiteral("青灯"), 2));
    EXPECT_EQ(QApplication::activeWindow(), &dialog()); // the keys stay in the dialog
}

// The caret just past the start of the last match makes the next F3 wrap. With the dialog hidden,
// the wrap is said in a tool tip.
TEST_F(Find, WithTheDialogClosedTheWrapNoteGoesWithTheNextSearchThatDoesNotWrap) {
    findByKeys(QStringLiteral("青灯"));
    dialog().hide();
    view()->setSelStart(nth(QStringLiteral("青灯"), 3) + 1);
    readerKey(Qt::Key_F3);
    ASSERT_EQ(view()->selStart(), nth(QStringLiteral("青灯"), 1));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("已到文末，从开头继续查找"));
    readerKey(Qt::Key_F3);
    EXPECT_EQ(view()->selStart(), nth(QStringLiteral("青灯"), 2));
    // A tool tip fades in a moment; left alone it would stay ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000));
}

// After a miss, the caret at 100 stays where it was and no text is selected.
TEST_F(Find, NoMatchIsSaidAndLeavesTheSelection) {
    view()->setSelStart(100);
    findByKeys(QStringLiteral("没有的词"));
    EXPECT_EQ(dialog().Note->text(), QStringLiteral("找不到“没有的词”"));
    EXPECT_EQ(view()->selStart(), 100);
    EXPECT_EQ(view()->selLength(), 0);
}

// The short Latin file is shown in the small view, Text1. Without the case box, the first match is
// abc at 0. With it, the search reaches ABC at 4, and the next search wraps round to that same
// match.
TEST_F(Find, TheCaseBoxDecidesWhetherLetterCaseCounts) {
    writeFile("latin.txt", "abc ABC abc");
    loader::LoadDocument(program->form1(), file("latin.txt"));
    DocumentView* plain = f().Text1;
    dialog().Text1->setText(QStringLiteral(" ABC ")); // blanks around it are not looked for
    dialog().findNext();
    EXPECT_EQ(plain->selStart(), 0);
    dialog().Check1->setChecked(true);
    dialog().findNext();
    EXPECT_EQ(plain->selStart(), 4);
    dialog().findNext();
    EXPECT_EQ(plain->selStart(), 4); // the only match: found again after wrapping round
}

// The list fills after the search, so the test waits for Count before reading rows. Clicking the
// second row selects the second match and scrolls it into view.
TEST_F(Find, TheListHoldsEveryMatchWithItsChapterAndAClickJumpsThere) {
    findByKeys(QStringLiteral("青灯"));
    QListView* list = dialog().Results;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog().Count->text() == QStringLiteral("共 3 处"); }));
    ASSERT_EQ(list->model()->rowCount(), 3);
    const QModelIndex second = list->model()->index(1, 0);
    EXPECT_EQ(second.data().toString(), QStringLiteral("第30章 夜雨　他在青灯下读书，读到天明。"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    EXPECT_EQ(view()->selStart(), nth(QStringLiteral("青灯"), 2));
    EXPECT_EQ(view()->selText(), QStringLiteral("青灯"));
    EXPECT_FALSE(view()->rectAt(view()->selStart()).isEmpty()); // on screen
}

// For three dialog heights and six matches spread over the text, the caret five characters before
// each match makes Find Next land on it exactly. The match's screen rectangle must not meet the
// dialog's frame.
TEST_F(Find, AMatchIsNeverLeftUnderTheDialog) {
    dialog().showFind();
    // The dialog over the middle of the page, and matches met all over the page.
    const QRect page(view()->viewport()->mapToGlobal(QPoint(0, 0)), view()->viewport()->size());
    for (const int top : {page.top() + 20, page.center().y() - 40, page.bottom() - 120}) {
        dialog().move(page.left() + 10, top);
        for (int n = 1; n <= 6; ++n) {
            const int at = nth(QStringLiteral("一夜"), 25 * n);
            view()->setSelStart(at - 5);
            dialog().Text1->setText(QStringLiteral("一夜"));
            dialog().Command1->click();
            ASSERT_EQ(view()->selStart(), at);
            const QRect box = view()->rectAt(at);
            ASSERT_FALSE(box.isEmpty());
            const QRect shown(view()->viewport()->mapToGlobal(box.topLeft()), box.size());
            EXPECT_FALSE(shown.intersects(dialog().frameGeometry())) << top << " " << n;
        }
    }
}

// The first round uses the large novel and the second a small text in Text1, each holding 青灯 three
// times. Ctrl+H opens the replace dialog filled with the selection. With the caret at 0, the first
// click on Command2 selects the first match and the second click replaces it. A single undo must
// restore the text after a replace and after a replace all.
TEST_F(Find, ReplaceAndReplaceAllInEitherViewAreOneUndoStepEach) {
    for (const bool large : {true, false}) {
        if (!large) {
            text = QStringLiteral("青灯 一盏青灯\r\n青灯");
            writeFile("small.txt", text.toUtf8());
            loader::LoadDocument(program->form1(), file("small.txt"));
        }
        DocumentView* shown = f().activeView();
        ASSERT_EQ(shown == f().text12, large);
        activateReader();
        shown->setSelStart(int(text.indexOf(QStringLiteral("青灯"))));
        shown->setSelLength(2);
        QTest::keyClick(shown, Qt::Key_H, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
        EXPECT_EQ(dialog().windowTitle(), QStringLiteral("替 换"));
        EXPECT_EQ(dialog().Text1->text(), QStringLiteral("青灯")); // the selection, to replace
        shown->setSelStart(0);
        dialog().Text2->setText(QStringLiteral("孤灯"));
        QTest::mouseClick(dialog().Command2, Qt::LeftButton); // selects the first match
        QTest::mouseClick(dialog().Command2, Qt::LeftButton); // replaces it, selects the next
        const int first = int(text.indexOf(QStringLiteral("青灯")));
        EXPECT_EQ(shown->text().mid(first, 2), QStringLiteral("孤灯")) << large;
        EXPECT_EQ(shown->selText(), QStringLiteral("青灯"));
        shown->undo();
        EXPECT_EQ(shown->text(), text);

        QTest::mouseClick(dialog().Command3, Qt::LeftButton);
        QString all = text;
        all.replace(QStringLiteral("青灯"), QStringLiteral("孤灯"));
        EXPECT_EQ(shown->text(), all) << large;
        EXPECT_EQ(dialog().Note->text(), QStringLiteral("已替换 3 处"));
        shown->undo();
        EXPECT_EQ(shown->text(), text) << large;
        // Hidden so that the next round's Ctrl+H opens the dialog afresh.
        dialog().hide();
    }
}

} // namespace
