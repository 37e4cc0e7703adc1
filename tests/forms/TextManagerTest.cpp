/*
 * Exercises the text manager window (Form2) through ProgramFixture: listing .txt files, moving
 * them to the trash, merging them into a saved file or into the reader, splitting them into
 * numbered parts, and how each path reports failures. Most tests write files under the fixture's
 * "books" folder with put, point the folder list at it with browse, mark entries with select,
 * click a button, and then check file bytes, the list and the messages recorded by fake.dialogs.
 * Answers to questions and file dialogs are queued on fake.dialogs before the click; when none is
 * queued, the tests expect the default answer. TrashAt redirects HOME and XDG_DATA_HOME so that
 * trash moves land in a temporary home, and the last test uses real Qt dialogs to check that a
 * session end closes an open question.
 */
#include "ProgramFixture.h"
#include "UserRights.h"

#include "app/Lifecycle.h"
#include "platform/AnsiCodec.h"
#include "platform/codec/Codec.h"
#include "platform/linux/QtDialogs.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "text_manager/BrowserLists.h"
#include "text_manager/Form2.h"
#include "text_manager/Splitter.h"
#include "text_manager/TextOperations.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The desktop's trash of a home folder of our own, for as long as it lives.
struct TrashAt {
    // Builds files from home before the body runs, and reads the old HOME and XDG_DATA_HOME in the
    // initializers, which run before the body overwrites them, so the destructor can put them
    // back.
    explicit TrashAt(const QString& home)
        : files(home + QStringLiteral("/data/Trash/files")), oldHome(qgetenv("HOME")),
          oldData(qgetenv("XDG_DATA_HOME")) {
        // Creates the home folder first so the trash can be made inside it.
        QDir().mkpath(home);
        qputenv("HOME", QFile::encodeName(home));
        // Points XDG_DATA_HOME at home/data so the trash lands in home/data/Trash, the folder that
        // files names.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
    }
    ~TrashAt() {
        qputenv("HOME", oldHome);
        // qgetenv gives a null QByteArray for an unset variable, so a variable that was unset
        // before is unset again rather than set to an empty value.
        oldData.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", oldData);
    }
    // The trash's files folder; tests read moved files back from here.
    QString files;
    QByteArray oldHome, oldData;
};

class TextManager : public ProgramFixture {
  protected:
    // Each test gets its own "books" folder, and the program is loaded with no document open.
    void SetUp() override {
        folder = file("books");
        QDir().mkpath(folder);
        lifecycle::Load(*program, QString());
    }
    Form1& f() { return program->form1(); }
    Form2& f2() { return program->form2(); }
    // Writes the bytes raw and replaces any earlier file of that name. The ASSERT returns only
    // from this helper, not from the test.
    void put(const QString& name, const QByteArray& bytes) {
        QFile out(folder + u'/' + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Points the folder list at folder and fails the test if the path is refused, so the file list
    // is refreshed before any selection.
    void browse() { ASSERT_TRUE(f2().Dir1->setPath(folder)); }
    // Returns the names in the order the list shows them, which is what the ordering tests
    // compare.
    QStringList listed() {
        QStringList names;
        for (int i = 0; i < f2().File1->count(); ++i)
            names.append(f2().File1->item(i)->text());
        return names;
    }
    // Sets the selection to exactly the given names and clears every other entry, so each call
    // replaces the earlier selection rather than adding to it.
    void select(const QStringList& names) {
        for (int i = 0; i < f2().File1->count(); ++i)
            f2().File1->item(i)->setSelected(names.contains(f2().File1->item(i)->text()));
    }
    // A file that cannot be opened reads as empty, so a missing file compares equal to an empty
    // QByteArray.
    QByteArray bytesOf(const QString& path) {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QString folder;
};

// The entries cover one case each: a log file, a fifo, a link to a device, a link to a regular
// file and a folder, all but the log file named .txt.
TEST_F(TextManager, ListsRegularTxtFilesInReadingOrderAndFollowsTheFolder) {
    for (const char* name : {"第10章.txt", "第2章.txt", "10.txt", "9.txt", "a.log", ".hidden.txt"})
        put(QString::fromUtf8(name), "x");
    // A fifo named .txt; it must not be listed.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.txt")).constData(), 0600),
              0);
    // A link to a device is expected to be left out, even though its name ends in .txt.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/zero.txt")));
    // A link to a regular file is expected to be listed like the file itself.
    ASSERT_TRUE(
        QFile::link(folder + QStringLiteral("/9.txt"), folder + QStringLiteral("/link.txt")));
    // A folder whose name ends in .txt is not a file and must not be listed.
    QDir(folder).mkdir(QStringLiteral("sub.txt"));
    browse();
    // Numbers are expected to compare by value: 9 before 10 and 第2章 before 第10章. The hidden file
    // is listed, and first.
    EXPECT_EQ(listed(),
              (QStringList{".hidden.txt", "9.txt", "10.txt", "link.txt",
                           QString::fromUtf8("第2章.txt"), QString::fromUtf8("第10章.txt")}));
    // Browsing is expected to remember the folder in ManagerDir.
    EXPECT_EQ(program->m.ManagerDir, folder);
}

// With a document loaded, opening the manager from the reader's action should start in that
// document's folder.
TEST_F(TextManager, OpeningShowsTheDocumentsFolder) {
    put("a.txt", "abc");
    loader::LoadDocument(program->form1(), folder + QStringLiteral("/a.txt"));
    f().frm2->trigger();
    EXPECT_TRUE(f2().isVisible());
    EXPECT_EQ(f2().Dir1->path(), folder);
    EXPECT_EQ(listed(), QStringList{"a.txt"});
}

// Expected figures for files of 1000 and 3000 bytes: a total of 4, shown as 4K.
TEST_F(TextManager, SizeLabelSumsKilobyteClasses) {
    put("a.txt", QByteArray(1000, 'a'));
    put("b.txt", QByteArray(3000, 'b'));
    browse();
    select({"a.txt", "b.txt"});
    const std::optional<text_ops::Collected> c =
        text_ops::CollectSelectedText(program->form2(), text_ops::Mode::Split);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->sizeTotal, 4);
    EXPECT_EQ(f2().Label2->text(), QStringLiteral("4K"));
    // The base name comes from the last selected file, b.txt.
    EXPECT_EQ(c->baseName, QStringLiteral("b"));
}

// Each file holds its own name as content, so the trashed copy can be matched to its source.
TEST_F(TextManager, DeletingMovesExactlyTheShownSelectionToTheTrashAfterAYes) {
    const TrashAt trash(file("home"));
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"})
        put(QString::fromLatin1(name), name);
    browse();
    select({"3.txt"});
    f2().Command4->click(); // no answer queued: the default, No
    EXPECT_EQ(listed().size(), 5);
    // Exactly one question, naming the count of one selected file.
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].text,
              QStringLiteral("确实要删除这1个文件么？\n文件将移到回收站。"));
    EXPECT_EQ(fake.dialogs.messages[0].defaultAnswer, Dialogs::Answer::No);

    f2().Check1->setChecked(true); // all five marked, then one clicked: that one only
    // Ticking Check1 selects everything; reselecting two entries afterwards checks that only the
    // selection on screen is deleted.
    select({"2.txt", "4.txt"});
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
    f2().Command4->click();
    EXPECT_EQ(fake.dialogs.messages.last().text,
              QStringLiteral("确实要删除这2个文件么？\n文件将移到回收站。"));
    EXPECT_EQ(listed(), (QStringList{"1.txt", "3.txt", "5.txt"}));
    // The moved file must keep its bytes inside the trash.
    EXPECT_EQ(bytesOf(trash.files + QStringLiteral("/4.txt")), QByteArray("4.txt"));
    EXPECT_EQ(fake.dialogs.messages.size(), 2); // nothing failed, nothing more to say

    // With nothing selected, the button does nothing at all.
    f2().File1->clearSelection();
    f2().Command4->click();
    EXPECT_EQ(fake.dialogs.messages.size(), 2); // nothing selected: no question
}

TEST_F(TextManager, MergeSaveJoinsTheBytesAndBacksUpTheSources) {
    put("a.txt", "AB");
    put("b.txt", "CD");
    browse();
    select({"a.txt", "b.txt"});
    // The queued answer is the path the save dialog returns.
    fake.dialogs.fileAnswers.enqueue(folder + QString::fromUtf8("/合并.txt"));
    f2().Command1->click();
    // The save dialog is expected to ask for the txt suffix by default.
    EXPECT_EQ(fake.dialogs.fileRequests.last().defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(bytesOf(folder + QString::fromUtf8("/合并.txt")), QByteArray("ABCD"));
    // With Check2 left at its default, the merged sources are expected to move into txtbak, and
    // the list to show only the result.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/txtbak/a.txt")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/a.txt")));
    EXPECT_EQ(listed(), QStringList{QString::fromUtf8("合并.txt")});
    EXPECT_EQ(fake.dialogs.messages.last().text, QStringLiteral("文本合并完毕,请继续阅读"));
    // Merging into a file does not open the result, so no current file is set.
    EXPECT_EQ(program->m.CurrentFile, QString());
}

TEST_F(TextManager, FilesWithGbkNamesAreListedReadableAndMergedWithTheRest) {
    // Unzipped from a Windows archive: 第1章.txt and 第2章.txt named in GBK bytes.
    for (const QByteArray& name :
         {QByteArray("\xB5\xDA\x31\xD5\xC2.txt"), QByteArray("\xB5\xDA\x32\xD5\xC2.txt")}) {
        // The path is built from raw bytes so the GBK name reaches the file system unchanged; a
        // QString path would be encoded first.
        const QByteArray raw = QFile::encodeName(folder) + '/' + name;
        // Plain open(2) is used because it takes the bytes as they are.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // Writes one byte of the name as the content, so the merged output shows the order in
        // which the files were read.
        ASSERT_EQ(::write(fd, name.constData() + 2, 1), 1); // the chapter's number
        ::close(fd);
    }
    put("第3章.txt", "3");
    browse();
    // The list is expected to show the names decoded, in chapter order next to the UTF-8 named
    // file.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("第1章.txt"), QStringLiteral("第2章.txt"),
                                     QStringLiteral("第3章.txt")}));
    f2().Check2->setChecked(false); // the sources stay
    f2().Check1->setChecked(true);  // 全部选择
    fake.dialogs.fileAnswers.enqueue(folder + QStringLiteral("/合并.txt"));
    f2().Command1->click();
    // The merge follows the list's order: 1, 2, 3.
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/合并.txt")), QByteArray("123"));

    // Opened by the reader under its readable name.
    loader::LoadDocument(program->form1(), folder + QStringLiteral("/第1章.txt"));
    EXPECT_EQ(f().Text1->text(), QStringLiteral("1"));
}

TEST_F(TextManager, MergeSaveWritesBytesThatReadAsNothingAsReplacementCharactersAndCountsThem) {
    // A UTF-16LE file with a byte-order mark, the same as 3.txt.
    put("1.txt",
        codec::encodeDocument(QStringLiteral("第一章\r\n"), {codec::Encoding::Utf16Le, true}));
    // GB18030 text followed by one byte that completes no character.
    put("2.txt", codec::encode(codec::Encoding::Gb18030, QStringLiteral("第二章 残\r\n")) + "\xB2");
    put("3.txt",
        codec::encodeDocument(QStringLiteral("第三章\r\n"), {codec::Encoding::Utf16Le, true}));
    browse();
    select({"1.txt", "2.txt", "3.txt"});
    fake.dialogs.fileAnswers.enqueue(folder + QStringLiteral("/all.txt"));
    f2().Command1->click();
    // The merged file is expected in UTF-16LE with a mark. The stray byte becomes one U+FFFD
    // between the second text and the third.
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/all.txt")),
              codec::encodeDocument(QStringLiteral("第一章\r\n第二章 残\r\n\uFFFD第三章\r\n"),
                                    {codec::Encoding::Utf16Le, true}));
    // The message is expected to name the file and count its one replacement.
    EXPECT_TRUE(fake.dialogs.messages.last().text.endsWith(
        QStringLiteral("以下文件中有无法识别的字节，转换时已换成“\uFFFD”：\n“2.txt”（1处）")))
        << fake.dialogs.messages.last().text.toStdString();
}

TEST_F(TextManager, MergeSaveReplacesAFileWithoutTheSuffixOnlyWhenTheUserSaysSo) {
    put("a.txt", "AB");
    put("old.txt", "a much longer old text");
    browse();
    f2().Check2->setChecked(false);
    select({"a.txt"});
    // The answer has no suffix, so the code is expected to add .txt and find old.txt already
    // there.
    fake.dialogs.fileAnswers.enqueue(folder + QStringLiteral("/old")); // a dialog that added none
    f2().Command1->click();
    // No answer is queued for the replace question, so it counts as No and old.txt keeps its
    // longer text.
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].text, QString::fromUtf8("“old.txt”已存在。\n要替换它吗？"));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/old.txt")), QByteArray("a much longer old text"));

    fake.dialogs.fileAnswers.enqueue(folder + QStringLiteral("/old"));
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
    f2().Command1->click();
    // A file that is replaced must be cut to the new length, with nothing of the old tail left.
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/old.txt")), QByteArray("AB")); // cut to length
    // The suffix is added only once.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/old.txt.txt")));
}

TEST_F(TextManager, AFailedMergeNamesTheReasonAndMovesNoSource) {
    put("a.txt", "AB");
    put("b.txt", "CD");
    // A folder named like a text file, used below as an output that is not a regular file.
    QDir(folder).mkdir(QStringLiteral("taken.txt"));
    browse();
    // Each case pairs an output path with the message it should give: a missing folder, a folder
    // used as output, and a source used as output.
    const struct {
        QString output;
        QString message;
    } cases[] = {
        {folder + QStringLiteral("/gone/m.txt"),
         QStringLiteral("文本未合并：文件或文件夹不存在。原文件都未改动。")},
        {folder + QStringLiteral("/taken.txt"),
         QStringLiteral("文本未合并：不是普通文件。原文件都未改动。")},
        {folder + QStringLiteral("/b.txt"),
         QString::fromUtf8("“b.txt”是要合并的文件之一，不能用作合并后的文件。")},
    };
    for (const auto& c : cases) {
        select({"a.txt", "b.txt"});
        fake.dialogs.fileAnswers.enqueue(c.output);
        f2().Command1->click();
        // Stops the test here instead of indexing an empty list on the next line.
        ASSERT_FALSE(fake.dialogs.messages.isEmpty()) << c.output.toStdString();
        EXPECT_EQ(fake.dialogs.messages.last().text, c.message);
        EXPECT_EQ(bytesOf(folder + QStringLiteral("/a.txt")), QByteArray("AB"));
        EXPECT_EQ(bytesOf(folder + QStringLiteral("/b.txt")), QByteArray("CD"));
        // A failed merge must not create the backup folder, nor move or change a source.
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/txtbak")));
    }

    select({"a.txt", "b.txt"});
    // Deleted after the list was shown, so reading it fails inside the merge.
    QFile::remove(folder + QStringLiteral("/a.txt")); // gone since the list was shown
    fake.dialogs.fileAnswers.enqueue(folder + QStringLiteral("/m.txt"));
    f2().Command1->click();
    EXPECT_EQ(fake.dialogs.messages.last().text,
              QString::fromUtf8("无法读取“a.txt”，文本未合并。"));
    // Reading fails before anything is written, so no output file exists and b.txt is not moved.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/m.txt")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/b.txt")));
}

TEST_F(TextManager, ASourceThatCannotGoIntoTheBackupIsNamed) {
    put("a.txt", "AB");
    put("b.txt", "CD");
    QDir(folder).mkpath(QStringLiteral("txtbak"));
    // A file of the same name already in txtbak blocks the backup of b.txt.
    QFile::copy(folder + QStringLiteral("/b.txt"), folder + QStringLiteral("/txtbak/b.txt"));
    browse();
    select({"a.txt", "b.txt"});
    fake.dialogs.fileAnswers.enqueue(folder + QStringLiteral("/m.txt"));
    f2().Command1->click();
    // The merge itself is still expected to succeed.
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/m.txt")), QByteArray("ABCD"));
    EXPECT_EQ(fake.dialogs.messages.last().text,
              QString::fromUtf8(
                  "合并文件已保存，但以下原文件未能移入txtbak：\n“b.txt”（同名文件已存在）"));
    // a.txt was moved to the backup; b.txt stays in the list beside the result.
    EXPECT_EQ(listed(), (QStringList{"b.txt", "m.txt"}));
}

TEST_F(TextManager, MergeReadFromTheButtonShowsTheJoinedTexts) {
    put("a.txt", "AB");
    put("b.txt", "CD");
    browse();
    f2().show();
    select({"a.txt", "b.txt"});
    f2().Command3[0]->click();
    // Each file's text is expected to end with an added CRLF: AB, CRLF, CD, CRLF.
    EXPECT_EQ(f().Text1->text(), QStringLiteral("AB\r\nCD\r\n"));
    EXPECT_EQ(f().windowTitle(), QStringLiteral("多文本合并阅读"));
    EXPECT_EQ(program->m.CurrentFile, QString());
    EXPECT_FALSE(f2().isVisible());
    // The joined text has no file behind it, so it counts as unsaved after a button read.
    EXPECT_TRUE(program->m.TextDirty);
}

TEST_F(TextManager, MergedReadingReadsEachFileInItsOwnEncoding) {
    // Three sources in three encodings: UTF-8 with a mark, GB18030 without one, UTF-16BE without
    // one.
    put("1.txt", codec::encodeDocument(QStringLiteral("第一章"), {codec::Encoding::Utf8, true}));
    put("2.txt", codec::encode(codec::Encoding::Gb18030, QStringLiteral("第二章 风起云涌")));
    put("3.txt", codec::encode(codec::Encoding::Utf16Be, QStringLiteral("第三章\r\n")));
    browse();
    f2().show();
    select({"1.txt", "2.txt", "3.txt"});
    f2().Command3[0]->click();
    // 3.txt already ends with CRLF and still gets one added, hence the double line end.
    EXPECT_EQ(f().Text1->text(), QStringLiteral("第一章\r\n第二章 风起云涌\r\n第三章\r\n\r\n"));
    EXPECT_EQ(program->m.CurrentFile, QString()); // an untitled text
    // An untitled merge keeps the default document encoding.
    EXPECT_EQ(program->m.CurrentEncoding, codec::DocumentEncoding{});
}

// Merged text is no source's: saving it asks for a name, from the button or the list alike.
TEST_F(TextManager, MergedTextNeverGoesOverASource) {
    put("a.txt", "AB");
    put("b.txt", "CD");
    // Written before restart so the restarted program reads the option.
    writeFile("Options.ini", "[OPTION]\r\nSaveVisible=True\r\n");
    restart();
    lifecycle::Load(*program, QString());
    browse();
    f2().show();
    // Runs once through the button (HideAfterRead true) and once as if read from the list.
    for (const bool fromButton : {true, false}) {
        select({"a.txt", "b.txt"});
        f2().HideAfterRead = fromButton;
        f2().Command3[0]->click();
        EXPECT_EQ(program->m.CurrentFile, QString());
        EXPECT_EQ(f().windowTitle(), QStringLiteral("多文本合并阅读"));
        // nullopt is a cancelled save dialog.
        fake.dialogs.fileAnswers.enqueue(std::nullopt);
        f().Save->trigger();
        // Each round asks for a name exactly once, so the count reaches 1 and then 2, and b.txt is
        // never written.
        EXPECT_EQ(fake.dialogs.fileRequests.size(), fromButton ? 1 : 2);
        EXPECT_EQ(bytesOf(folder + QStringLiteral("/b.txt")), QByteArray("CD"));
        fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::No); // the next reading asks first
    }
}

TEST_F(TextManager, MergeSaveConvertsSourcesInAnotherEncodingAndSaysSo) {
    put("1.txt",
        codec::encodeDocument(QStringLiteral("第一章\r\n"), {codec::Encoding::Utf8, true}));
    put("2.txt",
        codec::encodeDocument(QStringLiteral("第二章\r\n"), {codec::Encoding::Utf8, true}));
    put("z.txt",
        codec::encode(codec::Encoding::Gb18030, QStringLiteral("第三章 风起云涌，天地变色。\r\n")));
    browse();
    select({"1.txt", "2.txt"});
    fake.dialogs.fileAnswers.enqueue(folder + QStringLiteral("/same.txt"));
    f2().Command1->click();
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/same.txt")),
              codec::encodeDocument(QStringLiteral("第一章\r\n第二章\r\n"),
                                    {codec::Encoding::Utf8, true}));
    EXPECT_EQ(fake.dialogs.messages.last().text, QStringLiteral("文本合并完毕,请继续阅读"));

    browse();
    select({"same.txt", "z.txt"});
    fake.dialogs.fileAnswers.enqueue(folder + QStringLiteral("/mixed.txt"));
    f2().Command1->click();
    EXPECT_EQ(
        bytesOf(folder + QStringLiteral("/mixed.txt")),
        codec::encodeDocument(QStringLiteral("第一章\r\n第二章\r\n第三章 风起云涌，天地变色。\r\n"),
                              {codec::Encoding::Utf8, true}));
    EXPECT_EQ(fake.dialogs.messages.last().text,
              QStringLiteral("文本合并完毕,请继续阅读\n\n合并后的文件是UTF-8编码，以下文件已转换："
                             "\n“z.txt”"));
}

// A click in the list is the user's: at the entry, on the list's viewport.
void clickEntry(FileList* list, const QString& name,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The name must match exactly one entry; the ASSERT returns only from this helper.
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    // Clicks the centre of the entry's rectangle on the viewport, so the list handles the click as
    // it would a mouse.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(found.first()).center());
}

// One file clicked opens as the file it is: under its own name, unchanged, and saved back
// byte for byte; leaving it for the next click asks nothing.
TEST_F(TextManager, AClickInTheListOpensThatFileUnchangedAndKeepsTheWindow) {
    const QString kBig5Text =
        QStringLiteral("話說林沖在山神廟裡避雪，聽得外面必必剝剝地爆響，那雪正下得緊。")
            .repeated(20) +
        QStringLiteral("\n\n");
    // Each book holds its file name, the bytes on disk and the text the view should show.
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } books[] = {
        {"big5.txt", codec::encode(codec::Encoding::Big5, kBig5Text), kBig5Text},
        {"utf16.txt",
         codec::encodeDocument(QStringLiteral("第二回 山神廟\r\n"),
                               {codec::Encoding::Utf16Le, true}),
         QStringLiteral("第二回 山神廟\r\n")},
        {"open.txt", QByteArray("no line end"), QStringLiteral("no line end")},
    };
    // Written before restart so the restarted program reads the option.
    writeFile("Options.ini", "[OPTION]\r\nSaveVisible=True\r\n");
    for (const auto& book : books)
        put(QString::fromLatin1(book.name), book.bytes);
    put("reading.txt", "the book being read");
    restart();
    // The program starts with reading.txt open, so every click replaces an unchanged document.
    lifecycle::Load(*program, folder + QStringLiteral("/reading.txt"));
    f2().show();
    browse();
    for (const auto& book : books) {
        const QString path = folder + u'/' + QString::fromLatin1(book.name);
        clickEntry(f2().File1, QString::fromLatin1(book.name));
        // Each click should open that file alone: its text in the view, its path as the current
        // file and the title, not marked dirty, the manager still shown.
        EXPECT_EQ(f().activeView()->text(), book.text) << book.name;
        EXPECT_EQ(program->m.CurrentFile, path) << book.name;
        EXPECT_EQ(f().windowTitle(), path) << book.name;
        EXPECT_FALSE(program->m.TextDirty) << book.name;
        EXPECT_TRUE(f2().isVisible());
        f().Save->trigger();
        // Saving must write the bytes back as they were, keeping encoding, mark and a missing
        // final line end.
        EXPECT_EQ(bytesOf(path), book.bytes) << book.name;
    }
    // No click asks a question or opens a file dialog, and reading.txt is left untouched.
    EXPECT_TRUE(fake.dialogs.messages.isEmpty());
    EXPECT_TRUE(fake.dialogs.fileRequests.isEmpty());
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/reading.txt")), QByteArray("the book being read"));
}

// Files clicked together are shown joined, untitled and unchanged: no source is written over,
// and the next click asks nothing. With "全部选择" ticked a click shows nothing.
TEST_F(TextManager, FilesClickedTogetherAreShownJoinedAndUntitled) {
    writeFile("Options.ini", "[OPTION]\r\nSaveVisible=True\r\n");
    put("a.txt", "AB");
    put("b.txt", "CD");
    restart();
    lifecycle::Load(*program, QString());
    f2().show();
    browse();
    clickEntry(f2().File1, QStringLiteral("a.txt"));
    // The control-click adds b.txt to the selection, so two files are shown joined.
    clickEntry(f2().File1, QStringLiteral("b.txt"), Qt::ControlModifier);
    EXPECT_EQ(f().Text1->text(), QStringLiteral("AB\r\nCD\r\n"));
    EXPECT_EQ(program->m.CurrentFile, QString());
    EXPECT_EQ(f().windowTitle(), QStringLiteral("多文本合并阅读"));
    // Unlike a button read, a joined read from the list is not marked dirty.
    EXPECT_FALSE(program->m.TextDirty);
    EXPECT_TRUE(f2().isVisible());
    EXPECT_TRUE(f2().HideAfterRead);

    // A plain click selects only a.txt. The joined text is not dirty, so nothing asks about saving
    // it.
    clickEntry(f2().File1, QStringLiteral("a.txt"));
    EXPECT_TRUE(fake.dialogs.messages.isEmpty());
    EXPECT_EQ(f().Text1->text(), QStringLiteral("AB"));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/b.txt")), QByteArray("CD"));

    // With Check1 ticked, a click must not change the view.
    f2().Check1->setChecked(true);
    clickEntry(f2().File1, QStringLiteral("b.txt"));
    EXPECT_EQ(f().Text1->text(), QStringLiteral("AB")); // nothing while "全部选择" is ticked
}

TEST_F(TextManager, SplitWritesNumberedPartsIntoAFolderNamedAfterTheLastFile) {
    // 5000 copies of one character, exactly the part size in use.
    put("b.txt", ansi::encode(QString(5000, QChar(0x5B57))));
    put("a.txt", ansi::encode(QString(4000, QChar(0x5B57))));
    browse();
    select({"a.txt"});
    f2().Command3[1]->click(); // 4000 characters, 5000 per part: nothing
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/a")));
    EXPECT_TRUE(fake.dialogs.messages.isEmpty());

    select({"b.txt"});
    // 5000 characters at 5000 per part: part 1 holds them all and part 2 holds an empty body.
    f2().Command3[1]->click();
    const QString parts = folder + QStringLiteral("/b");
    EXPECT_EQ(bytesOf(parts + QStringLiteral("/1.txt")),
              ansi::encode(splitter::partFileText(QString(5000, QChar(0x5B57)))));
    EXPECT_EQ(bytesOf(parts + QStringLiteral("/2.txt")),
              ansi::encode(splitter::partFileText(QString())));
    EXPECT_EQ(fake.dialogs.messages.last().text, QStringLiteral("文本分割完毕,请继续阅读"));
    // After the split, the list and ManagerDir both move into the parts folder.
    EXPECT_EQ(f2().Dir1->path(), parts);
    EXPECT_EQ(program->m.ManagerDir, parts);

    // A source in UTF-16 with a byte-order mark gives parts in UTF-16 with one.
    put("c.txt",
        codec::encodeDocument(QString(5000, QChar(0x5B57)), {codec::Encoding::Utf16Le, true}));
    // Browses back to the books folder, because the split moved the list into b.
    browse();
    select({"c.txt"});
    f2().Command3[1]->click();
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/c/1.txt")),
              codec::encodeDocument(splitter::partFileText(QString(5000, QChar(0x5B57))),
                                    {codec::Encoding::Utf16Le, true}));

    // Big5 first, then simplified characters Big5 cannot hold: parts in UTF-8, no "?".
    const QString traditional =
        QStringLiteral("夜深了，青燈下的書頁翻了又翻，窗外的風吹過竹林，沙沙作響。").repeated(100);
    const QString simplified = QStringLiteral("这里").repeated(1500);
    put("d1.txt", codec::encode(codec::Encoding::Big5, traditional));
    put("d2.txt", codec::encode(codec::Encoding::Gb18030, simplified));
    browse();
    select({"d1.txt", "d2.txt"});
    f2().Command3[1]->click();
    // The folder is named after the last file, d2. Part 1 is expected to hold the first 5000
    // characters of the joined text in UTF-8 with no mark.
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/d2/1.txt")),
              splitter::partFileText((traditional + simplified).left(5000)).toUtf8());

    // A Big5 novel alone: parts in Big5, bodies byte for byte, a closing line Big5 holds.
    const QByteArray novel = codec::encode(codec::Encoding::Big5, traditional.repeated(2)) + "\xFF";
    put("e.txt", novel);
    browse();
    select({"e.txt"});
    f2().Command3[1]->click();
    const QByteArray part = bytesOf(folder + QStringLiteral("/e/1.txt"));
    // No character may be replaced by a question mark, and the first 2000 bytes must match the
    // source byte for byte.
    EXPECT_FALSE(part.contains('?'));
    EXPECT_TRUE(part.startsWith(novel.left(2000)));
    // Part 1 is expected to end with the text's last 。, CRLF, the Big5 closing line, CRLF.
    EXPECT_TRUE(codec::decode(codec::Encoding::Big5, part)
                    .endsWith(QStringLiteral("。\r\n") +
                              splitter::closingLine(codec::Encoding::Big5) +
                              QStringLiteral("\r\n")));
    // The stray byte survives into part 2, followed by a line end.
    EXPECT_TRUE(bytesOf(folder + QStringLiteral("/e/2.txt")).contains("\xFF\r\n"));
    EXPECT_TRUE(splitter::closingLine(codec::Encoding::Big5).contains(QStringLiteral("青燈閣")));
}

TEST_F(TextManager, SplitIntoAnotherEncodingWritesUnreadableBytesAsReplacementCharactersAndSaysSo) {
    const QString traditional = QStringLiteral("青燈下的書頁。").repeated(400);
    // Two trailing bytes that do not read as Big5.
    put("f1.txt", codec::encode(codec::Encoding::Big5, traditional) + "\xFF\x80");
    put("f2.txt", codec::encode(codec::Encoding::Gb18030, QStringLiteral("这里").repeated(1500)));
    browse();
    select({"f1.txt", "f2.txt"});
    // The GB18030 second file makes the parts UTF-8, so f1's bytes are converted.
    f2().Command3[1]->click();
    const QByteArray part = bytesOf(folder + QStringLiteral("/f2/1.txt"));
    // A strict decoder proves the part is valid UTF-8; the two stray bytes must appear as two
    // U+FFFD between the texts.
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = strict(part);
    EXPECT_FALSE(strict.hasError());
    EXPECT_TRUE(text.contains(QStringLiteral("。\uFFFD\uFFFD这里")));
    // The message is expected to count the two replacements in f1.txt.
    EXPECT_TRUE(fake.dialogs.messages.last().text.contains(QStringLiteral("“f1.txt”（2处）")))
        << fake.dialogs.messages.last().text.toStdString();
}

TEST_F(TextManager, PartSizeBoxShowsItsEstimate) {
    f2().Text1->setText(QStringLiteral("512"));
    // Expected estimates: 512 gives 约2K, an empty box 约1K.
    EXPECT_EQ(f2().Label2->text(), QStringLiteral("约2K"));
    f2().Text1->setText(QString());
    EXPECT_EQ(f2().Label2->text(), QStringLiteral("约1K"));
}

TEST_F(TextManager, SplitRefusesSizesThatAreNoPartLengthWithAMessage) {
    put("b.txt", "abcdef");
    browse();
    select({"b.txt"});
    // Zero, negative, non-numeric, partly numeric and too large values must each give the range
    // message and create no folder.
    for (const char* box : {"0", "-5", "abc", "12abc", "99999999999"}) {
        fake.dialogs.messages.clear();
        f2().Text1->setText(QString::fromLatin1(box));
        f2().Command3[1]->click();
        ASSERT_EQ(fake.dialogs.messages.size(), 1) << box;
        EXPECT_EQ(fake.dialogs.messages[0].text,
                  QStringLiteral("“单文件字数”应是1到10000000之间的整数。"));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/b"))) << box;
    }

    f2().Text1->setText(QStringLiteral("2"));
    // Deleted after the list was shown, so the valid split cannot read it and writes nothing.
    QFile::remove(folder + QStringLiteral("/b.txt")); // gone since the list was shown
    f2().Command3[1]->click();
    EXPECT_EQ(fake.dialogs.messages.last().text,
              QStringLiteral("以下文件无法读取，文本未分割：\nb.txt"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/b")));
}

TEST_F(TextManager, SplitAsksBeforeMoreThanAThousandPartsAndReportsAFailedWrite) {
    put("b.txt", QByteArray(3000, 'x'));
    browse();
    select({"b.txt"});
    f2().Text1->setText(QStringLiteral("2"));
    // 3000 bytes at 2 per part makes 1501 parts, one more than 3000 / 2, just as 5000 at 5000 gave
    // two parts above. Over a thousand parts, the question is asked.
    f2().Command3[1]->click(); // no answer queued: the default, No
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].text, QStringLiteral("将分割成1501个文件，确实要继续么？"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/b")));

    f2().Text1->setText(QStringLiteral("1000"));
    // A folder in the place of part 3 makes that write fail. At 1000 per part there are 4 parts: 2
    // are written, and part 4 is never tried.
    QDir(folder).mkpath(QStringLiteral("b/3.txt")); // part 3 cannot be written
    f2().Command3[1]->click();
    EXPECT_EQ(fake.dialogs.messages.last().text,
              QString::fromUtf8(
                  "文本分割未完成：“3.txt”未能写入（不是普通文件），已写入2个文件，共4个。"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/b/2.txt")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/b/4.txt")));
}

TEST_F(TextManager, SplitKeepsCharactersOutsideTheBmpWhole) {
    // One character that takes two UTF-16 code units.
    const QString wide = QString::fromUcs4(U"\U00020000"); // valid GB18030, four bytes
    put("b.txt", ansi::encode(wide.repeated(7)));
    browse();
    select({"b.txt"});
    // 3 per part with 7 such characters: a part must never cut a character in half.
    f2().Text1->setText(QStringLiteral("3"));
    f2().Command3[1]->click();
    QString joined;
    // Reads the parts from 1 until one is missing, keeping each body before its first CRLF.
    for (int k = 1; QFile::exists(folder + QStringLiteral("/b/%1.txt").arg(k)); ++k) {
        const QString part = ansi::decode(bytesOf(folder + QStringLiteral("/b/%1.txt").arg(k)));
        joined += part.left(part.indexOf(QStringLiteral("\r\n")));
    }
    EXPECT_EQ(joined, wide.repeated(7));
}

TEST_F(TextManager, EscClosesTheWindowAndAFreshOneListsTheWorkingFolder) {
    browse();
    f2().show();
    // Esc on the list hides the window.
    QTest::keyClick(f2().File1, Qt::Key_Escape);
    EXPECT_FALSE(f2().isVisible());

    f2().show();
    f2().close(); // the close box unloads it
    // Runs the pending deferred delete, so the next f2() is a fresh window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With no document loaded, the fresh window is expected to list the working directory.
    f().frm2->trigger(); // no current document
    EXPECT_EQ(f2().Dir1->path(), QDir::currentPath());
    EXPECT_EQ(f2().File1->path(), QDir::currentPath());
}

TEST_F(TextManager, AFolderThatCannotBeReadSaysSo) {
    QDir().mkpath(folder + QStringLiteral("/closed"));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ::chmod(QFile::encodeName(folder + QStringLiteral("/closed")).constData(), 0311);
    browse();
    f2().show();
    {
        // Root reads any folder regardless of mode, so the check runs inside WithoutRootRights.
        const WithoutRootRights user;
        EXPECT_FALSE(f2().Dir1->setPath(folder + QStringLiteral("/closed")));
    }
    ::chmod(QFile::encodeName(folder + QStringLiteral("/closed")).constData(), 0755);
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].text, QStringLiteral("无法读取文件夹“") + folder +
                                                 QStringLiteral("/closed”，没有读取权限。"));
    // A refused folder leaves both lists where they were.
    EXPECT_EQ(f2().Dir1->path(), folder); // the lists stay as they were
}

TEST_F(TextManager, WebPageModeHasNoMerge) {
    put("a.txt", "AB");
    put("p.htm", "<p>");
    browse();
    // Index 1 is the web page mode: a separate list of pages replaces the text list, and the
    // button is relabelled.
    f2().Combo1->setCurrentIndex(1);
    EXPECT_TRUE(f2().File1->isHidden());
    EXPECT_FALSE(f2().Filhtm->isHidden());
    EXPECT_EQ(f2().Command1->text(), QStringLiteral("网页转文本"));
    EXPECT_EQ(f2().Frame3->title(), QStringLiteral("网页转文本"));
    f2().Check1->setChecked(true);
    f2().Command1->click();
    // Even with every entry selected, the button asks for no merge file.
    EXPECT_TRUE(fake.dialogs.fileRequests.isEmpty());
}

TEST(TextManagerSessionEnd, AnOpenQuestionIsClosedBeforeItsWindowGoes) {
    QTemporaryDir dir;
    FakePlatform fake;
    QtDialogs real; // a question in an event loop of its own, as on the desktop
    // Real dialogs, with fakes for everything else, so the question runs a modal loop of its own.
    Platform platform{real, fake.tray, fake.windows, fake.desktop, fake.sessionEnd, fake.hotkeys,
                      fake.speaker, fake.secrets};
    Program program(platform, dir.path());
    lifecycle::Load(program, QString());
    QFile(dir.filePath(QStringLiteral("a.txt"))).open(QIODevice::WriteOnly);
    Form2& f2 = program.form2();
    ASSERT_TRUE(f2.Dir1->setPath(dir.path()));
    // Everything is selected so the delete button asks its question.
    f2.File1->selectAll();
    f2.show();

    QSignalSpy unloaded(&program.form1(), &Form1::unloaded);
    QEventLoop main;
    // The main loop ends once form1 reports it has unloaded.
    QObject::connect(&program.form1(), &Form1::unloaded, &main, &QEventLoop::quit);
    // Queued so the click runs inside main.exec below.
    QTimer::singleShot(0, f2.Command4, &QPushButton::click); // asks "确实要删除…"
    QTimer ask;
    // Checks every 10 ms for the modal question, then ends the session once, while it is still
    // open.
    QObject::connect(&ask, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget()) {
            ask.stop();
            emit fake.sessionEnd.ending(); // the session ends while the question is open
        }
    });
    ask.start(10);
    // A 10 s fallback, so the test cannot hang if the question never closes.
    QTimer::singleShot(10000, &main, &QEventLoop::quit);
    main.exec();
    // Form1 unloads exactly once, the question is closed as No so a.txt stays, and unloading
    // writes Options.ini.
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("a.txt")))); // closed as No
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Options.ini"))));
}

} // namespace
