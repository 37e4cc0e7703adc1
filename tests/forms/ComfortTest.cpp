/*
 * Exercises the reader's comfort features through Form1: shortcuts, font size keys, the find
 * dialog, colour themes, resuming at a remembered caret, the position keeper that writes the
 * reading place, page look, and window placement. Each test loads a program through the Comfort
 * fixture and drives its actions, keys and menus as a user would. Checks that span two runs call
 * lifecycle::Unload first, so Options.ini and the Lishi.ly history are written. They then call
 * restart() and load again. After that they read back what the next run shows, or read those files
 * directly.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "book/HistoryFile.h"
#include "platform/AnsiCodec.h"
#include "platform/controls/Appearance.h"
#include "platform/controls/MenuArray.h"
#include "platform/controls/VbControls.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/Frmfind.h"
#include "reader/History.h"
#include "reader/PageLook.h"
#include "reader/PositionKeeper.h"
#include "reader/ReadingPlace.h"
#include "reader/Themes.h"
#include "safe_reading/Form3.h"
#include "safe_reading/SafeReading.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// 400 CR LF lines of 12 plus digit-count characters each come to 5,890 characters, so offsets such
// as 2000, 2400 and 3000 fall well inside the text and the view can scroll.
QByteArray longText() {
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("　　第%1行，雨一直下。\r\n").arg(i);
    return ansi::encode(text);
}

// Fixture whose start() can run again after restart(), so one test can follow a setting into a
// second run.
class Comfort : public ProgramFixture {
  protected:
    void SetUp() override { start(); }
    void start() {
        lifecycle::Load(*program, QString());
        f().resize(800, 600);
    }
    Form1& f() { return program->form1(); }
    void open(const QString& name) { loader::LoadDocument(program->form1(), file(name)); }
    // What the history remembers for the document in the reader.
    QString rememberedCaret() {
        // Record 2 of the history file is the one these tests read as the open document's; its
        // Caret field is trimmed before comparing with a bare number.
        return history_file::recordAt(readFile("Lishi.ly"), 2).Caret.trimmed();
    }
};

// Every shortcut must fire its action exactly once when typed into the view, and the action must
// also list that key so the menu shows it.
TEST_F(Comfort, EachShortcutReachesItsMenuItemFromTheView) {
    writeFile("a.txt", longText());
    open("a.txt");
    // Editing is switched on because Ctrl+S reaches Save only in editing mode, as the next test
    // shows.
    f().setEditingEnabled(true);
    f().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    f().Text1->setFocus();
    const struct {
        QAction* item;
        QKeyCombination key;
    } cases[] = {
        {f().open, Qt::CTRL | Qt::Key_O},
        {f().Save, Qt::CTRL | Qt::Key_S},
        {f().Manufind, Qt::CTRL | Qt::Key_F},
        {f().findNext, Qt::Key_F3},
        {f().ZFSIZE, Qt::CTRL | Qt::Key_Equal},
        {f().Xfsize, Qt::CTRL | Qt::Key_Minus},
        {f().nextChapter, Qt::CTRL | Qt::Key_PageDown},
        {f().previousChapter, Qt::CTRL | Qt::Key_PageUp},
        {f().addBookmark, Qt::CTRL | Qt::Key_D},
        {f().bookmarkList, Qt::CTRL | Qt::Key_B},
        {f().chapterList, Qt::CTRL | Qt::Key_T},
        {f().fullScreen, Qt::Key_F11},
        {f().jumpBackItem, Qt::ALT | Qt::Key_Left},
        {f().autoScrollItem, Qt::CTRL | Qt::SHIFT | Qt::Key_A},
        {f().readAloudItem, Qt::CTRL | Qt::SHIFT | Qt::Key_R},
        {f().immersiveItem, Qt::CTRL | Qt::Key_F11},
    };
    // The window and view are made active again on each pass, since an earlier shortcut can open a
    // dialog or change the window state and move the focus away.
    for (const auto& c : cases) {
        QSignalSpy triggered(c.item, &QAction::triggered);
        f().activateWindow();
        f().Text1->setFocus();
        QTest::keyClick(f().Text1, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(triggered.count(), 1) << c.item->text().toStdString();
        EXPECT_TRUE(c.item->shortcuts().contains(QKeySequence(c.key)))
            << c.item->text().toStdString(); // and the menu shows it
    }
    // Each of these is a toggle that the loop switched on; triggering or unchecking it again
    // leaves the window unchanged for teardown.
    f().fullScreen->trigger();
    f().autoScrollItem->setChecked(false);
    f().readAloudItem->trigger();
    f().immersiveItem->trigger();
}

// Editing is off here, so Ctrl+S must neither trigger Save nor ask the fake dialogs for a file,
// while Ctrl+F still opens the find dialog.
TEST_F(Comfort, SaveShortcutOnlyWithEditingOnAndFindInBothModes) {
    f().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    f().Text1->setFocus();
    QSignalSpy saved(f().Save, &QAction::triggered);
    QTest::keyClick(f().Text1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved.count(), 0);
    EXPECT_TRUE(fake.dialogs.fileRequests.isEmpty());
    QTest::keyClick(f().Text1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(program->form1().findDialog().isVisible());
}

// From the default 18 points, one Ctrl+= gives 21, a step of 3; two Ctrl+- then give 21 − 3 − 3 =
// 15. The safe-reading text bar and the second view text12 follow the same size.
TEST_F(Comfort, FontKeysStepTheSizeLikeTheMenu) {
    f().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    f().Text1->setFocus();
    QTest::keyClick(f().Text1, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(f().Text1->fontSize(), 21);
    EXPECT_DOUBLE_EQ(program->safeReading().textBar().Label2->font().pointSizeF(), 21);
    QTest::keyClick(f().Text1, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(f().Text1, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(f().text12->fontSize(), 15);
}

TEST_F(Comfort, FindNextSearchesOnWithTheFindBoxText) {
    writeFile("a.txt", ansi::encode(QStringLiteral("雨 雨 雨")));
    open("a.txt");
    // With the find box empty, F3 has nothing to search for and opens the dialog instead.
    f().findNext->trigger(); // nothing to look for yet: the dialog opens
    EXPECT_TRUE(program->form1().findDialog().isVisible());
    program->form1().findDialog().Text1->setText(QStringLiteral("雨"));
    f().findNext->trigger();
    // In "雨 雨 雨" the matches sit at offsets 0, 2 and 4, so two finds step from 0 to 2.
    EXPECT_EQ(f().Text1->selStart(), 0);
    f().findNext->trigger();
    EXPECT_EQ(f().Text1->selStart(), 2);
}

// After Cancel, reopening the dialog must put the focus in its box so that typed keys replace
// "rain". In "rain snow snow" the first "snow" starts at offset 5.
TEST_F(Comfort, TheFindDialogOpensAgainWithTheKeysInItsBox) {
    writeFile("a.txt", "rain snow snow");
    open("a.txt");
    Frmfind& find = program->form1().findDialog();
    f().Manufind->trigger();
    find.Text1->setText(QStringLiteral("rain"));
    find.Command4->setFocus();
    QTest::keyClick(find.Command4, Qt::Key_Space); // "取消" pressed
    ASSERT_FALSE(find.isVisible());

    f().Manufind->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&find));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("snow"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(find.isVisible());
    EXPECT_EQ(find.Text1->text(), QStringLiteral("snow")); // typed over the old search
    EXPECT_EQ(f().Text1->selStart(), 5);
}

TEST_F(Comfort, ThemesSetBothViewsEverySurfaceAndThePartsColourKeys) {
    // Index 1 of the theme list is expected to be the parchment theme, and menu item 1 applies it.
    const themes::Theme& parchment = themes::all()[1];
    ASSERT_EQ(parchment.name, QStringLiteral("羊皮纸"));
    f().themeItems[1]->trigger();
    for (DocumentView* view : {f().Text1, f().text12}) {
        EXPECT_EQ(view->foreColor(), parchment.textColor);
        EXPECT_EQ(view->backColor(), parchment.backColor);
    }
    // The safe-reading text bar takes the theme's background as its window colour, converted from
    // the stored colour value.
    EXPECT_EQ(program->safeReading().textBar().palette().color(QPalette::Window),
              *appearance::toQColor(parchment.backColor));
    ASSERT_TRUE(lifecycle::Unload(*program));
    const QByteArray ini = readFile("Options.ini");
    // Unload writes both colours to Options.ini as decimal numbers under these keys.
    EXPECT_TRUE(ini.contains("textBackColor=" + QByteArray::number(parchment.backColor)));
    EXPECT_TRUE(ini.contains("textforeColor=" + QByteArray::number(parchment.textColor)));

    restart(); // both views come back in the theme's colours
    start();
    EXPECT_EQ(f().text12->foreColor(), parchment.textColor);
    EXPECT_EQ(f().text12->backColor(), parchment.backColor);

    f().themeItems[0]->trigger(); // 夜间: white on black, as designed
    EXPECT_EQ(f().Text1->foreColor(), 0xFFFFFF);
    EXPECT_EQ(f().Text1->backColor(), 0x000000);
}

// A path spelled with "/./" must resolve to the same history entry as the plain path. With resume
// off, the book opens at 0. Between cases, b.txt is opened so that a.txt is recorded at 3000
// again.
TEST_F(Comfort, AKnownBookOpensAtItsCaretByAnyPath) {
    writeFile("a.txt", longText());
    writeFile("b.txt", "other");
    open("a.txt");
    f().Text1->showAtTop(3000); // the page starts there
    open("b.txt");              // the history now holds a.txt at 3000
    const struct {
        QString path;
        bool resume;
        int caret;
    } cases[] = {
        {file("a.txt"), true, 3000},
        {dir.path() + QStringLiteral("/./a.txt"), true, 3000},
        {file("a.txt"), false, 0},
    };
    // The link is opened only after the loop, to show that a symlink also finds the known book's
    // entry.
    QFile::link(file("a.txt"), file("link.txt"));
    for (const auto& c : cases) {
        // resumeCaret is a checkable action that each trigger flips, so it is toggled only when
        // its state differs from the case's.
        if (f().resumeCaret->isChecked() != c.resume)
            f().resumeCaret->trigger();
        loader::LoadDocument(program->form1(), c.path);
        EXPECT_EQ(f().Text1->selStart(), c.caret) << c.path.toStdString();
        EXPECT_TRUE(f().Text1->caretShown());
        f().Text1->showAtTop(3000); // the page starts there
        open("b.txt");
    }
    // The last case left resume off; this trigger turns it back on, and the setting is then stored
    // under kResumeCaretKey.
    f().resumeCaret->trigger();
    loader::LoadDocument(program->form1(), file("link.txt")); // a link to a known book
    EXPECT_EQ(f().Text1->selStart(), 3000);
    EXPECT_TRUE(program->extra().value(loader::kResumeCaretKey).toBool()); // remembered
}

// A book named at startup goes through the same resume path, and the history keeps its caret as
// 3000.
TEST_F(Comfort, AKnownBookNamedOnTheCommandLineOpensAtItsCaret) {
    writeFile("a.txt", longText());
    open("a.txt");
    f().Text1->showAtTop(3000); // the page starts there
    ASSERT_TRUE(lifecycle::Unload(*program));

    restart();
    lifecycle::Load(*program, file("a.txt"));
    EXPECT_EQ(f().Text1->selStart(), 3000);
    EXPECT_EQ(rememberedCaret(), QStringLiteral("3000"));
}

// With the caret still at 0 and the page scrolled halfway, the saved place is the first character
// shown. That character must start a line, so the two characters before it are CR LF.
TEST_F(Comfort, ScrollingWithTheCaretOffScreenSavesTheFirstCharacterShown) {
    writeFile("a.txt", longText());
    open("a.txt");
    f().show();
    QScrollBar* bar = f().Text1->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    ASSERT_FALSE(f().Text1->caretShown());
    const int first = f().Text1->firstShownOffset();
    // A line start of the exact text (CR LF counts two): "　　第N行".
    const QString text = f().Text1->text();
    EXPECT_GT(first, 0);
    EXPECT_EQ(text.mid(first, 3), QStringLiteral("　　第"));
    EXPECT_EQ(text.mid(first - 2, 2), QStringLiteral("\r\n"));
    EXPECT_EQ(reading_place::Position(*f().Text1), first);

    ASSERT_TRUE(lifecycle::Unload(*program));
    EXPECT_EQ(rememberedCaret(), QString::number(first));
    // Options.ini keeps the same offset under selstratu as the history does.
    EXPECT_TRUE(readFile("Options.ini").contains("selstratu=" + QByteArray::number(first)));
}

TEST_F(Comfort, ReadingIsWrittenDownSecondsAfterItMovesAndEveryMinuteItKeepsMoving) {
    writeFile("a.txt", longText());
    open("a.txt");
    program->m.SavedCaret = 7; // what "继续上次阅读" opens stays as it is
    f().Text1->showAtTop(2000);
    PositionKeeper& keeper = *f().positionKeeper;
    // kSettleTicks ticks after a move are not yet enough; the next tick writes the place.
    for (int i = 0; i < PositionKeeper::kSettleTicks; ++i)
        keeper.tick();
    EXPECT_EQ(rememberedCaret(), QStringLiteral("0")); // not yet still long enough
    keeper.tick();
    EXPECT_EQ(rememberedCaret(), QStringLiteral("2000"));
    EXPECT_TRUE(readFile("Options.ini").contains("selstratu=2000"));
    // Writing the reading place leaves SavedCaret alone, and the history menu is rebuilt with
    // a.txt as its first entry.
    EXPECT_EQ(program->m.SavedCaret, 7);
    EXPECT_EQ(f().Lishi->caption(1), file("a.txt")); // the menu is whole again

    // Written, and nothing moving: the keeper stops ticking until the page moves again.
    EXPECT_FALSE(keeper.ticking());
    f().Text1->showAtTop(2400);
    EXPECT_TRUE(keeper.ticking());

    // Moving on and on (safe reading, auto-scroll) never settles: written once a minute.
    QFile::remove(file("Lishi.ly"));
    int top = 2400;
    // The page moves after every tick, so it never settles; the write comes only on tick
    // kEveryTicks.
    for (int i = 0; i < PositionKeeper::kEveryTicks - 1; ++i) {
        keeper.tick();
        f().Text1->showAtTop(top += 20);
    }
    EXPECT_FALSE(QFile::exists(file("Lishi.ly")));
    keeper.tick();
    EXPECT_TRUE(QFile::exists(file("Lishi.ly")));
    EXPECT_EQ(rememberedCaret(), QString::number(reading_place::Position(*f().Text1)));
}

// a.txt is deleted while its entry is still listed. Ticking past kEveryTicks with the menu open
// must not rebuild the menu, so entry 2 still opens that file. Once the menu closes, a settled
// place is written again.
TEST_F(Comfort, TheHistoryMenuStaysAsShownWhileTheUserChoosesFromIt) {
    writeFile("a.txt", longText());
    writeFile("b.txt", longText());
    open("a.txt");
    open("b.txt");
    QFile::remove(file("a.txt")); // its entry goes at the next rewrite of the history
    f().MANULI->popup(QPoint(0, 0));
    ASSERT_TRUE(f().MANULI->isVisible());
    f().Text1->setSelStart(100);
    PositionKeeper& keeper = *f().positionKeeper;
    for (int i = 0; i <= PositionKeeper::kEveryTicks; ++i)
        keeper.tick();
    // The second entry is still the one the user sees there, and it opens that file.
    ASSERT_EQ(f().Lishi->caption(2), file("a.txt"));
    f().Lishi->item(2)->trigger();
    EXPECT_EQ(program->m.CurrentFile, file("a.txt"));

    f().MANULI->hide();
    open("b.txt");
    f().Text1->showAtTop(200);
    for (int i = 0; i <= PositionKeeper::kSettleTicks; ++i)
        keeper.tick();
    EXPECT_EQ(rememberedCaret(), QStringLiteral("200")); // written once the menu is closed
}

TEST_F(Comfort, PageLookReachesBothViewsAndComesBackNextRun) {
    // aboutToShow is emitted first because the menus fill and check their items then. A caption
    // that is not found fails the test.
    auto choose = [](QMenu* menu, const QString& caption) {
        emit menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (item->text() == caption)
                return item->trigger();
        FAIL() << caption.toStdString();
    };
    // "宽" gives 80-pixel margins, "1.5" gives a line spacing of 1.5, and "中" gives a paragraph
    // spacing of 12 on both views.
    choose(f().marginMenu, QStringLiteral("宽"));
    choose(f().lineSpacingMenu, QStringLiteral("1.5"));
    choose(f().paragraphSpacingMenu, QStringLiteral("中"));
    const QStringList families = page_look::fontFamilies();
    ASSERT_FALSE(families.isEmpty());
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (!chinese.isEmpty()) { // families showing Chinese come first
        EXPECT_TRUE(chinese.contains(families.first()));
    }
    choose(f().fontFamilyMenu, families.last());
    for (DocumentView* view : {f().Text1, f().text12}) {
        EXPECT_EQ(view->pageMargins(), 80);
        EXPECT_DOUBLE_EQ(view->lineSpacing(), 1.5);
        EXPECT_EQ(view->paragraphSpacing(), 12);
        EXPECT_EQ(view->font().family(), families.last());
    }
    emit f().lineSpacingMenu->aboutToShow(); // the menu marks the spacing in use
    // The 1.5 item is the third entry of the line-spacing menu.
    EXPECT_TRUE(f().lineSpacingMenu->actions()[2]->isChecked());

    restart();
    start();
    EXPECT_EQ(f().text12->pageMargins(), 80);
    EXPECT_DOUBLE_EQ(f().Text1->lineSpacing(), 1.5);
    EXPECT_EQ(f().Text1->paragraphSpacing(), 12);
    EXPECT_EQ(f().text12->font().family(), families.last());
    // Page look comes back in the next run, but the font size stays the 18 points stored in
    // Options.ini.
    EXPECT_DOUBLE_EQ(f().Text1->fontSize(), 18); // the size stays Options.ini's
}

// The window size set before going full screen must survive the toggle and come back in the next
// run.
TEST_F(Comfort, WindowPlaceComesBackAndFullScreenGoesAndReturns) {
    f().setGeometry(120, 90, 640, 480);
    f().fullScreen->trigger();
    EXPECT_TRUE(f().windowState() & Qt::WindowFullScreen);
    f().fullScreen->trigger();
    EXPECT_FALSE(f().windowState() & Qt::WindowFullScreen);
    ASSERT_TRUE(lifecycle::Unload(*program));
    restart();
    lifecycle::Load(*program, QString());
    EXPECT_EQ(f().size(), QSize(640, 480));
}

// Full screen is restored at load, the action shows as checked, and a single trigger leaves it.
TEST_F(Comfort, AReaderLeftInFullScreenComesBackThereAndOneF11Leaves) {
    f().fullScreen->trigger();
    ASSERT_TRUE(lifecycle::Unload(*program));
    restart();
    start();
    ASSERT_TRUE(f().windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(f().fullScreen->isChecked());
    f().fullScreen->trigger();
    EXPECT_FALSE(f().windowState() & Qt::WindowFullScreen);
}

} // namespace
