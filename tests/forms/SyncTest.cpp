// Sync seen from the reader and the 同步 dialog, against a real WebDAV server.
#include "app/Lifecycle.h"
#include "ProgramFixture.h"
#include "reader/BookmarkCommands.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/ReaderSync.h"
#include "reader/ReadingPlace.h"
#include "reader/StartPage.h"
#include "platform/ProgramFolder.h"
#include "shell/Shared.h"
#include "sync/ConnectionCheck.h"
#include "sync/WebDavServer.h"
#include "tools/SyncDialog.h"
#include "view/DocumentView.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

QByteArray novel(const char* lineEnd) {
    QByteArray text;
    for (int c = 1; c <= 30; ++c) {
        text += QStringLiteral("第%1章 夜雨").arg(c).toUtf8() + lineEnd;
        for (int l = 0; l < 30; ++l)
            text += QStringLiteral("　　青灯照着窗外的雨，他翻过一页书。").toUtf8() + lineEnd;
    }
    return text;
}

// One machine: a program of its own on its own folder, with the book under its own name.
// Without a book it starts at the start page.
struct Machine {
    Machine(const QString& name, const QUrl& url, const char* book = nullptr,
            const QByteArray& text = {}, const QByteArray& moreSettings = {}) {
        write("qingdengge.ini", "[sync]\nurl=" + url.toString().toUtf8() + "\nmachine=" +
                                    name.toUtf8() + "\n" + moreSettings);
        program = std::make_unique<Program>(fake.platform, dir.path());
        lifecycle::Load(*program, QString());
        program->form1().resize(800, 600);
        if (!book)
            return;
        write(book, text);
        loader::LoadDocument(program->form1(), dir.filePath(book));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sync().book().isEmpty() && sync().engine().idle(); }, 20000));
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ReaderSync& sync() { return *program->form1().readerSync; }
    DocumentView& view() { return *program->form1().activeView(); }
    int place() { return reading_place::Position(view()); }
    bool settled() {
        return QTest::qWaitFor([&] { return sync().engine().idle(); }, 20000);
    }

    QTemporaryDir dir;
    FakePlatform fake;
    std::unique_ptr<Program> program;
};

// The offset where line `n` (from 0) of the novel begins, with that line end.
int lineStart(int n, int lineEndSize) {
    const QString text = QString::fromUtf8(novel("\n"));
    int at = 0;
    for (int i = 0; i < n; ++i)
        at = text.indexOf(u'\n', at) + 1;
    return at + n * (lineEndSize - 1);
}

TEST(Sync, AnotherCopyOpensAtThePlaceAndANewerOneIsOfferedNotForced) {
    WebDavServer server;
    START_SERVER(server);
    const QUrl open = server.url().resolved(QUrl("../open/"));
    Machine office("公司电脑", open, "凡人.txt", novel("\r\n"));
    office.view().showAtTop(lineStart(200, 2));
    office.sync().note();
    ASSERT_TRUE(office.settled());

    // Another name, LF line ends, never read here: it opens at the office's place.
    Machine home("家里", open, "另一个名字.txt", novel("\n"));
    EXPECT_EQ(home.place(), lineStart(200, 1));
    EXPECT_TRUE(home.sync().noticeText().isEmpty());

    // The office reads on: home is offered the place, and stays where it is until it takes it.
    office.view().showAtTop(lineStart(400, 2));
    office.sync().note();
    ASSERT_TRUE(office.settled());
    home.sync().engine().fetch(home.sync().book());
    ASSERT_TRUE(home.settled());
    EXPECT_EQ(home.place(), lineStart(200, 1));
    EXPECT_TRUE(home.sync().noticeText().startsWith(QStringLiteral("已同步：公司电脑 · 第13章 夜雨 · ")))
        << home.sync().noticeText().toStdString();
    EXPECT_TRUE(home.sync().takeItem()->isEnabled());
    home.sync().takeItem()->trigger();
    EXPECT_EQ(home.place(), lineStart(400, 1));
    EXPECT_TRUE(home.sync().noticeText().isEmpty());
}

TEST(Sync, ABookmarkMadeWhileTheServersRecordArrivesIsKept) {
    WebDavServer server;
    START_SERVER(server);
    const QUrl open = server.url().resolved(QUrl("../open/"));
    Machine office("公司电脑", open, "书.txt", novel("\n"));
    office.view().showAtTop(lineStart(100, 1));
    bookmark_commands::Add(office.program->form1());
    office.sync().note();
    ASSERT_TRUE(office.settled());
    Machine home("家里", open, "书.txt", novel("\n"));
    ASSERT_EQ(bookmark_commands::Of(home.program->form1(), home.dir.filePath("书.txt")).size(), 1);

    // A mark at home, not noted yet, when the office's newer record comes in.
    home.view().showAtTop(lineStart(300, 1));
    bookmark_commands::Add(home.program->form1());
    office.view().showAtTop(lineStart(500, 1));
    office.sync().note();
    ASSERT_TRUE(office.settled());
    home.sync().engine().fetch(home.sync().book());
    ASSERT_TRUE(home.settled());
    EXPECT_EQ(bookmark_commands::Of(home.program->form1(), home.dir.filePath("书.txt")).size(), 2);
    office.sync().engine().fetch(office.sync().book());
    ASSERT_TRUE(office.settled());
    EXPECT_EQ(bookmark_commands::Of(office.program->form1(), office.dir.filePath("书.txt")).size(), 2);
}

TEST(Sync, ABookReadOnAnotherMachineIsOnTheStartPageAndFetchedWithProgress) {
    WebDavServer server;
    START_SERVER(server);
    const QUrl open = server.url().resolved(QUrl("../open/"));
    const QString books = program_folder::perUser() + "/books";
    QDir(books).removeRecursively();
    const QByteArray text = novel("\r\n");
    Machine office("公司电脑", open, "凡人.txt", text, "books=true\n");
    office.view().showAtTop(lineStart(200, 2));
    office.sync().note();
    ASSERT_TRUE(office.settled());

    Machine home("家里", open, nullptr, {}, "books=true\n");
    home.program->form1().show();
    StartPage& page = *home.program->form1().startPage;
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.Books->count() == 1; }, 20000));
    EXPECT_TRUE(page.isVisible());
    EXPECT_TRUE(page.Books->item(0)->text().startsWith(QStringLiteral("凡人（公司电脑）\n    第7章 夜雨　　已读 ")))
        << page.Books->item(0)->text().toStdString();

    QStringList shown; // the status line while the book comes
    QObject::connect(&home.sync(), &ReaderSync::fetching, [&] {
        shown.append(home.sync().notice()->isVisible() ? home.sync().notice()->text() : QString());
    });
    QTest::mouseClick(page.Books->viewport(), Qt::LeftButton, {},
                      page.Books->visualItemRect(page.Books->item(0)).center());
    const QString fetched = books + "/凡人.txt";
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.program->m.CurrentFile == fetched; }, 20000));
    ASSERT_TRUE(home.settled());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("正在下载：凡人.txt · 100%"));
    QFile file(fetched);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), text);
    // It opens at the office's place, and the start page no longer offers it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.place() == lineStart(200, 2); }, 20000));
    EXPECT_FALSE(page.isVisible());
    EXPECT_FALSE(home.sync().notice()->isVisible());
    home.sync().refreshRemoteBooks();
    ASSERT_TRUE(home.settled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return home.sync().remoteBooks().isEmpty(); }, 20000));
}

class SyncDialogTest : public ProgramFixture {
  protected:
    void SetUp() override { lifecycle::Load(*program, QString()); }
    // Types the account into the dialog and presses 测试连接; what the dialog then says.
    QString test(SyncDialog& dialog, const QUrl& url, const QString& user, const QString& password) {
        dialog.address->setText(url.toString());
        dialog.user->setText(user);
        dialog.password->setText(password);
        QTest::mouseClick(dialog.testButton, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.testButton->isEnabled(); }, 30000));
        return dialog.outcome->text();
    }
};

TEST_F(SyncDialogTest, TheTestSaysPlainlyWhatIsWrong) {
    WebDavServer server, tls;
    START_SERVER(server);
    START_SERVER(tls, true);
    SyncDialog dialog(program->form1(), &program->form1());
    EXPECT_EQ(test(dialog, server.url(), "reader", "wrong"),
              connection_check::message(DavFailure::Unauthorized));
    EXPECT_EQ(test(dialog, tls.url(), "reader", "secret"),
              connection_check::message(DavFailure::CertificateRefused));
    EXPECT_EQ(test(dialog, server.plainUrl(), "reader", "secret"),
              connection_check::message(DavFailure::NotDav));
    EXPECT_EQ(test(dialog, server.url(), "reader", "secret"),
              connection_check::message(DavFailure::None));
    // Plain http to another machine: asked first; No sends nothing.
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::No);
    EXPECT_EQ(test(dialog, QUrl("http://192.0.2.1/dav/"), "reader", "secret"),
              connection_check::message(DavFailure::PlainRefused));
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].buttons, Dialogs::Buttons::YesNo);
}

TEST_F(SyncDialogTest, ThePasswordGoesToTheSecretStoreNeverToTheSettings) {
    for (const bool store : {true, false}) {
        SCOPED_TRACE(store);
        fake.secrets.available = store;
        fake.secrets.kept.clear();
        SyncDialog dialog(program->form1(), &program->form1());
        dialog.address->setText("https://dav.example.com/files/me");
        dialog.user->setText("me");
        dialog.password->setText("s3cret-word");
        dialog.books->setChecked(true);
        dialog.accept();
        EXPECT_EQ(program->extra().value(ReaderSync::kUrlKey).toString(),
                  "https://dav.example.com/files/me");
        EXPECT_EQ(program->extra().value(ReaderSync::kUserKey).toString(), "me");
        EXPECT_TRUE(program->extra().value(ReaderSync::kBooksKey).toBool());
        EXPECT_FALSE(readFile("qingdengge.ini").contains("s3cret-word"));
        EXPECT_EQ(fake.secrets.kept.value(ReaderSync::secretKey("https://dav.example.com/files/me", "me")),
                  store ? "s3cret-word" : "");
        // Used this session either way.
        EXPECT_EQ(program->form1().readerSync->engine().client().account().password, "s3cret-word");
    }
}

} // namespace
