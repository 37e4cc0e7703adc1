#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/controls/VbControls.h"
#include "platform/controls/VbTimer.h"
#include "reader/Form1.h"
#include "reader/SafeReadingPanel.h"
#include "safe_reading/Form3.h"
#include "safe_reading/GlobalKeys.h"
#include "safe_reading/SafeReading.h"
#include "text_manager/Form2.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

const QByteArray kEditingIni = "[OPTION]\r\nSaveVisible=True\r\n";

class Lifecycle : public ProgramFixture {
  protected:
    Form1& f() { return program->form1(); }
    // Editing on, a document in the view and a change the user made.
    void startEditing(const QString& document) {
        writeFile("Options.ini", kEditingIni);
        lifecycle::Load(*program, QString());
        program->m.CurrentFile = document;
        f().Text1->setText(QStringLiteral("改过的文字"));
        ASSERT_TRUE(program->m.TextDirty);
    }
};

TEST_F(Lifecycle, StartsHiddenAndShowsWithTheProgramCaptionAndTray) {
    EXPECT_FALSE(f().isVisible());
    EXPECT_EQ(f().windowTitle(), QStringLiteral("个人"));
    lifecycle::Load(*program, QString());
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(f().windowTitle(), QStringLiteral("青灯阁 V1.6.2      制作：林间客"));
    EXPECT_EQ(program->m.AppCaption, f().windowTitle());
    EXPECT_FALSE(program->m.TextDirty);
    waitForRestOfStart();
    EXPECT_TRUE(fake.tray.shown);
    EXPECT_TRUE(fake.windows.offTaskbar.contains(f().winId()));
    EXPECT_FALSE(program->form2().isVisible());
    EXPECT_FALSE(program->safeReading().textBar().isVisible());
    EXPECT_EQ(vb::tag(f().Timer4), QStringLiteral("0"));
}

// Notes whether a widget has painted.
class PaintSeen final : public QObject {
  public:
    explicit PaintSeen(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        seen = seen || event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
    bool seen = false;
};

// The first page comes first: the icon in the notification area, the global keys and the
// hidden windows follow its paint, and the text bar takes the lines the settings chose.
TEST_F(Lifecycle, WhatTheFirstPageDoesNotNeedFollowsItsPaint) {
    for (const char* lines : {"option2=True", "option3=True"}) {
        restart();
        writeFile("Options.ini", QByteArray("[OPTION]\r\n") + lines + "\r\n");
        PaintSeen paint(f());
        lifecycle::Load(*program, QString());
        EXPECT_FALSE(fake.tray.shown);
        EXPECT_TRUE(fake.hotkeys.grabbed.isEmpty());
        EXPECT_FALSE(program->safeReading().textBarLoaded());
        const auto largestIcon = [this] {
            int largest = 0;
            for (const QSize& size : f().windowIcon().availableSizes())
                largest = std::max(largest, size.width());
            return largest;
        };
        EXPECT_EQ(largestIcon(), 64); // the large ones only a task switcher draws come later
        ASSERT_TRUE(QTest::qWaitFor([&] { return paint.seen; }));
        waitForRestOfStart();
        EXPECT_EQ(largestIcon(), 256);
        EXPECT_TRUE(fake.tray.shown);
        EXPECT_EQ(fake.hotkeys.grabbed.size(), GlobalKeys::kActions);
        fake.hotkeys.press(QKeySequence(QStringLiteral("Ctrl+Alt+Z")));
        EXPECT_FALSE(f().isVisible()) << "the boss key hides the reader";
        ASSERT_TRUE(program->safeReading().textBarLoaded());
        Form3& bar = program->safeReading().textBar();
        EXPECT_EQ(bar.Label3->isVisibleTo(&bar), QByteArray(lines) == "option3=True") << lines;
    }
}

// An exit before the first paint still keeps the text manager's folder of the last run.
TEST_F(Lifecycle, AnExitBeforeTheFirstPaintKeepsTheTextManagersFolder) {
    const QByteArray folder = "Dirpath=" + dir.path().toUtf8() + "\r\n";
    writeFile("Options.ini", "[OPTION]\r\n" + folder);
    lifecycle::Load(*program, QString());
    ASSERT_FALSE(program->startFinished());
    EXPECT_TRUE(lifecycle::Unload(*program));
    EXPECT_TRUE(readFile("Options.ini").contains("\r\n" + folder));
}

// What the desktop's "Open with" hands over opens at a fresh start as it does in a running
// reader, whatever the name; a file that is no text is asked about first.
TEST_F(Lifecycle, AFreshStartOpensAnyFileItIsGivenAndAsksAboutBinaries) {
    for (const char* name : {"NOVEL.TXT", "novel", "novel.asc"}) {
        writeFile(QString::fromLatin1(name), "\xB5\xDA\xD2\xBB\xD5\xC2"); // 第一章, GBK
        restart();
        lifecycle::Load(*program, file(QString::fromLatin1(name)));
        EXPECT_EQ(program->m.CurrentFile, file(QString::fromLatin1(name)));
        EXPECT_EQ(f().Text1->text(), QStringLiteral("第一章")) << name;
    }
    EXPECT_TRUE(fake.dialogs.messages.isEmpty());

    writeFile("picture.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18));
    restart();
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::No);
    lifecycle::Load(*program, file("picture.png"));
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_TRUE(fake.dialogs.messages[0].text.contains(QStringLiteral("不像是文本文件")));
    EXPECT_EQ(f().Text1->text(), QString());
    EXPECT_TRUE(program->m.CurrentFile.isEmpty());
}

TEST_F(Lifecycle, CommandLineTakesAnyPathWithoutItsOuterQuotes) {
    writeFile("a.txt", "a");
    writeFile("a.TXT", "A");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QString a = file("a.txt");
    const struct {
        QString commandLine;
        QString currentFile;
        bool reported; // a path that cannot be opened is said, and changes nothing
    } cases[] = {
        {u'"' + a + u'"', a, false},
        {file("a.TXT"), file("a.TXT"), false},
        {file("a"), QString(), true},
        {u'"' + a + QStringLiteral("\" \"") + a + u'"', QString(), true},
        // A relative path is taken from the folder the program was started in.
        {QStringLiteral("books/../a.txt"), a, false},
        {QStringLiteral("\"a.txt\""), a, false},
        {QStringLiteral("gone.txt"), QString(), true},
    };
    // Read where it is opened, and read ahead while the windows are made, as the program does.
    for (const bool ahead : {false, true})
        for (const auto& c : cases) {
            restart();
            fake.dialogs.messages.clear();
            lifecycle::Load(*program, c.commandLine,
                            ahead ? lifecycle::readAhead(
                                        lifecycle::commandLineDocument(c.commandLine), dir.path())
                                  : std::nullopt);
            const std::string seen = c.commandLine.toStdString() + (ahead ? " read ahead" : "");
            EXPECT_EQ(program->m.CurrentFile, c.currentFile) << seen;
            EXPECT_EQ(fake.dialogs.messages.size(), c.reported ? 1 : 0) << seen;
            EXPECT_EQ(f().windowTitle(), lifecycle::kAppCaption);
            if (!c.currentFile.isEmpty()) {
                EXPECT_EQ(f().activeView()->text(), c.currentFile == a ? "a" : "A") << seen;
            }
        }
    QDir::setCurrent(previous);
    EXPECT_EQ(lifecycle::commandLineText({QStringLiteral("/a b.txt"), QStringLiteral("x")}),
              QStringLiteral("/a b.txt x"));
    EXPECT_EQ(lifecycle::commandLineText({QStringLiteral("--"), QStringLiteral("-a.txt")}),
              QStringLiteral("-a.txt"));
}

TEST(CommandLineDocument, AHandedOverPathHoldsFromAnyWorkingFolder) {
    const struct {
        QString commandLine;
        QString document;
    } cases[] = {
        {QStringLiteral("\"/books/a b.txt\""), QStringLiteral("/books/a b.txt")},
        {QStringLiteral("书/a.txt"), QDir::currentPath() + QStringLiteral("/书/a.txt")},
        {QStringLiteral("  "), QString()},
        {QString(), QString()},
        // What a first start opens is handed over, whatever its name; a line break is part of a
        // path.
        {QStringLiteral("/books/a.TXT"), QStringLiteral("/books/a.TXT")},
        {QStringLiteral("/books/a\nb.txt"), QStringLiteral("/books/a\nb.txt")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lifecycle::commandLineDocument(c.commandLine), c.document)
            << c.commandLine.toStdString();
}

TEST_F(Lifecycle, ExitWithoutEditingNeverAsks) {
    lifecycle::Load(*program, QString());
    f().Text1->setText(QStringLiteral("x"));
    EXPECT_TRUE(lifecycle::Unload(*program));
    EXPECT_TRUE(fake.dialogs.messages.isEmpty());
    EXPECT_FALSE(fake.tray.shown);
    EXPECT_FALSE(f().isVisible());
}

TEST_F(Lifecycle, CancelKeepsTheProgramRunningAndVisible) {
    startEditing(file("book.txt"));
    f().hide();
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Cancel);
    EXPECT_FALSE(lifecycle::Unload(*program));
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    const Dialogs::Message& asked = fake.dialogs.messages.first();
    EXPECT_EQ(asked.text, QStringLiteral("文件已修改。\n\n是否保存文件？"));
    EXPECT_EQ(asked.title, QStringLiteral("记事本"));
    EXPECT_EQ(asked.buttons, Dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(asked.icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(f().isVisible());
    EXPECT_TRUE(program->m.TextDirty);
    EXPECT_EQ(readFile("Options.ini"),
              kEditingIni); // settings are saved only when the exit goes on
}

TEST_F(Lifecycle, YesWritesTheDocumentWithATrailingLineEnd) {
    startEditing(file("book.txt"));
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
    EXPECT_TRUE(lifecycle::Unload(*program));
    EXPECT_EQ(readFile("book.txt"), QByteArray("\xB8\xC4\xB9\xFD\xB5\xC4\xCE\xC4\xD7\xD6\r\n"));
    EXPECT_TRUE(QFile::exists(file("Options.ini")));
}

TEST_F(Lifecycle, YesWithoutAWritableFileWarnsAndKeepsRunning) {
    startEditing(file("no/such/folder/book.txt"));
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
    EXPECT_FALSE(lifecycle::Unload(*program));
    ASSERT_EQ(fake.dialogs.messages.size(), 2);
    EXPECT_EQ(fake.dialogs.messages[1].text, QStringLiteral("文件未保存"));
    EXPECT_EQ(fake.dialogs.messages[1].title, QStringLiteral("警告"));
    EXPECT_EQ(fake.dialogs.messages[1].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(readFile("Options.ini"), kEditingIni);
}

// An untitled text has no file to write: Yes asks for its name; cancelled, the program
// keeps running with the text, and named, the text is written there before the exit.
TEST_F(Lifecycle, YesOnAnUntitledTextAsksForItsName) {
    for (const bool named : {false, true}) {
        restart();
        fake.dialogs.messages.clear();
        fake.dialogs.fileRequests.clear();
        startEditing(QString());
        fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
        fake.dialogs.fileAnswers.enqueue(named ? std::optional(file("named.txt")) : std::nullopt);
        EXPECT_EQ(lifecycle::Unload(*program), named);
        EXPECT_EQ(fake.dialogs.messages.size(), 1); // no warning: nothing failed
        ASSERT_EQ(fake.dialogs.fileRequests.size(), 1);
        EXPECT_EQ(fake.dialogs.fileRequests[0].title, QStringLiteral("保存"));
        EXPECT_EQ(readFile("named.txt"),
                  named ? QByteArray("\xB8\xC4\xB9\xFD\xB5\xC4\xCE\xC4\xD7\xD6\r\n")
                        : QByteArray());
        if (!named) {
            EXPECT_EQ(f().Text1->text(), QStringLiteral("改过的文字"));
        }
    }
}

TEST_F(Lifecycle, NoLeavesTheDocumentAlone) {
    writeFile("book.txt", "old");
    startEditing(file("book.txt"));
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::No);
    EXPECT_TRUE(lifecycle::Unload(*program));
    EXPECT_EQ(readFile("book.txt"), QByteArray("old"));
}

TEST_F(Lifecycle, ClosingTheWindowRunsTheShutDown) {
    lifecycle::Load(*program, QString());
    QSignalSpy unloaded(&f(), &Form1::unloaded);
    f().MUNexit->trigger();
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_TRUE(QFile::exists(file("Options.ini")));
}

TEST_F(Lifecycle, TheSessionEndingKeepsChangedTextSettingsAndHistoryWithoutAsking) {
    writeFile("book.txt", "old");
    startEditing(file("book.txt"));
    QSignalSpy unloaded(&f(), &Form1::unloaded);
    emit fake.sessionEnd.ending();
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_TRUE(fake.dialogs.messages.isEmpty());
    EXPECT_EQ(readFile("book.txt"), QByteArray("old")); // the document itself is not touched
    EXPECT_EQ(readFile("book.t"), QByteArray("\xB8\xC4\xB9\xFD\xB5\xC4\xCE\xC4\xD7\xD6\r\n"));
    EXPECT_TRUE(readFile("Options.ini").contains("\r\nSaveVisible=True\r\n"));
    EXPECT_FALSE(f().isVisible());
}

// Changed text with no place beside a document outlives the session in the per-user folder.
TEST_F(Lifecycle, TheSessionEndingKeepsTextWithoutADocumentAndTheNextStartOffersIt) {
    const QString copies =
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/qingdengge/unsaved");
    QDir(copies).removeRecursively();
    const QString refused = file("no/such/folder/book.txt"); // its folder takes no .t
    for (const QString& document : {QString(), refused}) {
        restart();
        if (!document.isEmpty()) // the start offers the first copy: kept for later
            fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Cancel);
        startEditing(document);
        emit fake.sessionEnd.ending();
    }
    ASSERT_EQ(QDir(copies).entryList(QDir::Files).size(), 2);

    // Cancel keeps both; Yes takes the newest back as changed text of its document.
    for (const Dialogs::Answer answer : {Dialogs::Answer::Cancel, Dialogs::Answer::Yes}) {
        restart();
        fake.dialogs.messages.clear();
        fake.dialogs.messageAnswers.enqueue(answer);
        lifecycle::Load(*program, QString());
        ASSERT_EQ(fake.dialogs.messages.size(), 1);
        EXPECT_EQ(fake.dialogs.messages[0].buttons, Dialogs::Buttons::YesNoCancel);
        EXPECT_TRUE(fake.dialogs.messages[0].text.contains(QStringLiteral("2份副本")));
    }
    EXPECT_EQ(f().Text1->text(), QStringLiteral("改过的文字"));
    EXPECT_EQ(program->m.CurrentFile, refused);
    EXPECT_TRUE(program->m.TextDirty);
    EXPECT_EQ(QDir(copies).entryList(QDir::Files).size(), 2); // the copy stays until saved

    // No deletes what is left; then nothing is asked any more.
    for (const Dialogs::Answer answer : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
        restart();
        fake.dialogs.messages.clear();
        fake.dialogs.messageAnswers.enqueue(answer);
        lifecycle::Load(*program, QString());
    }
    EXPECT_TRUE(fake.dialogs.messages.isEmpty());
    EXPECT_TRUE(QDir(copies).isEmpty());
}

TEST_F(Lifecycle, DoubleClickSendsTheReaderToTheTrayAndAClickBringsItBack) {
    lifecycle::Load(*program, QString());
    emit f().Text1->dblClick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f().isVisible());
    fake.tray.clickLeft();
    EXPECT_TRUE(f().isVisible());
    EXPECT_FALSE(f().isMinimized());
    fake.tray.clickLeft(); // also when already visible
    EXPECT_TRUE(f().isVisible());
}

TEST_F(Lifecycle, WithoutANotificationAreaMinimisingDoesNotHide) {
    fake.tray.hasTray = false;
    lifecycle::Load(*program, QString());
    EXPECT_TRUE(fake.windows.offTaskbar.isEmpty()); // the taskbar is the way back
    emit f().text12->dblClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f().isMinimized());
    EXPECT_FALSE(f().isHidden());
}

TEST_F(Lifecycle, ExitAndSessionEndWhileReadingGiveTheTargetItsTitle) {
    constexpr ForeignWindows::Handle kTarget = 0x7000042;
    for (int option : {0, 1}) {
        for (const bool sessionEnds : {false, true}) {
            restart();
            lifecycle::Load(*program, QString());
            fake.windows.titles = {{kTarget, QStringLiteral("原标题")}};
            fake.windows.active = kTarget;
            program->safeReading().Capture(); // the window in front is the chosen one
            f().Text1->setText(QStringLiteral("第一章"));
            f().Frame2->Option1->setValue(option, true);
            f().Frame2->Command3->click();
            program->safeReading().Tick();
            EXPECT_EQ(fake.windows.titles.value(kTarget), QStringLiteral("第一章"));
            if (sessionEnds)
                emit fake.sessionEnd.ending();
            else
                EXPECT_TRUE(lifecycle::Unload(*program));
            EXPECT_EQ(fake.windows.titles.value(kTarget), QStringLiteral("原标题"));
        }
    }
}

TEST_F(Lifecycle, CustomIconReachesForm1ButNotTheWindowsCreatedBefore) {
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file("mine.ico"), "ICO"));
    writeFile("Options.ini", "[OPTION]\r\nIconame=mine.ico\r\n");
    lifecycle::Load(*program, QString());
    waitForRestOfStart(); // which makes the hidden windows and the icon in the tray
    EXPECT_EQ(program->m.IconFile, file("mine.ico"));
    auto colour = [](const QIcon& icon) { return icon.pixmap(32).toImage().pixelColor(16, 16); };
    EXPECT_EQ(colour(f().windowIcon()), QColor(Qt::red));
    EXPECT_EQ(colour(fake.tray.icon), QColor(Qt::red));
    EXPECT_NE(colour(program->form2().windowIcon()), QColor(Qt::red));
    EXPECT_NE(colour(program->safeReading().textBar().windowIcon()), QColor(Qt::red));
    EXPECT_TRUE(lifecycle::Unload(*program));
    EXPECT_TRUE(readFile("Options.ini").contains("\r\nIconame=mine.ico\r\n"));
}

} // namespace
