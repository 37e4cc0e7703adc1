/*
 * Tests that the reading place, the text offset at the top of the page as reading_place::Position
 * gives it for text12, is what paging, resizing, font and spacing changes, the history file and
 * dialogs all go by. The Places fixture writes a long UTF-8 novel, starts the program, loads the
 * novel and gives text12 the focus. wheel sends a synthetic wheel event to the page, and place and
 * topLine read the offset shown and the 12 characters from there. The tests move the page by wheel
 * or scroll bar while the caret stays at 0, then check that paging goes on from the page shown.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "book/HistoryFile.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/ReadingPlace.h"
#include "tools/Frmoption.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

// Long paragraphs, so that lines wrap differently at every width: over 64 KB.
QByteArray novel() {
    // 40 chapters of 12 paragraphs, each paragraph over 72 characters from the sentence repeated
    // three times.
    QString text;
    for (int chapter = 1; chapter <= 40; ++chapter) {
        text += QStringLiteral("第%1章 夜雨\r\n").arg(chapter);
        for (int p = 0; p < 12; ++p)
            text += QStringLiteral("　　第%1段，").arg(p) +
                    QStringLiteral("窗外的雨下了一夜，他一直没有睡着，想着明天的路。").repeated(3) +
                    QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

class Places : public ProgramFixture {
  protected:
    void SetUp() override {
        writeFile("Options.ini", "[OPTION]\r\nNpagevisible=True\r\n");
        writeFile("novel.txt", novel());
        // The program is started with no file on the command line and sized before the novel is
        // loaded, unlike the start-up test, which names the book.
        start(QString());
        loader::LoadDocument(program->form1(), file("novel.txt"));
        // view() is text12, so the tests need it to be the view on screen.
        ASSERT_FALSE(view()->isHidden());
        activate();
    }
    void start(const QString& commandLine) {
        lifecycle::Load(*program, commandLine);
        f().resize(800, 600);
        QApplication::processEvents();
    }
    Form1& f() { return program->form1(); }
    DocumentView* view() { return f().text12; }
    // Waiting for the window to become active before setting the focus makes the keyClicks land on
    // the text.
    void activate() {
        f().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
        view()->setFocus();
    }
    void wheel(int notches) {
        QWidget* page = view()->viewport();
        const QPointF at(page->width() / 2, page->height() / 2);
        // Each notch is −120 in the vertical angle delta, which scrolls down; wheel(40) sends
        // −4800, and a negative count scrolls up.
        QWheelEvent event(at, page->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page, &event);
    }
    int place() { return reading_place::Position(*view()); }
    // The text at the top of the page, as the reader sees it.
    QString topLine() { return view()->text().mid(place(), 12); }
};

TEST_F(Places, PagingGoesOnFromThePageShownAfterTheWheelOrTheScrollBar) {
    const struct {
        const char* how;
        std::function<void()> page;
    } steps[] = {
        {"Page Down", [this] { QTest::keyClick(view(), Qt::Key_PageDown); }},
        {"下一页",
         [this] {
             QTest::mouseClick(f().Command1, Qt::LeftButton);
             QApplication::processEvents(); // the button's page key is carried out
         }},
    };
    for (const auto& step : steps) {
        view()->setSelStart(0); // the caret stays on the first page
        wheel(40);
        const int shown = place();
        // Requiring more than 1000 characters makes sure the wheel moved the page well past the
        // caret's first page, so a page step that fell back to the caret would show.
        ASSERT_GT(shown, 1000) << step.how;
        step.page();
        EXPECT_GT(place(), shown) << step.how; // on from there, not back to the caret's page

        view()->setSelStart(0);
        QScrollBar* bar = view()->verticalScrollBar();
        const QRect groove = bar->rect();
        for (int i = 0; i < 3; ++i) // clicks below the slider page the scroll bar
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              QPoint(groove.center().x(), groove.height() * 3 / 4));
        const int dragged = place();
        ASSERT_GT(dragged, 1000) << step.how;
        step.page();
        EXPECT_GT(place(), dragged) << step.how;
    }
    // The page-up pass checks the other direction: after the wheel moves the page above where Page
    // Up left it, the next Page Up must go up from there.
    QTest::keyClick(view(), Qt::Key_PageUp);
    const int up = place();
    wheel(-10);
    const int wheeled = place();
    ASSERT_LT(wheeled, up);
    QTest::keyClick(view(), Qt::Key_PageUp); // up from the page shown as well
    EXPECT_LT(place(), wheeled);
}

TEST_F(Places, ThePlaceStaysThroughSizeFontAndSpacingChanges) {
    wheel(37);
    const int kept = place();
    const QString line = topLine();
    // The last size is the one set up at the start, so the place has to survive a full round of
    // widths.
    for (const QSize size : {QSize(640, 600), QSize(1000, 700), QSize(700, 500), QSize(800, 600)}) {
        f().resize(size);
        QApplication::processEvents();
        EXPECT_EQ(place(), kept) << size.width();
    }
    // ZFSIZE and then Xfsize are triggered, one after the other, with the place checked in
    // between.
    f().ZFSIZE->trigger();
    EXPECT_EQ(place(), kept);
    f().Xfsize->trigger();
    f().lineSpacingMenu->actions()[3]->trigger(); // 1.8
    EXPECT_EQ(place(), kept);
    // Comparing the text, not just the offset, shows that the same words are at the top for the
    // reader.
    EXPECT_EQ(topLine(), line);
}

// Unload writes Lishi.ly; its record 2 keeps the top offset shown in its Caret field, and starting
// again with the path as the command line loads the book before f().resize runs.
TEST_F(Places, ABookNamedAtStartUpComesBackAtTheFirstLineShown) {
    wheel(53);
    const int kept = place();
    ASSERT_TRUE(lifecycle::Unload(*program));
    EXPECT_EQ(history_file::recordAt(readFile("Lishi.ly"), 2).Caret.trimmed(),
              QString::number(kept));
    restart(); // opened before the window has its size
    start(file("novel.txt"));
    ASSERT_FALSE(view()->isHidden());
    EXPECT_EQ(place(), kept);
}

// After the settings dialog is cancelled, the focus has to come back to text12 by itself, so a
// Page Down sent to whatever has the focus turns the page.
TEST_F(Places, TheKeysComeBackToTheTextAfterADialog) {
    f().Manuoption->trigger();
    Frmoption& settings = program->frmoption();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&settings));
    QTest::mouseClick(settings.Command1, Qt::LeftButton); // "取消"
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view(); }));
    const int before = place();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(place(), before);
}

} // namespace
