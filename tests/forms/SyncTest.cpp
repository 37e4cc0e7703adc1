// Sync seen from the reader and the 同步 dialog, against a real WebDAV server.
#include "app/Lifecycle.h"
#include "book/BookFingerprint.h"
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
#include "tools/Frmoption.h"
#include "tools/SyncPage.h"
#include "view/DocumentView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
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

// A book large enough to open head first is known once the rest of it is read, without
// anything looking for it meanwhile.
TEST(Sync, ABookOpenedHeadFirstIsKnownByItsWholeText) {
    WebDavServer server;
    START_SERVER(server);
    QByteArray text;
    for (int i = 0; i < 20; ++i)
        text += novel("\n");
    Machine office("公司电脑", server.url().resolved(QUrl("../open/")), "长篇.txt", text);
    EXPECT_EQ(office.sync().book(), book_fingerprint::of(QString::fromUtf8(text)));
}

// A new text given a name by saving it is a book from then on, and the one before is let go.
TEST(Sync, ANewTextSavedUnderANameBecomesTheBook) {
    WebDavServer server;
    START_SERVER(server);
    Machine office("公司电脑", server.url().resolved(QUrl("../open/")), "书.txt", novel("\n"));
    Form1& form1 = office.program->form1();
    form1.QIKONG->trigger(); // a new, untitled text
    const QString text = QString::fromUtf8(novel("\r\n")).replace(QStringLiteral("夜雨"), QStringLiteral("春风"));
    form1.Text1->setText(text);
    EXPECT_TRUE(QTest::qWaitFor([&] { return office.sync().book().isEmpty(); }, 1000));
    office.fake.dialogs.fileAnswers.enqueue(office.dir.filePath("新书"));
    form1.Save->trigger();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return office.sync().book() == book_fingerprint::of(text); }, 1000));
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

    // Home starts while the server is away; the page lists the book once it is back, as the
    // window comes to the front.
    server.stop();
    Machine home("家里", open, nullptr, {}, "books=true\n");
    ASSERT_TRUE(home.settled());
    START_SERVER(server);
    StartPage& page = *home.program->form1().startPage;
    EXPECT_EQ(page.Books->count(), 0);
    home.program->form1().show();
    QTest::qWait(ReaderSync::kAskAgainMs); // the server is asked again at most this often
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&home.program->form1());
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

// The 同步 page of 工具 → 设置.
class SyncPageTest : public ProgramFixture {
  protected:
    void SetUp() override { lifecycle::Load(*program, QString()); }
    Frmoption& settings() {
        program->form1().Manuoption->trigger();
        return program->frmoption();
    }
    SyncPage& page() { return *settings().syncPage; }
    // Types the account into the page and presses 测试连接; what the page then says.
    QString test(const QUrl& url, const QString& user, const QString& password) {
        SyncPage& p = *program->frmoption().syncPage;
        p.address->setText(url.toString());
        p.user->setText(user);
        p.password->setText(password);
        QTest::mouseClick(p.testButton, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.testButton->isEnabled(); }, 30000));
        return p.outcome->text();
    }
    QString inUse() { return program->form1().readerSync->engine().client().account().password; }
};

TEST_F(SyncPageTest, TheTestSaysPlainlyWhatIsWrong) {
    WebDavServer server, tls;
    START_SERVER(server);
    START_SERVER(tls, true);
    settings().pages->setCurrentWidget(&page());
    EXPECT_EQ(test(server.url(), "reader", "wrong"),
              connection_check::message(DavFailure::Unauthorized));
    EXPECT_EQ(test(tls.url(), "reader", "secret"),
              connection_check::message(DavFailure::CertificateRefused));
    EXPECT_EQ(test(server.plainUrl(), "reader", "secret"),
              connection_check::message(DavFailure::NotDav));
    EXPECT_EQ(test(server.url(), "reader", "secret"),
              connection_check::message(DavFailure::None));
    // Plain http to another machine: asked first; No sends nothing.
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::No);
    EXPECT_EQ(test(QUrl("http://192.0.2.1/dav/"), "reader", "secret"),
              connection_check::message(DavFailure::PlainRefused));
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].buttons, Dialogs::Buttons::YesNo);
    // Refused again at 确定: the dialog stays on the page, nothing kept.
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::No);
    QTest::mouseClick(program->frmoption().Command2, Qt::LeftButton);
    EXPECT_TRUE(program->frmoption().isVisible());
    EXPECT_EQ(program->frmoption().pages->currentWidget(), program->frmoption().syncPage);
    EXPECT_FALSE(program->extra().value(ReaderSync::kUrlKey).isValid());
}

TEST_F(SyncPageTest, TheOutcomeIsReachedAndCopiedWithKeys) {
    Frmoption& dialog = settings();
    SyncPage& p = *dialog.syncPage;
    QApplication::setActiveWindow(&dialog);
    dialog.pages->setCurrentWidget(&p);
    p.address->setText("http://127.0.0.1:9/dav/"); // nothing listens there
    p.testButton->setFocus();
    QTest::keyClick(p.testButton, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.testButton->isEnabled(); }, 30000));
    // The button, disabled while it tests, has the focus back.
    EXPECT_EQ(QApplication::focusWidget(), p.testButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), p.outcome);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(p.outcome->selectedText(), connection_check::message(DavFailure::Unreachable));
}

TEST_F(SyncPageTest, ThePasswordGoesToTheSecretStoreNeverToTheSettings) {
    for (const bool store : {true, false}) {
        SCOPED_TRACE(store);
        fake.secrets.available = store;
        fake.secrets.kept.clear();
        SyncPage& p = page();
        p.address->setText("https://dav.example.com/files/me");
        p.user->setText("me");
        p.password->setText(store ? "s3cret-word" : "other-word");
        p.books->setChecked(store);
        QTest::mouseClick(program->frmoption().Command2, Qt::LeftButton);
        EXPECT_FALSE(program->frmoption().isVisible());
        EXPECT_EQ(program->extra().value(ReaderSync::kUrlKey).toString(),
                  "https://dav.example.com/files/me");
        EXPECT_EQ(program->extra().value(ReaderSync::kUserKey).toString(), "me");
        EXPECT_EQ(program->extra().value(ReaderSync::kBooksKey).toBool(), store);
        EXPECT_FALSE(readFile("qingdengge.ini").contains("-word"));
        EXPECT_EQ(fake.secrets.kept.value(ReaderSync::secretKey("https://dav.example.com/files/me", "me")),
                  store ? "s3cret-word" : "");
        // Used this session either way.
        EXPECT_EQ(inUse(), store ? "s3cret-word" : "other-word");
    }
    // Without a secret store the page says so, shows the password of this session, and a 确定
    // for another page's box keeps it in use.
    SyncPage& p = page();
    EXPECT_EQ(p.password->text(), "other-word");
    EXPECT_TRUE(p.outcome->text().startsWith(QStringLiteral("没有可用的密钥环"))) << p.outcome->text().toStdString();
    program->frmoption().Check5->click();
    QTest::mouseClick(program->frmoption().Command2, Qt::LeftButton);
    EXPECT_EQ(inUse(), "other-word");
}

TEST_F(SyncPageTest, WithoutASecretStoreEachStartAsksForThePassword) {
    writeFile("qingdengge.ini", "[sync]\nurl=https://dav.example.com/me/\nuser=me\n");
    const QString key = ReaderSync::secretKey("https://dav.example.com/me/", "me");
    for (const bool store : {true, false}) {
        SCOPED_TRACE(store);
        fake.secrets.available = store;
        fake.secrets.kept = {{key, "kept-word"}};
        restart();
        lifecycle::Load(*program, QString());
        ReaderSync& sync = *program->form1().readerSync;
        EXPECT_EQ(sync.noticeText(), store ? QString() : QStringLiteral("同步：需要密码"));
        EXPECT_EQ(inUse(), store ? "kept-word" : "");
        if (store)
            continue;
        page().password->setText("typed-word");
        QTest::mouseClick(program->frmoption().Command2, Qt::LeftButton);
        EXPECT_EQ(inUse(), "typed-word");
        EXPECT_TRUE(sync.noticeText().isEmpty()) << sync.noticeText().toStdString();
        restart(); // the next session asks again
        lifecycle::Load(*program, QString());
        EXPECT_EQ(program->form1().readerSync->noticeText(), QStringLiteral("同步：需要密码"));
        EXPECT_FALSE(readFile("qingdengge.ini").contains("-word"));
    }
}

TEST_F(SyncPageTest, CancelKeepsNothingOfThePage) {
    program->extra().setValue(ReaderSync::kUrlKey, "https://dav.example.com/mine/");
    SyncPage& p = page();
    EXPECT_EQ(p.address->text(), "https://dav.example.com/mine/");
    p.address->setText("https://elsewhere.example.com/");
    p.user->setText("me");
    p.password->setText("typed");
    p.books->setChecked(true);
    QTest::mouseClick(program->frmoption().Command1, Qt::LeftButton);
    EXPECT_EQ(program->extra().value(ReaderSync::kUrlKey).toString(), "https://dav.example.com/mine/");
    EXPECT_FALSE(program->extra().value(ReaderSync::kUserKey).isValid());
    EXPECT_FALSE(program->extra().value(ReaderSync::kBooksKey).isValid());
    EXPECT_TRUE(fake.secrets.kept.isEmpty());
    EXPECT_TRUE(inUse().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page().address->text(), "https://dav.example.com/mine/"); // opened afresh
    EXPECT_TRUE(page().user->text().isEmpty());
}

} // namespace
