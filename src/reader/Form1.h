// The reader's main window: menus, the two document views, the start page and the panel.
#pragma once

#include "Jumps.h"
#include "platform/codec/Encoding.h"
#include "ShiftTap.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class Shared;
class ReaderHost;
class Frmfind;
class BackupCopy;
class ChapterIndex;
class ChapterRuleDialog;
class JumpDialog;
class DocumentView;
class JumpList;
class KeptCopyBar;
class PositionKeeper;
class ReaderSync;
class StatusLine;
class AutoScroll;
class Immersive;
class ReadAloud;
class ReadAloudDialog;
class MenuArray;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class SafeReadingPanel;
class ShownDocument;
class StartPage;
class VbTimer;

// The reader window: the two document views, the menu bar, the paging buttons and the
// safe-reading panel. Closing it, and the end of the desktop session, go to its host, which
// holds the other windows.
class Form1 final : public QMainWindow {
    Q_OBJECT
  public:
    Form1(Shared& shared, ReaderHost& host);

    Shared& shared;

    // Closes the window as its close box does; false when the user kept it open.
    bool unload();

    DocumentView* Text1;   // the plain view, small documents
    DocumentView* text12;  // the view for large documents
    QIcon Image1;          // the window icon picture
    QLineEdit* Text4;      // hidden helper box
    QPushButton* Command1; // "下一页"
    QPushButton* Command2; // "上一页"
    SafeReadingPanel* Frame2;
    StartPage* startPage; // over the views while no document is open
    VbTimer* Timer1;      // auto-save, every minute
    VbTimer* Timer2;      // safe-reading step
    VbTimer* Timer3;      // five-second capture of a chosen window
    VbTimer* Timer4;      // rest reminder, every minute
    int AutoSaveTicks = 0;
    BackupCopy* backupCopy; // what the auto-save writes

    QMenu* Munfile;
    QAction* open;
    QAction* Save;
    QAction* MUNexit;
    QMenu* FONTA;
    QAction* ZFSIZE;
    QAction* Xfsize;
    QAction* Fcuti;
    QAction* Fcolor;
    QAction* Bcolor;
    QMenu* Bianma;                                             // "编码": the document's encoding
    std::array<QAction*, codec::kEncodings.size()> Bianmax;    // in codec::kEncodings order
    QMenu* saveCopyMenu;                                       // "另存为其他编码…"
    std::array<QAction*, codec::kEncodings.size()> saveCopyIn; // in codec::kEncodings order
    QMenu* Edit;
    QAction* Undo;
    QAction* Redo;
    QAction* ABC1;
    QAction* x;
    QAction* Copy;
    QAction* ZHT;
    QAction* Del;
    QAction* QIKONG;
    QAction* ABC2;
    QAction* Manufind;
    QAction* Manutihuan;
    QMenu* ManuTools;
    QAction* frm2;
    QMenu* Manufindread;
    std::array<QAction*, 7> Manufindx;
    QAction* Manuclosesceen;
    QAction* Manuoption;
    QAction* btread;
    QMenu* MANULI;
    MenuArray* Lishi; // item 0: "继续上次阅读"; entries from 1
    QAction* abcddddd;
    QAction* Lishiq;
    QMenu* manuhelp;
    QAction* about;
    QAction* ManuMYsite;
    QAction* Nextstr;

    // Reading comfort beyond the original menus.
    QAction* findNext;     // F3, in the Edit menu
    QAction* findPrevious; // Shift+F3
    QMenu* themeMenu;      // "主题", in the Format menu
    std::array<QAction*, 3> themeItems;
    QMenu* marginMenu;           // "页边距"
    QMenu* lineSpacingMenu;      // "行距"
    QMenu* paragraphSpacingMenu; // "段距"
    QMenu* maxLineWidthMenu;     // "最大行宽": the text in a column on wide windows
    QMenu* fontFamilyMenu;       // "字体", families that show Chinese first
    QAction* statusLineItem;     // "状态栏"
    QAction* fullScreen;         // "全屏" F11
    QAction* immersiveItem;      // "沉浸全屏" Ctrl+F11: the text alone
    QMenu* readingMenu;          // "阅读(&R)"
    QAction* chapterList;        // "目录"
    QAction* chapterRules;       // "章节规则…"
    QAction* previousChapter;    // Ctrl+PgUp
    QAction* nextChapter;        // Ctrl+PgDn
    QAction* addBookmark;        // Ctrl+D
    QAction* bookmarkList;       // "书签"
    QAction* resumeCaret;        // a book of the history opens where it was left
    QAction* jumpItem;           // "跳转…" Ctrl+G
    QAction* jumpBackItem;       // "跳回" Alt+←
    QAction* autoScrollItem;     // "自动翻页" Ctrl+Shift+A
    QAction* smoothScrollItem;   // "平滑滚动", in "自动翻页方式"
    QAction* pageTurnItem;       // "整页翻动"
    QAction* readAloudItem;      // "朗读" Ctrl+Shift+R
    QAction* readAloudSettingsItem; // "朗读设置…"
    QMenu* scriptMenu;                 // "繁简转换"
    QAction* pressBlankLinesItem;      // "压缩空行"
    QAction* indentItem;               // "段首缩进"
    ShownDocument* shownDocument = nullptr; // the text shown in place of the book's own
    ChapterIndex* Chapters;
    StatusLine* statusLine = nullptr;
    AutoScroll* autoScroll = nullptr;
    ReadAloud* readAloud = nullptr;
    Immersive* immersive = nullptr;
    PositionKeeper* positionKeeper = nullptr;
    ReaderSync* readerSync = nullptr;
    KeptCopyBar* keptCopyBar; // above the text, offering changes kept for the book
    // The lists "目录" and "书签", made when first shown.
    JumpList& chapterListWindow();
    JumpList& bookmarkListWindow();
    ChapterRuleDialog& chapterRuleDialog();
    JumpDialog& jumpDialog();
    ReadAloudDialog& readAloudDialog();
    // "查找", made when first shown; the reader's keys F3 and Shift+F3 work through it.
    Frmfind& findDialog();
    bool findDialogLoaded() const { return !findDialog_.isNull(); }
    void unloadFindDialog();
    // A place of this book shown at the top of the page, the page left kept for "跳回".
    void jumpTo(int offset);

    // The visible view; its text and caret are the document's.
    DocumentView* activeView() const;
    // Shows the large view or the plain one and hides the other; returns the one shown.
    DocumentView* showView(bool large);
    // Editing is enabled while Save is visible; the Edit menu follows it.
    bool editingEnabled() const;
    void setEditingEnabled(bool enabled);
    // The caption starts with "*" while the text has changes not saved.
    void showUnsaved();
    // Brings the window back from the tray or the minimised state.
    void restore();
    // Opens files as dropped on the plain view: each through LoadDocument, in order.
    void openDropped(const QStringList& paths);
    // A later start of the program handed over its document ("" for none): the reader comes
    // to the front and opens it as a drop.
    void openHandedOver(const QString& path);
    void minimise();
    // Put away in the window manager's scratchpad (i3), where minimising does nothing.
    bool stowedAway() const { return stowedAway_; }
    // A reader hidden with no notification area to come back from is minimised instead,
    // and listed on the taskbar again.
    void keepReachable();

  signals:
    // The shut-down went through: no window of the program is left.
    void unloaded();
    // The user changed the views' look: the text bar follows.
    void fontSizeChosen(double points);
    void boldChosen(bool bold);
    void textColorChosen(int color);
    void backColorChosen(int color);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The paging buttons' hover, the views' keys and clicks.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildMenus();
    void buildComfortMenus();
    void connectComfortCommands();
    void connectAutoScroll();
    void connectReadAloud();
    // The 格式 items of the text shown in place of the book's own (Form1Shown.cpp); `say`
    // tells the user why something was refused.
    void connectShownDocument(ShownDocument* shown, const std::function<void(const QString&)>& say);
    void buildPageLookMenus();
    void buildClientArea();
    void layoutClientArea();
    void connectCommands();
    // A key pressed in a view; true when it moved to another file and is spent.
    bool viewKeyPress(const QKeyEvent* event);
    // The keys that minimise the reader, in the views and in the window alike.
    void minimiseKeyPress(const QKeyEvent* event);
    void minimiseKeyRelease(const QKeyEvent* event);
    void openWhenAnswered(const QString& path);
    void hideToTray(); // with the reader's own windows, which come back with it
    // Where the keys go for reading: the start page's list while no document is, else the view
    // shown.
    QWidget* readingKeys() const;

    void endSession(); // the desktop session ends, or the system asks the program to stop

    ReaderHost& host_;
    bool unloaded_ = false;
    bool stowedAway_ = false;
    JumpList* chapterListWindow_ = nullptr;
    JumpList* bookmarkListWindow_ = nullptr;
    ChapterRuleDialog* chapterRuleDialog_ = nullptr;
    JumpDialog* jumpDialog_ = nullptr;
    ReadAloudDialog* readAloudDialog_ = nullptr;
    QPointer<Frmfind> findDialog_; // unowned, above every window; unloaded with the others
    Jumps jumps_;
    QList<QPointer<QWidget>> hiddenWithReader_;
    ShiftTap shiftTap_;
};
