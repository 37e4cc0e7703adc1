/*
 * Checks what assistive technology sees through QAccessible. The two text views must expose a
 * name, the full text, the selection and the caret. Every input box in the main panels and
 * settings must have an accessible name. Each test starts from the program loaded with an empty
 * path and the main window at 800×600.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "reader/Form1.h"
#include "reader/Frmfind.h"
#include "reader/JumpList.h"
#include "reader/SafeReadingPanel.h"
#include "reader/StartPage.h"
#include "text_manager/Form2.h"
#include "tools/Frmoption.h"
#include "tools/SyncPage.h"
#include "view/DocumentView.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QTest>

namespace {

class Accessibility : public ProgramFixture {
  protected:
    void SetUp() override {
        lifecycle::Load(*program, QString());
        f().resize(800, 600);
    }
    Form1& f() { return program->form1(); }
    // Null when the widget has no accessible interface or no text interface, so the test can
    // assert instead of crash.
    static QAccessibleTextInterface* textOf(QWidget* widget) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        return a ? a->textInterface() : nullptr;
    }
};

TEST_F(Accessibility, AScreenReaderReadsTheTextCaretAndSelectionOfEitherView) {
    // A novel past the plain view's size, with CR LF line ends kept as they are.
    QString novel = QStringLiteral("第一章 出山\r\n");
    // Each added line is 20 characters, counting CR LF as two; the heading is 8.
    while (novel.size() < 70000)
        novel += QStringLiteral("　　他走了很久，山路弯弯。雨一直下。\r\n");
    // showView(true) shows text12, and false shows Text1, so each pass reads the view that is on
    // screen.
    for (DocumentView* view : {f().Text1, f().text12}) {
        f().showView(view == f().text12);
        view->setText(novel);
        QAccessibleTextInterface* text = textOf(view);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name),
                  QStringLiteral("正文"));
        // Counts match QString length, so each CR LF counts as two characters.
        EXPECT_EQ(text->characterCount(), novel.size());
        EXPECT_EQ(text->text(0, 6), QStringLiteral("第一章 出山"));
        EXPECT_EQ(text->text(novel.size() - 4, novel.size()), QStringLiteral("下。\r\n"));

        // Start 9 and length 7 give the range 9 to 16, with the caret at the end, 16.
        view->setSelStart(9);
        view->setSelLength(7);
        EXPECT_EQ(text->selectionCount(), 1);
        int from = -1, to = -1;
        text->selection(0, &from, &to);
        EXPECT_EQ(from, 9);
        EXPECT_EQ(to, 16);
        EXPECT_EQ(text->cursorPosition(), 16);

        // The line around an offset deep in the text, as a screen reader asks for it.
        const int deep = int(novel.size()) - 10;
        const QString line = text->textAtOffset(deep, QAccessible::LineBoundary, &from, &to);
        EXPECT_TRUE(line.startsWith(QStringLiteral("　　他走了很久"))) << line.toStdString();
        EXPECT_EQ(novel.mid(from, to - from), line);
        const QString word = text->textAtOffset(2, QAccessible::CharBoundary, &from, &to);
        EXPECT_EQ(word, QStringLiteral("章"));
        EXPECT_EQ(from, 2);

        // Start 20 and end 12 give selStart 12 and length 8, and the caret stays at 12, where the
        // drag ended.
        text->setSelection(0, 20, 12); // made backwards: the caret where it ended
        EXPECT_EQ(view->selStart(), 12);
        EXPECT_EQ(view->selLength(), 8);
        EXPECT_EQ(text->cursorPosition(), 12);
        // Moving the caret drops the selection.
        text->setCursorPosition(30);
        EXPECT_EQ(view->selStart(), 30);
        EXPECT_EQ(text->selectionCount(), 0);
    }
}

TEST_F(Accessibility, EveryBoxOfThePanelsAndSettingsHasAName) {
    // Each window is shown, so the visibility test below skips only what is hidden inside a shown
    // window.
    program->frmoption().showWithState();
    f().Frame2->show();
    program->form2().show();
    program->form1().findDialog().show();
    f().chapterListWindow().show();
    f().bookmarkListWindow().show();
    const QList<QWidget*> windows = {&program->frmoption(),
                                     program->frmoption().syncPage, // the page not shown
                                     f().Frame2,
                                     &program->form2(),
                                     &program->form1().findDialog(),
                                     &f().chapterListWindow(),
                                     &f().bookmarkListWindow(),
                                     f().startPage};
    int boxes = 0;
    for (QWidget* window : windows) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const bool box = qobject_cast<QLineEdit*>(w) || qobject_cast<QKeySequenceEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                             qobject_cast<QAbstractItemView*>(w);
            // A key field's inner line and a combo box's list speak through their owner.
            if (!box || qobject_cast<QKeySequenceEdit*>(w->parentWidget()) ||
                qobject_cast<QComboBox*>(w->parentWidget()) || w->window()->isHidden() ||
                (!w->isVisibleTo(window) && window != f().startPage))
                continue;
            ++boxes;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty())
                << w->metaObject()->className() << " in " << window->metaObject()->className()
                << " (" << w->objectName().toStdString() << ")";
        }
    }
    // A floor, so the test cannot pass by finding no boxes at all.
    EXPECT_GE(boxes, 10);
}

} // namespace
