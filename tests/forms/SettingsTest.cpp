/*
 * Checks how the program reads Options.ini at load and writes it back at unload. Cases cover
 * first-run defaults, the round trip of each key, missing, malformed and out-of-range values, a
 * UTF-16 file, a value holding line breaks, and a disk that refuses writes. Tests write the file
 * into the fixture's folder, load through lifecycle::Load, then inspect the main window and
 * program->m. After unloading they compare the bytes written, and restart() comes between loads
 * within one test.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/controls/MenuArray.h"
#include "platform/controls/VbControls.h"
#include "platform/IniFile.h"
#include "reader/Form1.h"
#include "reader/PositionKeeper.h"
#include "reader/SafeReadingPanel.h"
#include "text_manager/BrowserLists.h"
#include "text_manager/Form2.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "WriteLimit.h"

namespace {

class Settings : public ProgramFixture {
  protected:
    Form1& f() { return program->form1(); }
    // Whether button i of Frame2's Option1 group is selected; the tests read indexes 0 to 2.
    bool option1(int i) { return f().Frame2->Option1->value(i); }
    // The file is written before Load so that it is read at start.
    void startWith(const QByteArray& ini) {
        writeFile("Options.ini", ini);
        lifecycle::Load(*program, QString());
        waitForRestOfStart(); // the text manager's folder among it
    }
    // Unload writes the file, so the bytes read afterwards are what the program saved.
    QByteArray exitAndReadIni() {
        EXPECT_TRUE(lifecycle::Unload(*program));
        return readFile("Options.ini");
    }
};

// With no file, the defaults go to the widgets and the file appears only at unload. The expected
// text fixes key order and CRLF line ends, and Dirpath defaults to the home folder.
TEST_F(Settings, FirstRunAppliesDefaultsAndWritesThemAtExit) {
    lifecycle::Load(*program, QString());
    EXPECT_EQ(f().Frame2->Text2->text(), QStringLiteral("30"));
    EXPECT_EQ(f().Frame2->Text3->text(), QStringLiteral("6"));
    EXPECT_TRUE(f().Command1->isHidden());
    EXPECT_TRUE(f().Command2->isHidden());
    EXPECT_FALSE(f().Save->isVisible());
    // The Edit menu keeps only find while editing is off: searching is reading.
    for (QAction* editCommand : {f().Undo, f().x, f().ZHT, f().Del, f().QIKONG})
        EXPECT_FALSE(editCommand->isVisible());
    EXPECT_TRUE(f().Edit->menuAction()->isVisible());
    EXPECT_TRUE(f().Manufind->isVisible());
    EXPECT_TRUE(f().Text1->locked());
    EXPECT_TRUE(f().text12->locked());
    EXPECT_TRUE(program->m.SmartNextFile);
    EXPECT_TRUE(program->m.ArrowKeyNextFile);
    EXPECT_TRUE(option1(0));
    EXPECT_TRUE(f().Frame2->LineOptions->value(0));
    EXPECT_FALSE(f().Lishi->item(0)->isEnabled());
    EXPECT_FALSE(QFile::exists(file("Options.ini"))); // nothing is written before exit

    const QByteArray home = QDir::homePath().toUtf8();
    EXPECT_EQ(exitAndReadIni(),
              "[OPTION]\r\ntextBackColor=0\r\ntextFontSize=18\r\ntextforeColor=16777215\r\n"
              "text2str=30\r\ntext3str=6\r\nSavepath=\r\nSaveVisible=False\r\nDirpath=" +
                  home +
                  "\r\noption10=True\r\ntimlong=0\r\noption12=False\r\noption2=True\r\n"
                  "option3=False\r\nselstratu=0\r\nFcuti=False\r\nNpagevisible=False\r\n"
                  "nextfile=True\r\nTxtlocked=True\r\nIconame=\r\nRnextfile=True\r\n");
}

// Every key gets a non-default value and must come back byte for byte, except selstratu, written
// as 0. Here textFontSize 10.5 gives text12 size 10.5, Fcuti=True makes it bold, timlong 45
// becomes ReminderMinutes, and the lower-case Npagevisible=true is kept as written.
TEST_F(Settings, EveryKeyRoundTrips) {
    const QByteArray folder = dir.path().toUtf8();
    writeFile("icon.ico", "not really an icon");
    const QByteArray ini =
        "[OPTION]\r\ntextBackColor=255\r\ntextFontSize=10.5\r\ntextforeColor=65280\r\n"
        "text2str=12\r\ntext3str=2.5\r\nSavepath=\r\nSaveVisible=True\r\nDirpath=" +
        folder +
        "\r\noption10=False\r\ntimlong=45\r\noption12=True\r\noption2=False\r\n"
        "option3=True\r\nselstratu=77\r\nFcuti=True\r\nNpagevisible=true\r\n"
        "nextfile=False\r\nTxtlocked=False\r\nIconame=icon.ico\r\nRnextfile=False\r\n";
    startWith(ini);
    EXPECT_EQ(f().Text1->backColor(), 255);
    EXPECT_DOUBLE_EQ(f().text12->fontSize(), 10.5);
    EXPECT_TRUE(f().text12->bold());
    EXPECT_EQ(program->m.ReminderMinutes, 45);
    EXPECT_EQ(program->m.SavedCaret, 77);
    EXPECT_EQ(program->m.ManagerDir, QString::fromUtf8(folder));
    EXPECT_TRUE(option1(2));
    EXPECT_FALSE(f().Command1->isHidden());
    // The icon file is no picture: the built-in icon shows, and the name is kept.
    EXPECT_EQ(program->m.IconFile, file("icon.ico"));
    EXPECT_EQ(exitAndReadIni(), QByteArray(ini).replace("selstratu=77", "selstratu=0"));
}

// SaveVisible=True turns editing on, which unlocks both views even though Txtlocked=True asks for
// locking.
TEST_F(Settings, EditingUnlocksBothViewsWhateverTxtlockedSays) {
    startWith("[OPTION]\r\nSaveVisible=True\r\nTxtlocked=True\r\n");
    EXPECT_TRUE(f().Save->isVisible());
    EXPECT_TRUE(f().Undo->isVisible());
    EXPECT_FALSE(f().Text1->locked());
    EXPECT_FALSE(f().text12->locked());
}

// An empty, non-numeric, too large or unrecognised value leaves its control as designed: page
// buttons shown, size 18, back colour 0, Save and Undo visible. The file written at exit then
// records that state.
TEST_F(Settings, MissingValuesKeepDesignStateAndTagsFollow) {
    startWith("[OPTION]\r\nNpagevisible=\r\ntextFontSize=abc\r\ntextBackColor=99999999999\r\n"
              "SaveVisible=maybe\r\n");
    EXPECT_FALSE(f().Command1->isHidden());
    EXPECT_DOUBLE_EQ(f().Text1->fontSize(), 18);
    EXPECT_EQ(f().Text1->backColor(), 0);
    EXPECT_TRUE(f().Save->isVisible()); // visible at design time
    EXPECT_TRUE(f().Undo->isVisible());
    const QByteArray written = exitAndReadIni();
    EXPECT_TRUE(written.contains("\r\nNpagevisible=true\r\n"));
    EXPECT_TRUE(written.contains("\r\ntextFontSize=18\r\n"));
}

// With two options True, the later key wins; in the second file neither False nor 0 selects
// anything, so all three buttons are off.
TEST_F(Settings, LaterOptionWinsAndNoneMayBeSelected) {
    startWith("[OPTION]\r\noption10=True\r\noption12=True\r\n");
    EXPECT_FALSE(option1(0));
    EXPECT_TRUE(option1(2));

    restart();
    startWith("[OPTION]\r\noption10=False\r\noption12=0\r\n");
    EXPECT_FALSE(option1(0) || option1(1) || option1(2));
}

// Same rounding as in the dialog: halves go to even and spaces are trimmed, while empty,
// non-numeric, above-range (40000) and negative values give 0.
TEST_F(Settings, ReminderMinutes) {
    const struct {
        const char* text;
        int minutes;
    } cases[] = {{"12.5", 12}, {"13.5", 14}, {" 7 ", 7}, {"", 0},
                 {"abc", 0},   {"40000", 0}, {"-5", 0}};
    for (const auto& c : cases) {
        restart();
        startWith("[OPTION]\r\ntimlong=" + QByteArray(c.text) + "\r\n");
        EXPECT_EQ(program->m.ReminderMinutes, c.minutes)
            << c.text; // negatives are cleared at start-up
    }
}

// Openpath names a file that is gone and no document is open at exit, yet the key is written back
// unchanged while Savepath is emptied and selstratu reset.
TEST_F(Settings, OpenpathSurvivesAnExitWithoutDocumentAndSavepathIsEmptied) {
    startWith("[OPTION]\r\nSavepath=/old\r\nOpenpath=/gone/book.txt\r\nselstratu=5\r\n");
    EXPECT_EQ(program->m.ResumeFile, QStringLiteral("/gone/book.txt"));
    EXPECT_FALSE(f().Lishi->item(0)->isEnabled());
    const QByteArray written = exitAndReadIni();
    EXPECT_TRUE(written.contains("\r\nOpenpath=/gone/book.txt\r\n"));
    EXPECT_TRUE(written.contains("\r\nSavepath=\r\n"));
    EXPECT_TRUE(written.contains("\r\nselstratu=0\r\n"));
}

// An icon name whose file is absent is dropped at load and written back empty.
TEST_F(Settings, AMissingIconFileIsForgotten) {
    startWith("[OPTION]\r\nIconame=gone.ico\r\n");
    EXPECT_EQ(program->m.IconFile, QString());
    EXPECT_TRUE(exitAndReadIni().contains("\r\nIconame=\r\n"));
}

// The path is "/" plus 200 letters, 201 characters, and is cut to its first 127; a Dirpath that
// does not exist raises no message.
TEST_F(Settings, LongOpenpathIsCutAndAMissingDirpathIsQuiet) {
    const QByteArray longPath = "/" + QByteArray(200, 'p');
    startWith("[OPTION]\r\nOpenpath=" + longPath + "\r\nDirpath=/no/such/folder\r\n");
    EXPECT_EQ(program->m.ResumeFile, QString::fromLatin1(longPath.left(127)));
    EXPECT_TRUE(fake.dialogs.messages.isEmpty());
}

// Four bad files: bytes from a fixed arithmetic pattern, more than 10 MiB of lines with
// 100000-digit values, a UTF-16 file, and numbers beyond each field's range. For each one, load
// must get through and unload must write every checked key with a value.
TEST_F(Settings, BadFilesLoadWhatTheyCanAndExitWritesAWholeSection) {
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 7919) % 256));
    QByteArray longLines;
    // Whole blocks are added until the size passes 10 MiB, so the last block may go beyond it.
    while (longLines.size() < 10 * 1024 * 1024)
        longLines += "[OPTION]\r\ntext2str=" + QByteArray(100000, '9') + "\r\n";
    // Given with its length, so the embedded zero bytes are kept; the constructor taking only a
    // char pointer would stop at the first zero.
    const QByteArray utf16(
        "\xFF\xFE[\0O\0P\0T\0I\0O\0N\0]\0\r\0\n\0t\0i\0m\0l\0o\0n\0g\0=\0\x39\0\r\0\n\0", 44);
    const QByteArray outOfRange = "[OPTION]\r\ntextBackColor=-99999999999\r\nselstratu=1e300\r\n"
                                  "textFontSize=1e308\r\ntimlong=1e10\r\n";
    for (const QByteArray& bad : {garbage, longLines, utf16, outOfRange}) {
        restart();
        startWith(bad);
        const QByteArray written = exitAndReadIni();
        const IniDocument doc(written);
        for (const char* key : {"textBackColor", "textFontSize", "Rnextfile", "selstratu"})
            EXPECT_FALSE(doc.value("OPTION", QString::fromLatin1(key)).isEmpty()) << key;
    }
    // Holds for the last file, whose selstratu is 1e300.
    EXPECT_EQ(program->m.SavedCaret, 0);
}

TEST_F(Settings, Utf16FileIsReadAndStaysUtf16) {
    // The explicit length keeps the zero bytes, as above.
    startWith(QByteArray(
        "\xFF\xFE[\0O\0P\0T\0I\0O\0N\0]\0\r\0\n\0t\0i\0m\0l\0o\0n\0g\0=\0\x39\0\r\0\n\0", 44));
    EXPECT_EQ(program->m.ReminderMinutes, 9);
    // The written file must begin with the same bytes as the one read, so the encoding is kept
    // rather than converted.
    EXPECT_TRUE(exitAndReadIni().startsWith("\xFF\xFE[\0O\0"));
}

// A ManagerDir holding CRLF could add lines of its own to the file; none of it may be written, and
// SaveVisible keeps its own False.
TEST_F(Settings, AValueWithALineBreakIsNeverWritten) {
    lifecycle::Load(*program, QString());
    program->m.ManagerDir = QStringLiteral("/tmp/evil\r\n[OPTION]\r\nSaveVisible=True");
    const QByteArray written = exitAndReadIni();
    EXPECT_FALSE(written.contains("evil"));
    EXPECT_TRUE(written.contains("\r\nSaveVisible=False\r\n"));
}

// Every file's bytes are recorded, then three stretches of reading and an unload run under
// WriteLimit. Afterwards the names and contents must match the record, with exactly one message.
TEST_F(Settings, AFullDiskKeepsEveryFileAsItWasAndIsToldOnce) {
    writeFile("a.txt", QByteArray("aaaaaaaa\r\n").repeated(500));
    writeFile("Options.ini", "[OPTION]\r\ntext2str=12\r\ntext3str=2.5\r\n");
    lifecycle::Load(*program, file("a.txt"));
    // Set before the record and changed under the limit, so a partial write of it would show in
    // the comparison.
    program->extra().setValue(QStringLiteral("notes/kept"), 2);
    PositionKeeper& keeper = *f().positionKeeper;
    const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QList<QByteArray> before;
    for (const QString& name : names)
        before.append(readFile(name));
    // Moves the view to the given top line and runs kEveryTicks + 1 ticks of the keeper (0 through
    // kEveryTicks).
    auto minuteOfReading = [&](int top) {
        f().Text1->showAtTop(top);
        for (int i = 0; i <= PositionKeeper::kEveryTicks; ++i)
            keeper.tick();
    };
    {
        // Held for this block only, so the unload at its end runs under the limit and the files
        // are compared after it is released.
        const WriteLimit full(8);
        f().hide(); // out of sight: nothing is shown yet
        minuteOfReading(100);
        EXPECT_TRUE(fake.dialogs.messages.isEmpty());
        f().show();
        program->extra().setValue(QStringLiteral("notes/kept"), 3);
        minuteOfReading(200);
        minuteOfReading(300);
        // A changed setting gives the unload something new to write.
        f().Frame2->Text2->setText(QStringLiteral("40"));
        ASSERT_TRUE(lifecycle::Unload(*program));
    }
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_TRUE(fake.dialogs.messages[0].text.startsWith(QStringLiteral("设置和阅读记录无法保存")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), names);
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(readFile(names[i]), before[i]) << names[i].toStdString();

    // A fresh load reads the untouched file, so text2str is still 12, not the 40 typed before.
    restart();
    lifecycle::Load(*program, QString());
    EXPECT_EQ(f().Frame2->Text2->text(), QStringLiteral("12"));
}

} // namespace
