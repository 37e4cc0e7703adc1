#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/AnsiCodec.h"
#include "reader/BookmarkCommands.h"
#include "reader/ChapterIndex.h"
#include "reader/ChapterRuleDialog.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/JumpDialog.h"
#include "reader/JumpList.h"
#include "reader/StatusLine.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>

#include <functional>

#include "WriteLimit.h"

namespace {

// A novel of three chapters after a preface, long enough to scroll.
QString novel() {
    QString text = QStringLiteral("青灯记\r\n作者：某\r\n");
    for (const char* heading : {"第一章 出山", "第二章 夜雨", "第三章 归来"}) {
        text += QString::fromUtf8(heading) + QStringLiteral("\r\n");
        for (int i = 0; i < 60; ++i)
            text += QStringLiteral("　　他走了很久，山路弯弯，雨一直下。\r\n");
    }
    return text;
}

// Whether the list paints an entry's row in bold (the reader's own place).
bool shownBold(const JumpList& list, int entry) {
    return list.List->model()->index(entry, 0).data(Qt::FontRole).value<QFont>().bold();
}

class Chapters : public ProgramFixture {
  protected:
    void SetUp() override {
        lifecycle::Load(*program, QString());
        f().resize(800, 600);
        writeFile("书.txt", ansi::encode(text));
        loader::LoadDocument(program->form1(), file("书.txt"));
    }
    Form1& f() { return program->form1(); }
    int offsetOf(const char* heading) const {
        return int(text.indexOf(QString::fromUtf8(heading)));
    }
    int caret() { return f().Text1->selStart(); }

    const QString text = novel();
};

TEST_F(Chapters, NextAndPreviousMoveFromChapterToChapter) {
    f().nextChapter->trigger(); // from the preface to the first heading
    EXPECT_EQ(caret(), offsetOf("第一章"));
    f().nextChapter->trigger();
    EXPECT_EQ(caret(), offsetOf("第二章"));
    EXPECT_TRUE(f().Text1->caretShown());
    EXPECT_EQ(f().Text1->firstShownOffset(), offsetOf("第二章")); // the heading tops the page
    f().nextChapter->trigger();
    f().nextChapter->trigger(); // no chapter after the last: it stays
    EXPECT_EQ(caret(), offsetOf("第三章"));
    f().previousChapter->trigger();
    EXPECT_EQ(caret(), offsetOf("第二章"));
    f().Text1->setSelStart(offsetOf("第二章") + 40); // inside chapter two
    f().previousChapter->trigger();
    EXPECT_EQ(caret(), offsetOf("第一章"));
}

TEST_F(Chapters, TheListFiltersHighlightsTheCurrentOneAndJumps) {
    f().Text1->setSelStart(offsetOf("第二章") + 10);
    f().chapterList->trigger();
    JumpList& list = f().chapterListWindow();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.windowTitle(), QStringLiteral("目录"));
    ASSERT_EQ(list.visibleCount(), 3);
    EXPECT_EQ(list.currentEntry(), 1);
    EXPECT_TRUE(shownBold(list, 1));
    EXPECT_FALSE(shownBold(list, 0));

    list.Filter->insert(QStringLiteral("归")); // as an input method commits it
    EXPECT_EQ(list.visibleCount(), 1);
    EXPECT_EQ(list.currentEntry(), 2); // the only match
    QTest::keyClick(list.Filter, Qt::Key_Return);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(caret(), offsetOf("第三章"));
}

// Opened again on the same chapters, the list keeps its rows and marks the new place only.
TEST_F(Chapters, TheListOpenedAgainMarksOnlyTheNewPlace) {
    f().Text1->setSelStart(offsetOf("第二章") + 10);
    f().chapterList->trigger();
    JumpList& list = f().chapterListWindow();
    list.hide();
    f().Text1->setSelStart(offsetOf("第三章") + 10);
    f().chapterList->trigger();
    ASSERT_EQ(list.visibleCount(), 3);
    EXPECT_EQ(list.currentEntry(), 2);
    EXPECT_TRUE(shownBold(list, 2));
    EXPECT_FALSE(shownBold(list, 1));
    list.setCurrentEntry(0);
    list.Go->click();
    EXPECT_EQ(caret(), offsetOf("第一章"));
}

// The keys and the mouse reach the list as a user gives them: arrows from the filter box, Enter
// in the list itself, a double click on a row.
TEST_F(Chapters, TheListJumpsByKeysAndByADoubleClick) {
    f().Text1->setSelStart(0);
    f().chapterList->trigger();
    JumpList& list = f().chapterListWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.currentEntry(), 0); // before the first heading: the first one
    QTest::keyClick(list.Filter, Qt::Key_Down);
    EXPECT_EQ(list.currentEntry(), 1);
    QTest::keyClick(list.List, Qt::Key_Return);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(caret(), offsetOf("第二章"));

    f().chapterList->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QPoint row = list.List->visualRect(list.List->model()->index(2, 0)).center();
    QTest::mouseClick(list.List->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list.List->viewport(), Qt::LeftButton, {}, row);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(caret(), offsetOf("第三章"));
}

TEST_F(Chapters, AnEditedTextIsSearchedAgain) {
    f().Text1->setText(QStringLiteral("楔子\r\n正文\r\n第一章\r\n"));
    f().chapterList->trigger();
    EXPECT_EQ(f().chapterListWindow().visibleCount(), 2);
    f().Text1->setText(QStringLiteral("没有章节的短文。"));
    f().chapterList->trigger();
    EXPECT_EQ(f().chapterListWindow().visibleCount(), 0);
    EXPECT_TRUE(f().chapterListWindow().Empty->isVisibleTo(&f().chapterListWindow()));
}

// Each edit finds the headings again in the lines it touched alone: the list it keeps is the
// one a search of the whole edited text gives, through headings typed, cut, split and joined.
TEST_F(Chapters, EditsAreFollowedAsASearchOfTheWholeTextFindsThem) {
    DocumentView* view = f().Text1;
    const auto listed = [](const QList<chapters::Chapter>& list) {
        QStringList lines;
        for (const chapters::Chapter& c : list)
            lines.append(QString::number(c.offset) + u' ' + c.title);
        return lines;
    };
    ASSERT_EQ(f().Chapters->of(view).size(), 3);
    const int second = offsetOf("第二章");
    const int third = offsetOf("第三章");
    const struct {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"a heading typed at a line's start",
         [&] { view->replaceRange(third - 40, 0, QStringLiteral("第九章 插曲\r\n")); }},
        {"a character typed in a heading",
         [&] { view->replaceRange(second + 3, 0, QStringLiteral("初")); }},
        {"a heading's line end cut, joining the next line",
         [&] { view->replaceRange(int(view->text().indexOf(u'\r', second)), 2, {}); }},
        {"a line end split by a character",
         [&] { view->replaceRange(int(view->text().indexOf(u'\n', 3)), 0, QStringLiteral("第")); }},
        {"the first heading cut whole",
         [&] { view->replaceRange(offsetOf("第一章"), 8, {}); }},
        {"a heading typed at the very start", [&] { view->replaceRange(0, 0, QStringLiteral("楔子\n")); }},
        {"a heading at the very end, no line end after it",
         [&] { view->replaceRange(view->length(), 0, QStringLiteral("\r\n尾声")); }},
        {"undo", [&] { view->undo(); }},
        {"a paste of many lines over two headings",
         [&] { view->replaceRange(second - 5, third - second + 10, novel().left(400)); }},
    };
    for (const auto& [what, edit] : edits) {
        edit();
        EXPECT_EQ(listed(f().Chapters->of(view)),
                  listed(ChapterIndex::headings(view->text(), QString())))
            << what;
    }
}

TEST_F(Chapters, BookmarksKeepChapterAndLineAndJumpBack) {
    const int place = offsetOf("第二章") + 12;
    f().Text1->setSelStart(place);
    f().addBookmark->trigger();
    const QStringList stored =
        program->extra()
            .value(ExtraSettings::fileKey(QStringLiteral("bookmarks"), file("书.txt")))
            .toStringList();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].startsWith(QString::number(place) + QStringLiteral("\t第二章 夜雨\t")))
        << stored[0].toStdString();

    // The next run lists it and jumps back to it.
    restart();
    lifecycle::Load(*program, QString());
    loader::LoadDocument(program->form1(), file("书.txt"));
    f().Text1->setSelStart(0);
    f().bookmarkList->trigger();
    JumpList& list = f().bookmarkListWindow();
    ASSERT_EQ(list.visibleCount(), 1);
    EXPECT_TRUE(list.List->model()->index(0, 0).data().toString().startsWith(
        QStringLiteral("第二章 夜雨")));
    list.setCurrentEntry(0);
    list.Go->click();
    EXPECT_EQ(caret(), place);

    f().bookmarkList->trigger();
    list.setCurrentEntry(0);
    list.Remove->click();
    EXPECT_EQ(list.visibleCount(), 0);
    EXPECT_TRUE(bookmark_commands::Of(program->form1(), file("书.txt")).isEmpty());
}

// On a full disk the mark is not said to be added: it waits in memory for the next write.
TEST_F(Chapters, ABookmarkThatCouldNotBeWrittenSaysSo) {
    f().Text1->setSelStart(offsetOf("第二章"));
    {
        const WriteLimit full(8);
        f().addBookmark->trigger();
    }
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("书签未能写入磁盘")))
        << QToolTip::text().toStdString();
    f().Text1->setSelStart(offsetOf("第三章"));
    f().addBookmark->trigger(); // room again: both are written
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("已添加书签")))
        << QToolTip::text().toStdString();
    restart();
    EXPECT_EQ(bookmark_commands::Of(program->form1(), file("书.txt")).size(), 2);
}

// Ctrl+G takes a chapter's number or a share of the book; Alt+← goes back to the page the
// jump left, and again to the jump. What names no place is said, and nothing moves.
TEST_F(Chapters, AJumpByNumberOrShareAndBackAgain) {
    f().show();
    f().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    f().Text1->setFocus();
    QTest::keyClick(f().Text1, Qt::Key_G, Qt::ControlModifier);
    JumpDialog& jump = f().jumpDialog();
    ASSERT_TRUE(jump.isVisible());
    jump.Where->setText(QStringLiteral("第九章")); // typed through an input method
    QTest::keyClick(jump.Where, Qt::Key_Return);
    EXPECT_TRUE(jump.isVisible());
    EXPECT_TRUE(jump.Note->text().contains(QStringLiteral("没有第 9 章")));
    EXPECT_EQ(f().Text1->firstShownOffset(), 0);

    jump.Where->setText(QStringLiteral("第三章"));
    QTest::keyClick(jump.Where, Qt::Key_Return);
    EXPECT_FALSE(jump.isVisible());
    EXPECT_EQ(f().Text1->firstShownOffset(), offsetOf("第三章"));

    f().activateWindow();
    f().Text1->setFocus();
    QTest::keyClick(f().Text1, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(f().Text1->firstShownOffset(), 0);
    QTest::keyClick(f().Text1, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(f().Text1->firstShownOffset(), offsetOf("第三章"));

    QTest::keyClick(f().Text1, Qt::Key_G, Qt::ControlModifier);
    jump.Where->setText(QStringLiteral("50%"));
    jump.JumpButton->click();
    const int half = f().Text1->firstShownOffset();
    EXPECT_GT(half, offsetOf("第一章"));
    EXPECT_LE(half, (f().Text1->length() + 1) / 2); // the line holding the middle
}

TEST_F(Chapters, AnUntitledTextTakesNoBookmark) {
    f().Text1->setText(QStringLiteral("第一章\r\n正文"));
    program->m.CurrentFile.clear();
    f().addBookmark->trigger();
    EXPECT_TRUE(program->extra().childKeys(QStringLiteral("bookmarks")).isEmpty());
}

TEST_F(Chapters, StatusLineIsHiddenUntilAskedAndShowsChapterAndProgress) {
    EXPECT_FALSE(f().statusLine->shown());
    f().statusLineItem->trigger();
    ASSERT_TRUE(f().statusLine->shown());
    f().Text1->setSelStart(offsetOf("第三章"));
    f().statusLine->refresh();
    const QString percent =
        QString::number(100.0 * offsetOf("第三章") / f().Text1->length(), 'f', 1) + u'%';
    EXPECT_TRUE(f().statusLine->text().startsWith(QStringLiteral("第三章 归来　　") + percent))
        << f().statusLine->text().toStdString();
    EXPECT_TRUE(
        f().statusLine->text().contains(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d$"))));

    restart(); // remembered
    lifecycle::Load(*program, QString());
    EXPECT_TRUE(f().statusLine->shown());
    EXPECT_TRUE(f().statusLineItem->isChecked());
}

TEST_F(Chapters, AUsersRuleIsCountedBeforeItIsAppliedAndOneClickUndoesIt) {
    f().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
    f().Text1->setFocus();
    QTest::keyClick(f().Text1, Qt::Key_T, Qt::ControlModifier);
    JumpList& list = f().chapterListWindow();
    ASSERT_EQ(list.visibleCount(), 3);
    QPushButton* rulesButton = nullptr;
    for (QPushButton* b : list.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("章节规则…"))
            rulesButton = b;
    ASSERT_NE(rulesButton, nullptr);
    QTest::mouseClick(rulesButton, Qt::LeftButton);
    ChapterRuleDialog& rules = f().chapterRuleDialog();
    ASSERT_TRUE(rules.isVisible());
    EXPECT_EQ(rules.Found->text(), QStringLiteral("内置规则在本书中找到 3 个章节标题"));

    rules.Pattern->insert(QStringLiteral("^(青灯记|第.章)")); // as an input method commits it
    rules.count();                                            // as after a pause in typing
    EXPECT_EQ(rules.Found->text(), QStringLiteral("此规则在本书中找到 4 个章节标题"));
    rules.Pattern->setText(QStringLiteral("^(第"));
    rules.count();
    EXPECT_TRUE(rules.Found->text().startsWith(QStringLiteral("规则有误")));
    EXPECT_FALSE(rules.Apply->isEnabled());
    rules.Pattern->setText(QStringLiteral("^(青灯记|第.章)"));
    QTest::mouseClick(rules.ThisBook, Qt::LeftButton);
    QTest::mouseClick(rules.Apply, Qt::LeftButton);
    EXPECT_FALSE(rules.isVisible());
    EXPECT_EQ(list.visibleCount(), 4); // the open list shows the new headings
    f().Text1->setSelStart(0);
    f().nextChapter->trigger();
    EXPECT_EQ(caret(), offsetOf("第一章"));

    restart(); // kept for this book
    lifecycle::Load(*program, QString());
    loader::LoadDocument(program->form1(), file("书.txt"));
    EXPECT_EQ(f().Chapters->of(f().Text1).size(), 4);
    writeFile("别的书.txt", ansi::encode(text));
    loader::LoadDocument(program->form1(), file("别的书.txt"));
    EXPECT_EQ(f().Chapters->of(f().Text1).size(), 3); // another book keeps the built-in rule

    loader::LoadDocument(program->form1(), file("书.txt"));
    f().chapterRules->trigger();
    EXPECT_TRUE(f().chapterRuleDialog().ThisBook->isChecked());
    QTest::mouseClick(f().chapterRuleDialog().BuiltIn, Qt::LeftButton);
    EXPECT_EQ(f().Chapters->of(f().Text1).size(), 3);
}

} // namespace
