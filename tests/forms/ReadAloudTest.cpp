#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/AnsiCodec.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/ReadAloud.h"
#include "reader/ReadAloudDialog.h"
#include "reader/ReadingPlace.h"
#include "safe_reading/BossKey.h"
#include "safe_reading/SafeReading.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QInputMethodEvent>
#include <QTest>

#include <functional>

namespace {

QString sentence(int i) {
    return QStringLiteral("第%1句，灯下读书。").arg(i);
}

// Paragraphs of three sentences, numbered from `first`.
QByteArray book(int paragraphs, int first = 0) {
    QString text;
    for (int p = 0; p < paragraphs; ++p) {
        text += QStringLiteral("　　");
        for (int s = 0; s < 3; ++s)
            text += sentence(first + p * 3 + s);
        text += QStringLiteral("\r\n");
    }
    return ansi::encode(text);
}

class ReadingAloud : public ProgramFixture {
  protected:
    void SetUp() override {
        lifecycle::Load(*program, QString());
        f().resize(800, 600);
        f().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
    }
    Form1& f() { return program->form1(); }
    DocumentView* view() { return f().activeView(); }
    FakeSpeaker& speaker() { return fake.speaker; }
    void open(const QString& name) { loader::LoadDocument(program->form1(), file(name)); }
    void startByKey() {
        f().activateWindow();
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QString reading() { return speaker().saying.isEmpty() ? QString() : speaker().saying.last(); }
    // The sentence being read is the one selected, and it is on the page.
    void expectShown(const QString& said) {
        EXPECT_EQ(reading(), said);
        EXPECT_EQ(view()->selText(), said);
        EXPECT_FALSE(view()->rectAt(view()->selStart()).isEmpty());
        EXPECT_FALSE(view()->rectAt(view()->selStart() + view()->selLength() - 1).isEmpty());
    }
};

// From the caret, sentence after sentence, each selected as it is read; the page turns with
// them, and the page kept for next time is the one being read.
TEST_F(ReadingAloud, ReadsFromTheCaretSelectingEachSentenceAndTurningThePage) {
    writeFile("book.txt", book(300));
    open("book.txt");
    const QString text = view()->text();
    view()->setSelStart(int(text.indexOf(sentence(4)) + 2)); // inside the fifth sentence
    startByKey();
    EXPECT_TRUE(f().readAloudItem->isChecked());
    expectShown(sentence(4).mid(2));
    speaker().finish();
    expectShown(sentence(5));
    EXPECT_EQ(reading_place::Position(*view()), 0);

    for (int i = 6; i < 200; ++i) {
        speaker().finish();
        ASSERT_EQ(reading(), sentence(i));
    }
    expectShown(sentence(199));
    const int top = reading_place::Position(*view());
    EXPECT_GT(top, int(text.indexOf(sentence(100))));
    EXPECT_LE(top, view()->selStart());

    QTest::keyClick(view(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(f().readAloud->running());
    EXPECT_FALSE(f().readAloudItem->isChecked());
    EXPECT_EQ(speaker().broken, QStringList{sentence(199)});
    EXPECT_EQ(reading_place::Position(*view()), top);
}

// Without the caret on the page it begins with the first line shown.
TEST_F(ReadingAloud, WithTheCaretOffThePageBeginsAtTheFirstLineShown) {
    writeFile("book.txt", book(300));
    open("book.txt");
    const QString text = view()->text();
    view()->showAtTop(int(text.indexOf(sentence(150))));
    view()->scrollBy(1); // the page moves on, the caret stays above it
    ASSERT_FALSE(view()->caretShown());
    const int first = view()->firstShownOffset();
    startByKey();
    EXPECT_EQ(view()->selStart(), first + 2); // past the paragraph's full-width blanks
    EXPECT_EQ(reading(), sentence(153)); // the paragraph after the caret's
}

// Hidden in the notification area it reads on; the boss key silences it at once and, pressed
// again, the same sentence is read again from its beginning.
TEST_F(ReadingAloud, ReadsOnHiddenAndTheBossKeyHoldsItUntilPressedAgain) {
    writeFile("book.txt", book(20));
    open("book.txt");
    view()->setSelStart(0);
    startByKey();
    f().minimise();
    ASSERT_FALSE(f().isVisible());
    speaker().finish();
    speaker().finish();
    EXPECT_EQ(reading(), sentence(2));

    f().restore();
    program->bossKey().toggle();
    EXPECT_EQ(speaker().broken, QStringList{sentence(2)});
    EXPECT_TRUE(speaker().saying.isEmpty());
    EXPECT_TRUE(f().readAloud->running());
    program->bossKey().toggle();
    EXPECT_EQ(reading(), sentence(2));
    speaker().finish();
    EXPECT_EQ(reading(), sentence(3));
    EXPECT_EQ(speaker().heard, (QStringList{sentence(0), sentence(1), sentence(2)}));
}

// Safe reading moves the caret through the same text: reading aloud keeps to its own sentences.
TEST_F(ReadingAloud, ReadsOnInItsOwnOrderWhileSafeReadingStepsThroughTheText) {
    writeFile("book.txt", book(20));
    open("book.txt");
    fake.windows.titles = {{0x7000007, QStringLiteral("editor")}};
    fake.windows.active = 0x7000007;
    view()->setSelStart(0);
    startByKey();
    program->safeReading().Start();
    for (int i = 1; i < 6; ++i) {
        program->safeReading().Tick();
        speaker().finish();
        EXPECT_EQ(reading(), sentence(i));
    }
    EXPECT_TRUE(program->safeReading().running());
    program->safeReading().Stop();
}

// At the end it reads on into the next numbered file where the user reads on into files, from
// its beginning; else, and at the end of the last file, it stops.
TEST_F(ReadingAloud, AtTheEndReadsOnIntoTheNextNumberedFileOrStops) {
    writeFile("ch1.txt", book(1));
    writeFile("ch2.txt", book(1, 3));
    program->m.SmartNextFile = true;
    open("ch2.txt");
    view()->setSelStart(view()->length()); // a place read before: the next read starts at 0
    open("ch1.txt");
    view()->setSelStart(0);
    startByKey();
    for (int i = 0; i < 3; ++i)
        speaker().finish();
    EXPECT_EQ(program->m.CurrentFile, file("ch2.txt"));
    expectShown(sentence(3));
    for (int i = 0; i < 3; ++i)
        speaker().finish();
    EXPECT_FALSE(f().readAloud->running());
    EXPECT_FALSE(f().readAloudItem->isChecked());

    // Without a book (the start page) there is nothing to read on into, not even a "1.txt"
    // where the reader was started.
    writeFile("1.txt", book(1));
    const QString started = QDir::currentPath();
    QDir::setCurrent(dir.path());
    program->m.CurrentFile.clear();
    f().Text1->setText(QString());
    f().showView(false);
    startByKey();
    QDir::setCurrent(started);
    EXPECT_FALSE(f().readAloud->running());
    EXPECT_TRUE(program->m.CurrentFile.isEmpty()) << qPrintable(program->m.CurrentFile);

    program->m.SmartNextFile = false;
    open("ch1.txt");
    view()->setSelStart(view()->text().indexOf(sentence(2)));
    startByKey();
    speaker().finish();
    EXPECT_FALSE(f().readAloud->running());
    EXPECT_EQ(program->m.CurrentFile, file("ch1.txt"));
}

// Where the desktop has no engine, or no Chinese voice, the reader says what to install; where
// the engine does not answer, where to look.
TEST_F(ReadingAloud, WithoutAnEngineAVoiceOrSoundItSaysSoInsteadOfFallingSilent) {
    writeFile("book.txt", book(2));
    open("book.txt");
    const struct {
        Speaker::Lack lack;
        const char* names;
    } cases[] = {{Speaker::Lack::NoAnswer, "~/.cache/speech-dispatcher/log"},
                 {Speaker::Lack::Engine, "speech-dispatcher"},
                 {Speaker::Lack::ChineseVoice, "espeak-ng"}};
    for (const auto& c : cases) {
        speaker().missing = c.lack;
        startByKey();
        EXPECT_FALSE(f().readAloud->running());
        EXPECT_FALSE(f().readAloudItem->isChecked());
        EXPECT_TRUE(speaker().saying.isEmpty());
        ASSERT_FALSE(fake.dialogs.messages.isEmpty());
        EXPECT_TRUE(fake.dialogs.messages.last().text.contains(QLatin1String(c.names)))
            << qPrintable(fake.dialogs.messages.last().text);
        EXPECT_EQ(fake.dialogs.messages.last().title, QStringLiteral("提醒"));
    }
    f().readAloudDialog().showWithSettings();
    EXPECT_TRUE(f().readAloudDialog().Note->isVisibleTo(&f().readAloudDialog()));
    EXPECT_TRUE(f().readAloudDialog().Note->text().contains(QLatin1String("espeak-ng")));

    // An engine that breaks down while reading stops the reading and says so.
    speaker().missing = Speaker::Lack::Nothing;
    const auto told = fake.dialogs.messages.size();
    startByKey();
    ASSERT_TRUE(f().readAloud->running());
    speaker().breakDown();
    EXPECT_FALSE(f().readAloud->running());
    EXPECT_EQ(fake.dialogs.messages.size(), told + 1);

    // One that takes a sentence and never finishes it (no sound device) is not waited for
    // for ever; under the boss key, the silence is the user's own.
    startByKey();
    program->bossKey().toggle();
    f().readAloud->sentenceOverdue();
    EXPECT_TRUE(f().readAloud->running());
    program->bossKey().toggle();
    f().readAloud->sentenceOverdue();
    EXPECT_FALSE(f().readAloud->running());
    EXPECT_FALSE(f().readAloudItem->isChecked());
    ASSERT_EQ(fake.dialogs.messages.size(), told + 2);
    EXPECT_TRUE(fake.dialogs.messages.last().text.contains(QLatin1String("speech-dispatcher")));
}

// Typing while editing is on stops the reading first: the sentence selected is not replaced.
TEST_F(ReadingAloud, TypingWhileEditingStopsTheReadingAndKeepsTheSentence) {
    writeFile("book.txt", book(2));
    open("book.txt");
    f().setEditingEnabled(true);
    for (DocumentView* v : {f().Text1, f().text12})
        v->setLocked(false);
    const QString before = view()->text();
    const struct {
        const char* how;
        std::function<void()> type;
        QString typed;
    } cases[] = {
        {"a letter", [this] { QTest::keyClick(view(), Qt::Key_X); }, QStringLiteral("x")},
        {"Enter", [this] { QTest::keyClick(view(), Qt::Key_Return); }, QStringLiteral("\r\n")},
        {"an input method",
         [this] {
             QInputMethodEvent committed;
             committed.setCommitString(QStringLiteral("灯"));
             QApplication::sendEvent(view(), &committed);
         },
         QStringLiteral("灯")},
    };
    for (const auto& c : cases) {
        view()->setText(before);
        view()->setSelStart(0);
        startByKey();
        ASSERT_EQ(view()->selText(), sentence(0));
        c.type();
        EXPECT_FALSE(f().readAloud->running()) << c.how;
        EXPECT_TRUE(view()->text().startsWith(QStringLiteral("　　") + c.typed + sentence(0)))
            << c.how << ": " << qPrintable(view()->text().left(20));
    }
}

// Voice, rate and pitch: chosen in the dialog, given to the speaker, kept for the next run.
TEST_F(ReadingAloud, VoiceRateAndPitchAreChosenInTheDialogAndKept) {
    ReadAloudDialog& dialog = f().readAloudDialog();
    dialog.showWithSettings();
    EXPECT_FALSE(dialog.Note->isVisibleTo(&dialog));
    ASSERT_EQ(dialog.Voice->count(), 3); // the default, then the voices for Chinese
    dialog.Voice->setCurrentIndex(dialog.Voice->findText(QStringLiteral("Cantonese")));
    dialog.Rate->setValue(5);
    dialog.Pitch->setValue(-3);
    QTest::mouseClick(dialog.Ok, Qt::LeftButton);
    EXPECT_EQ(speaker().voice, QStringLiteral("Cantonese"));
    EXPECT_DOUBLE_EQ(speaker().rate, 0.5);
    EXPECT_DOUBLE_EQ(speaker().pitch, -0.3);

    speaker().voice.clear();
    speaker().rate = speaker().pitch = 0;
    restart();
    lifecycle::Load(*program, QString());
    EXPECT_EQ(speaker().voice, QStringLiteral("Cantonese"));
    EXPECT_DOUBLE_EQ(speaker().rate, 0.5);
    EXPECT_DOUBLE_EQ(speaker().pitch, -0.3);
    f().readAloudDialog().showWithSettings();
    EXPECT_EQ(f().readAloudDialog().Voice->currentText(), QStringLiteral("Cantonese"));
    EXPECT_EQ(f().readAloudDialog().Rate->value(), 5);

    // "取消" leaves them as they were.
    f().readAloudDialog().Rate->setValue(-10);
    QTest::mouseClick(f().readAloudDialog().Cancel, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(speaker().rate, 0.5);

    // Written by hand: out of range is the nearest end, nonsense the voice's own.
    const struct {
        const char* written;
        double rate;
    } cases[] = {{"7", 1}, {"-3", -1}, {"nan", 0}, {"inf", 0}, {"快", 0}};
    for (const auto& c : cases) {
        program->extra().setValue(QStringLiteral("readAloud/rate"), QString::fromUtf8(c.written));
        restart();
        lifecycle::Load(*program, QString());
        EXPECT_DOUBLE_EQ(speaker().rate, c.rate) << c.written;
    }
}

} // namespace
