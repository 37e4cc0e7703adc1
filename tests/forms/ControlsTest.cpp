/*
 * Unit tests for the control wrappers used by the reader's forms: the DocumentView text widget,
 * VbTimer, OptionGroup, VbLabel, MenuArray and the vb tag helpers. Each test builds its control on
 * its own and checks it through public setters and getters, Qt signals caught by QSignalSpy, and
 * simulated key presses. No state is shared between the tests.
 */
#include "platform/controls/MenuArray.h"
#include "platform/controls/VbControls.h"
#include "platform/controls/VbTimer.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

TEST(DocumentView, KeepsTextExactlyAsSet) {
    // The cases mix CR LF, bare LF, bare CR, a null string, Unicode spaces and separators, and a
    // lone low surrogate. setText must hand each one back unchanged, so no line-end conversion or
    // re-encoding may happen on the way in or out.
    const QString cases[] = {
        QStringLiteral("a\r\nb\r\n"),
        QStringLiteral("a\nb"),
        QStringLiteral("a\rb\r"),
        QStringLiteral("a\r\nb\nc\rd"),
        QStringLiteral("\r\n\r\n"),
        QString(),
        QString::fromUtf8("\u00a0nbsp\ttab\u2028ls\u3000"),
        QString(QChar(0xDC80)) + QStringLiteral("x"),
    };
    DocumentView view;
    for (const QString& text : cases) {
        view.setText(text);
        EXPECT_EQ(view.text(), text) << text.toStdString();
    }
}

TEST(DocumentView, CaretOffsetsCountLineEndsAsTheyAre) {
    DocumentView view;
    const QString text = QStringLiteral("ab\r\ncd\nef\r\ngh");
    view.setText(text);
    // In "ab\r\ncd\nef\r\ngh" each listed offset lies outside a CR LF pair: 2 is before the first
    // CR, 4 is after its LF, 7 is after the bare LF and 11 is after the second CR LF. The last,
    // 13, is the text's length, which is the end.
    for (int offset : {0, 2, 4, 5, 7, 8, 11, 12, 13}) {
        view.setSelStart(offset);
        EXPECT_EQ(view.selStart(), offset);
    }
    view.setSelStart(3); // between CR and LF: the caret stays at the line's end
    EXPECT_EQ(view.selStart(), 2);
    // An offset past the end is clamped to the length, 13.
    view.setSelStart(1000);
    EXPECT_EQ(view.selStart(), text.size());

    // In "12\r\n34\r\n56", offset 8 is just after the second CR LF, so two characters from there
    // select "56".
    view.setText(QStringLiteral("12\r\n34\r\n56"));
    view.setSelStart(8);
    EXPECT_EQ(view.selStart(), 8);
    view.setSelLength(2);
    EXPECT_EQ(view.selText(), QStringLiteral("56"));
}

TEST(DocumentView, SelectedTextAndTypingKeepTheDocumentsLineEnds) {
    DocumentView view;
    view.setText(QStringLiteral("ab\r\ncd"));
    view.setSelStart(1);
    view.setSelLength(4); // "b", the line end, "c"
    EXPECT_EQ(view.selText(), QStringLiteral("b\r\nc"));
    // The typed "X\nY" has a bare LF, yet the expected text holds CR LF, so replacing a selection
    // turns inserted line ends into the document's own.
    view.setSelText(QStringLiteral("X\nY"));
    EXPECT_EQ(view.text(), QStringLiteral("aX\r\nYd"));
}

TEST(DocumentView, ChangeIsRaisedBySettingTheText) {
    DocumentView view;
    QSignalSpy change(&view, &DocumentView::change);
    view.setText(QStringLiteral("x"));
    // EXPECT_GE only requires that one setText raises change at least once, without fixing how
    // many times.
    EXPECT_GE(change.count(), 1);
}

TEST(DocumentView, RefusesImpossibleFontSizesAndColours) {
    DocumentView view;
    // Zero and 1e9 are refused and leave the size at 18, the starting size the next check expects.
    EXPECT_FALSE(view.setFontSize(0));
    EXPECT_FALSE(view.setFontSize(1e9));
    EXPECT_DOUBLE_EQ(view.fontSize(), 18);
    EXPECT_TRUE(view.setFontSize(10.5));
    EXPECT_DOUBLE_EQ(view.fontSize(), 10.5);

    // 0x1000000 is one past the largest BBGGRR value, 0xFFFFFF, so it is refused and the colour
    // stays 0.
    EXPECT_FALSE(view.setBackColor(0x1000000));
    EXPECT_EQ(view.backColor(), 0);
    EXPECT_TRUE(view.setBackColor(0x0000FF)); // red, in BBGGRR
    EXPECT_EQ(view.palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_TRUE(view.setForeColor(int(0x80000008u))); // a system colour is kept as given
    EXPECT_EQ(view.foreColor(), int(0x80000008u));
}

TEST(DocumentView, ALockedViewKeepsAKeyboardCaretAndUnlockingMakesItEditable) {
    DocumentView view;
    view.setText(QStringLiteral("abc"));
    view.setLocked(true);
    // While the view is locked, the Right arrow still moves the caret from 0 to 1, but typing and
    // Backspace change nothing.
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClicks(&view, QStringLiteral("x"));
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(view.text(), QStringLiteral("abc"));
    EXPECT_EQ(view.selStart(), 1);
    view.setLocked(false);
    // Once the view is unlocked, x goes in at caret 1, giving "axbc", and Delete removes the b
    // after it, leaving "axc".
    QTest::keyClicks(&view, QStringLiteral("x"));
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(view.text(), QStringLiteral("axc"));
}

TEST(VbTimer, TicksOnlyWhenEnabledWithAnInterval) {
    // running() needs both an enabled timer and a non-zero interval. With 0 it stays off, and
    // setting 65535, the largest value accepted, starts it; 65536 and -1 are refused and keep
    // 65535.
    VbTimer timer(0, true);
    EXPECT_FALSE(timer.running());
    EXPECT_TRUE(timer.setInterval(65535));
    EXPECT_TRUE(timer.running());
    EXPECT_FALSE(timer.setInterval(65536));
    EXPECT_FALSE(timer.setInterval(-1));
    EXPECT_EQ(timer.interval(), 65535);
    timer.setEnabled(false);
    EXPECT_FALSE(timer.running());
}

TEST(OptionGroup, SelectingFromCodeClicksAndClearsTheOthers) {
    QRadioButton a, b, c;
    OptionGroup group;
    for (QRadioButton* r : {&a, &b, &c})
        group.add(r);
    QSignalSpy clicked(&group, &OptionGroup::clicked);

    // Each setValue(i, true) raises clicked with the index, so two calls give two signals, the
    // second carrying 2. Selecting 2 also clears 0.
    group.setValue(0, true);
    group.setValue(2, true);
    EXPECT_FALSE(group.value(0));
    EXPECT_TRUE(group.value(2));
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 2);

    group.setValue(2, false); // clearing raises nothing and may leave none selected
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_FALSE(group.value(0) || group.value(1) || group.value(2));

    // A user's click raises clicked as well, even a second click on the option already selected,
    // so the count goes from 2 to 4.
    b.click(); // a user's click
    b.click(); // a click on the selected option keeps it
    EXPECT_TRUE(group.value(1));
    EXPECT_EQ(clicked.count(), 4);
}

TEST(VbLabel, CaptionChangeRaisesChange) {
    VbLabel label;
    QSignalSpy change(&label, &VbLabel::change);
    // Setting the same caption twice raises change only once, so the empty-to-"a" step and the
    // change to "b" give a count of 2.
    label.setCaption(QStringLiteral("a"));
    label.setCaption(QStringLiteral("a"));
    label.setCaption(QStringLiteral("b"));
    EXPECT_EQ(change.count(), 2);
}

TEST(MenuArray, GrowsBeforeItsAnchorAndReportsIndexes) {
    QMenu menu;
    QAction* first = menu.addAction(QStringLiteral("0"));
    QAction* anchor = menu.addSeparator();
    // first is item 0 and the separator is the anchor. Each load() puts a new action just before
    // the anchor, so after two loads the actions read 0, 1, 2 and then the separator.
    MenuArray array(&menu, first, anchor);
    array.load()->setText(QStringLiteral("1"));
    array.load()->setText(QStringLiteral("2"));
    ASSERT_EQ(array.count(), 3);
    EXPECT_EQ(menu.actions().indexOf(array.item(2)), 2);
    EXPECT_EQ(menu.actions().last(), anchor);

    QSignalSpy clicked(&array, &MenuArray::clicked);
    // Triggering an item's action raises the array's clicked signal with that item's index.
    array.item(2)->trigger();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);

    // The first two unloads remove items 2 and 1. The third finds only item 0 and leaves it, as
    // the count of 1 and the first action show.
    array.unloadLast();
    array.unloadLast();
    array.unloadLast(); // item 0 stays
    EXPECT_EQ(array.count(), 1);
    EXPECT_EQ(array.item(0), first);
}

TEST(Tag, TravelsWithTheObject) {
    QObject o;
    // An object with no tag reads back as a null QString. The tag holds any string, here "true".
    EXPECT_EQ(vb::tag(&o), QString());
    vb::setTag(&o, QStringLiteral("true"));
    EXPECT_EQ(vb::tag(&o), QStringLiteral("true"));
}

} // namespace
