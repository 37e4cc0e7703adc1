/*
 * Integration tests for editing, saving, backup copies and clipboard commands in the reader
 * window. Each test starts a program with SaveVisible=True in Options.ini and no document. It then
 * loads files written in the fixture folder, triggers Form1 actions or calls
 * editing::AutoSaveTick, and checks files on disk, program state and the fake dialogs. A document
 * named *.txt gets its backup beside it with the .t ending, and the tests pin down when that copy
 * is written, kept and deleted.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "book/DocumentFile.h"
#include "platform/codec/Codec.h"
#include "reader/BackupCopy.h"
#include "reader/BookmarkCommands.h"
#include "reader/DocumentLoader.h"
#include "reader/Editing.h"
#include "reader/Form1.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTest>

namespace {

class Editing : public ProgramFixture {
  protected:
    void SetUp() override {
        writeFile("Options.ini", "[OPTION]\r\nSaveVisible=True\r\n");
        lifecycle::Load(*program, QString());
    }
    Form1& f() { return program->form1(); }
    // Selects the range from from up to to by setting the caret and then the length.
    void select(int from, int to) {
        f().Text1->setSelStart(from);
        f().Text1->setSelLength(to - from);
    }
    // Calls the autosave tick directly instead of waiting for a timer, so the test can count
    // exactly which tick writes a copy.
    void autoSaveTicks(int n) {
        for (int i = 0; i < n; ++i)
            editing::AutoSaveTick(program->form1());
    }
};

TEST_F(Editing, SaveWritesAnExistingDocumentWithoutAskingAndDropsItsBackup) {
    writeFile("book.t", "backup"); // older than the book: nothing to offer
    writeFile("book.txt", "old");
    loader::LoadDocument(program->form1(), file("book.txt"));
    f().Text1->setText(QStringLiteral("abc"));
    f().Save->trigger();
    EXPECT_EQ(readFile("book.txt"), QByteArray("abc\r\n")); // n + 2 bytes
    // A successful save deletes book.t, clears the unsaved flag, shows the plain path in the title
    // and asks for no name.
    EXPECT_FALSE(QFile::exists(file("book.t")));
    EXPECT_FALSE(program->m.TextDirty);
    EXPECT_EQ(f().windowTitle(), file("book.txt"));
    EXPECT_TRUE(fake.dialogs.fileRequests.isEmpty());
}

TEST_F(Editing, AfterClearSaveAsksForANameAndGivesItTxtOnce) {
    // QIKONG leaves an untitled document with no file name, so the next save must ask for one.
    f().QIKONG->trigger();
    EXPECT_EQ(f().windowTitle(), QStringLiteral("未命名新文件"));
    f().Text1->setText(QStringLiteral("new"));
    // The answer has no ending, so .txt is appended and named becomes named.txt.
    fake.dialogs.fileAnswers.enqueue(file("named"));
    f().Save->trigger();
    ASSERT_EQ(fake.dialogs.fileRequests.size(), 1);
    EXPECT_EQ(fake.dialogs.fileRequests[0].title, QStringLiteral("保存"));
    EXPECT_EQ(fake.dialogs.fileRequests[0].initialFolder, dir.path());
    EXPECT_EQ(readFile("named.txt"), QByteArray("new\r\n"));
    EXPECT_EQ(program->m.CurrentFile, file("named.txt"));

    f().QIKONG->trigger();
    // other.TXT already ends in .txt, only in another case, so it is kept as given with no second
    // ending.
    fake.dialogs.fileAnswers.enqueue(file("other.TXT"));
    f().Save->trigger();
    EXPECT_TRUE(QFile::exists(file("other.TXT")));
}

TEST_F(Editing, ACancelledDialogWritesNothing) {
    f().QIKONG->trigger();
    f().Text1->setText(QStringLiteral("unsaved"));
    // No file answer is queued, so the save dialog counts as cancelled and the text stays unsaved
    // and unnamed.
    f().Save->trigger();
    EXPECT_TRUE(program->m.TextDirty);
    EXPECT_EQ(program->m.CurrentFile, QString());
}

TEST_F(Editing, AFailedWriteIsSaidAndKeepsTheTextChangedAndItsBackup) {
    writeFile("book.txt", "text");
    writeFile("book.t", "the edits so far");
    loader::LoadDocument(program->form1(), file("book.txt"));
    QFile::remove(file("book.txt"));
    // A folder under the book's name makes the write fail while the path still exists.
    QDir(dir.path()).mkdir(QStringLiteral("book.txt")); // exists, but cannot be written
    f().Text1->setText(QStringLiteral("text"));
    f().Save->trigger();
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].text, QStringLiteral("文件未保存"));
    EXPECT_TRUE(program->m.TextDirty);
    // After a failed save the backup keeps its contents, because the book on disk was not
    // replaced.
    EXPECT_EQ(readFile("book.t"), QByteArray("the edits so far"));
}

TEST_F(Editing, AutoSaveCopiesAChangedTextEveryFifthTickAndNeverTheSameTextTwice) {
    writeFile("big.txt", QByteArray(70000, 'b'));
    loader::LoadDocument(program->form1(), file("big.txt"));
    // Five ticks on unchanged text write no copy.
    autoSaveTicks(5);
    EXPECT_FALSE(QFile::exists(file("big.t"))); // unchanged: the file itself is the copy
    f().text12->setSelText(QStringLiteral("a"));
    // After a change four ticks are not enough, and the fifth writes big.t from the large view's
    // text.
    autoSaveTicks(4);
    EXPECT_FALSE(QFile::exists(file("big.t")));
    autoSaveTicks(1);
    EXPECT_EQ(readFile("big.t"), "a" + QByteArray(70000, 'b')); // the large view's text
    EXPECT_TRUE(program->m.TextDirty);

    QFile::remove(file("big.t"));
    // After the copy is deleted, five more ticks write nothing, because the text has not changed
    // since the last copy.
    autoSaveTicks(5);
    EXPECT_FALSE(QFile::exists(file("big.t"))); // nothing changed since that copy
    f().text12->setSelText(QStringLiteral("c"));
    // With editing turned off, even changed text is not copied, however many ticks pass.
    f().setEditingEnabled(false);
    autoSaveTicks(10);
    EXPECT_FALSE(QFile::exists(file("big.t")));
}

TEST_F(Editing, ALargeTextIsCopiedBesideTheReaderAndSaveWaitsForTheCopyBeforeDroppingIt) {
    writeFile("big.txt", QByteArray(70000, 'b'));
    loader::LoadDocument(program->form1(), file("big.txt"));
    // The text of 3 << 20 characters is large enough that the copy runs beside the reader while
    // the edit below happens.
    const QString large(3 << 20, u'长');
    f().text12->setText(large);
    autoSaveTicks(5);
    f().text12->setSelText(QStringLiteral("改")); // while the copy is written: it keeps its text
    // wait blocks until the background copy has finished, so the file can be read in full.
    f().backupCopy->wait();
    const codec::Encoding encoding = program->m.CurrentEncoding.encoding;
    // The copy holds the text as it was when the tick started, without the edit, encoded in the
    // document's encoding with CR LF added.
    EXPECT_EQ(readFile("big.t"), codec::encode(encoding, large + QStringLiteral("\r\n")));
    autoSaveTicks(5);
    // Five more ticks start a copy of the edited text. Save must let that copy finish before
    // deleting big.t, so no backup is left afterwards.
    f().Save->trigger();
    EXPECT_FALSE(QFile::exists(file("big.t")));
    EXPECT_EQ(readFile("big.txt"),
              codec::encode(encoding, QStringLiteral("改") + large + QStringLiteral("\r\n")));
}

TEST_F(Editing, BackupsOnlyForTxtNames) {
    // Only a name ending in .txt with something before it gets a backup path, made by replacing
    // .txt with .t.
    EXPECT_EQ(document_file::backupPath(QStringLiteral("/书/第3章.txt")),
              QStringLiteral("/书/第3章.t"));
    EXPECT_EQ(document_file::backupPath(QStringLiteral("/a.txtxx")),
              std::nullopt); // would be /a.txt
    EXPECT_EQ(document_file::backupPath(QStringLiteral(".txt")), std::nullopt);
    EXPECT_EQ(document_file::backupPath(QString()), std::nullopt);
}

TEST_F(Editing, ClipboardCommands) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    f().Text1->setText(QStringLiteral("ab\r\ncd"));
    select(1, 5); // "b", the line end, "c"
    f().Copy->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("b\nc")); // pasted back with the text's CR LF
    f().x->trigger();
    EXPECT_EQ(f().Text1->text(), QStringLiteral("ad"));
    // ZHT puts the clipboard text back, and its LF becomes the document's CR LF again.
    f().ZHT->trigger();
    EXPECT_EQ(f().Text1->text(), QStringLiteral("ab\r\ncd"));

    select(0, 2);
    f().Del->trigger();
    EXPECT_EQ(f().Text1->text(), QStringLiteral("\r\ncd"));
    // Undo brings back the two characters that Del removed.
    f().Undo->trigger();
    EXPECT_EQ(f().Text1->text(), QStringLiteral("ab\r\ncd"));

    clipboard->clear();
    select(0, 2);
    f().ZHT->trigger(); // no text on the clipboard: the selection goes
    EXPECT_EQ(f().Text1->text(), QStringLiteral("\r\ncd"));
    select(0, 0);
    // With an empty selection the cleared clipboard stays empty.
    f().Copy->trigger();
    EXPECT_EQ(clipboard->text(), QString());
}

TEST_F(Editing, TheCaptionMarksUnsavedChangesAndBookmarksFollowTheirText) {
    QString text;
    for (int chapter = 1; chapter <= 30; ++chapter)
        text += QStringLiteral("第%1章 雨\r\n").arg(chapter) +
                QStringLiteral("　　窗外的雨下了一夜，他一直没有睡着。\r\n").repeated(60);
    writeFile("book.txt", text.toUtf8()); // over 64 KB: the large view
    loader::LoadDocument(program->form1(), file("book.txt"));
    DocumentView* view = f().text12;
    ASSERT_FALSE(view->isHidden());
    f().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    view->setFocus();
    const int chapter3 = int(text.indexOf(QStringLiteral("第3章")));
    // Ctrl+D with chapter 3 at the top of the page sets a bookmark at that offset.
    view->showAtTop(chapter3);
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(bookmark_commands::Of(program->form1(), file("book.txt")).value(0).offset, chapter3);
    EXPECT_EQ(f().windowTitle(), file("book.txt"));

    // Typing two characters at offset 5, before the bookmark, puts * in the title and moves the
    // bookmark on by 2.
    view->setSelStart(5);
    QTest::keyClicks(view, QStringLiteral("ab"));
    EXPECT_EQ(f().windowTitle(), u'*' + file("book.txt"));
    EXPECT_EQ(bookmark_commands::Of(program->form1(), file("book.txt")).value(0).offset,
              chapter3 + 2);
    // Ctrl+Z undoes the typing and moves the bookmark back. Ctrl+Y redoes it and Ctrl+S saves,
    // which clears the mark.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(bookmark_commands::Of(program->form1(), file("book.txt")).value(0).offset, chapter3);
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f().windowTitle(), file("book.txt"));
    EXPECT_EQ(bookmark_commands::Of(program->form1(), file("book.txt")).value(0).offset,
              chapter3 + 2);
    // The saved file holds ab right after its first five characters, so the edit reached the disk.
    EXPECT_TRUE(readFile("book.txt").startsWith(text.left(5).toUtf8() + "ab"));
}

} // namespace
