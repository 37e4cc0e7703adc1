/*
 * Checks that each way of opening another document first asks about text changed while editing,
 * and what each answer then does. SetUp turns on editing and the next-file setting through
 * Options.ini and leaves ch2 on disk. editFirst writes ch1, opens ch2 and then ch1 so that ch2
 * sits in the history, and changes the text. Cancel must keep the changed ch1 on screen, and Yes
 * must write it before the other document opens. Merged text has no file, so Yes asks for a name
 * first.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/controls/MenuArray.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "text_manager/BrowserLists.h"
#include "text_manager/Form2.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <functional>

namespace {

// Every way to another document asks first when the text was changed while editing.
class LeavingChanges : public ProgramFixture {
  protected:
    void SetUp() override {
        writeFile("Options.ini", "[OPTION]\r\nSaveVisible=True\r\nnextfile=True\r\n");
        lifecycle::Load(*program, QString());
        QDir().mkpath(file("books"));
        first = file("books/ch1.txt");
        second = file("books/ch2.txt");
        writeFile("books/ch2.txt", "second");
    }
    // ch1 on screen, changed, with ch2 before it in the history.
    void editFirst() {
        // ch1 is written anew on every call because an earlier Yes saved the changed text into it.
        writeFile("books/ch1.txt", "first");
        loader::LoadDocument(program->form1(), second);
        loader::LoadDocument(program->form1(), first);
        f().Text1->setText(QStringLiteral("edited"));
        ASSERT_TRUE(program->m.TextDirty);
    }
    Form1& f() { return program->form1(); }

    // Sends the drag-enter before the drop, in the order a real drag delivers them, to the
    // viewport of the text view.
    void drop() {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(second)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f().Text1->viewport(), &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f().Text1->viewport(), &event);
    }
    // Selects only ch2.txt in the text manager's file list and starts merged reading. The tests
    // expect this to leave text with an empty CurrentFile and TextDirty set.
    void mergeRead() {
        Form2& f2 = program->form2();
        ASSERT_TRUE(f2.Dir1->setPath(file("books")));
        for (int i = 0; i < f2.File1->count(); ++i)
            f2.File1->item(i)->setSelected(f2.File1->item(i)->text() == u"ch2.txt");
        f2.Command3[0]->click();
    }

    QString first, second;
};

TEST_F(LeavingChanges, EveryWayToAnotherDocumentAsksFirst) {
    const struct {
        const char* way;
        std::function<void()> go;
    } ways[] = {
        {"open",
         [this] {
             // The answer is queued before the action so the fake returns ch2 when the open dialog
             // asks.
             fake.dialogs.fileAnswers.enqueue(second);
             f().open->trigger();
         }},
        {"drop", [this] { drop(); }},
        {"history", [this] { f().Lishi->item(2)->trigger(); }},
        {"next file", [this] { f().Nextstr->trigger(); }},
        {"page to the next file",
         [this] {
             // With the caret at the end, Command1 pages past the last page, which moves on to the
             // next file because nextfile is on.
             f().Text1->setSelStart(f().Text1->length());
             f().Command1->click();
         }},
        {"merged reading", [this] { mergeRead(); }},
    };
    for (const auto& w : ways) {
        // Cancel keeps the changed document as it is.
        editFirst();
        fake.dialogs.messages.clear();
        fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Cancel);
        w.go();
        ASSERT_EQ(fake.dialogs.messages.size(), 1) << w.way;
        EXPECT_EQ(fake.dialogs.messages[0].text, QStringLiteral("文件已修改。\n\n是否保存文件？"));
        EXPECT_EQ(f().Text1->text(), QStringLiteral("edited")) << w.way;
        EXPECT_EQ(program->m.CurrentFile, first) << w.way;
        EXPECT_TRUE(program->m.TextDirty) << w.way;

        // Yes writes the changes, then the other document opens.
        fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
        w.go();
        // Yes writes the changed text with a trailing CRLF added.
        EXPECT_EQ(readFile("books/ch1.txt"), QByteArray("edited\r\n")) << w.way;
        EXPECT_TRUE(f().activeView()->text().startsWith(QStringLiteral("second"))) << w.way;
    }
}

TEST_F(LeavingChanges, NoDiscardsAndUnchangedTextNeverAsks) {
    // No drops the change without writing ch1, and opening ch1 again while the text is unchanged
    // asks nothing.
    editFirst();
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::No);
    f().Nextstr->trigger();
    EXPECT_EQ(f().Text1->text(), QStringLiteral("second"));
    EXPECT_EQ(readFile("books/ch1.txt"), QByteArray("first"));

    fake.dialogs.messages.clear();
    loader::LoadDocument(program->form1(), first);
    EXPECT_TRUE(fake.dialogs.messages.isEmpty());
}

// Merged text has no file: Yes asks for a name as Ctrl+S does, and the other document opens
// once it is saved; Cancel there keeps the merged text and the other document waits.
TEST_F(LeavingChanges, YesBeforeLeavingMergedTextAsksForItsName) {
    writeFile("books/ch1.txt", "first");
    const QString merged = file("merged.txt");
    // Each way gets the answer the name dialog is to give.
    const struct {
        const char* way;
        std::function<void(std::optional<QString>)> go;
    } ways[] = {
        {"open",
         [this](std::optional<QString> name) {
             // File answers are consumed in the order the dialogs ask: first the open dialog's
             // choice, then the save dialog's answer.
             fake.dialogs.fileAnswers.enqueue(first);
             fake.dialogs.fileAnswers.enqueue(name);
             f().open->trigger();
         }},
        {"handed over",
         [this](std::optional<QString> name) {
             fake.dialogs.fileAnswers.enqueue(name);
             f().openHandedOver(first);
         }},
    };
    for (const auto& w : ways) {
        for (const bool named : {false, true}) {
            // Merged text left changed by the previous round would make mergeRead ask first; the
            // No answer discards it.
            if (program->m.TextDirty) // the merged text kept the last time goes
                fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::No);
            QFile::remove(merged);
            mergeRead();
            ASSERT_EQ(program->m.CurrentFile, QString());
            ASSERT_TRUE(program->m.TextDirty);
            const QString text = f().activeView()->text();
            fake.dialogs.messages.clear();
            fake.dialogs.fileRequests.clear();
            fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
            // When named, the save dialog gets a path; nullopt cancels it. A cancelled save must
            // keep the merged text and leave the other document unopened.
            w.go(named ? std::optional(merged) : std::nullopt);
            ASSERT_EQ(fake.dialogs.messages.size(), 1) << w.way << named;
            EXPECT_EQ(fake.dialogs.messages[0].text,
                      QStringLiteral("文件已修改。\n\n是否保存文件？"));
            ASSERT_FALSE(fake.dialogs.fileRequests.isEmpty()) << w.way << named;
            EXPECT_EQ(fake.dialogs.fileRequests.last().title, QStringLiteral("保存"));
            if (named) {
                EXPECT_TRUE(readFile("merged.txt").startsWith("second")) << w.way;
                EXPECT_EQ(program->m.CurrentFile, first) << w.way;
                EXPECT_EQ(f().activeView()->text(), QStringLiteral("first")) << w.way;
                EXPECT_FALSE(program->m.TextDirty) << w.way;
            } else {
                EXPECT_FALSE(QFile::exists(merged)) << w.way;
                EXPECT_EQ(program->m.CurrentFile, QString()) << w.way;
                EXPECT_EQ(f().activeView()->text(), text) << w.way;
                EXPECT_TRUE(program->m.TextDirty) << w.way;
            }
        }
    }
}

} // namespace
