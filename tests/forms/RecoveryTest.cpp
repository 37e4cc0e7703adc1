// Recovery paths: changes kept at a session end, untitled text, unreadable and missing files.
#include "ProgramFixture.h"
#include "UserRights.h"

#include "app/Lifecycle.h"
#include "platform/controls/VbTimer.h"
#include "reader/CopyComparison.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/KeptCopyBar.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <sys/stat.h>

namespace {

const QByteArray kEditingIni = "[OPTION]\r\nSaveVisible=True\r\n";

class Recovery : public ProgramFixture {
  protected:
    void SetUp() override {
        unsaved.removeRecursively();
        start();
    }
    // What a test kept for the next start is offered to no other test.
    void TearDown() override { unsaved.removeRecursively(); }
    void start() {
        writeFile("Options.ini", kEditingIni);
        lifecycle::Load(*program, QString());
    }
    Form1& f() { return program->form1(); }
    QDir unsaved{qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/qingdengge/unsaved")};
    // Gives a file a modification time this many seconds from now.
    void touch(const QString& name, int seconds) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(seconds),
                                  QFileDevice::FileModificationTime));
    }
    void load(const QString& name) { loader::LoadDocument(program->form1(), file(name)); }
    // A session that ended with "book.txt" changed left its changes in "book.t".
    void keptAtSessionEnd(const QByteArray& changed) {
        writeFile("book.txt", "old\r\n");
        load("book.txt");
        f().Text1->setText(QString::fromUtf8(changed));
        emit fake.sessionEnd.ending();
        ASSERT_EQ(readFile("book.t"), changed + "\r\n");
        touch("book.t", 60);
        restart();
        start();
    }
};

TEST_F(Recovery, ASessionEndCopyIsOfferedOnReopeningAndNeverDeletedUnseen) {
    keptAtSessionEnd("day one");
    load("book.txt");
    ASSERT_FALSE(f().keptCopyBar->isHidden());
    // Edited and saved without an answer: the day's work stays, and so does the offer.
    f().Text1->setText(QStringLiteral("day two"));
    f().Save->trigger();
    EXPECT_EQ(readFile("book.txt"), QByteArray("day two\r\n"));
    EXPECT_EQ(readFile("book.t"), QByteArray("day one\r\n"));
    for (int i = 0; i < 5; ++i) // the auto-save leaves it alone too
        emit f().Timer1->tick();
    EXPECT_EQ(readFile("book.t"), QByteArray("day one\r\n"));

    // Restore takes it back as changed text; it goes only once that text is saved.
    f().keptCopyBar->restoreButton->click();
    EXPECT_TRUE(f().keptCopyBar->isHidden());
    EXPECT_EQ(f().Text1->text(), QStringLiteral("day one"));
    EXPECT_TRUE(program->m.TextDirty);
    EXPECT_TRUE(QFile::exists(file("book.t")));
    f().Save->trigger();
    EXPECT_EQ(readFile("book.txt"), QByteArray("day one\r\n"));
    EXPECT_FALSE(QFile::exists(file("book.t")));
}

TEST_F(Recovery, TheCopyCanBeComparedAndDiscarded) {
    keptAtSessionEnd("old\r\nnew line");
    load("book.txt");
    f().keptCopyBar->compareButton->click();
    auto* comparison = f().findChild<CopyComparison*>();
    ASSERT_NE(comparison, nullptr);
    EXPECT_EQ(comparison->summary->text(), QStringLiteral("从第2行起不同：文件中0行，副本中1行。"));
    EXPECT_FALSE(f().keptCopyBar->isHidden());
    comparison->close();

    f().keptCopyBar->discardButton->click();
    EXPECT_TRUE(f().keptCopyBar->isHidden());
    EXPECT_FALSE(QFile::exists(file("book.t")));
    EXPECT_EQ(f().Text1->text(), QStringLiteral("old\r\n"));
    EXPECT_FALSE(program->m.TextDirty);
}

TEST_F(Recovery, OnlyACopyNewerThanItsBookWithOtherTextIsOffered) {
    writeFile("book.txt", "same\r\n");
    writeFile("book.t", "same\r\n");
    load("book.txt");
    EXPECT_TRUE(f().keptCopyBar->isHidden());
    writeFile("book.t", "older");
    touch("book.t", -60);
    load("book.txt");
    EXPECT_TRUE(f().keptCopyBar->isHidden());
}

// Untitled text outlives a crash: the auto-save keeps it in the per-user folder until it is
// saved, also after it was taken back once.
TEST_F(Recovery, UntitledTextIsAutoSavedAndItsCopyLivesUntilSaved) {
    const QDir& copies = unsaved;
    f().QIKONG->trigger();
    f().Text1->setText(QStringLiteral("未命名的草稿"));
    for (int i = 0; i < 5; ++i)
        emit f().Timer1->tick();
    ASSERT_EQ(copies.entryList(QDir::Files).size(), 1);

    for (int crash = 0; crash < 2; ++crash) { // killed: no shut-down runs, twice over
        restart();
        fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
        start();
        ASSERT_EQ(f().Text1->text(), QStringLiteral("未命名的草稿"));
        EXPECT_EQ(copies.entryList(QDir::Files).size(), 1);
    }
    f().Text1->setText(QStringLiteral("未命名的草稿，又写了一句"));
    for (int i = 0; i < 5; ++i)
        emit f().Timer1->tick();
    EXPECT_EQ(copies.entryList(QDir::Files).size(), 1); // the same copy, brought up to date

    fake.dialogs.fileAnswers.enqueue(file("draft.txt"));
    f().Save->trigger();
    EXPECT_TRUE(QFile::exists(file("draft.txt")));
    EXPECT_TRUE(copies.entryList(QDir::Files).isEmpty());
}

// What cannot be read whole is refused with the reason; the document on screen, changed or
// not, stays what it was, under its own name.
TEST_F(Recovery, AFileThatCannotBeReadWholeOrIsMissingChangesNothingAndIsReported) {
    writeFile("a.txt", "a text");
    load("a.txt");
    f().Text1->setText(QStringLiteral("a text, changed"));
    writeFile("locked.txt", QByteArray(7000, 'x'));
    QFile::setPermissions(file("locked.txt"), {});
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("fifo.txt")).constData(), 0666), 0);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    QDir().mkpath(file("folder.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file("zero.txt")));
    struct Case {
        const char* name;
        QString reason;
    };
    std::optional<WithoutRootRights> asUser(std::in_place); // root reads every file
    const Case cases[] = {{"gone.txt", QStringLiteral("文件不存在")},
                          {"locked.txt", QStringLiteral("没有读取权限")},
                          {"fifo.txt", QStringLiteral("这不是普通文件（管道、设备等）")},
                          {"zero.txt", QStringLiteral("这不是普通文件（管道、设备等）")},
                          {"folder.txt", QStringLiteral("这是一个文件夹")}};
    for (const Case& c : cases) {
        fake.dialogs.messages.clear();
        f().openHandedOver(file(QString::fromLatin1(c.name)));
        ASSERT_EQ(fake.dialogs.messages.size(), 1) << c.name;
        EXPECT_EQ(
            fake.dialogs.messages[0].text,
            QStringLiteral("无法打开“%1”：%2。").arg(file(QString::fromLatin1(c.name)), c.reason));
        EXPECT_EQ(program->m.CurrentFile, file("a.txt"));
        EXPECT_EQ(f().Text1->text(), QStringLiteral("a text, changed"));
        EXPECT_TRUE(program->m.TextDirty);
    }
    asUser.reset();
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
    EXPECT_TRUE(lifecycle::Unload(*program));
    EXPECT_EQ(readFile("a.txt"), QByteArray("a text, changed\r\n"));
    EXPECT_FALSE(QFile::exists(file("gone.txt")));
}

// A name of 254 bytes keeps its changes at a session end, beside the book or, where its
// folder refuses them, in the per-user folder.
TEST_F(Recovery, TheLongestNamesKeepTheirChangesAtASessionEnd) {
    const QDir& copies = unsaved;
    const QString name = QString(250, u'x') + QStringLiteral(".txt");
    writeFile(name, "old");
    load(name);
    f().Text1->setText(QStringLiteral("kept"));
    QDir().mkpath(file(name.chopped(2))); // a folder in the copy's place refuses it
    emit fake.sessionEnd.ending();
    ASSERT_EQ(copies.entryList(QDir::Files).size(), 1);
    QDir().rmdir(file(name.chopped(2)));

    restart();
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Cancel); // the copy waits
    start();
    load(name);
    f().Text1->setText(QStringLiteral("kept beside it"));
    emit fake.sessionEnd.ending();
    EXPECT_EQ(readFile(name.chopped(2)), QByteArray("kept beside it\r\n"));
}

TEST_F(Recovery, SavingOverAReadOnlyBookAsksFirst) {
    writeFile("book.txt", "old\r\n");
    QFile::setPermissions(file("book.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    load("book.txt");
    f().Text1->setText(QStringLiteral("new"));
    for (const Dialogs::Answer answer : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
        fake.dialogs.messages.clear();
        fake.dialogs.messageAnswers.enqueue(answer);
        f().Save->trigger();
        ASSERT_EQ(fake.dialogs.messages.size(), 1);
        EXPECT_EQ(fake.dialogs.messages[0].text,
                  QStringLiteral("“book.txt”是只读文件。\n\n仍要保存，替换它吗？"));
        EXPECT_EQ(fake.dialogs.messages[0].defaultAnswer, Dialogs::Answer::No);
        EXPECT_EQ(readFile("book.txt"),
                  answer == Dialogs::Answer::Yes ? QByteArray("new\r\n") : QByteArray("old\r\n"));
        EXPECT_EQ(program->m.TextDirty, answer == Dialogs::Answer::No);
    }
}

} // namespace
