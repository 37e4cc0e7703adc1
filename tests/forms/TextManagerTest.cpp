#include "ProgramFixture.h"

#include "platform/AnsiCodec.h"
#include "platform/controls/DocumentView.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "shell/Lifecycle.h"
#include "text_manager/BrowserLists.h"
#include "text_manager/Form2.h"
#include "text_manager/Splitter.h"
#include "text_manager/TextOperations.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TextManager : public ProgramFixture {
  protected:
    void SetUp() override {
        folder = file("books");
        QDir().mkpath(folder);
        lifecycle::Load(*program, QString());
    }
    Form1& f() { return program->form1(); }
    Form2& f2() { return program->form2(); }
    void put(const QString& name, const QByteArray& bytes) {
        QFile out(folder + u'/' + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    void browse() { ASSERT_TRUE(f2().Dir1->setPath(folder)); }
    QStringList listed() {
        QStringList names;
        for (int i = 0; i < f2().File1->count(); ++i)
            names.append(f2().File1->item(i)->text());
        return names;
    }
    void select(const QStringList& names) {
        for (int i = 0; i < f2().File1->count(); ++i)
            f2().File1->item(i)->setSelected(names.contains(f2().File1->item(i)->text()));
    }
    QByteArray bytesOf(const QString& path) {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QString folder;
};

TEST_F(TextManager, ListsTxtFilesInTextOrderAndFollowsTheFolder) {
    for (const char* name : {"2.txt", "10.txt", "1.txt", "a.log", ".hidden.txt"})
        put(QString::fromLatin1(name), "x");
    browse();
    EXPECT_EQ(listed(), (QStringList{".hidden.txt", "1.txt", "10.txt", "2.txt"}));
    EXPECT_EQ(program->m.ManagerDir, folder);
}

TEST_F(TextManager, OpeningShowsTheDocumentsFolder) {
    put("a.txt", "abc");
    loader::LoadDocument(*program, folder + QStringLiteral("/a.txt"));
    f().frm2->trigger();
    EXPECT_TRUE(f2().isVisible());
    EXPECT_EQ(f2().Dir1->path(), folder);
    EXPECT_EQ(listed(), QStringList{"a.txt"});
}

TEST_F(TextManager, SizeLabelSumsKilobyteClasses) {
    put("a.txt", QByteArray(1000, 'a'));
    put("b.txt", QByteArray(3000, 'b'));
    browse();
    select({"a.txt", "b.txt"});
    const std::optional<text_ops::Collected> c =
        text_ops::CollectSelectedText(*program, text_ops::Mode::Split);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->sizeTotal, 4);
    EXPECT_EQ(f2().Label2->text(), QStringLiteral("4K"));
    EXPECT_EQ(c->baseName, QStringLiteral("b"));
}

TEST_F(TextManager, DeletingTakesTheSelectionOrEverythingAfterAYes) {
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"})
        put(QString::fromLatin1(name), "x");
    browse();
    select({"3.txt"});
    f2().Command4->click(); // no answer queued: the default, No
    EXPECT_EQ(listed().size(), 5);
    ASSERT_EQ(fake.dialogs.messages.size(), 1);
    EXPECT_EQ(fake.dialogs.messages[0].text, QStringLiteral("确实要删除文件么？"));
    EXPECT_EQ(fake.dialogs.messages[0].defaultAnswer, Dialogs::Answer::No);

    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
    f2().Command4->click();
    EXPECT_EQ(listed(), (QStringList{"1.txt", "2.txt", "4.txt", "5.txt"}));

    f2().Check1->setChecked(true);
    f2().File1->item(0)->setSelected(false); // unmarked since: still deleted
    fake.dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
    f2().Command4->click();
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(TextManager, MergeSaveJoinsTheBytesAndBacksUpTheSources) {
    put("a.txt", "AB");
    put("b.txt", "CD");
    browse();
    select({"a.txt", "b.txt"});
    fake.dialogs.fileAnswers.enqueue(folder + QString::fromUtf8("/合并.txt"));
    f2().Command1->click();
    EXPECT_EQ(bytesOf(folder + QString::fromUtf8("/合并.txt.txt")), QByteArray("ABCD"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/txtbak/a.txt")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/a.txt")));
    EXPECT_EQ(listed(), QStringList{QString::fromUtf8("合并.txt.txt")});
    EXPECT_EQ(fake.dialogs.messages.last().text, QStringLiteral("文本合并完毕,请继续阅读"));
    EXPECT_EQ(program->m.CurrentFile, QString());
}

TEST_F(TextManager, MergeReadFromTheButtonShowsTheJoinedTexts) {
    put("a.txt", "AB");
    put("b.txt", "CD");
    browse();
    f2().show();
    select({"a.txt", "b.txt"});
    f2().Command3[0]->click();
    EXPECT_EQ(f().Text1->text(), QStringLiteral("AB\r\nCD\r\n"));
    EXPECT_EQ(f().windowTitle(), QStringLiteral("多文本合并阅读"));
    EXPECT_EQ(program->m.CurrentFile, QString());
    EXPECT_FALSE(f2().isVisible());
    EXPECT_TRUE(program->m.TextDirty);
}

TEST_F(TextManager, AClickInTheListOpensThatFileAndKeepsTheWindow) {
    put("a.txt", "AB");
    browse();
    f2().show();
    select({"a.txt"});
    emit f2().File1->itemClicked(f2().File1->item(0));
    EXPECT_EQ(f().Text1->text(), QStringLiteral("AB\r\n"));
    EXPECT_EQ(program->m.CurrentFile, folder + QStringLiteral("/a.txt"));
    EXPECT_TRUE(f2().isVisible());
    EXPECT_TRUE(f2().HideAfterRead);

    f2().Check1->setChecked(true);
    f().Text1->setText(QString());
    emit f2().File1->itemClicked(f2().File1->item(0));
    EXPECT_EQ(f().Text1->text(), QString()); // nothing while "全部选择" is ticked
}

TEST_F(TextManager, SplitWritesNumberedPartsIntoAFolderNamedAfterTheLastFile) {
    put("b.txt", ansi::encode(QString(5000, QChar(0x5B57))));
    put("a.txt", ansi::encode(QString(4000, QChar(0x5B57))));
    browse();
    select({"a.txt"});
    f2().Command3[1]->click(); // 4000 characters, 5000 per part: nothing
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/a")));
    EXPECT_TRUE(fake.dialogs.messages.isEmpty());

    select({"b.txt"});
    f2().Command3[1]->click();
    const QString parts = folder + QStringLiteral("/b");
    EXPECT_EQ(bytesOf(parts + QStringLiteral("/1.txt")),
              ansi::encode(splitter::partFileText(QString(5000, QChar(0x5B57)))));
    EXPECT_EQ(bytesOf(parts + QStringLiteral("/2.txt")),
              ansi::encode(splitter::partFileText(QString())));
    EXPECT_EQ(fake.dialogs.messages.last().text, QStringLiteral("文本分割完毕,请继续阅读"));
    EXPECT_EQ(f2().Dir1->path(), parts);
    EXPECT_EQ(program->m.ManagerDir, parts);
}

TEST_F(TextManager, PartSizeBoxShowsItsEstimate) {
    f2().Text1->setText(QStringLiteral("512"));
    EXPECT_EQ(f2().Label2->text(), QStringLiteral("约2K"));
    f2().Text1->setText(QString());
    EXPECT_EQ(f2().Label2->text(), QStringLiteral("约1K"));
}

TEST_F(TextManager, WebPageModeHasNoMerge) {
    put("a.txt", "AB");
    put("p.htm", "<p>");
    browse();
    f2().Combo1->setCurrentIndex(1);
    EXPECT_TRUE(f2().File1->isHidden());
    EXPECT_FALSE(f2().Filhtm->isHidden());
    EXPECT_EQ(f2().Command1->text(), QStringLiteral("网页转文本"));
    EXPECT_EQ(f2().Frame3->title(), QStringLiteral("网页转文本"));
    f2().Check1->setChecked(true);
    f2().Command1->click();
    EXPECT_TRUE(fake.dialogs.fileRequests.isEmpty());
}

} // namespace
