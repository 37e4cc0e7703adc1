#include "view/DocumentView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "QtPrinters.h"

namespace {

QString numberedLines(int count, const QString& ending = QStringLiteral("\r\n")) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("第%1行").arg(i) + ending;
    return text;
}

class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        view.resize(400, 300);
        view.show();
        view.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&view, k, mods);
    }
    DocumentView view;
};

TEST_F(ViewTest, PagingKeysMoveTheCaretAScreenAtATimeAndStopAtTheEnds) {
    const QString text = numberedLines(400);
    view.setText(text);
    view.setLocked(true); // reading: the keys still move the caret
    key(Qt::Key_PageDown);
    const int first = view.selStart();
    EXPECT_GT(first, 0);
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    key(Qt::Key_PageDown);
    EXPECT_GT(view.selStart(), first);
    key(Qt::Key_PageUp);
    EXPECT_EQ(view.selStart(), first);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.selStart(), text.size());
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    key(Qt::Key_PageDown); // nowhere further: the caret stays, which the paging buttons rely on
    EXPECT_EQ(view.selStart(), text.size());
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.selStart(), 0);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

TEST_F(ViewTest, ArrowsStepOverALineEndWholeAndShiftSelectsExactText) {
    view.setText(QStringLiteral("ab\r\ncd\ne"));
    view.setSelStart(2);
    key(Qt::Key_Right); // over CR LF at once
    EXPECT_EQ(view.selStart(), 4);
    key(Qt::Key_Left);
    EXPECT_EQ(view.selStart(), 2);
    view.setSelStart(1);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view.selText(), QStringLiteral("b\r\nc"));
    EXPECT_EQ(view.selLength(), 4);
    key(Qt::Key_Down); // collapses, one line down
    EXPECT_EQ(view.selLength(), 0);
    EXPECT_EQ(view.selStart(), 8);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(view.selStart(), 1);

    view.setSelStart(0);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    // Other programs take line feeds: CR LF would show a blank line between the lines.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab\ncd\ne"));
}

TEST_F(ViewTest, TypingEnterBackspaceUndoAndPasteKeepTheDocumentsLineEnds) {
    view.setText(QStringLiteral("ab\ncd"));
    QSignalSpy change(&view, &DocumentView::change);
    view.setSelStart(2);
    QTest::keyClicks(&view, QStringLiteral("xy"));
    key(Qt::Key_Return);
    EXPECT_EQ(view.text(), QStringLiteral("abxy\n\ncd"));
    key(Qt::Key_Backspace);
    key(Qt::Key_Right);
    key(Qt::Key_Backspace); // the line end before "cd"
    EXPECT_EQ(view.text(), QStringLiteral("abxycd"));
    EXPECT_GE(change.count(), 4);
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.text(), QStringLiteral("abxy\ncd"));
    key(Qt::Key_Z, Qt::ControlModifier); // the typed letters are one step
    EXPECT_EQ(view.text(), QStringLiteral("ab\ncd"));
    for (const QKeyCombination redo : {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}) {
        key(redo.key(), redo.keyboardModifiers());
        EXPECT_EQ(view.text(), QStringLiteral("abxy\ncd"));
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(view.text(), QStringLiteral("ab\ncd"));
    }

    QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n2"));
    view.setSelStart(0);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view.text(), QStringLiteral("1\n2ab\ncd"));
    EXPECT_EQ(view.selStart(), 3);
}

TEST_F(ViewTest, InputMethodsCommitTextAndTheirPreeditIsNoText) {
    view.setText(QStringLiteral("ab"));
    view.setSelStart(1);
    QInputMethodEvent preedit(QStringLiteral("zhong"), {});
    QCoreApplication::sendEvent(&view, &preedit);
    EXPECT_EQ(view.text(), QStringLiteral("ab"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中文"));
    QCoreApplication::sendEvent(&view, &commit);
    EXPECT_EQ(view.text(), QStringLiteral("a中文b"));
    EXPECT_EQ(view.selStart(), 3);
    EXPECT_EQ(view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("a中文b"));

    view.setLocked(true);
    QCoreApplication::sendEvent(&view, &commit);
    EXPECT_EQ(view.text(), QStringLiteral("a中文b"));
}

TEST_F(ViewTest, ClicksPlaceTheCaretDragsSelectAndDoubleClicksSelectAWord) {
    view.setText(QStringLiteral("first line\r\nsecond line\r\nthird"));
    QWidget* area = view.viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(view.selStart(), 0);
    // A click far right of the last line puts the caret at its end.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(370, 280));
    EXPECT_EQ(view.selStart(), view.length());

    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(area, QPoint(370, 280));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(370, 280));
    EXPECT_EQ(view.selText(), view.text());

    QSignalSpy dbl(&view, &DocumentView::dblClick);
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(view.selText(), QStringLiteral("first"));
}

TEST_F(ViewTest, TheScrollBarsEndIsTheDocumentsEnd) {
    view.setText(numberedLines(2000, QStringLiteral("\n")) + QStringLiteral("最后一行"));
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(bar->maximum());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(370, 295));
    EXPECT_EQ(view.selStart(), view.length());
    bar->setValue(bar->maximum() / 2); // the bar counts characters
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_LE(view.selStart(), bar->maximum() / 2);
    EXPECT_GT(view.selStart(), bar->maximum() / 2 - 10); // the start of that line
}

TEST_F(ViewTest, APageLookOfLargerSpacingHoldsFewerLinesAPage) {
    view.setText(numberedLines(400));
    view.setLocked(true);
    key(Qt::Key_PageDown);
    const int plain = view.selStart();
    EXPECT_FALSE(view.setLineSpacing(3));
    EXPECT_FALSE(view.setPageMargins(-1));
    EXPECT_TRUE(view.setLineSpacing(2));
    EXPECT_TRUE(view.setParagraphSpacing(10));
    EXPECT_TRUE(view.setPageMargins(40));
    view.setSelStart(0);
    key(Qt::Key_PageDown);
    EXPECT_GT(view.selStart(), 0);
    EXPECT_LT(view.selStart(), plain / 2);
}

// Reading on by itself: part of a line shifts the page without moving its first line; whole
// lines pass the top edge; the last page ends it, smooth or a page at a time.
TEST_F(ViewTest, TheTextScrollsByItselfUntilTheLastPageShows) {
    view.setText(numberedLines(60));
    const int lineHeight = view.rectAt(0).height();
    ASSERT_GT(lineHeight, 0);
    EXPECT_TRUE(view.scrollSmoothly(lineHeight / 2.0));
    EXPECT_EQ(view.firstShownOffset(), 0);
    EXPECT_LT(view.rectAt(0).top(), 0); // half the first line is above the edge
    EXPECT_TRUE(view.scrollSmoothly(lineHeight * 2.6));
    EXPECT_EQ(view.firstShownOffset(), numberedLines(3).size());
    EXPECT_EQ(view.selStart(), 0); // the caret stays where it was

    while (view.scrollSmoothly(lineHeight * 5)) {
    }
    const int last = view.firstShownOffset();
    EXPECT_GT(last, numberedLines(30).size());
    EXPECT_EQ(view.rectAt(last).top(), 0); // the last page shows whole
    EXPECT_FALSE(view.scrollSmoothly(lineHeight));

    view.showAtTop(0);
    EXPECT_TRUE(view.turnPage());
    const int page = view.firstShownOffset();
    EXPECT_GT(page, numberedLines(5).size());
    while (view.turnPage()) {
    }
    EXPECT_EQ(view.firstShownOffset(), last);
}

// The rest of a document, read in pieces that come only as the test lets each one go: what
// waits for text not let go yet would never return.
class HeldBackRead {
  public:
    explicit HeldBackRead(QStringList pieces) : state_(std::make_shared<State>()) {
        state_->pieces = std::move(pieces);
    }
    ~HeldBackRead() { state_->gate.release(1000); } // a reading left blocked would hang the view
    DocumentView::ReadRest reader() const {
        return [state = state_](const DocumentView::More& more, const DocumentView::Spare&) {
            for (const QString& piece : state->pieces) {
                state->gate.acquire();
                if (!more(IndexedText(piece), 0.5))
                    break;
            }
            return true;
        };
    }
    void letGo(int pieces = 1) { state_->gate.release(pieces); }

  private:
    struct State {
        QStringList pieces;
        QSemaphore gate;
    };
    std::shared_ptr<State> state_;
};

TEST_F(ViewTest, KeysWhileTheRestIsReadWaitOnlyForTheTextTheyNeed) {
    const QString head = numberedLines(12000); // more than the keys look ahead
    const QStringList rest{numberedLines(3000), numberedLines(3000)};
    HeldBackRead read(rest);
    QSignalSpy change(&view, &DocumentView::change);
    QSignalSpy ended(&view, &DocumentView::readEnded); // what waits for the whole text hears it
    view.setText(IndexedText(head), read.reader(), head.size() + rest.join(QString()).size());
    EXPECT_EQ(change.count(), 1);
    EXPECT_TRUE(view.loading());

    key(Qt::Key_PageDown);
    const int paged = view.selStart();
    EXPECT_GT(paged, 0);
    key(Qt::Key_X); // typed near the start while the end is unread
    EXPECT_EQ(view.selStart(), paged + 1);
    EXPECT_TRUE(view.loading());
    EXPECT_EQ(ended.count(), 0);

    // Ctrl+End needs the end: the key is kept, the window answering, until the end is read.
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(view.loading());
    EXPECT_EQ(view.selStart(), paged + 1);
    read.letGo(2);
    QTRY_VERIFY(!view.loading());
    QString whole = head + rest.join(QString());
    whole.insert(paged, u'x');
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(view.selStart(), whole.size());
    EXPECT_EQ(view.text(), whole);
    EXPECT_EQ(change.count(), 2); // the typed x; the text read is no change
    view.undo();
    EXPECT_EQ(view.text(), head + rest.join(QString()));
}

// Keys that need the whole text, pressed while it is read, do not hold the window up: they are
// kept and carried out once it is all there, unless the user moved on (another jump, a click,
// another book) meanwhile.
TEST_F(ViewTest, KeysNeedingTheWholeTextAreCarriedOutOnceItIsRead) {
    const QString head = numberedLines(12000);
    const QStringList rest{numberedLines(3000), numberedLines(3000)};
    const QString whole = head + rest.join(QString());
    const auto click = [this] { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, {30, 8}); };
    const struct {
        const char* name;
        std::function<void()> keys;
        int caret;      // once the rest is read; -1 where the keys left it
        int selected;   // characters
        QString copied; // what the clipboard holds then, if the case copies
        QString text;   // the text then, if the keys changed it
    } cases[] = {
        {"ctrl+end", [this] { key(Qt::Key_End, Qt::ControlModifier); }, int(whole.size()), 0, {},
         {}},
        {"ctrl+a, ctrl+c",
         [this] {
             key(Qt::Key_A, Qt::ControlModifier);
             key(Qt::Key_C, Qt::ControlModifier);
         },
         0, int(whole.size()), withLineFeeds(whole), {}},
        {"ctrl+a, x", // typed over the whole text, as it would have been had it waited
         [this] {
             key(Qt::Key_A, Qt::ControlModifier);
             key(Qt::Key_X);
         },
         1, 0, {}, QStringLiteral("x")},
        {"ctrl+end, y",
         [this] {
             key(Qt::Key_End, Qt::ControlModifier);
             key(Qt::Key_Y);
         },
         int(whole.size()) + 1, 0, {}, whole + u'y'},
        {"ctrl+a, ctrl+c, down", // the copy asked for is not lost to the key after it
         [this] {
             key(Qt::Key_A, Qt::ControlModifier);
             key(Qt::Key_C, Qt::ControlModifier);
             key(Qt::Key_Down);
         },
         int(whole.size()), 0, withLineFeeds(whole), {}},
        {"ctrl+end, altgr, down", // a modifier pressed alone does nothing: the arrow moves on
         [this] {
             key(Qt::Key_End, Qt::ControlModifier);
             QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_AltGr, QString(), {});
             key(Qt::Key_Down);
         },
         -1, 0, {}, {}},
        {"ctrl+end, ctrl+home",
         [this] {
             key(Qt::Key_End, Qt::ControlModifier);
             key(Qt::Key_Home, Qt::ControlModifier);
         },
         0, 0, {}, {}},
        {"ctrl+end, a click at the start",
         [&] {
             key(Qt::Key_End, Qt::ControlModifier);
             click();
         },
         -1, 0, {}, {}},
    };
    for (const auto& c : cases) {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        HeldBackRead read(rest);
        view.setText(IndexedText(head), read.reader(), whole.size());
        key(Qt::Key_PageDown);
        c.keys();
        // Nothing waited: the rest is not read, and the caret is not at the end yet.
        EXPECT_TRUE(view.loading()) << c.name;
        const int meanwhile = view.selStart();
        EXPECT_LT(meanwhile, head.size()) << c.name;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")) << c.name;
        read.letGo(); // the keys wait on through a piece that is not the end
        QTRY_VERIFY(view.verticalScrollBar()->maximum() > head.size());
        EXPECT_TRUE(view.loading()) << c.name;
        EXPECT_EQ(view.selStart(), meanwhile) << c.name;
        read.letGo();
        QTRY_VERIFY(!view.loading());
        EXPECT_EQ(view.selStart(), c.caret >= 0 ? c.caret : meanwhile) << c.name;
        EXPECT_EQ(view.selLength(), c.selected) << c.name;
        if (!c.copied.isNull()) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied) << c.name;
        }
        EXPECT_EQ(view.text(), c.text.isNull() ? whole : c.text) << c.name;
    }

    // Another book opened, or the view closed, while a key waits: the key goes with the book.
    HeldBackRead read(rest);
    view.setText(IndexedText(head), read.reader(), whole.size());
    key(Qt::Key_End, Qt::ControlModifier);
    read.letGo(2); // on their way as the other book comes
    view.setText(QStringLiteral("另一本书\r\n"));
    QTest::qWait(20);
    EXPECT_EQ(view.selStart(), 0);
    auto closed = std::make_unique<DocumentView>();
    HeldBackRead last(rest);
    closed->setText(IndexedText(head), last.reader(), whole.size());
    QTest::keyClick(closed.get(), Qt::Key_End, Qt::ControlModifier);
    last.letGo(2); // its pieces are on their way to the view as it goes
    closed.reset();
    QTest::qWait(20);
}

TEST_F(ViewTest, APlaceNotReadYetIsTakenAsSoonAsItsPartIsRead) {
    const QString head = numberedLines(50);
    const QStringList rest{numberedLines(20000), numberedLines(20000)};
    HeldBackRead read(rest);
    view.setText(IndexedText(head), read.reader(), head.size() + rest.join(QString()).size());
    const int place = int(head.size() + numberedLines(100).size()); // a line's start in piece one
    view.showAtTop(place); // no wait: the place stands for the caret until it is read
    EXPECT_EQ(view.selStart(), place);
    EXPECT_EQ(view.firstShownOffset(), place);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);

    read.letGo(); // the part holding the place, not the rest
    QTRY_COMPARE(view.verticalScrollBar()->value(), place);
    EXPECT_TRUE(view.loading());
    EXPECT_EQ(view.selStart(), place);
    key(Qt::Key_Down);
    EXPECT_EQ(view.selStart(), place + QStringLiteral("第100行\r\n").size());

    read.letGo();
    EXPECT_EQ(view.text(), head + rest.join(QString())); // the whole text waits for the rest
    EXPECT_FALSE(view.loading());
}

// A book closed the moment its last piece is read: the reading thread, which still wakes the
// view after handing that piece over, is waited for, never left to wake a view that is gone.
TEST(ViewReading, AViewClosedAsTheLastPieceComesLeavesNoReadingBehind) {
    const DocumentView::ReadRest lastPiece = [](const DocumentView::More& more,
                                                  const DocumentView::Spare&) {
        return more(IndexedText(QStringLiteral("尾")), 1);
    };
    auto view = std::make_unique<DocumentView>();
    for (int i = 0; i < 20000; ++i) {
        view->setText(IndexedText(QStringLiteral("头\n")), lastPiece, 3);
        ASSERT_EQ(view->text(), QStringLiteral("头\n尾"));
        // Made before the old one goes, so that a wake posted to it late finds freed memory
        // instead of a new view in its place.
        view = std::make_unique<DocumentView>();
        QCoreApplication::sendPostedEvents();
    }
}

// The rest is read once the head is on screen, not while the program starts and paints it;
// what needs the text, or a moment out of sight, starts the reading all the same.
TEST(ViewReading, TheRestIsReadOnceTheHeadIsPaintedOrNeeded) {
    std::atomic<int> started = 0;
    const DocumentView::ReadRest rest = [&started](const DocumentView::More& more,
                                                   const DocumentView::Spare&) {
        ++started;
        return more(IndexedText(QStringLiteral("尾")), 1);
    };
    const IndexedText head(QStringLiteral("头\n"));
    DocumentView shown;
    shown.resize(200, 100);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    shown.setText(head, rest, 3);
    QThread::msleep(50); // a reading started at once would have begun
    EXPECT_EQ(started, 0);
    shown.viewport()->repaint();
    QTRY_COMPARE(started.load(), 1);
    QTRY_VERIFY(!shown.loading());
    EXPECT_EQ(shown.text(), QStringLiteral("头\n尾"));

    DocumentView needed; // never shown
    needed.setText(head, rest, 3);
    EXPECT_EQ(needed.text(), QStringLiteral("头\n尾"));
    EXPECT_EQ(started, 2);

    DocumentView unseen;
    unseen.setText(head, rest, 3);
    QTRY_VERIFY(!unseen.loading());
    EXPECT_EQ(started, 3);
}

TEST_F(ViewTest, SelectionColourRunsAndTheTextColour) {
    view.setText(QStringLiteral("abcdef"));
    view.setSelStart(1);
    view.setSelLength(2);
    EXPECT_TRUE(view.setSelColor(0x0000FF));
    EXPECT_EQ(view.selColor(), 0x0000FF);
    view.setSelStart(4);
    EXPECT_EQ(view.selColor(), 0xFFFFFF);     // the view's own text colour
    EXPECT_TRUE(view.setForeColor(0x00FF00)); // the whole text, runs included
    view.setSelStart(1);
    EXPECT_EQ(view.selColor(), 0x00FF00);
}

} // namespace
