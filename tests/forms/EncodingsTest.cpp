/*
 * Checks that a document's bytes, its detected or chosen encoding, and the bytes written back stay
 * in step through loading, editing, saving, auto-saving, copying and reopening. Each test writes a
 * file, loads it through the loader into Form1, triggers menu actions such as Save, QIKONG,
 * Bianmax or saveCopyIn, and compares what is on disk byte for byte. Answers for file and message
 * dialogs are queued on the fake dialogs before the action that asks for them, and the fake
 * records each message shown. An encoding chosen for a path is kept through document_file in
 * program->extra(), so it survives restart().
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "book/DocumentFile.h"
#include "platform/codec/Codec.h"
#include "platform/controls/MenuArray.h"
#include "reader/DocumentLoader.h"
#include "reader/Editing.h"
#include "reader/Form1.h"
#include "reader/History.h"
#include "reader/StatusLine.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

using codec::Encoding;

// Builds the bytes a document file would hold: the text encoded as a whole in the given encoding,
// with a byte order mark first only when bom is true.
QByteArray in(Encoding encoding, const QString& text, bool bom = false) {
    return codec::encodeDocument(text, {encoding, bom});
}

// Simplified text with CRLF line ends and a full-width indent, used for the Unicode and GB18030
// cases.
const QString kChapter =
    QStringLiteral("第一章 青灯\r\n　　夜深了，青灯下的书页翻了又翻，窗外的风吹过竹林，沙沙作响。"
                   "他放下笔，揉了揉眼睛，想起了远方的故人。上\r\n");
// Traditional counterpart, used wherever the text has to be encoded in Big5.
const QString kTraditional =
    QStringLiteral("第一章 青燈\r\n　　夜深了，青燈下的書頁翻了又翻，窗外的風吹過竹林，沙沙作響。"
                   "他放下筆，揉了揉眼睛，想起了遠方的故人。\r\n");
// 十 and 卅 each in their rare code and their everyday one, then box drawing from both rows.
const QByteArray big5Twins = codec::encode(Encoding::Big5, kTraditional) +
                             "\xA2\xCC\xA4\x51\xA2\xCE\xA4\xCA\xF9\xF9\xA2\xA4\xF9\xFE\r\n";

// Every test starts from a loaded reader whose Options.ini holds only SaveVisible=True.
class Encodings : public ProgramFixture {
  protected:
    void SetUp() override {
        writeFile("Options.ini", "[OPTION]\r\nSaveVisible=True\r\n");
        lifecycle::Load(*program, QString());
    }
    Form1& f() { return program->form1(); }
    // Returns the full path so that tests can choose an encoding for it or compare it with
    // CurrentFile.
    QString open(const QString& name, const QByteArray& bytes) {
        writeFile(name, bytes);
        loader::LoadDocument(program->form1(), file(name));
        return file(name);
    }
};

// Every row leaves saved empty, so each one expects an unchanged document to be saved back exactly
// as it was read.
TEST_F(Encodings, AnUnchangedDocumentSavesBackItsBytesInEveryEncoding) {
    struct Row {
        const char* name;
        QByteArray bytes;
        Encoding encoding;
        // A null array makes the expected file the input bytes themselves.
        QByteArray saved; // when not the bytes themselves
    };
    // Trailing bytes the row's name describes, appended after a valid GB18030 chapter.
    const QByteArray gbOdd = in(Encoding::Gb18030, kChapter) +
                             "\x95\x32\x90\x31\xFE\x51\x84\x30\xFA\x32\x84\x30\xFA\x33\xFF\r\n";
    // The encoding in each row is the one the loader must detect. The empty file and the one of
    // blanks only are both expected to be taken as GB18030.
    const QList<Row> rows = {
        {"UTF-8", in(Encoding::Utf8, kChapter), Encoding::Utf8, {}},
        {"UTF-8 with BOM", in(Encoding::Utf8, kChapter, true), Encoding::Utf8, {}},
        {"UTF-16LE with BOM", in(Encoding::Utf16Le, kChapter, true), Encoding::Utf16Le, {}},
        {"UTF-16BE without BOM", in(Encoding::Utf16Be, kChapter), Encoding::Utf16Be, {}},
        {"UTF-32BE with BOM", in(Encoding::Utf32Be, kChapter, true), Encoding::Utf32Be, {}},
        {"Big5", in(Encoding::Big5, kTraditional), Encoding::Big5, {}},
        {"Big5, both codes of 十 and 卅 and the box-drawing row", big5Twins, Encoding::Big5, {}},
        {"3 MB Big5, both codes of 十 and 卅", big5Twins.repeated(18000), Encoding::Big5, {}},
        {"GB18030 twins, noncharacters, a bad byte", gbOdd, Encoding::Gb18030, {}},
        {"lone line feeds",
         in(Encoding::Utf8, QStringLiteral("第一章\n正文\n")),
         Encoding::Utf8,
         {}},
        {"no line break at the end",
         in(Encoding::Utf8, QStringLiteral("第一章\r\n正文")),
         Encoding::Utf8,
         {}},
        {"cut inside its last character",
         in(Encoding::Utf8, kChapter + QStringLiteral("正文")) + QByteArray("\xE6\xAD"),
         Encoding::Utf8,
         {}},
        {"empty", QByteArray(), Encoding::Gb18030, {}},
        // Shown without them, kept for the file.
        {"blanks at both ends",
         in(Encoding::Gb18030, QStringLiteral("    第一章\r\n正文\r\n  ")),
         Encoding::Gb18030,
         {}},
        {"only blanks", QByteArray("   "), Encoding::Gb18030, {}},
        // Read a block at a time in the background, cut after line feeds of its encoding.
        {"3 MB UTF-16BE with BOM",
         in(Encoding::Utf16Be, kChapter.repeated(16000), true),
         Encoding::Utf16Be,
         {}},
        {"3 MB GB18030 without a line break at the end",
         in(Encoding::Gb18030, kChapter.repeated(16000) + QStringLiteral("完")),
         Encoding::Gb18030,
         {}},
        {"3 MB UTF-8 with blanks at both ends",
         in(Encoding::Utf8,
            QStringLiteral("  ") + kChapter.repeated(16000) + QStringLiteral("   ")),
         Encoding::Utf8,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray expected = row.saved.isNull() ? row.bytes : row.saved;
        open(QStringLiteral("book.txt"), row.bytes);
        // Detection is checked before any save, so a wrong guess fails here and not as a byte
        // mismatch.
        EXPECT_EQ(program->m.CurrentEncoding.encoding, row.encoding);
        // Opened and saved twice: line breaks do not pile up.
        for (int round = 0; round < 2; ++round) {
            f().Save->trigger();
            EXPECT_EQ(readFile("book.txt"), expected);
            loader::LoadDocument(program->form1(), file("book.txt"));
        }
    }
}

// Both codes of each twin read as the same character, so only the loader can keep the rare codes.
// The expected file is the typed character's code followed by big5Twins untouched.
TEST_F(Encodings, Big5TwinsReadAsTheirCharactersAndKeepTheirCodesAroundAnEdit) {
    open(QStringLiteral("book.txt"), big5Twins);
    // The view cannot tell the twins apart: each pair shows as one character twice.
    EXPECT_TRUE(f().Text1->text().endsWith(QStringLiteral("十十卅卅══▓\r\n")));
    f().Text1->setSelStart(0);
    f().Text1->setSelText(QStringLiteral("十"));
    f().Save->trigger();
    EXPECT_EQ(readFile("book.txt"), "\xA4\x51" + big5Twins); // typed: the everyday code
}

// The two blanks before the text and the one after it are hidden from the view. They come back at
// the file's ends on save even after an edit, and position 3 falls just after 第一章, so 上 ends the
// first line.
TEST_F(Encodings, BlanksLeftOutOfTheViewGoBackAroundAnEditedTextAndOnlyThere) {
    open(QStringLiteral("book.txt"), in(Encoding::Utf8, QStringLiteral("  第一章\r\n正文\r\n ")));
    EXPECT_EQ(f().Text1->text(), QStringLiteral("第一章\r\n正文\r\n"));
    f().Text1->setSelStart(3);
    f().Text1->setSelText(QStringLiteral("上"));
    f().Save->trigger();
    EXPECT_EQ(readFile("book.txt"), in(Encoding::Utf8, QStringLiteral("  第一章上\r\n正文\r\n ")));

    // The save that follows asks for a file name, which is answered from the queue filled just
    // before it.
    f().QIKONG->trigger(); // a new text has none
    f().Text1->setText(QStringLiteral("新的一页"));
    fake.dialogs.fileAnswers.enqueue(file("new.txt"));
    f().Save->trigger();
    // The new text is given a closing CRLF and written as GB18030, the encoding for untitled
    // texts, with no blanks added.
    EXPECT_EQ(readFile("new.txt"), in(Encoding::Gb18030, QStringLiteral("新的一页\r\n")));
}

// The file ends in two blanks with no line break. After an edit on the first line, that ending is
// written back as it was, with no CRLF added.
TEST_F(Encodings, ALastLineWithoutALineBreakIsSavedWithoutOneAfterAnEdit) {
    open(QStringLiteral("book.txt"), in(Encoding::Utf8, QStringLiteral("第一章\r\n正文  ")));
    f().Text1->setSelStart(3);
    f().Text1->setSelText(QStringLiteral("上"));
    f().Save->trigger();
    EXPECT_EQ(readFile("book.txt"), in(Encoding::Utf8, QStringLiteral("第一章上\r\n正文  ")));
}

// Five timer ticks after an edit leave a copy in book.t. It uses the document's UTF-16LE with its
// mark, and the text set into the view gains a closing CRLF.
TEST_F(Encodings, TheAutoSaveCopyIsWrittenInTheDocumentsEncoding) {
    open(QStringLiteral("book.txt"), in(Encoding::Utf16Le, kChapter, true));
    f().Text1->setText(QStringLiteral("改过的一行"));
    for (int i = 0; i < 5; ++i)
        editing::AutoSaveTick(program->form1());
    EXPECT_EQ(readFile("book.t"), in(Encoding::Utf16Le, QStringLiteral("改过的一行\r\n"), true));
}

// Big5 is chosen for the path first, so the switch to UTF-8 comes from the save and not from
// detection. The auto-save copy and the save both go to UTF-8 without a mark. The save shows one
// message naming the file, stores UTF-8 as the file's chosen encoding and leaves the text clean.
TEST_F(Encodings, ATextItsEncodingCannotHoldIsSavedInUtf8AndSaysSo) {
    const QString path = open(QStringLiteral("book.txt"), in(Encoding::Big5, kTraditional));
    document_file::chooseEncoding(program->extra(), path, Encoding::Big5);
    const QString edited = kTraditional + QStringLiteral("这是简体字\r\n"); // not in Big5
    f().Text1->setText(edited);
    for (int i = 0; i < 5; ++i)
        editing::AutoSaveTick(program->form1());
    EXPECT_EQ(readFile("book.t"), edited.toUtf8());

    f().Save->trigger();
    EXPECT_EQ(readFile("book.txt"), edited.toUtf8());
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].text,
              QStringLiteral("“book.txt”中有Big5编码容不下的字符，已改用UTF-8保存。"));
    EXPECT_EQ(program->m.CurrentEncoding, (codec::DocumentEncoding{Encoding::Utf8, false}));
    EXPECT_EQ(document_file::chosenEncoding(program->extra(), path), Encoding::Utf8);
    EXPECT_FALSE(program->m.TextDirty);
}

// The two bytes appended after the text cannot be read as Big5. Typing a simplified character
// forces UTF-8, each unread byte becomes one U+FFFD, and the message gives the count, 2.
TEST_F(Encodings, BytesBig5CouldNotReadBecomeReplacementCharactersInUtf8AndTheCountIsSaid) {
    const QString path =
        open(QStringLiteral("book.txt"), in(Encoding::Big5, kTraditional) + "\xFF\x80\r\n");
    document_file::chooseEncoding(program->extra(), path, Encoding::Big5);
    f().Text1->setSelStart(0);
    f().Text1->setSelText(QStringLiteral("这"));
    f().Save->trigger();
    EXPECT_EQ(readFile("book.txt"),
              (QStringLiteral("这") + kTraditional + QStringLiteral("\uFFFD\uFFFD\r\n")).toUtf8());
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_TRUE(fake.dialogs.messages[0].text.endsWith(
        QStringLiteral("其中2个无法识别的字节已换成“\uFFFD”。")))
        << fake.dialogs.messages[0].text.toStdString();
}

// Copies go through the same encoder as saves, but the document keeps its path, its encoding and
// its file.
TEST_F(Encodings, ACopyInAnotherEncodingFollowsTheSameRulesAndLeavesTheDocumentAsItIs) {
    const QByteArray bytes = big5Twins + "\xFF\r\n";
    const QString path = open(QStringLiteral("book.txt"), bytes);
    fake.dialogs.fileAnswers.enqueue(file("copy-utf8.txt"));
    f().saveCopyIn[1]->trigger(); // UTF-8
    EXPECT_EQ(readFile("copy-utf8.txt"),
              (codec::decode(Encoding::Big5, big5Twins) + QStringLiteral("\uFFFD\r\n")).toUtf8());
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].text,
              QStringLiteral(
                  "已将副本存为“copy-utf8.txt”，UTF-8编码。其中1个无法识别的字节已换成“\uFFFD”。"));

    // A copy in the document's own encoding gives back the original bytes, the unreadable one
    // included.
    fake.dialogs.fileAnswers.enqueue(file("copy-big5.txt")); // its own encoding: byte for byte
    f().saveCopyIn[6]->trigger();
    EXPECT_EQ(readFile("copy-big5.txt"), bytes);

    // No extension is given here, and the copy is read back with .txt added.
    fake.dialogs.fileAnswers.enqueue(file("copy-utf16"));
    // The UTF-16 copy is expected with a byte order mark.
    f().saveCopyIn[2]->trigger(); // UTF-16LE, with a mark so that it is recognised
    EXPECT_EQ(readFile("copy-utf16.txt"),
              in(Encoding::Utf16Le,
                 codec::decode(Encoding::Big5, big5Twins) + QStringLiteral("\uFFFD\r\n"), true));

    EXPECT_EQ(program->m.CurrentFile, path);
    EXPECT_EQ(program->m.CurrentEncoding.encoding, Encoding::Big5);
    EXPECT_EQ(readFile("book.txt"), bytes);
}

// The short Big5 file leaves the encoding a guess, so the status line shows itself with a button
// whose text starts with Big5 and whose menu is Bianma.
TEST_F(Encodings, AGuessedEncodingShowsInTheStatusLineWhichOpensTheEncodingMenu) {
    open(QStringLiteral("short.txt"), codec::encode(Encoding::Big5, QStringLiteral("說話")));
    EXPECT_EQ(program->m.CurrentEncoding.encoding, Encoding::Big5);
    EXPECT_TRUE(f().statusLine->shown());
    EXPECT_TRUE(f().statusLine->encodingButton()->text().startsWith(QStringLiteral("Big5")));
    EXPECT_EQ(f().statusLine->encodingButton()->menu(), f().Bianma);

    open(QStringLiteral("book.txt"), in(Encoding::Gb18030, kChapter.repeated(20)));
    // Twenty chapters of GB18030 give a sure detection. The button then reads exactly GB18030 once
    // the line is shown again.
    EXPECT_FALSE(f().statusLine->shown()); // sure: the line goes again, as the user had it
    f().statusLineItem->trigger();
    EXPECT_EQ(f().statusLine->encodingButton()->text(), QStringLiteral("GB18030"));
}

// The untitled text does not take the UTF-8 of the document open before it.
TEST_F(Encodings, AnUntitledTextIsSavedInGb18030) {
    open(QStringLiteral("book.txt"), in(Encoding::Utf8, kChapter, true));
    f().QIKONG->trigger();
    f().Text1->setText(QStringLiteral("新的一页"));
    fake.dialogs.fileAnswers.enqueue(file("new.txt"));
    f().Save->trigger();
    EXPECT_EQ(readFile("new.txt"), in(Encoding::Gb18030, QStringLiteral("新的一页\r\n")));
}

// After utf8.txt is opened, the earlier file is history entry 2. Reopening it from there gives
// Big5 again, not the encoding of the file open at the time.
TEST_F(Encodings, TheHistoryReopensADocumentInItsOwnEncoding) {
    const QString big5 = open(QStringLiteral("big5.txt"), in(Encoding::Big5, kTraditional));
    open(QStringLiteral("utf8.txt"), in(Encoding::Utf8, kChapter));
    ASSERT_EQ(f().Lishi->caption(2), big5);
    history::OpenEntry(program->form1(), 2);
    EXPECT_EQ(f().Text1->text(), kTraditional);
    EXPECT_EQ(program->m.CurrentEncoding.encoding, Encoding::Big5);
}

// A chosen encoding outlives restart() and wins over detection: the GB18030 bytes are shown as
// Big5 reads them. Saving the unedited text still writes the original bytes back.
TEST_F(Encodings, AnEncodingChosenForAFileIsUsedWhenItOpens) {
    const QByteArray bytes = in(Encoding::Gb18030, kChapter);
    const QString path = file("book.txt");
    document_file::chooseEncoding(program->extra(), path, Encoding::Big5);
    restart();
    lifecycle::Load(*program, QString());
    open(QStringLiteral("book.txt"), bytes);
    EXPECT_EQ(program->m.CurrentEncoding.encoding, Encoding::Big5);
    EXPECT_EQ(f().Text1->text(), codec::decode(Encoding::Big5, bytes));
    f().Save->trigger();
    EXPECT_EQ(readFile("book.txt"), bytes);
}

// aboutToShow updates the checks, and entry 0 is checked for GB18030. Reopening in another
// encoding keeps the caret at 5 and leaves the text clean.
TEST_F(Encodings, TheMenuChecksTheDocumentsEncodingAndReopensItInAnother) {
    const QByteArray bytes = in(Encoding::Gb18030, kChapter);
    const QString path = open(QStringLiteral("book.txt"), bytes);
    emit f().Bianma->aboutToShow();
    EXPECT_TRUE(f().Bianmax[0]->isChecked());
    f().Text1->setSelStart(5);
    f().Bianmax[6]->trigger(); // Big5
    EXPECT_EQ(f().Text1->text(), codec::decode(Encoding::Big5, bytes));
    EXPECT_EQ(f().Text1->selStart(), 5);
    EXPECT_TRUE(f().Bianmax[6]->isChecked());
    EXPECT_FALSE(program->m.TextDirty);

    // Remembered for that file in the reader's own settings, not in Options.ini.
    restart();
    lifecycle::Load(*program, QString());
    loader::LoadDocument(program->form1(), path);
    EXPECT_EQ(program->m.CurrentEncoding.encoding, Encoding::Big5);
    EXPECT_FALSE(readFile("Options.ini").contains("Big5"));
    f().Bianmax[0]->trigger();
    EXPECT_EQ(f().Text1->text(), kChapter);
}

// With unsaved edits, Cancel leaves the text, the encoding, the UTF-8 check and the stored choice
// all unchanged. No drops the edits, reopens the file in GB18030 and does not write it.
TEST_F(Encodings, ChoosingAnEncodingAsksFirstAboutUnsavedEdits) {
    const QByteArray bytes = in(Encoding::Utf8, kChapter);
    const QString path = open(QStringLiteral("book.txt"), bytes);
    f().Text1->setText(QStringLiteral("改过的一行"));
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Cancel);
    f().Bianmax[0]->trigger();
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].title, QStringLiteral("记事本"));
    EXPECT_EQ(f().Text1->text(), QStringLiteral("改过的一行"));
    EXPECT_EQ(program->m.CurrentEncoding.encoding, Encoding::Utf8);
    EXPECT_TRUE(f().Bianmax[1]->isChecked());
    EXPECT_EQ(document_file::chosenEncoding(program->extra(), path), std::nullopt);

    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::No);
    f().Bianmax[0]->trigger();
    EXPECT_EQ(f().Text1->text(), codec::decode(Encoding::Gb18030, bytes));
    EXPECT_EQ(readFile("book.txt"), bytes); // the edits went, unsaved
}

// Choosing UTF-8 for an untitled text overrides the GB18030 default, and the file is written
// without a mark.
TEST_F(Encodings, AnUntitledTextIsSavedInTheEncodingChosenForIt) {
    f().QIKONG->trigger();
    f().Bianmax[1]->trigger(); // UTF-8
    f().Text1->setText(QStringLiteral("新的一页"));
    fake.dialogs.fileAnswers.enqueue(file("new.txt"));
    f().Save->trigger();
    EXPECT_EQ(readFile("new.txt"), QStringLiteral("新的一页\r\n").toUtf8());
}

} // namespace
