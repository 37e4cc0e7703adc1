// Form1's menus and keys for reading comfort: chapters, bookmarks, themes, the status line,
// full screen, and the shortcuts readers reach for first.
#include "Form1.h"

#include "AutoScroll.h"
#include "book/ChapterRules.h"
#include "book/JumpTarget.h"
#include "BookmarkCommands.h"
#include "ChapterCommands.h"
#include "ChapterIndex.h"
#include "ChapterRuleDialog.h"
#include "DocumentLoader.h"
#include "Frmfind.h"
#include "Immersive.h"
#include "JumpDialog.h"
#include "JumpList.h"
#include "NextFile.h"
#include "PageLook.h"
#include "PositionKeeper.h"
#include "ReadAloud.h"
#include "ReadAloudDialog.h"
#include "ReaderSync.h"
#include "shell/Messages.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "ShownDocument.h"
#include "StartPage.h"
#include "StatusLine.h"
#include "Themes.h"
#include "view/DocumentView.h"
#include "WindowPlace.h"

#include <functional>
#include <QActionGroup>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolTip>

void Form1::buildComfortMenus() {
    // Adds keys to items made elsewhere and appends new items. It dereferences Edit, Manutihuan,
    // FONTA, ManuTools and the other menu pointers, so it must run after buildMenus. The actions
    // it creates are wired later in connectComfortCommands.
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Manufind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // insertAction puts the item before Manutihuan, so the two find items sit just above replace
    // in the Edit menu instead of at its end.
    findNext = new QAction(QStringLiteral("查找下一个"), Edit);
    findNext->setShortcut(QKeySequence(Qt::Key_F3));
    Edit->insertAction(Manutihuan, findNext);
    findPrevious = new QAction(QStringLiteral("查找上一个"), Edit);
    findPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    Edit->insertAction(Manutihuan, findPrevious);
    Manutihuan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // Both Ctrl+= and Ctrl++ enlarge the text, so the key works whether or not the user holds
    // Shift for the plus sign.
    ZFSIZE->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    Xfsize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));

    FONTA->addSeparator();
    themeMenu = FONTA->addMenu(QStringLiteral("主题"));
    // themeItems holds three slots, and slot i is named from themes::all()[i]. The same index
    // applies that theme in connectComfortCommands, so themes::all() must hold at least three
    // entries.
    for (size_t i = 0; i < themeItems.size(); ++i)
        themeItems[i] = themeMenu->addAction(themes::all()[i].name);
    buildPageLookMenus();
    statusLineItem = FONTA->addAction(QStringLiteral("状态栏"));
    statusLineItem->setCheckable(true);
    fullScreen = FONTA->addAction(QStringLiteral("全屏"));
    fullScreen->setCheckable(true);
    fullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    immersiveItem = FONTA->addAction(QStringLiteral("沉浸全屏"));
    immersiveItem->setCheckable(true);
    immersiveItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F11));

    readingMenu = new QMenu(QStringLiteral("阅读(&R)"), this);
    // Inserting before the Tools menu's own action places "阅读" immediately to the left of Tools on
    // the menu bar.
    menuBar()->insertMenu(ManuTools->menuAction(), readingMenu);
    chapterList = readingMenu->addAction(QStringLiteral("目录(&M)"));
    chapterList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    chapterRules = readingMenu->addAction(QStringLiteral("章节规则…"));
    previousChapter = readingMenu->addAction(QStringLiteral("上一章"));
    previousChapter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    nextChapter = readingMenu->addAction(QStringLiteral("下一章"));
    nextChapter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    readingMenu->addSeparator();
    addBookmark = readingMenu->addAction(QStringLiteral("添加书签"));
    addBookmark->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    bookmarkList = readingMenu->addAction(QStringLiteral("书签(&B)"));
    bookmarkList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    jumpItem = readingMenu->addAction(QStringLiteral("跳转…"));
    jumpItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    jumpBackItem = readingMenu->addAction(QStringLiteral("跳回"));
    jumpBackItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    readingMenu->addSeparator();
    resumeCaret = readingMenu->addAction(QStringLiteral("打开时回到上次读到的地方"));
    resumeCaret->setCheckable(true);
    readingMenu->addSeparator();
    autoScrollItem = readingMenu->addAction(QStringLiteral("自动翻页"));
    autoScrollItem->setCheckable(true);
    autoScrollItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    QMenu* autoScrollMode = readingMenu->addMenu(QStringLiteral("自动翻页方式"));
    // A QActionGroup is exclusive by default, so only one of the two modes is ever checked. The
    // first check is set in connectAutoScroll from the stored mode.
    auto* modes = new QActionGroup(autoScrollMode);
    smoothScrollItem = autoScrollMode->addAction(QStringLiteral("平滑滚动"));
    pageTurnItem = autoScrollMode->addAction(QStringLiteral("整页翻动"));
    for (QAction* mode : {smoothScrollItem, pageTurnItem}) {
        mode->setCheckable(true);
        modes->addAction(mode);
    }
    readingMenu->addSeparator();
    readAloudItem = readingMenu->addAction(QStringLiteral("朗读"));
    readAloudItem->setCheckable(true);
    readAloudItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    readAloudSettingsItem = readingMenu->addAction(QStringLiteral("朗读设置…"));
}

namespace {

// A submenu of choices, one checked: the one the views hold now, marked when it opens.
QMenu* choiceMenu(QMenu* parent, const QString& title, const QList<page_look::Choice>& choices,
                  std::function<double()> current, std::function<void(double)> choose) {
    // Each item calls choose with the value captured when it was built. The items are added in the
    // order of choices, so actions()[i] below matches choices[i].
    QMenu* menu = parent->addMenu(title);
    auto* group = new QActionGroup(menu);
    for (const page_look::Choice& choice : choices) {
        QAction* item = menu->addAction(choice.caption);
        item->setCheckable(true);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, menu,
                         [choose, value = choice.value] { choose(value); });
    }
    // Checks are refreshed each time the menu opens rather than when an item is picked, so a value
    // changed some other way still shows correctly. qFuzzyCompare tolerates rounding in the double
    // values.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, choices, current] {
        for (int i = 0; i < choices.size(); ++i)
            menu->actions()[i]->setChecked(qFuzzyCompare(choices[i].value, current()));
    });
    return menu;
}

} // namespace

// Each setting goes through the double-valued choiceMenu: int getters are widened to double and
// the setters narrow back with int(v), so a margin choice of 24.0 becomes 24. The current value is
// always read from Text1, whichever view is shown.
void Form1::buildPageLookMenus() {
    marginMenu = choiceMenu(
        FONTA, QStringLiteral("页边距"), page_look::marginChoices(),
        [this] { return double(Text1->pageMargins()); },
        [this](double v) { page_look::SetMargins(*this, int(v)); });
    lineSpacingMenu = choiceMenu(
        FONTA, QStringLiteral("行距"), page_look::lineSpacingChoices(),
        [this] { return Text1->lineSpacing(); },
        [this](double v) { page_look::SetLineSpacing(*this, v); });
    paragraphSpacingMenu = choiceMenu(
        FONTA, QStringLiteral("段距"), page_look::paragraphSpacingChoices(),
        [this] { return double(Text1->paragraphSpacing()); },
        [this](double v) { page_look::SetParagraphSpacing(*this, int(v)); });
    maxLineWidthMenu = choiceMenu(
        FONTA, QStringLiteral("最大行宽"), page_look::maxLineCharsChoices(),
        [this] { return double(Text1->maxLineChars()); },
        [this](double v) { page_look::SetMaxLineChars(*this, int(v)); });
    // Filled when opened: the families installed then, the one in use checked.
    fontFamilyMenu = FONTA->addMenu(QStringLiteral("字体"));
    // The menu is rebuilt on every opening: clear() drops the old items and the families are
    // listed afresh. The checked one is the exact family string of Text1's font.
    connect(fontFamilyMenu, &QMenu::aboutToShow, this, [this] {
        fontFamilyMenu->clear();
        auto* group = new QActionGroup(fontFamilyMenu);
        for (const QString& family : page_look::fontFamilies()) {
            QAction* item = fontFamilyMenu->addAction(family);
            item->setCheckable(true);
            item->setChecked(family == Text1->font().family());
            group->addAction(item);
            connect(item, &QAction::triggered, this,
                    [this, family] { page_look::SetFontFamily(*this, family); });
        }
    });
}

// Order matters here. Chapters must exist before jumpDialog uses it, statusLine before
// statusLineItem is checked, and the menu actions from buildComfortMenus before anything connects
// to them.
void Form1::connectComfortCommands() {
    Chapters = new ChapterIndex(
        Text1, text12,
        [this] {
            // The rule is looked up on each call, keyed by the current file name with blanks
            // trimmed, so opening another book picks up that book's rule.
            return chapter_rules::ruleFor(shared.extra(), rules::trimBlanks(shared.m.CurrentFile));
        },
        this);
    statusLine = new StatusLine(*this);
    connectAutoScroll();
    connectReadAloud();
    connectShownDocument(
        new ShownDocument(
            shared.extra(), [this] { return activeView(); },
            [this] { return rules::trimBlanks(shared.m.CurrentFile); },
            [this] { return shared.m.TextDirty; },
            [this] {
                // Called once the shown text is saved. It clears the dirty flag and removes the
                // leading "*" that showUnsaved puts in the caption.
                shared.m.TextDirty = false;
                if (windowTitle().startsWith(u'*'))
                    setWindowTitle(windowTitle().mid(1));
            },
            this),
        // Over the window the user acted in: the replace dialog stays above the reader and
        // would hide a box shown over the reader, while the box holds the keys.
        [this](const QString& why) {
            // activeWindow() is null when no window of the program has focus; the reader itself is
            // then used as the parent.
            QWidget* asker = QApplication::activeWindow();
            shared.platform.dialogs.message(asker ? asker : this, notice(why));
        });
    // The initial check is set before statusLineItem's toggled signal is connected below, so it
    // does not call setShown again.
    statusLineItem->setChecked(statusLine->shown());
    positionKeeper = new PositionKeeper(*this, this);
    readerSync = new ReaderSync(*this);
    connect(readerSync, &ReaderSync::remoteBooksChanged, startPage, &StartPage::refreshSoon);
    // The setting defaults to true when it was never stored. Setting the check here, before
    // toggled is connected, avoids writing the value straight back.
    resumeCaret->setChecked(shared.extra().value(loader::kResumeCaretKey, true).toBool());

    // One lambda serves both items; the captured item decides the direction.
    for (QAction* item : {findNext, findPrevious})
        connect(item, &QAction::triggered, this, [this, item] {
            Frmfind& find = findDialog();
            // Text that is empty or only blanks is not searched for. The dialog is shown instead
            // so the user can type something.
            if (find.Text1->text().trimmed().isEmpty())
                find.showFind(); // nothing to look for yet
            else if (item == findNext)
                find.findNext();
            else
                find.findPrevious();
        });
    for (size_t i = 0; i < themeItems.size(); ++i)
        connect(themeItems[i], &QAction::triggered, this,
                [this, i] { themes::Apply(*this, themes::all()[i]); });
    connect(statusLineItem, &QAction::toggled, statusLine, &StatusLine::setShown);
    connect(fullScreen, &QAction::triggered, this,
            [this](bool on) { window_place::SetFullScreen(*this, on); });
    // Immersive is given the full-screen setter, the two paging buttons and both views. changed
    // keeps the menu check in step. QAction::setChecked does not emit triggered, so updating the
    // check does not call setOn again.
    immersive = new Immersive(
        *this, [this](bool on) { window_place::SetFullScreen(*this, on); },
        {Command1, Command2}, {Text1, text12});
    connect(immersiveItem, &QAction::triggered, immersive, &Immersive::setOn);
    connect(immersive, &Immersive::changed, immersiveItem, &QAction::setChecked);
    connect(chapterList, &QAction::triggered, this,
            [this] { chapter_commands::ShowList(*this); });
    connect(chapterRules, &QAction::triggered, this,
            [this] { chapterRuleDialog().showForBook(); });
    connect(previousChapter, &QAction::triggered, this,
            [this] { chapter_commands::Previous(*this); });
    connect(nextChapter, &QAction::triggered, this, [this] { chapter_commands::Next(*this); });
    connect(addBookmark, &QAction::triggered, this, [this] { bookmark_commands::Add(*this); });
    connect(bookmarkList, &QAction::triggered, this,
            [this] { bookmark_commands::ShowList(*this); });
    connect(jumpItem, &QAction::triggered, this, [this] { jumpDialog().ask(); });
    // jumps_ returns the active view to the place jumpTo kept for this file.
    connect(jumpBackItem, &QAction::triggered, this,
            [this] { jumps_.back(*activeView(), shared.m.CurrentFile); });
    connect(resumeCaret, &QAction::toggled, this,
            [this](bool on) { shared.extra().setValue(loader::kResumeCaretKey, on); });
}

namespace {

// A chosen place is shown at the top of the page, and the reader goes on from there.
JumpList* makeJumpList(Form1& f, const QString& title, bool removable) {
    auto* list = new JumpList(title, removable, &f);
    // The list is a child of f, so capturing f by reference stays valid for the list's lifetime.
    // After jumping, focus returns to the reader's view so reading keys work at once.
    QObject::connect(list, &JumpList::chosen, &f, [&f](int offset) {
        f.jumpTo(offset);
        f.activateWindow();
        f.activeView()->setFocus();
    });
    return list;
}

} // namespace

// Made once and kept. Chapters cannot be removed from the list, and its extra button opens the
// same rule dialog as the menu item.
JumpList& Form1::chapterListWindow() {
    if (!chapterListWindow_) {
        chapterListWindow_ = makeJumpList(*this, QStringLiteral("目录"), false);
        connect(chapterListWindow_->addButton(QStringLiteral("章节规则…")), &QPushButton::clicked,
                this, [this] { chapterRuleDialog().showForBook(); });
    }
    return *chapterListWindow_;
}

// All jumps go through jumps_, which records the page being left so that "跳回" can return to it.
void Form1::jumpTo(int offset) {
    jumps_.jump(*activeView(), shared.m.CurrentFile, offset);
}

Frmfind& Form1::findDialog() {
    // findDialog_ is a QPointer, so after the dialog is deleted it reads null and the next call
    // builds a fresh one.
    if (!findDialog_)
        findDialog_ = new Frmfind(*this);
    return *findDialog_;
}

void Form1::unloadFindDialog() {
    // Deleting a null QPointer does nothing, and the pointer becomes null once the dialog is gone.
    delete findDialog_;
}

JumpDialog& Form1::jumpDialog() {
    if (!jumpDialog_)
        jumpDialog_ = new JumpDialog(
            [this](const QString& input) -> std::optional<QString> {
                const std::optional<jump_target::Target> target = jump_target::parse(input);
                if (!target)
                    return QStringLiteral("请输入百分比（如 45%）或第几章（如 12）");
                DocumentView* view = activeView();
                const std::optional<int> offset =
                    jump_target::offsetOf(*target, view->length(), Chapters->of(view));
                if (!offset)
                    return QStringLiteral("这本书没有第 %1 章").arg(int(target->value));
                jumpTo(*offset);
                activateWindow();
                view->setFocus();
                return std::nullopt;
            },
            this);
    return *jumpDialog_;
}

ChapterRuleDialog& Form1::chapterRuleDialog() {
    if (!chapterRuleDialog_) {
        chapterRuleDialog_ = new ChapterRuleDialog(*this, this);
        // An open list shows the headings of the rule just chosen.
        connect(chapterRuleDialog_, &ChapterRuleDialog::ruleChanged, this, [this] {
            if (chapterListWindow_ && chapterListWindow_->isVisible())
                chapter_commands::ShowList(*this);
        });
    }
    return *chapterRuleDialog_;
}

JumpList& Form1::bookmarkListWindow() {
    if (!bookmarkListWindow_) {
        // Bookmarks can be removed: removeRequested passes the row index on to
        // bookmark_commands::Remove.
        bookmarkListWindow_ = makeJumpList(*this, QStringLiteral("书签"), true);
        connect(bookmarkListWindow_, &JumpList::removeRequested, this,
                [this](int index) { bookmark_commands::Remove(*this, index); });
    }
    return *bookmarkListWindow_;
}

void Form1::connectAutoScroll() {
    // Scrolling follows whichever view is active. At the end of the text it goes through
    // next_file::ReadOnIntoNext to carry on into the next file. Both views are watched because
    // either may be shown.
    autoScroll = new AutoScroll(
        shared.extra(), [this] { return activeView(); },
        [this] { return next_file::ReadOnIntoNext(*this); }, this);
    for (DocumentView* view : {Text1, text12})
        autoScroll->watch(view);
    (autoScroll->mode() == AutoScroll::Mode::Smooth ? smoothScrollItem : pageTurnItem)
        ->setChecked(true);
    // The check and the running state follow each other both ways. setChecked emits toggled only
    // when the state actually changes, so a matching state stops the exchange.
    connect(autoScrollItem, &QAction::toggled, autoScroll, &AutoScroll::setRunning);
    connect(autoScroll, &AutoScroll::runningChanged, autoScrollItem, &QAction::setChecked);
    connect(smoothScrollItem, &QAction::triggered, autoScroll,
            [this] { autoScroll->setMode(AutoScroll::Mode::Smooth); });
    connect(pageTurnItem, &QAction::triggered, autoScroll,
            [this] { autoScroll->setMode(AutoScroll::Mode::Pages); });
    // Shows the speed as a tooltip at the centre of the view. It appears on every speed change and
    // when scrolling starts, but not when it stops.
    const auto sayHow = [this] {
        DocumentView* view = activeView();
        QToolTip::showText(view->mapToGlobal(view->rect().center()),
                           QStringLiteral("自动翻页：") + autoScroll->speedText(), view);
    };
    connect(autoScroll, &AutoScroll::speedChanged, this, sayHow);
    connect(autoScroll, &AutoScroll::runningChanged, this, [sayHow](bool on) {
        if (on)
            sayHow();
    });
}

void Form1::connectReadAloud() {
    // ReadAloud speaks through the platform speaker and reads on into the next file as AutoScroll
    // does. The item uses triggered rather than toggled, so the setChecked from runningChanged
    // never calls setRunning.
    readAloud = new ReadAloud(
        shared.platform.speaker, shared.extra(), [this] { return activeView(); },
        [this] { return next_file::ReadOnIntoNext(*this); }, this);
    for (DocumentView* view : {Text1, text12})
        readAloud->watch(view);
    connect(readAloudItem, &QAction::triggered, readAloud, &ReadAloud::setRunning);
    connect(readAloud, &ReadAloud::runningChanged, readAloudItem, &QAction::setChecked);
    // Said, never silent: what to install, or why the voice stopped.
    connect(readAloud, &ReadAloud::cannotRead, this, [this](const QString& why) {
        shared.platform.dialogs.message(this, notice(why));
    });
    connect(readAloudSettingsItem, &QAction::triggered, this,
            [this] { readAloudDialog().showWithSettings(); });
}

ReadAloudDialog& Form1::readAloudDialog() {
    // Dereferences readAloud, so this may only be called after connectReadAloud has created it.
    if (!readAloudDialog_)
        readAloudDialog_ = new ReadAloudDialog(*readAloud, this);
    return *readAloudDialog_;
}
