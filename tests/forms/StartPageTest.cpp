/*
 * Tests the start page that an empty reader shows. It shows a welcome with a hint when there is no
 * history, or recently read books newest first with chapter and share read. It opens a book by
 * Enter, click or drop, and hides once a book is open. start() restarts the program on the same
 * folder, so the page lists the history written by the runs before it. readTwoBooks builds that
 * history and then begins a run with nothing open.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/AnsiCodec.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/Frmfind.h"
#include "reader/StartPage.h"
#include "reader/Themes.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>

namespace {

QString novel(const char* title) {
    QString text = QString::fromUtf8(title) + QStringLiteral("\r\n");
    for (const char* heading : {"第一章 出山", "第二章 夜雨"}) {
        text += QString::fromUtf8(heading) + QStringLiteral("\r\n");
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("　　他走了很久，山路弯弯，雨一直下。\r\n");
    }
    return text;
}

class StartPageForms : public ProgramFixture {
  protected:
    // Restarting and then loading with no document gives the page as a start with nothing to open
    // shows it.
    void start() {
        restart();
        lifecycle::Load(*program, QString());
        f().resize(800, 600);
    }
    Form1& f() { return program->form1(); }
    StartPage& page() { return *f().startPage; }
    // The items' texts in list order; each begins with the title and a newline, and the details
    // follow.
    QStringList lines() {
        QStringList shown;
        for (int i = 0; i < page().Books->count(); ++i)
            shown.append(page().Books->item(i)->text());
        return shown;
    }
    // Two books read: 甲 left in its second chapter, then 乙 opened last.
    void readTwoBooks() {
        start();
        writeFile("甲.txt", ansi::encode(novel("甲")));
        writeFile("乙.txt", ansi::encode(novel("乙")));
        // 甲 is opened first and 乙 last, so 乙 heads the newest-first list.
        loader::LoadDocument(program->form1(), file("甲.txt"));
        const QString text = f().Text1->text();
        f().Text1->showAtTop(int(text.indexOf(QStringLiteral("第二章"))) + 100);
        loader::LoadDocument(program->form1(), file("乙.txt"));
        // This ends the run that read both books; the new one has no document, so the page shows.
        start(); // a new run, on an empty reader
    }
};

TEST_F(StartPageForms, ANewcomerIsToldHowToOpenABookAndTheOpenBookHidesThePage) {
    start();
    ASSERT_TRUE(page().isVisible());
    EXPECT_EQ(page().Heading->text(), QStringLiteral("欢迎使用青灯阁"));
    // With no history the list is hidden and only the hint tells how to open a book.
    EXPECT_FALSE(page().Books->isVisible());
    EXPECT_TRUE(page().Hint->text().contains(QStringLiteral("拖到这里")));

    writeFile("a.txt", "text");
    loader::LoadDocument(program->form1(), file("a.txt"));
    // Posted events must run before the page is hidden.
    QTest::qWait(0);
    EXPECT_FALSE(page().isVisible());
}

TEST_F(StartPageForms, ListsTheHistoryNewestFirstWithChapterAndShareRead) {
    readTwoBooks();
    ASSERT_TRUE(page().isVisible());
    EXPECT_EQ(page().Heading->text(), QStringLiteral("最近阅读"));
    const QStringList shown = lines();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("乙\n"))) << shown[0].toStdString();
    // 乙 was opened and never moved, so nothing of it is read.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("已读 0.0%")));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("甲\n")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("第二章 夜雨")));
    // The text after 已读 loses its last character and is parsed; assigning it to an int drops the
    // fraction, so 56.3 becomes 56.
    const int percent = shown[1].section(QStringLiteral("已读 "), 1).chopped(1).toDouble();
    EXPECT_GT(percent, 50);
    EXPECT_LT(percent, 60);
}

TEST_F(StartPageForms, EnterOrAClickOpensTheBookWhereItWasLeft) {
    readTwoBooks();
    page().Books->setFocus();
    // Down moves from the first item, 乙, to the second, 甲.
    QTest::keyClick(page().Books, Qt::Key_Down);
    QTest::keyClick(page().Books, Qt::Key_Return);
    EXPECT_EQ(program->m.CurrentFile, file("甲.txt"));
    // The caret is past 第二章, where 甲 was left.
    EXPECT_GT(f().Text1->selStart(), f().Text1->text().indexOf(QStringLiteral("第二章")));
    QTest::qWait(0);
    EXPECT_FALSE(page().isVisible());

    // A second fresh run tries the click path, whose item 0 is 乙.
    readTwoBooks();
    QListWidget& books = *page().Books;
    QTest::mouseClick(books.viewport(), Qt::LeftButton, {},
                      books.visualItemRect(books.item(0)).center());
    EXPECT_EQ(program->m.CurrentFile, file("乙.txt"));
}

// At start-up the window is shown before the window manager activates it: once it is, the
// keys go to the list, as a user's Enter and arrows do.
TEST_F(StartPageForms, TheListHasTheKeysOnceTheNewRunsWindowIsActive) {
    // Enter alone opens the first item, 乙, and Down then Enter opens 甲; the keys go to the window
    // handle, so they reach whatever widget holds the focus.
    for (const bool down : {false, true}) {
        readTwoBooks();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
        QWindow* window = f().windowHandle();
        if (down)
            QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_EQ(program->m.CurrentFile, file(down ? "甲.txt" : "乙.txt")) << down;
    }
}

TEST_F(StartPageForms, TheListHasTheKeysBackWhenADialogOpenedFromThePageCloses) {
    readTwoBooks();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    // Ctrl+F, pressed on the page, opens the find dialog.
    QTest::keyClick(f().windowHandle(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program->form1().findDialog()));
    QTest::keyClick(program->form1().findDialog().windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    QTest::qWait(0); // the keys are given back once the dialog is gone
    QTest::keyClick(f().windowHandle(), Qt::Key_Return);
    EXPECT_EQ(program->m.CurrentFile, file("乙.txt"));
}

TEST_F(StartPageForms, AFileDroppedOnThePageOpens) {
    start();
    writeFile("dropped.log", "some text");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file("dropped.log"))});
    // The page must accept the drag of a local file's URL before the drop is sent.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&page(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&page(), &drop);
    EXPECT_EQ(program->m.CurrentFile, file("dropped.log"));
    // A .log file opens too, its text shown as it is.
    EXPECT_EQ(f().Text1->text(), QStringLiteral("some text"));
}

TEST_F(StartPageForms, WearsTheThemesColours) {
    start();
    for (const themes::Theme& theme : themes::all()) {
        themes::Apply(program->form1(), theme);
        const QColor back = page().palette().color(QPalette::Window);
        const QColor text = page().Books->palette().color(QPalette::Text);
        // Each colour is packed with red in the low byte, green in the next and blue in the third,
        // the form backColor and textColor are compared in; pure red, for example, gives 255.
        EXPECT_EQ(back.red() | back.green() << 8 | back.blue() << 16, theme.backColor)
            << theme.name.toStdString();
        EXPECT_EQ(text.red() | text.green() << 8 | text.blue() << 16, theme.textColor);
    }
}

TEST_F(StartPageForms, ClearingTheHistoryEmptiesTheList) {
    readTwoBooks();
    ASSERT_EQ(page().Books->count(), 2);
    // Once Lishiq has been triggered and posted events have run, the list is empty and the heading
    // goes back to the welcome.
    f().Lishiq->trigger();
    QTest::qWait(0);
    EXPECT_EQ(page().Books->count(), 0);
    EXPECT_EQ(page().Heading->text(), QStringLiteral("欢迎使用青灯阁"));
}

} // namespace
