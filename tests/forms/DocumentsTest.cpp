/*
 * Integration tests for opening, saving and remembering documents in the reader window, driven
 * through Form1's actions, the loader and the history module on a program from ProgramFixture. The
 * fixture writes books into a books folder, opens them with loader::LoadDocument, and reads back
 * the window title, both views, program state and the history file Lishi.ly. The fake dialogs
 * record every question and take answers from queues. A test answers a message or file request by
 * enqueueing before it acts, and an empty queue gives the default answer or a cancel. History
 * entries are the Lishi menu array's items from 1 on.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "book/HistoryFile.h"
#include "platform/AnsiCodec.h"
#include "platform/controls/MenuArray.h"
#include "platform/controls/VbControls.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/History.h"
#include "reader/NextFile.h"
#include "shell/Rules.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

namespace {

class Documents : public ProgramFixture {
  protected:
    // lifecycle::Load with an empty path starts the program without a document, so each test opens
    // only the books it writes itself.
    void SetUp() override {
        books = file("books");
        QDir().mkpath(books);
        lifecycle::Load(*program, QString());
    }
    Form1& f() { return program->form1(); }
    // Writes the bytes (by default "text") into the books folder and returns the full path, which
    // is what the title and the history entries show.
    QString book(const QString& name, const QByteArray& bytes = "text") {
        const QString path = books + u'/' + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    void load(const QString& path) { loader::LoadDocument(program->form1(), path); }
    // Item 0 of Lishi is not a history entry, so captions are collected from item 1 on. An empty
    // list means no remembered documents.
    QStringList menu() {
        QStringList captions;
        for (int i = 1; i < f().Lishi->count(); ++i)
            captions.append(f().Lishi->caption(i));
        return captions;
    }
    QByteArray historyBytes() { return readFile("Lishi.ly"); }
    // What opening another document through the menu or the arrow keys does first.
    void recordCaret() {
        // Saving and then reloading the history stores the current caret in the entry and rebuilds
        // the menu from the file, so the entry's tag holds the caret a later open uses.
        history::SaveHistory(program->form1());
        history::LoadHistory(program->form1());
    }
    void press(QWidget* target, Qt::Key key) {
        // The press is delivered straight to the target widget, and no release follows it.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    QString books;
};

TEST_F(Documents, SizeClassChoosesTheView) {
    // With 65535 bytes the text stays in Text1. One byte more, 65536, switches to text12 and
    // empties Text1, so the size limit lies between the two.
    load(book("small.txt", QByteArray(65535, 'a')));
    EXPECT_FALSE(f().Text1->isHidden());
    EXPECT_TRUE(f().text12->isHidden());
    EXPECT_EQ(f().activeView()->text().size(), 65535);

    load(book("large.txt", QByteArray(65536, 'a')));
    EXPECT_TRUE(f().Text1->isHidden());
    EXPECT_FALSE(f().text12->isHidden());
    EXPECT_EQ(f().Text1->text(), QString());
    EXPECT_EQ(f().text12->text().size(), 65536);
}

TEST_F(Documents, LoadingTrimsBlanksShowsThePathAndPutsTheCaretFirst) {
    // The file starts with two ASCII spaces and two ideographic spaces and ends with two ASCII
    // spaces. The expected text drops only the ASCII blanks and keeps the ideographic indent.
    const QString path =
        book("a.txt", ansi::encode(QString::fromUtf8("  \u3000\u3000第一章\r\n正文  ")));
    // Text set beforehand must be replaced entirely by the loaded document.
    f().Text1->setText(QStringLiteral("old"));
    load(path);
    EXPECT_EQ(f().Text1->text(), QString::fromUtf8("\u3000\u3000第一章\r\n正文"));
    EXPECT_EQ(f().Text1->selStart(), 0);
    EXPECT_EQ(f().windowTitle(), path);
    EXPECT_EQ(program->m.CurrentFile, path);
    EXPECT_FALSE(program->m.TextDirty);
}

TEST_F(Documents, ALargeNovelReadInTheBackgroundIsTheSameTextAsOneReadWhole) {
    // Blocks of the reading are cut after line feeds: a character cut in two at the end of
    // a block, an invalid byte before a line feed, a line longer than a block and blanks at
    // both ends all come through.
    QByteArray bytes = "   " + ansi::encode(QStringLiteral("第一章\r\n"));
    const QByteArray line = ansi::encode(QStringLiteral("　　夜深了，青灯下的书页翻了又翻。\r\n"));
    // Lines are repeated until the data passes 9 MiB. Whenever the size is divisible by 7, the
    // bytes 0x81 and LF go in first, so some blocks end on a broken character.
    while (bytes.size() < (9 << 20))
        bytes += (bytes.size() % 7 == 0 ? QByteArray("\x81\n") : QByteArray()) + line;
    // A run of 3 << 20 copies of one character with no line feed makes a line longer than any
    // block.
    bytes += ansi::encode(QString(3 << 20, QChar(0x5B57))) + line + line;
    bytes += ansi::encode(QStringLiteral("完")) + "  ";
    const QString path = book("large.txt", bytes);
    load(path);
    EXPECT_TRUE(f().Text1->isHidden());
    EXPECT_EQ(f().text12->selStart(), 0);
    // The background result must equal the whole file decoded at once and trimmed with
    // rules::trimBlanks, so the block boundaries leave no trace.
    EXPECT_EQ(f().text12->text(), rules::trimBlanks(ansi::decode(bytes)));
    EXPECT_EQ(f().windowTitle(), path);

    program->m.SavedCaret = 4 << 20; // the history's own open, deep into the text
    program->m.ResumeFile = path;
    // The text expected after a history open is the decode without trimBlanks, unlike the plain
    // load above, and the caret lands on the remembered 4 << 20.
    history::OpenEntry(program->form1(), 0);
    EXPECT_EQ(f().text12->text(), ansi::decode(bytes));
    EXPECT_EQ(f().text12->selStart(), 4 << 20);
}

// A path that cannot be opened changes nothing: the document on screen keeps its name, under
// which its text would otherwise be saved. The user is told why.
TEST_F(Documents, WhatCannotBeOpenedLeavesTheDocumentOnScreen) {
    // A FIFO and a link to /dev/zero are not regular files. Opening the FIFO would block and
    // reading the device would never end, so the loader has to refuse both.
    ASSERT_EQ(::mkfifo(QFile::encodeName(books + QStringLiteral("/fifo.txt")).constData(), 0600),
              0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), books + QStringLiteral("/zero.txt")));
    const QString shown = book("a.txt", "shown");
    load(shown);
    // There are four refusals: a missing file, a folder, the FIFO and the device link. Each must
    // give exactly one message and leave the text, title, current file and history as they were.
    for (const QString& refused :
         {books + QStringLiteral("/missing.txt"), books, books + QStringLiteral("/fifo.txt"),
          books + QStringLiteral("/zero.txt")}) {
        // Messages are cleared for each path, so the count of 1 covers only this path's message.
        fake.dialogs.messages.clear();
        load(refused);
        EXPECT_EQ(f().Text1->text(), QStringLiteral("shown")) << refused.toStdString();
        EXPECT_EQ(f().windowTitle(), shown) << refused.toStdString();
        EXPECT_EQ(program->m.CurrentFile, shown);
        EXPECT_EQ(menu(), QStringList{shown});
        EXPECT_EQ(fake.dialogs.messages.size(), 1);
    }
}

// The rest of a large book read in the background breaks off with a read error: the text
// shown keeps no tie to the file, so that a save cannot put its beginning in the book's place.
TEST_F(Documents, ABookWhoseRestCannotBeReadIsNeverSavedShortOverItself) {
    const QByteArray bytes = ansi::encode(QStringLiteral("第一章\r\n开头\r\n后文\r\n"));
    const QString path = book("book.txt", bytes);
    load(path);
    f().setEditingEnabled(true);
    DocumentView* view = f().activeView();
    // The callback hands over one more piece through more at progress 0.5 and then returns false,
    // which ends the reading as a failure.
    view->setText(
        IndexedText(QStringLiteral("第一章\r\n")),
        [](const DocumentView::More& more, const DocumentView::Spare&) {
            more(IndexedText(QStringLiteral("开头\r\n")), 0.5);
            return false; // then the disk fails
        },
        12);
    // QTRY_VERIFY keeps processing events until the background reading has stopped, because the
    // failure is reported later, not inside setText.
    QTRY_VERIFY(!view->loading());
    // After the failure CurrentFile is empty while the title still names the path, so a later save
    // has no file to write to and must ask for a name.
    EXPECT_TRUE(program->m.CurrentFile.isEmpty());
    EXPECT_TRUE(f().windowTitle().contains(path));
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_TRUE(fake.dialogs.messages[0].text.contains(QStringLiteral("读取出错")));

    fake.dialogs.fileAnswers.enqueue(std::nullopt); // the save asks for a name: none given
    f().Save->trigger();
    EXPECT_EQ(fake.dialogs.fileRequests.size(), 1);
    // The book on disk still holds its original bytes, because the cancelled name request wrote
    // nothing.
    EXPECT_EQ(readFile("books/book.txt"), bytes);
}

TEST_F(Documents, AHistoryEntryOrNextFileThatBecameAFifoIsNotRead) {
    const QString ch1 = book("ch1.txt", "one");
    const QString ch2 = book("ch2.txt", "two");
    const QString ch3 = book("ch3.txt", "three");
    load(ch2);
    // ch1 is loaded last, so the menu lists ch1 as item 1 and ch2 as item 2.
    load(ch1);
    ASSERT_TRUE(QFile::remove(ch2));
    ASSERT_EQ(::mkfifo(QFile::encodeName(ch2).constData(), 0600), 0);
    f().Lishi->item(2)->trigger(); // refused with the reason: ch1 stays
    EXPECT_EQ(f().windowTitle(), ch1);
    EXPECT_EQ(f().Text1->text(), QStringLiteral("one"));
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_TRUE(
        fake.dialogs.messages[0].text.endsWith(QStringLiteral("这不是普通文件（管道、设备等）。")));

    load(ch1);
    // With the history cleared, Nextstr has no remembered next file and turns to the name-based
    // candidates, ch2 and then ch3.
    history::ClearHistory(program->form1());
    f().Nextstr->trigger(); // ch2 is no file: the second candidate
    EXPECT_EQ(f().windowTitle(), ch3);
}

TEST_F(Documents, OddFilesOpenAsTextAndABinaryOneWhenTheUserWantsIt) {
    // The bytes 0 to 255 repeated make 3000 bytes full of control and high bytes, which the loader
    // asks about before opening.
    QByteArray binary;
    for (int i = 0; i < 3000; ++i)
        binary.append(static_cast<char>(i % 256));
    const QString text = book("text.txt");
    load(text);
    const QString binaryBook = book("program.txt", binary);
    load(binaryBook); // answered by the default: No
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_TRUE(fake.dialogs.messages[0].text.contains(QStringLiteral("program.txt")));
    EXPECT_EQ(fake.dialogs.messages[0].defaultAnswer, Dialogs::Answer::No);
    // Refusing the binary keeps the earlier document loaded and adds nothing to the history.
    EXPECT_EQ(program->m.CurrentFile, text);
    EXPECT_EQ(f().Text1->text(), QStringLiteral("text"));
    EXPECT_EQ(menu(), QStringList{text});

    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
    load(binaryBook);
    EXPECT_EQ(f().windowTitle(), binaryBook);
    // An empty file and the bytes FF FE 80 open without a question, so only the two binary prompts
    // are counted.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\xFF\xFE\x80", 3)}) {
        load(book("odd.txt", bytes));
        EXPECT_EQ(f().windowTitle(), books + QStringLiteral("/odd.txt"));
    }
    EXPECT_EQ(fake.dialogs.messages.size(), 2); // odd text is not asked about
    // A UTF-16 mark and one byte more: the byte is carried as it is.
    EXPECT_EQ(f().Text1->text().size(), 1);
}

TEST_F(Documents, SavingWritesBackEveryByteThatWasRead) {
    // The bytes are high bytes, a CR LF, a bare LF and a trailing 0x81 with no line end, and after
    // saving the file must be byte-identical.
    const QByteArray bytes("\xC7\xE0\xFF\x80\xB5\xC6\r\nline\n\x81", 14);
    const QString path = book("raw.txt", bytes);
    // The program is torn down before Options.ini is written, so that restart reads
    // SaveVisible=True.
    program.reset();
    writeFile("Options.ini", "[OPTION]\r\nSaveVisible=True\r\n");
    restart();
    lifecycle::Load(*program, path);
    program->m.TextDirty = true;
    // Unload asks about the unsaved text, and the queued Yes makes it save before exiting.
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
    ASSERT_TRUE(lifecycle::Unload(*program));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes); // its last line as open as it was
}

TEST_F(Documents, FirstOpenWritesTwoRecords) {
    const QString path = book("a.txt");
    load(path);
    // A first open writes a header record of haha and 2, then a record of caret 0 and the path.
    // Each record is 315 bytes, 15 for the first field and 300 for the path, so two records make
    // 630.
    const QByteArray expected =
        history_file::encodeRecord({QStringLiteral("haha"), QStringLiteral("2")}) +
        history_file::encodeRecord({QStringLiteral("0"), path});
    EXPECT_EQ(historyBytes(), expected);
    EXPECT_EQ(historyBytes().size(), 630);
}

TEST_F(Documents, ReopeningAnEntryMovesItToTheHead) {
    QStringList paths;
    for (int i = 5; i >= 1; --i)
        paths.prepend(book(QStringLiteral("%1.txt").arg(i)));
    // Loading 5.txt down to 1.txt leaves 1.txt on screen at the head, so the menu reads paths[0]
    // to paths[4] in order.
    for (int i = 4; i >= 0; --i)
        load(paths[i]); // the first of five entries is now on screen
    ASSERT_EQ(menu(), paths);
    // Reopening paths[2] moves it to the head and shifts the two entries before it down by one,
    // while the rest keep their places.
    load(paths[2]);
    EXPECT_EQ(menu(), (QStringList{paths[2], paths[0], paths[1], paths[3], paths[4]}));
    // After six opens the header's second field reads 7, just as one open gave 2.
    EXPECT_EQ(history_file::recordAt(historyBytes(), 1).Path, QStringLiteral("7"));
}

TEST_F(Documents, EntriesDifferingInCaseShowOnceWhereTheNewerIs) {
    const QString lower = book("a.txt");
    const QString upper = book("A.txt");
    load(lower);
    // The two names differ only in case, yet they make one entry, and the newer spelling replaces
    // the older one.
    load(upper);
    EXPECT_EQ(menu(), QStringList{upper});
}

TEST_F(Documents, AtMostThirtyEntriesAreKept) {
    // Loading 32 books into a 30-entry history drops the two oldest, 0.txt and 1.txt, which leaves
    // 31.txt first and 2.txt last.
    for (int i = 0; i < 32; ++i)
        load(book(QStringLiteral("%1.txt").arg(i)));
    EXPECT_EQ(menu().size(), 30);
    EXPECT_EQ(menu().first(), books + QStringLiteral("/31.txt"));
    EXPECT_EQ(menu().last(), books + QStringLiteral("/2.txt"));
}

TEST_F(Documents, APathLongerThanTheFieldIsDroppedAtTheNextLoad) {
    QString deep = books;
    // The folder path grows until its UTF-8 form reaches 320 bytes, longer than the 300-byte path
    // field.
    while (deep.toUtf8().size() < 320)
        deep += QStringLiteral("/folder");
    QDir().mkpath(deep);
    const QString path = deep + QStringLiteral("/a.txt");
    QFile(path).open(QIODevice::WriteOnly);
    load(path);
    EXPECT_TRUE(menu().isEmpty());
    // The file keeps the path cut to its first 300 characters in record 2, but the menu built from
    // it is empty.
    EXPECT_EQ(history_file::recordAt(historyBytes(), 2).Path, path.left(300));
}

TEST_F(Documents, AFullHistoryFileIsDeletedAndWrittenAgain) {
    const QString kept = book("kept.txt");
    load(kept);
    QByteArray big = historyBytes();
    // Padding the file to 51 KiB makes it full. The next open deletes it and writes the header,
    // kept and new afresh, three 315-byte records.
    big.append(QByteArray(51 * 1024 - big.size(), 'x'));
    writeFile("Lishi.ly", big);
    load(book("new.txt"));
    EXPECT_EQ(historyBytes().size(), 3 * 315);
    EXPECT_EQ(menu(), (QStringList{books + QStringLiteral("/new.txt"), kept}));
}

TEST_F(Documents, BrokenHistoryFilesLoadWhatTheyCan) {
    const QString good = book("good.txt");
    const QByteArray valid =
        history_file::encodeRecord({"haha", "3"}) + history_file::encodeRecord({"4", good});
    QByteArray garbage;
    for (int i = 0; i < 5000; ++i)
        garbage.append(static_cast<char>((i * 31) % 256));
    // Each case pairs history bytes with the entries the menu should show. A cut first entry,
    // garbage or a negative header value load nothing. Trailing junk, an unparsable or huge header
    // value and a record with an unusable path still keep the good entry.
    const QList<std::pair<QByteArray, QStringList>> cases = {
        {valid.left(340), {}},                     // cut inside the first entry's path
        {valid + QByteArray(100, '\xFF'), {good}}, // cut inside a later record
        {garbage, {}},
        {history_file::encodeRecord({"haha", "-5"}) + valid.mid(315), {}},
        {history_file::encodeRecord({"haha", "1e300"}) + valid.mid(315), {good}},
        {history_file::encodeRecord({"haha", "many"}) + valid.mid(315), {good}},
        {valid + QByteArray(15, ' ') + QByteArray("/\x80\xFF", 3).leftJustified(300, ' '), {good}},
    };
    for (const auto& [bytes, expected] : cases) {
        // The menu is emptied back to item 0 before each case, so entries from the previous case
        // cannot mix into the expectation.
        while (f().Lishi->count() > 1)
            f().Lishi->unloadLast();
        writeFile("Lishi.ly", bytes);
        history::LoadHistory(program->form1());
        EXPECT_EQ(menu(), expected);
    }
}

TEST_F(Documents, HistoryEntriesReopenAtTheirCaretWithTheirOwnLimit) {
    // Both sizes are under the loader's 65536 limit, so a plain load opens each in Text1.
    // Reopening big from the history puts it in text12, so history opens use a lower limit that
    // lies between 65000 and 65001.
    const QString big = book("big.txt", QByteArray(65001, 'b'));
    const QString small = book("small.txt", QByteArray(65000, 's'));
    load(big);
    EXPECT_FALSE(f().Text1->isHidden()); // the loader's own limit is 65536
    // showAtTop puts offset 1234 at the top of the page, and recordCaret stores it in big's entry
    // before small is opened.
    f().Text1->showAtTop(1234);
    recordCaret();
    load(small);
    f().Text1->showAtTop(99);
    recordCaret();
    ASSERT_EQ(menu(), (QStringList{small, big}));

    f().Lishi->item(2)->trigger();
    EXPECT_FALSE(f().text12->isHidden());
    EXPECT_EQ(f().text12->selStart(), 1234);
    EXPECT_EQ(f().windowTitle(), big);
    EXPECT_FALSE(f().Lishi->item(0)->isEnabled());

    f().Lishi->item(1)->trigger();
    EXPECT_FALSE(f().Text1->isHidden());
    EXPECT_EQ(f().Text1->selStart(), 99);
    // Opening small from the history records it as ResumeFile with its caret, 99.
    EXPECT_EQ(program->m.ResumeFile, small);
    EXPECT_EQ(program->m.SavedCaret, 99);
}

TEST_F(Documents, AnEntryWithoutCaretOpensAtTheStartAndAGoneFileIsNotCreated) {
    const QString path = book("a.txt", "abc");
    load(path);
    // An empty tag means the entry has no caret, so it opens at 0 rather than at the earlier
    // offset 2.
    vb::setTag(f().Lishi->item(1), QString());
    f().Text1->setSelStart(2);
    f().Lishi->item(1)->trigger();
    EXPECT_EQ(f().Text1->selStart(), 0);

    // Opening the entry of a deleted file shows empty text and must not create the file again.
    QFile::remove(path);
    f().Lishi->item(1)->trigger();
    EXPECT_EQ(f().Text1->text(), QString());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Documents, ClearingForgetsEverythingButTheDocumentOnScreen) {
    // Openpath is preset so the test can see that clearing empties it in Options.ini.
    writeFile("Options.ini", "[OPTION]\r\nOpenpath=/x.txt\r\n");
    load(book("a.txt", "abc"));
    load(book("b.txt", "def"));
    // Lishiq empties the menu, deletes Lishi.ly, blanks Openpath and disables item 0, while b.txt
    // stays on screen as the current file.
    f().Lishiq->trigger();
    EXPECT_TRUE(menu().isEmpty());
    EXPECT_FALSE(f().Lishi->item(0)->isEnabled());
    EXPECT_FALSE(QFile::exists(file("Lishi.ly")));
    EXPECT_EQ(readFile("Options.ini"), QByteArray("[OPTION]\r\nOpenpath=\r\n"));
    EXPECT_EQ(f().Text1->text(), QStringLiteral("def"));
    EXPECT_EQ(program->m.CurrentFile, books + QStringLiteral("/b.txt"));
}

TEST_F(Documents, OpenRecordsTheDocumentLeftEvenWhenCancelled) {
    const QString first = book("a.txt", "abcdef");
    const QString second = book("b.txt");
    load(first);
    load(second);
    // first is reopened from item 2 and its caret moved to 4, so the cancelled open must still
    // store 4 in first's entry, which is now at the head.
    f().Lishi->item(2)->trigger();
    f().Text1->showAtTop(4);
    f().open->trigger(); // cancelled: no answer queued
    EXPECT_EQ(menu(), (QStringList{first, second}));
    EXPECT_EQ(vb::tag(f().Lishi->item(1)), QStringLiteral("4"));
    ASSERT_EQ(fake.dialogs.fileRequests.size(), 1);
    const Dialogs::FileRequest& asked = fake.dialogs.fileRequests.first();
    EXPECT_EQ(asked.title, QStringLiteral("打开文件"));
    EXPECT_EQ(asked.filterDescription, QStringLiteral("文本文件(*.txt)"));
    EXPECT_EQ(asked.filterPattern, QStringLiteral("*.txt"));
    // The dialog starts in the current document's folder, with a trailing slash.
    EXPECT_EQ(asked.initialFolder, books + u'/');

    // This time a path is queued, so the chosen file is loaded.
    fake.dialogs.fileAnswers.enqueue(second);
    f().open->trigger();
    EXPECT_EQ(f().windowTitle(), second);
}

TEST_F(Documents, HelpOpensReadTxtWhenThereIsOne) {
    // Without read.txt in the program folder nothing opens and the title stays the program
    // caption. Once read.txt exists it is loaded and added to the history like any book.
    f().about->trigger();
    EXPECT_EQ(f().windowTitle(), lifecycle::kAppCaption);
    writeFile("read.txt", "help");
    f().about->trigger();
    EXPECT_EQ(f().Text1->text(), QStringLiteral("help"));
    EXPECT_EQ(menu(), QStringList{file("read.txt")});
}

TEST_F(Documents, NextFilePrefersTheHistoryThenTheFirstThenTheSecondCandidate) {
    const QString ch1 = book("ch1.txt", "one");
    const QString ch2 = book("ch2.txt", "two two");
    const QString ch4 = book("ch4.txt", "four");
    load(ch2);
    // ch2's caret 3 is recorded in its history entry before ch1 is opened.
    f().Text1->showAtTop(3);
    recordCaret();
    load(ch1);
    // From ch1, Nextstr finds ch2 in the history and opens it at its remembered caret.
    f().Nextstr->trigger();
    EXPECT_EQ(f().windowTitle(), ch2);
    EXPECT_EQ(f().Text1->selStart(), 3); // its remembered place
    f().Nextstr->trigger();              // ch3 is missing: ch4
    EXPECT_EQ(f().windowTitle(), ch4);
    f().Nextstr->trigger(); // neither ch5 nor ch6: nothing happens
    EXPECT_EQ(f().windowTitle(), ch4);
    EXPECT_EQ(program->m.CurrentFile, ch4);
}

TEST_F(Documents, ArrowKeysStepFilesOnlyWhileReading) {
    const QString ch1 = book("ch1.txt", "one");
    const QString ch2 = book("ch2.txt", "two");
    load(ch1);
    // In reading mode Right opens the next numbered file and Left the previous one.
    press(f().Text1, Qt::Key_Right);
    EXPECT_EQ(f().windowTitle(), ch2);
    EXPECT_EQ(f().Text1->selStart(), 0); // the key is spent on the step, not on the new text
    press(f().Text1, Qt::Key_Left);
    EXPECT_EQ(f().windowTitle(), ch1);

    // While editing, or with ArrowKeyNextFile off, the arrow keys no longer step to another file.
    f().setEditingEnabled(true);
    press(f().Text1, Qt::Key_Right);
    EXPECT_EQ(f().windowTitle(), ch1);
    f().setEditingEnabled(false);
    program->m.ArrowKeyNextFile = false;
    press(f().Text1, Qt::Key_Right);
    EXPECT_EQ(f().windowTitle(), ch1);
}

TEST_F(Documents, SpaceWhileReadingAndALoneShiftTapMinimise) {
    constexpr QEvent::Type P = QEvent::KeyPress, R = QEvent::KeyRelease;
    // Each case gives the editing mode, the key events in order, and whether the window should be
    // hidden afterwards.
    const struct {
        const char* what;
        bool editing;
        QList<std::pair<QEvent::Type, Qt::Key>> keys;
        bool hides;
    } cases[] = {
        {"Space while reading", false, {{P, Qt::Key_Space}}, true},
        {"Space while editing", true, {{P, Qt::Key_Space}}, false},
        {"Shift tapped while reading", false, {{P, Qt::Key_Shift}, {R, Qt::Key_Shift}}, true},
        {"Shift tapped while editing", true, {{P, Qt::Key_Shift}, {R, Qt::Key_Shift}}, true},
        {"Shift held, not yet let go", true, {{P, Qt::Key_Shift}}, false},
        {"a capital typed",
         true,
         {{P, Qt::Key_Shift}, {P, Qt::Key_A}, {R, Qt::Key_A}, {R, Qt::Key_Shift}},
         false},
        {"Shift+Down selecting while reading",
         false,
         {{P, Qt::Key_Shift}, {P, Qt::Key_Down}, {R, Qt::Key_Down}, {R, Qt::Key_Shift}},
         false},
    };
    for (const auto& c : cases) {
        // restore() brings the window back before each case, so a hide in one case does not carry
        // into the next.
        f().restore();
        f().setEditingEnabled(c.editing);
        // The lock follows the mode, so the reading cases see a read-only view.
        f().Text1->setLocked(!c.editing);
        for (const auto& [type, key] : c.keys) {
            // Shift itself is sent without modifiers, and every other key is sent with Shift held.
            QKeyEvent event(type, key, key == Qt::Key_Shift ? Qt::NoModifier : Qt::ShiftModifier);
            QCoreApplication::sendEvent(f().Text1, &event);
        }
        // Pending events are processed before the check, so that a hide posted during the keys has
        // taken effect.
        QCoreApplication::processEvents();
        EXPECT_EQ(f().isHidden(), c.hides) << c.what;
    }

    f().restore(); // Shift+click selects
    press(f().Text1, Qt::Key_Shift);
    // A Shift+click on the view selects text, so the Shift release that follows is no lone tap and
    // the window stays.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(f().Text1->viewport(), &click);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(f().Text1, &up);
    EXPECT_FALSE(f().isHidden());

    press(&f(), Qt::Key_Shift); // the window's own handler
    QCoreApplication::sendEvent(&f(), &up);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f().isHidden());
}

// Shift held for a shortcut is no lone tap: the shortcut takes the other key before the view
// sees it pressed, and a hand that lets Shift go first must not hide the reader. The keys go
// through the shortcuts as the window system hands them in, in that order.
TEST_F(Documents, ShiftHeldForAShortcutKeepsTheReaderOnScreen) {
    load(book("a.txt", "text text"));
    f().show();
    f().activateWindow();
    // The window must be active for its shortcuts to receive the keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    f().Text1->setFocus();
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, both = ctrl | Qt::ShiftModifier;
    const std::tuple<bool, Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {true, Qt::Key_Control, {}},  {true, Qt::Key_Shift, ctrl},    {true, Qt::Key_A, both},
        {false, Qt::Key_Shift, both}, {false, Qt::Key_Control, ctrl}, {false, Qt::Key_A, {}},
    };
    // simulateEvent sends each press and release with the modifiers held at that moment: Control,
    // Shift, then A go down, and Shift is let go before Control and A.
    for (const auto& [down, key, held] : keys)
        QTest::simulateEvent(f().Text1, down, key, held, QString(), false, -1);
    QCoreApplication::processEvents();
    // Control+Shift+A checks autoScrollItem, so its checked state shows the shortcut consumed the
    // A.
    EXPECT_TRUE(f().autoScrollItem->isChecked()); // the shortcut took the A
    EXPECT_FALSE(f().isHidden());
    f().autoScrollItem->setChecked(false);

    // keyClick sends a Shift press and release with nothing in between.
    QTest::keyClick(f().Text1, Qt::Key_Shift); // alone, it still hides the reader
    QCoreApplication::processEvents();
    EXPECT_TRUE(f().isHidden());
}

TEST_F(Documents, BackFromTheTrayTheKeysGoToTheDocument) {
    load(book("large.txt", QByteArray(70000, 'L')));
    // After minimising, a left click on the tray icon brings the window back, and focus must go to
    // the visible large view, text12.
    f().minimise();
    fake.tray.clickLeft();
    EXPECT_FALSE(f().isHidden());
    EXPECT_EQ(f().focusWidget(), f().text12);
}

TEST_F(Documents, DroppedFilesOpenInOrderOnEitherView) {
    QList<QUrl> urls;
    QStringList paths;
    QString deep =
        QStringLiteral("深层文件夹/").repeated(12); // well past the 99 bytes a drop once held
    QDir(books).mkpath(deep);
    for (const QString& name :
         {QStringLiteral("x.txt"), QStringLiteral("y.log"), deep + QStringLiteral("z.txt")}) {
        paths.append(book(name));
        urls.append(QUrl::fromLocalFile(paths.last()));
    }
    // Sends a drag-enter and then a drop carrying the three file URLs to the given widget.
    auto drop = [&](QWidget* target) {
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    };
    // The files open in the order dropped, so the last, paths[2], is on screen and heads the
    // history.
    drop(f().Text1->viewport());
    EXPECT_EQ(f().windowTitle(), paths[2]);
    EXPECT_EQ(menu(), (QStringList{paths[2], paths[1], paths[0]}));

    load(book("large.txt", QByteArray(70000, 'L')));
    ASSERT_FALSE(f().text12->isHidden());
    drop(f().text12->viewport()); // a novel in the large view is left for the dropped files
    EXPECT_EQ(f().windowTitle(), paths[2]);
}

TEST_F(Documents, AHandedOverDocumentOpensAsADropOnceNoQuestionIsOpen) {
    const QString path = book("y.log", "later");
    f().hide(); // in the notification area
    // An application-modal message box stands for an open question, and the handed-over document
    // must wait until it closes.
    QMessageBox question;
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    f().openHandedOver(path);
    // 400 ms gives a pending open time to run, and a title still showing the caption shows that it
    // waited.
    QTest::qWait(400);
    EXPECT_EQ(f().windowTitle(), lifecycle::kAppCaption) << "opened under an open question";

    question.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f().windowTitle() == path; }, 5000));
    EXPECT_EQ(f().Text1->text(), QStringLiteral("later"));
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(menu(), QStringList{path});

    f().hide();
    f().openHandedOver(QString()); // a start without a document only brings the reader back
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(f().windowTitle(), path);
}

TEST_F(Documents, ExitRecordsTheCaretAndTheNextStartOffersToContinue) {
    const QString path = book("a.txt", "abcdef");
    load(path);
    f().Text1->showAtTop(5); // the page starts there
    // Unload writes the current caret, 5, into the document's entry, which is record 2 after the
    // header.
    ASSERT_TRUE(lifecycle::Unload(*program));
    EXPECT_EQ(history_file::recordAt(historyBytes(), 2).Caret, QStringLiteral("5"));

    restart();
    lifecycle::Load(*program, QString());
    // At the next start item 0 is enabled and opens the last document at its recorded caret.
    EXPECT_TRUE(f().Lishi->item(0)->isEnabled());
    f().Lishi->item(0)->trigger();
    EXPECT_EQ(f().windowTitle(), path);
    EXPECT_EQ(f().Text1->selStart(), 5);
}

} // namespace
