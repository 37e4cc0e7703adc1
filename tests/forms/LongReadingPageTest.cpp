#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/AnsiCodec.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/Immersive.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Long paragraphs of one character over and over, so that a line holds a known number of them.
QByteArray paragraphs(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString(200, u'字') + QStringLiteral("\r\n");
    return ansi::encode(text);
}

class LongReadingPage : public ProgramFixture {
  protected:
    void SetUp() override {
        writeFile("Options.ini", "[OPTION]\r\nNpagevisible=True\r\n");
        start();
    }
    void start() {
        lifecycle::Load(*program, QString());
        f().resize(1600, 700);
        f().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
    }
    Form1& f() { return program->form1(); }
    DocumentView* view() { return f().activeView(); }
    void choose(QMenu* menu, const QString& caption) {
        emit menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (item->text() == caption)
                return item->trigger();
        FAIL() << caption.toStdString();
    }
    // Characters on the first line of the first paragraph shown.
    int firstLineChars() {
        const int top = view()->firstShownOffset();
        const int y = view()->rectAt(top).y();
        int n = 0;
        while (view()->rectAt(top + n).y() == y && n < 200)
            ++n;
        return n;
    }
};

// 最大行宽 keeps a line to its characters in a column in the middle of a wide window, as wide
// as the page on a narrow one; the file stays as it is, and the setting comes back next run.
TEST_F(LongReadingPage, MaxLineWidthCentresAColumnOfAtMostThatManyCharacters) {
    writeFile("book.txt", paragraphs(50));
    loader::LoadDocument(program->form1(), file("book.txt"));
    const int wide = firstLineChars();
    ASSERT_GT(wide, 40);

    choose(f().maxLineWidthMenu, QStringLiteral("40 字"));
    EXPECT_EQ(f().Text1->maxLineChars(), 40);
    EXPECT_EQ(f().text12->maxLineChars(), 40);
    EXPECT_EQ(firstLineChars(), 40);
    const QRect first = view()->rectAt(0);
    const QRect last = view()->rectAt(39);
    const int right = view()->viewport()->width() - (last.x() + (last.x() - view()->rectAt(38).x()));
    EXPECT_NEAR(first.x(), right, 2); // as much room on the left as on the right
    EXPECT_GT(first.x(), view()->pageMargins() + 100);

    f().resize(500, 700); // narrower than the column: the page's width, the margins kept
    QApplication::processEvents();
    EXPECT_LT(firstLineChars(), 40);
    EXPECT_EQ(view()->rectAt(0).x(), view()->pageMargins());

    EXPECT_EQ(readFile("book.txt"), paragraphs(50));
    restart();
    start();
    EXPECT_EQ(f().text12->maxLineChars(), 40);
    choose(f().maxLineWidthMenu, QStringLiteral("不限"));
    EXPECT_EQ(f().Text1->maxLineChars(), 0);

    // A width no one could read in, written by hand, leaves the lines as wide as the page.
    for (const char* written : {"5", "-40", "100000", "四十"}) {
        program->extra().setValue(QStringLiteral("page/maxLineChars"), QString::fromUtf8(written));
        restart();
        start();
        EXPECT_EQ(f().text12->maxLineChars(), 0) << written;
    }
}

// The line at the top of the page stays there however often the window changes its width.
TEST_F(LongReadingPage, ThePageKeptStaysThroughResizesWithAColumn) {
    writeFile("book.txt", paragraphs(200));
    loader::LoadDocument(program->form1(), file("book.txt"));
    choose(f().maxLineWidthMenu, QStringLiteral("30 字"));
    view()->showAtTop(100 * 202 + 90); // inside the 101st paragraph
    const int top = view()->firstShownOffset();
    for (const int width : {700, 1600, 420, 1900, 1000}) {
        f().resize(width, 700);
        QApplication::processEvents();
        EXPECT_EQ(view()->firstShownOffset(), top) << width;
        EXPECT_FALSE(view()->rectAt(top).isEmpty()) << width;
        EXPECT_LT(view()->rectAt(top).y(), 40) << width;
    }
}

// The immersive full screen shows the text alone; the pointer at the top edge brings the menu
// bar back while it stays there; its key (the menu bar hidden) or F11 bring everything back.
TEST_F(LongReadingPage, ImmersiveHidesTheFurnitureAndItsKeyOrTheTopEdgeBringItBack) {
    writeFile("book.txt", paragraphs(200));
    loader::LoadDocument(program->form1(), file("book.txt"));
    ASSERT_TRUE(f().Command1->isVisible());
    ASSERT_TRUE(view()->verticalScrollBar()->isVisible());
    auto key = [this](QKeyCombination k) {
        f().activateWindow();
        view()->setFocus();
        QTest::keyClick(view(), k.key(), k.keyboardModifiers());
        QApplication::processEvents();
    };
    auto furnitureShown = [this](bool shown) {
        EXPECT_EQ(f().menuBar()->isVisible(), shown);
        EXPECT_EQ(f().Command1->isVisible(), shown);
        EXPECT_EQ(f().Command2->isVisible(), shown);
        EXPECT_EQ(view()->verticalScrollBar()->isVisible(), shown);
    };

    key(Qt::CTRL | Qt::Key_F11);
    EXPECT_TRUE(f().immersiveItem->isChecked());
    EXPECT_TRUE(f().isFullScreen());
    furnitureShown(false);

    QTest::mouseMove(view(), view()->mapFrom(&f(), QPoint(300, 0)));
    EXPECT_TRUE(f().menuBar()->isVisible());
    EXPECT_FALSE(f().Command1->isVisible());
    QWidget* page = view()->viewport();
    QTest::mouseMove(page, QPoint(300, page->height() / 2));
    EXPECT_FALSE(f().menuBar()->isVisible());

    key(Qt::CTRL | Qt::SHIFT | Qt::Key_A); // the menus' keys work with the menu bar hidden
    EXPECT_TRUE(f().autoScrollItem->isChecked());
    f().autoScrollItem->trigger();
    key(Qt::CTRL | Qt::Key_F11);
    EXPECT_FALSE(f().immersiveItem->isChecked());
    EXPECT_FALSE(f().isFullScreen());
    furnitureShown(true);

    // Out of full screen by F11: everything comes back with it.
    key(Qt::CTRL | Qt::Key_F11);
    furnitureShown(false);
    key(Qt::Key_F11);
    EXPECT_FALSE(f().isFullScreen());
    EXPECT_FALSE(f().immersiveItem->isChecked());
    furnitureShown(true);

    // Already in full screen, it leaves the window there.
    f().fullScreen->trigger();
    key(Qt::CTRL | Qt::Key_F11);
    key(Qt::CTRL | Qt::Key_F11);
    EXPECT_TRUE(f().isFullScreen());
    furnitureShown(true);
    f().fullScreen->trigger();
}

} // namespace
