/*
 * Tests a novel shown in simplified script, with runs of empty lines pressed and paragraphs
 * indented, while the file keeps its own text. At setup the fixture writes the generated novel to
 * 書.txt and loads it, shown as it is. Each test turns switches on through ShownDocument and waits
 * until the view holds the made text. It then checks that bookmarks, jumps, the history and the
 * caret give back the file's offsets, and that edits are refused while made text is shown. With
 * all three switches off, the view shows the file's own text again.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "reader/BookmarkCommands.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/Frmfind.h"
#include "reader/History.h"
#include "reader/JumpList.h"
#include "reader/ReadingPlace.h"
#include "reader/ShownDocument.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// A traditional novel whose paragraphs are parted by runs of empty lines and start unindented:
// pressed and indented, every offset after its start moves.
QString novel() {
    // The title is followed by three empty lines, so the first break in the book is a run that
    // pressing shortens to one empty line, as the first test's expected start shows.
    QString text = QStringLiteral("青燈記\r\n\r\n\r\n\r\n");
    // The headings are written in traditional script, so the tests look them up in the file as 歸來
    // and in the shown text as 归来.
    for (const char* heading : {"第一章 開始", "第二章 歸來", "第三章 離開"}) {
        text += QString::fromUtf8(heading) + QStringLiteral("\r\n\r\n\r\n");
        // Each chapter holds 40 identical unindented lines, each followed by two empty lines, so
        // every line both gains an indent and loses part of its run when shown.
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("他們說，這個軟體很好用。\r\n\r\n\r\n");
    }
    return text;
}

// Every test starts on a fresh program: an 800×600 reader with the novel written to 書.txt and
// loaded.
class ShownText : public ProgramFixture {
  protected:
    void SetUp() override {
        // Loading with an empty path starts the program without a document; the book is opened
        // only after its file is written.
        lifecycle::Load(*program, QString());
        f().resize(800, 600);
        writeFile("書.txt", text.toUtf8());
        loader::LoadDocument(f(), file("書.txt"));
    }
    Form1& f() { return program->form1(); }
    // The Text1 view of the main form; shown() holds the switches that decide what this view
    // shows.
    DocumentView& view() { return *f().Text1; }
    ShownDocument& shown() { return *f().shownDocument; }
    // Everything on: simplified, empty lines pressed, paragraphs indented.
    void showEverything() {
        shown().setPressBlankLines(true);
        shown().setIndent(true);
        shown().setScript(ShownDocument::Script::Simplified);
        // The made text is ready only after the switches are set, so offsets in the view must not
        // be read before waitUntilShown returns.
        waitUntilShown();
    }
    void waitUntilShown() {
        // First the making must be over and the view must hold the made text, then the view must
        // have finished loading it; text() read earlier gives the file's text or a partly loaded
        // one.
        QTRY_VERIFY(!shown().making() && view().showsMadeText());
        QTRY_VERIFY(!view().loading());
    }
    // fileOffsetOf searches the file's text and shownOffsetOf what the view shows now, so each
    // needs the piece in the matching script; both give -1 when the piece is absent.
    int fileOffsetOf(const char* piece) const { return int(text.indexOf(QString::fromUtf8(piece))); }
    int shownOffsetOf(const char* piece) { return int(view().text().indexOf(QString::fromUtf8(piece))); }

    // Built once per test, this text is both the file's content and what fileText() and the
    // unshown view are compared with.
    const QString text = novel();
};

TEST_F(ShownText, TheBookShowsConvertedPressedAndIndentedAndTheFileStaysAsItWas) {
    // The file's bytes are kept to prove that showing never writes back to the file.
    const QByteArray before = readFile("書.txt");
    showEverything();
    const QString shownText = view().text();
    // The title and the heading each gain two ideographic spaces and become simplified, and each
    // run of empty lines after them is pressed to a single empty line (two CRLFs).
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("\u3000\u3000青灯记\r\n\r\n\u3000\u3000第一章 开始\r\n\r\n"
                                                    "\u3000\u3000他们说，这个软体很好用。\r\n\r\n")))
        << shownText.left(60).toStdString();
    // No run of two or more empty lines survives anywhere in the shown text.
    EXPECT_FALSE(shownText.contains(QStringLiteral("\r\n\r\n\r\n")));
    EXPECT_EQ(view().fileText(), text);
    EXPECT_EQ(readFile("書.txt"), before);

    shown().setScript(ShownDocument::Script::AsIs);
    shown().setPressBlankLines(false);
    shown().setIndent(false);
    // With every switch off the view drops the made text at once: the check follows the setters
    // with no wait.
    EXPECT_FALSE(view().showsMadeText());
    EXPECT_EQ(view().text(), text);
}

TEST_F(ShownText, ABookmarkMadeWhileShownIsKeptAtItsPlaceInTheFile) {
    showEverything();
    // The heading's prefix and its space take 4 characters, so +4 puts the caret just before 归来.
    view().setSelStart(shownOffsetOf("第二章 归来") + 4);
    f().addBookmark->trigger();
    const QList<bookmarks::Bookmark> marks = bookmark_commands::Of(f(), file("書.txt"));
    ASSERT_EQ(marks.size(), 1);
    // The bookmark is stored in the file's offsets: the shown offset of 第二章 归来 plus 4 becomes the
    // file offset of 第二章 歸來 plus 4.
    EXPECT_EQ(marks[0].offset, fileOffsetOf("第二章 歸來") + 4);

    // Listed and followed, it brings the same place back, shown or not.
    view().setSelStart(0);
    // The caret is moved away first, so that following the bookmark must really move it.
    f().bookmarkList->trigger();
    JumpList& list = f().bookmarkListWindow();
    list.setCurrentEntry(0);
    list.Go->click();
    // While the made text is shown, the stored file offset is mapped back into the shown text.
    EXPECT_EQ(view().selStart(), shownOffsetOf("第二章 归来") + 4);
    list.hide();

    shown().setScript(ShownDocument::Script::AsIs);
    shown().setPressBlankLines(false);
    shown().setIndent(false);
    f().bookmarkList->trigger();
    list.setCurrentEntry(0);
    list.Go->click();
    // Followed again with nothing made, the same entry lands on the file offset itself.
    EXPECT_EQ(view().selStart(), fileOffsetOf("第二章 歸來") + 4);
}

TEST_F(ShownText, ThePlaceIsKeptThroughEverySwitchAndTheNextRun) {
    // Nothing is made yet at this point, so showAtTop is given a file offset.
    view().showAtTop(fileOffsetOf("第三章"));
    showEverything();
    EXPECT_EQ(view().firstShownOffset(), shownOffsetOf("第三章"));
    // reading_place::Position reports the file's offset even while the made text is on top.
    EXPECT_EQ(reading_place::Position(view()), fileOffsetOf("第三章"));

    // Turning one switch off leaves the other two on, so a new text is made and must be waited
    // for.
    shown().setIndent(false);
    waitUntilShown();
    EXPECT_EQ(view().firstShownOffset(), shownOffsetOf("第三章"));

    // Kept in the history in the file's offsets; the book opens shown so again, there.
    history::SaveHistory(f());
    // The history is saved and then loaded again, and the remembered caret holds the file's
    // offset.
    history::LoadHistory(f());
    EXPECT_EQ(history::RememberedCaret(f(), file("書.txt")), fileOffsetOf("第三章"));
    // Unload, restart and Load stand for a new run; that run shows 第三章 离开 without the test setting
    // any switch.
    lifecycle::Unload(*program);
    restart();
    lifecycle::Load(*program, QString());
    f().resize(800, 600);
    loader::LoadDocument(f(), file("書.txt"));
    waitUntilShown();
    EXPECT_TRUE(view().text().contains(QStringLiteral("第三章 离开")));
    EXPECT_EQ(view().firstShownOffset(), shownOffsetOf("第三章"));
}

TEST_F(ShownText, AJumpMadeWhileShownGoesBackRightOnceShownAsItIs) {
    showEverything();
    view().showAtTop(shownOffsetOf("第二章"));
    // jumpTo is given a shown offset while the made text is shown, and the place it leaves from
    // becomes the place to jump back to.
    f().jumpTo(shownOffsetOf("第三章"));
    EXPECT_EQ(view().firstShownOffset(), shownOffsetOf("第三章"));
    shown().setScript(ShownDocument::Script::AsIs);
    shown().setPressBlankLines(false);
    shown().setIndent(false);
    EXPECT_EQ(view().firstShownOffset(), fileOffsetOf("第三章"));
    f().jumpBackItem->trigger();
    // The jump back, recorded while made text was shown, lands on the file offset of 第二章 once the
    // text is shown as it is.
    EXPECT_EQ(view().firstShownOffset(), fileOffsetOf("第二章"));
}

TEST_F(ShownText, AnEditIsRefusedWithTheReasonAndChangesNothing) {
    // Editing is allowed and the view is unlocked, so the only reason left for a refusal is the
    // shown text.
    f().setEditingEnabled(true);
    view().setLocked(false);
    showEverything();
    const QString before = view().text();
    view().setFocus();
    // A typed character and a backspace are both tried; neither one changes the text or marks it
    // dirty.
    QTest::keyClicks(&view(), QStringLiteral("x"));
    QTest::keyClick(&view(), Qt::Key_Backspace);
    EXPECT_EQ(view().text(), before);
    EXPECT_FALSE(program->m.TextDirty);
    ASSERT_FALSE(fake.dialogs.messages.isEmpty());
    // The refusal is told through the fake dialogs, and its text must name the reason.
    EXPECT_TRUE(fake.dialogs.messages.last().text.contains(QStringLiteral("不能编辑")))
        << fake.dialogs.messages.last().text.toStdString();

    // Shown as it is again, the text takes edits.
    shown().setScript(ShownDocument::Script::AsIs);
    shown().setPressBlankLines(false);
    shown().setIndent(false);
    // With the caret at 0, the typed x goes in front of the file's first character.
    view().setSelStart(0);
    QTest::keyClicks(&view(), QStringLiteral("x"));
    EXPECT_EQ(view().text(), u'x' + text);
}

// The replace dialog stays on top of the reader: a refusal shown over the reader opened behind
// it, and the dialog went on to claim replacements that never happened.
TEST_F(ShownText, ReplacingInAShownTextIsRefusedOverTheDialogAndClaimsNothing) {
    // The script switch alone is enough to make the text uneditable.
    f().setEditingEnabled(true);
    view().setLocked(false);
    shown().setScript(ShownDocument::Script::Simplified);
    waitUntilShown();
    const QString before = view().text();
    const QByteArray fileBefore = readFile("書.txt");
    // The reader must be the active window before Ctrl+H, so that the key reaches the view and
    // opens the replace dialog.
    f().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    view().setFocus();
    view().setSelStart(0);
    QTest::keyClick(&view(), Qt::Key_H, Qt::ControlModifier);
    Frmfind& dialog = f().findDialog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.Text1->setText(QStringLiteral("他们"));
    dialog.Text2->setText(QStringLiteral("QQ"));
    // Messages are counted from here on, so only those that the replacing causes are checked.
    const qsizetype said = fake.dialogs.messages.size();

    // 全部替换 by its access key, as the user presses it: the button clicks itself shortly after.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    // The access key's click comes later, so the test waits for the message instead of waiting a
    // fixed time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.dialogs.messages.size() > said; }));
    // A single refusal in all, not one for each match.
    ASSERT_EQ(fake.dialogs.messages.size(), said + 1);
    EXPECT_EQ(view().text(), before);
    EXPECT_FALSE(program->m.TextDirty);
    EXPECT_FALSE(f().windowTitle().startsWith(u'*'));
    EXPECT_EQ(dialog.Note->text(), QString()); // no count of replacements that never happened
    EXPECT_TRUE(fake.dialogs.messages.last().text.contains(QStringLiteral("不能编辑")));
    // The refusal is owned by the dialog, so it shows in front of the dialog.
    EXPECT_EQ(fake.dialogs.messageOwners.last(), &dialog);

    // 替换 on a match found: refused the same way, and the match stays selected.
    QTest::mouseClick(dialog.Command1, Qt::LeftButton);
    ASSERT_EQ(view().selText(), QStringLiteral("他们"));
    const int match = view().selStart();
    // Command2 tries to replace the selected match and is refused with a second message.
    QTest::mouseClick(dialog.Command2, Qt::LeftButton);
    EXPECT_EQ(view().text(), before);
    EXPECT_EQ(view().selStart(), match);
    EXPECT_EQ(view().selText(), QStringLiteral("他们"));
    ASSERT_EQ(fake.dialogs.messages.size(), said + 2);
    EXPECT_EQ(fake.dialogs.messageOwners.last(), &dialog);
    EXPECT_EQ(readFile("書.txt"), fileBefore);
}

TEST_F(ShownText, ChangesNotSavedAreNotHiddenBehindAShownText) {
    f().setEditingEnabled(true);
    view().setLocked(false);
    view().setSelStart(0);
    QTest::keyClicks(&view(), QStringLiteral("x"));
    ASSERT_TRUE(program->m.TextDirty);
    // Turning on the pressing of blank lines while the text is dirty is refused with a 未保存
    // message, and the edited text stays in view.
    f().pressBlankLinesItem->trigger();
    EXPECT_FALSE(view().showsMadeText());
    EXPECT_TRUE(fake.dialogs.messages.last().text.contains(QStringLiteral("未保存")));
    EXPECT_EQ(view().text(), u'x' + text);
    // Refused, so not in force: neither kept nor ticked in the menu.
    EXPECT_FALSE(shown().pressBlankLines());
    EXPECT_FALSE(f().pressBlankLinesItem->isChecked());
    // The script switch is refused in the same way and stays at AsIs.
    shown().setScript(ShownDocument::Script::Simplified);
    EXPECT_EQ(shown().script(), ShownDocument::Script::AsIs);
    // Two messages in all, one for each refused switch.
    EXPECT_EQ(fake.dialogs.messages.size(), 2);
}

} // namespace
