#include "ProgramFixture.h"

#include "platform/codec/Codec.h"
#include "platform/controls/DocumentView.h"
#include "reader/BackupCopy.h"
#include "reader/DocumentFile.h"
#include "reader/DocumentLoader.h"
#include "reader/Editing.h"
#include "reader/Form1.h"
#include "reader/Frmfind.h"
#include "shell/Lifecycle.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

class Editing : public ProgramFixture {
  protected:
    void SetUp() override {
        writeFile("Options.ini", "[OPTION]\r\nSaveVisible=True\r\n");
        lifecycle::Load(*program, QString());
    }
    Form1& f() { return program->form1(); }
    void select(int from, int to) {
        f().Text1->setSelStart(from);
        f().Text1->setSelLength(to - from);
    }
    void autoSaveTicks(int n) {
        for (int i = 0; i < n; ++i)
            editing::AutoSaveTick(*program);
    }
};

TEST_F(Editing, SaveWritesAnExistingDocumentWithoutAskingAndDropsItsBackup) {
    writeFile("book.t", "backup"); // older than the book: nothing to offer
    writeFile("book.txt", "old");
    loader::LoadDocument(*program, file("book.txt"));
    f().Text1->setText(QStringLiteral("abc"));
    f().Save->trigger();
    EXPECT_EQ(readFile("book.txt"), QByteArray("abc\r\n")); // n + 2 bytes
    EXPECT_FALSE(QFile::exists(file("book.t")));
    EXPECT_FALSE(program->m.TextDirty);
    EXPECT_EQ(f().windowTitle(), file("book.txt"));
    EXPECT_TRUE(fake.dialogs.fileRequests.isEmpty());
}

TEST_F(Editing, AfterClearSaveAsksForANameAndGivesItTxtOnce) {
    f().QIKONG->trigger();
    EXPECT_EQ(f().windowTitle(), QStringLiteral("未命名新文件"));
    f().Text1->setText(QStringLiteral("new"));
    fake.dialogs.fileAnswers.enqueue(file("named"));
    f().Save->trigger();
    ASSERT_EQ(fake.dialogs.fileRequests.size(), 1);
    EXPECT_EQ(fake.dialogs.fileRequests[0].title, QStringLiteral("保存"));
    EXPECT_EQ(fake.dialogs.fileRequests[0].initialFolder, dir.path());
    EXPECT_EQ(readFile("named.txt"), QByteArray("new\r\n"));
    EXPECT_EQ(program->m.CurrentFile, file("named.txt"));

    f().QIKONG->trigger();
    fake.dialogs.fileAnswers.enqueue(file("other.TXT"));
    f().Save->trigger();
    EXPECT_TRUE(QFile::exists(file("other.TXT")));
}

TEST_F(Editing, ACancelledDialogWritesNothing) {
    f().QIKONG->trigger();
    f().Text1->setText(QStringLiteral("unsaved"));
    f().Save->trigger();
    EXPECT_TRUE(program->m.TextDirty);
    EXPECT_EQ(program->m.CurrentFile, QString());
}

TEST_F(Editing, AFailedWriteIsSaidAndKeepsTheTextChangedAndItsBackup) {
    writeFile("book.txt", "text");
    writeFile("book.t", "the edits so far");
    loader::LoadDocument(*program, file("book.txt"));
    QFile::remove(file("book.txt"));
    QDir(dir.path()).mkdir(QStringLiteral("book.txt")); // exists, but cannot be written
    f().Text1->setText(QStringLiteral("text"));
    f().Save->trigger();
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].text, QStringLiteral("文件未保存"));
    EXPECT_TRUE(program->m.TextDirty);
    EXPECT_EQ(readFile("book.t"), QByteArray("the edits so far"));
}

TEST_F(Editing, AutoSaveCopiesAChangedTextEveryFifthTickAndNeverTheSameTextTwice) {
    writeFile("big.txt", QByteArray(70000, 'b'));
    loader::LoadDocument(*program, file("big.txt"));
    autoSaveTicks(5);
    EXPECT_FALSE(QFile::exists(file("big.t"))); // unchanged: the file itself is the copy
    f().text12->setSelText(QStringLiteral("a"));
    autoSaveTicks(4);
    EXPECT_FALSE(QFile::exists(file("big.t")));
    autoSaveTicks(1);
    EXPECT_EQ(readFile("big.t"), "a" + QByteArray(70000, 'b')); // the large view's text
    EXPECT_TRUE(program->m.TextDirty);

    QFile::remove(file("big.t"));
    autoSaveTicks(5);
    EXPECT_FALSE(QFile::exists(file("big.t"))); // nothing changed since that copy
    f().text12->setSelText(QStringLiteral("c"));
    f().setEditingEnabled(false);
    autoSaveTicks(10);
    EXPECT_FALSE(QFile::exists(file("big.t")));
}

TEST_F(Editing, ALargeTextIsCopiedBesideTheReaderAndSaveWaitsForTheCopyBeforeDroppingIt) {
    writeFile("big.txt", QByteArray(70000, 'b'));
    loader::LoadDocument(*program, file("big.txt"));
    const QString large(3 << 20, u'长');
    f().text12->setText(large);
    autoSaveTicks(5);
    f().text12->setSelText(QStringLiteral("改")); // while the copy is written: it keeps its text
    f().backupCopy->wait();
    const codec::Encoding encoding = program->m.CurrentEncoding.encoding;
    EXPECT_EQ(readFile("big.t"), codec::encode(encoding, large + QStringLiteral("\r\n")));
    autoSaveTicks(5);
    f().Save->trigger();
    EXPECT_FALSE(QFile::exists(file("big.t")));
    EXPECT_EQ(readFile("big.txt"),
              codec::encode(encoding, QStringLiteral("改") + large + QStringLiteral("\r\n")));
}

TEST_F(Editing, BackupsOnlyForTxtNames) {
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
    EXPECT_EQ(clipboard->text(), QStringLiteral("b\r\nc"));
    f().x->trigger();
    EXPECT_EQ(f().Text1->text(), QStringLiteral("ad"));
    f().ZHT->trigger();
    EXPECT_EQ(f().Text1->text(), QStringLiteral("ab\r\ncd"));

    select(0, 2);
    f().Del->trigger();
    EXPECT_EQ(f().Text1->text(), QStringLiteral("\r\ncd"));
    f().Undo->trigger();
    EXPECT_EQ(f().Text1->text(), QStringLiteral("ab\r\ncd"));

    clipboard->clear();
    select(0, 2);
    f().ZHT->trigger(); // no text on the clipboard: the selection goes
    EXPECT_EQ(f().Text1->text(), QStringLiteral("\r\ncd"));
    select(0, 0);
    f().Copy->trigger();
    EXPECT_EQ(clipboard->text(), QString());
}

} // namespace

namespace {

class Find : public ProgramFixture {
  protected:
    void SetUp() override {
        lifecycle::Load(*program, QString());
        program->form1().Text1->setText(QStringLiteral("abc ABC abc\r\nabc"));
    }
    Frmfind& dialog() { return program->frmfind(); }
    int next(const QString& wanted) {
        dialog().Text1->setText(wanted);
        dialog().Command1->click();
        return program->form1().Text1->selStart();
    }
};

TEST_F(Find, FindsForwardFromTheCaretMatchingCaseWithoutWrapping) {
    program->form1().Manufind->trigger();
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("查 找"));
    EXPECT_TRUE(dialog().Text2->isHidden());
    EXPECT_EQ(next(QStringLiteral(" ABC ")), 4); // blanks around the wanted text are ignored
    EXPECT_EQ(program->form1().Text1->selText(), QStringLiteral("ABC"));
    EXPECT_EQ(next(QStringLiteral("abc")), 8);
    EXPECT_EQ(next(QStringLiteral("abc")), 13); // past the line end
    EXPECT_EQ(next(QStringLiteral("abc")), 13); // nothing further: the caret stays
    dialog().Check1->setChecked(false);
    program->form1().Text1->setSelStart(0);
    EXPECT_EQ(next(QStringLiteral("ABC")), 4); // the case box makes no difference
}

TEST_F(Find, ReplaceLayoutTakesTheSelectionAndTheLargeViewIsNotSearched) {
    Form1& f = program->form1();
    f.Text1->setSelStart(4);
    f.Text1->setSelLength(3);
    f.Manutihuan->trigger();
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("替 换"));
    EXPECT_EQ(dialog().Text1->text(), QStringLiteral("ABC"));
    EXPECT_FALSE(dialog().Text2->isHidden());

    f.text12->setText(QStringLiteral("xyz"));
    f.text12->show();
    f.Text1->hide();
    f.Text1->setSelStart(0);
    EXPECT_EQ(next(QStringLiteral("abc")), 0);
}

} // namespace
