// Building the reader window, its keys and hiding, drops and hand-overs, layout and closing.
#include "Form1.h"

#include "platform/controls/Appearance.h"
#include "platform/controls/MenuArray.h"
#include "platform/controls/ModalWindows.h"
#include "platform/controls/VbControls.h"
#include "platform/controls/VbTimer.h"
#include "reader/BackupCopy.h"
#include "reader/BookmarkCommands.h"
#include "reader/DocumentLoader.h"
#include "reader/Editing.h"
#include "reader/EncodingMenu.h"
#include "reader/FocusReturn.h"
#include "reader/Format.h"
#include "reader/Frmfind.h"
#include "reader/History.h"
#include "reader/KeptCopy.h"
#include "reader/KeptCopyBar.h"
#include "reader/NextFile.h"
#include "reader/Paging.h"
#include "reader/ReaderHost.h"
#include "reader/SafeReadingPanel.h"
#include "reader/StartPage.h"
#include "shell/AppIcon.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <utility>

using appearance::twips;

namespace {

// A view, the start page or the bar above the text going while it holds the keys hands them
// to where reading takes them. Told before Qt passes them on itself: to the next control in
// tab order, or to none while the window is inactive, where Page Down does nothing.
void keysStayForReading(const QWidget& window, const QWidget* going, QWidget* reading) {
    const QWidget* keys = window.focusWidget();
    if ((keys == going || going->isAncestorOf(keys)) && reading != going &&
        reading->isVisibleTo(&window))
        reading->setFocus();
}

} // namespace

Form1::Form1(Shared& shared, ReaderHost& host) : shared(shared), host_(host) {
    setWindowTitle(QStringLiteral("个人"));
    Image1 = builtInIcon();
    resize(twips(10095), twips(6735));
    buildMenus();
    buildComfortMenus();
    buildClientArea();

    Timer1 = new VbTimer(60000, true, this);
    backupCopy = new BackupCopy(this);
    Timer2 = new VbTimer(1000, false, this);
    Timer3 = new VbTimer(5000, false, this);
    Timer4 = new VbTimer(60000, true, this);

    connectCommands();
    connectComfortCommands();
    new FocusReturn(*this, [this] {
        // The safe-reading panel's boxes keep the keys they hold.
        if (!Frame2->isVisible() || !Frame2->isAncestorOf(focusWidget()))
            readingKeys()->setFocus();
    });
}

QWidget* Form1::readingKeys() const {
    return startPage->noDocument() ? static_cast<QWidget*>(startPage->Books) : activeView();
}

void Form1::connectCommands() {
    for (DocumentView* view : {Text1, text12}) {
        connect(view, &DocumentView::change, this, [this] {
            shared.m.TextDirty = true;
            showUnsaved();
        });
        connect(view, &DocumentView::edited, this,
                [this](qsizetype at, qsizetype removed, qsizetype inserted) {
                    bookmark_commands::FollowEdit(*this, int(at), int(removed), int(inserted));
                });
        connect(view, &DocumentView::filesDropped, this, &Form1::openDropped);
        connect(view, &DocumentView::readBrokenOff, this, [this] { loader::ReadBrokenOff(*this); });
        connect(view, &DocumentView::dblClick, this, &Form1::minimise);
        view->installEventFilter(this); // its keys, before the view carries them out
    }
    connect(keptCopyBar, &KeptCopyBar::restoreClicked, this, [this] { kept_copy::Restore(*this); });
    connect(keptCopyBar, &KeptCopyBar::compareClicked, this, [this] { kept_copy::Compare(*this); });
    connect(keptCopyBar, &KeptCopyBar::discardClicked, this, [this] { kept_copy::Discard(*this); });
    connect(startPage, &StartPage::filesDropped, this, &Form1::openDropped);
    for (DocumentView* view : {Text1, text12})
        connect(view, &DocumentView::change, startPage, &StartPage::refreshSoon);
    connect(Lishiq, &QAction::triggered, startPage, &StartPage::refreshSoon);
    connect(MUNexit, &QAction::triggered, this, &Form1::close);
    connect(open, &QAction::triggered, this, [this] { loader::OpenCommand(*this); });
    connect(about, &QAction::triggered, this, [this] { loader::ShowHelp(*this); });
    connect(Nextstr, &QAction::triggered, this, [this] { next_file::StepNumberedFile(*this, +1); });
    connect(Lishi, &MenuArray::clicked, this,
            [this](int index) { history::OpenEntry(*this, index); });
    connect(Lishiq, &QAction::triggered, this, [this] { history::ClearHistory(*this); });
    connect(Command1, &QPushButton::clicked, this, [this] { paging::PageDown(*this); });
    connect(Command2, &QPushButton::clicked, this, [this] { paging::PageUp(*this); });
    for (QWidget* hovered : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                             Text1->viewport(), text12->viewport()}) {
        hovered->setMouseTracking(true);
        hovered->installEventFilter(this);
    }
    connect(Save, &QAction::triggered, this, [this] { editing::Save(*this); });
    connect(Manufind, &QAction::triggered, this, [this] { findDialog().showFind(); });
    connect(Manutihuan, &QAction::triggered, this, [this] { findDialog().showReplace(); });
    connect(Timer1, &VbTimer::tick, this, [this] { editing::AutoSaveTick(*this); });
    const std::pair<QAction*, void (*)(Form1&)> editCommands[] = {
        {Undo, editing::Undo}, {x, editing::Cut},      {Copy, editing::Copy},
        {ZHT, editing::Paste}, {Del, editing::Delete}, {QIKONG, editing::Clear}};
    for (const auto& [item, command] : editCommands)
        connect(item, &QAction::triggered, this, [this, command = command] { command(*this); });
    connect(ZFSIZE, &QAction::triggered, this, [this] { format::ChangeFontSize(*this, +3); });
    connect(Xfsize, &QAction::triggered, this, [this] { format::ChangeFontSize(*this, -3); });
    connect(Fcuti, &QAction::triggered, this,
            [this](bool checked) { format::SetBold(*this, checked); });
    connect(Fcolor, &QAction::triggered, this, [this] { format::ChooseTextColor(*this); });
    connect(Bcolor, &QAction::triggered, this, [this] { format::ChooseBackColor(*this); });
    connect(Bianma, &QMenu::aboutToShow, this, [this] { encoding_menu::ShowChecks(*this); });
    for (size_t i = 0; i < Bianmax.size(); ++i)
        connect(Bianmax[i], &QAction::triggered, this,
                [this, i] { encoding_menu::Choose(*this, codec::kEncodings[i]); });
    for (size_t i = 0; i < saveCopyIn.size(); ++i)
        connect(saveCopyIn[i], &QAction::triggered, this,
                [this, i] { encoding_menu::SaveCopy(*this, codec::kEncodings[i]); });
    connect(&shared.platform.tray, &Tray::leftClicked, this, &Form1::restore);
    connect(&shared.platform.tray, &Tray::vanished, this, [this] {
        if (!host_.concealed()) // the boss key brings it back, reachable
            keepReachable();
    });
    connect(&shared.platform.sessionEnd, &SessionEnd::ending, this, &Form1::endSession);
}

void Form1::endSession() {
    if (unloaded_)
        return;
    // An open question belongs to a handler still running: close it first, and let the
    // windows go only once that handler has returned.
    if (modal_windows::closeAll()) {
        QTimer::singleShot(0, this, &Form1::endSession);
        return;
    }
    host_.endSession();
    unloaded_ = true;
    emit unloaded();
}

bool Form1::viewKeyPress(const QKeyEvent* event) {
    const int keyCode = vb::keyCode(event);
    if (shared.m.ArrowKeyNextFile && !editingEnabled() &&
        (keyCode == vb::kRight || keyCode == vb::kLeft)) {
        // Spent here: carried out, it would move the caret of the document just opened.
        next_file::StepNumberedFile(*this, keyCode == vb::kRight ? +1 : -1);
        return true;
    }
    minimiseKeyPress(event);
    return false;
}

void Form1::minimiseKeyPress(const QKeyEvent* event) {
    if (event->isAutoRepeat())
        return;
    const int keyCode = vb::keyCode(event);
    shiftTap_.press(keyCode == vb::kShift);
    // Space while reading (the views locked) hides the reader at once.
    if (keyCode == vb::kSpace && Text1->locked())
        minimise();
}

void Form1::minimiseKeyRelease(const QKeyEvent* event) {
    // Shift hides the reader only when tapped alone, never as a modifier.
    if (!event->isAutoRepeat() && shiftTap_.release(vb::keyCode(event) == vb::kShift))
        minimise();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == centralWidget() && event->type() == QEvent::Resize) ||
        (watched == keptCopyBar &&
         (event->type() == QEvent::Show || event->type() == QEvent::Hide)))
        layoutClientArea(); // the status line or the bar above the text came or went
    const bool inView = watched == Text1 || watched == text12;
    switch (event->type()) {
    case QEvent::Hide:
        if (inView || watched == startPage || watched == keptCopyBar)
            keysStayForReading(*this, static_cast<QWidget*>(watched), readingKeys());
        break;
    case QEvent::MouseMove:
        if (watched == Command1 || watched == Command2)
            paging::Raise(*this, static_cast<QPushButton*>(watched));
        else
            paging::Collapse(*this);
        break;
    case QEvent::MouseButtonPress:
        shiftTap_.interrupt(); // Shift+click selects
        break;
    case QEvent::ShortcutOverride:
        // A key that a shortcut takes never arrives as a key press: Shift held for it
        // (Shift+F3, Ctrl+Shift+A) is no lone tap.
        if (inView && vb::keyCode(static_cast<QKeyEvent*>(event)) != vb::kShift)
            shiftTap_.interrupt();
        break;
    case QEvent::KeyPress:
        if (inView && viewKeyPress(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyRelease:
        if (inView)
            minimiseKeyRelease(static_cast<QKeyEvent*>(event));
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::keyPressEvent(QKeyEvent* event) {
    minimiseKeyPress(event);
    QMainWindow::keyPressEvent(event);
}

void Form1::keyReleaseEvent(QKeyEvent* event) {
    minimiseKeyRelease(event);
    QMainWindow::keyReleaseEvent(event);
}

void Form1::minimise() {
    // A minimised reader hides in the notification area; going there directly spares a
    // round trip through the window manager's iconic state, whose late news could hide
    // the window again right after the tray brought it back.
    if (shared.platform.tray.available())
        hideToTray();
    else if (!(stowedAway_ = shared.platform.windows.stowAway(winId())))
        setWindowState(windowState() | Qt::WindowMinimized);
}

void Form1::hideToTray() {
    // Its own windows (chapters, bookmarks, find, settings, text management) left on screen
    // would give the reading away. A modal one stays: hiding it would answer it.
    hiddenWithReader_.clear();
    const auto own = [this](const QWidget* w) {
        // The find dialog has no owner: it stays above every window, as designed.
        return w->parentWidget() == this || (findDialogLoaded() && w == findDialog_);
    };
    for (QWidget* w : QApplication::topLevelWidgets())
        if (own(w) && w->isVisible() && !w->isModal()) {
            hiddenWithReader_.append(w);
            w->hide();
        }
    hide();
}

void Form1::keepReachable() {
    if (shared.platform.tray.available())
        return;
    shared.platform.windows.keepOffTaskbar(winId(), false);
    if (isHidden())
        showMinimized();
}

void Form1::buildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const QString& caption) { return menu->addAction(caption); };

    Munfile = bar->addMenu(QStringLiteral("文件(&F)"));
    open = item(Munfile, QStringLiteral("打开(&O)"));
    Save = item(Munfile, QStringLiteral("保存(&S)"));
    MUNexit = item(Munfile, QStringLiteral("退出"));

    FONTA = bar->addMenu(QStringLiteral("格式(&O)"));
    ZFSIZE = item(FONTA, QStringLiteral("字体增大"));
    Xfsize = item(FONTA, QStringLiteral("字体减小"));
    Fcuti = item(FONTA, QStringLiteral("粗体"));
    Fcuti->setCheckable(true);
    Fcolor = item(FONTA, QStringLiteral("字体色"));
    Bcolor = item(FONTA, QStringLiteral("背景色"));
    Bianma = FONTA->addMenu(QStringLiteral("编码"));
    auto* oneEncoding = new QActionGroup(Bianma);
    for (size_t i = 0; i < Bianmax.size(); ++i) {
        Bianmax[i] = item(Bianma, encoding_menu::caption(codec::kEncodings[i]));
        Bianmax[i]->setCheckable(true);
        oneEncoding->addAction(Bianmax[i]);
    }
    Bianma->addSeparator();
    saveCopyMenu = Bianma->addMenu(QStringLiteral("另存为其他编码…"));
    for (size_t i = 0; i < saveCopyIn.size(); ++i)
        saveCopyIn[i] = item(saveCopyMenu, encoding_menu::caption(codec::kEncodings[i]));

    Edit = bar->addMenu(QStringLiteral("编辑(&E)"));
    Undo = item(Edit, QStringLiteral("撤销(&U)"));
    Redo = item(Edit, QStringLiteral("重复"));
    Redo->setVisible(false);
    ABC1 = Edit->addSeparator();
    x = item(Edit, QStringLiteral("剪切(&X)"));
    Copy = item(Edit, QStringLiteral("复制(&C)"));
    ZHT = item(Edit, QStringLiteral("粘贴(&V)"));
    Del = item(Edit, QStringLiteral("删除(&L)"));
    QIKONG = item(Edit, QStringLiteral("清空"));
    ABC2 = Edit->addSeparator();
    Manufind = item(Edit, QStringLiteral("查找(&F)"));
    Manutihuan = item(Edit, QStringLiteral("替换(&R)"));

    ManuTools = bar->addMenu(QStringLiteral("工具(&T)"));
    frm2 = item(ManuTools, QStringLiteral("文本管理(&A)"));
    Manufindread = ManuTools->addMenu(QStringLiteral("找小说(&S)"));
    const char* sites[] = {"百度网页搜索", "谷歌网页搜索", "百度小说搜索排行", "谷歌小说搜索排行",
                           "爱搜书网",     "起点中文网",   "爱电子书吧"};
    for (size_t i = 0; i < Manufindx.size(); ++i)
        Manufindx[i] = item(Manufindread, QString::fromUtf8(sites[i]));
    Manuclosesceen = item(ManuTools, QStringLiteral("关闭显示器(&C)"));
    Manuoption = item(ManuTools, QStringLiteral("设置(&O)"));

    btread = bar->addAction(QStringLiteral("安全模式(&Q)"));

    MANULI = bar->addMenu(QStringLiteral("最近阅读(&L)"));
    QAction* resume = item(MANULI, QStringLiteral("继续上次阅读"));
    abcddddd = MANULI->addSeparator();
    Lishiq = item(MANULI, QStringLiteral("清除阅读纪录"));
    Lishi = new MenuArray(MANULI, resume, abcddddd, this);

    manuhelp = bar->addMenu(QStringLiteral("帮助(&H)"));
    about = item(manuhelp, QStringLiteral("内容(&F)"));
    ManuMYsite = item(manuhelp, QStringLiteral("访问主页-留言(&M)"));

    Nextstr = bar->addAction(QStringLiteral("下一篇(&N)"));
}

void Form1::buildClientArea() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    Text1 = new DocumentView(client);
    text12 = new DocumentView(client);
    text12->hide();
    for (DocumentView* view : {Text1, text12})
        view->setAccessibleName(QStringLiteral("正文")); // what a screen reader calls it
    Text4 = new QLineEdit(client);
    Text4->hide();

    const QFont pageFont = appearance::songti(15.75, true);
    Command1 = new QPushButton(QStringLiteral("下一页"), client);
    Command2 = new QPushButton(QStringLiteral("上一页"), client);
    for (QPushButton* b : {Command1, Command2}) {
        b->setFont(pageFont);
        b->resize(twips(1335), twips(615));
    }
    startPage = new StartPage(*this, client); // above the paging buttons
    startPage->hide();
    startPage->installEventFilter(this); // gone, it leaves the keys to the text
    Frame2 = new SafeReadingPanel(client);
    keptCopyBar = new KeptCopyBar(client);
    keptCopyBar->installEventFilter(this); // the text moves down while it shows
    client->installEventFilter(this);
}

DocumentView* Form1::activeView() const {
    return Text1->isHidden() ? text12 : Text1;
}

DocumentView* Form1::showView(bool large) {
    paging::ForgetPageStep(*this); // a page step in the last document says nothing of this one
    keptCopyBar->offer({});        // nor its kept copy; the copy stays on disk unanswered
    DocumentView* view = large ? text12 : Text1;
    view->show();
    (large ? Text1 : text12)->hide();
    return view;
}

void Form1::showUnsaved() {
    // Only edits can be saved: a reader that cannot save has no unsaved changes to show.
    if (editingEnabled() && !windowTitle().startsWith(u'*'))
        setWindowTitle(u'*' + windowTitle());
}

bool Form1::editingEnabled() const {
    return Save->isVisible();
}

void Form1::setEditingEnabled(bool enabled) {
    Save->setVisible(enabled);
    // Searching is reading: the Edit menu stays for find; only its editing commands go.
    for (QAction* editCommand : {Undo, ABC1, x, Copy, ZHT, Del, QIKONG, ABC2, Manutihuan})
        editCommand->setVisible(enabled);
}

void Form1::restore() {
    if (std::exchange(stowedAway_, false))
        shared.platform.windows.bringBack(winId());
    // Back in the state it left: a maximised reader stays maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    for (const QPointer<QWidget>& w : std::exchange(hiddenWithReader_, {}))
        if (w)
            w->show();
    raise();
    activateWindow();
    update();
    startPage->refresh(); // it may not have heard yet of a document just opened
    // During a reading the panel's "停止" takes Space, as the user expects there; else the
    // keys page the document (or choose a book of the start page) at once, without a click.
    if (host_.safeReadingInProgress() && !Frame2->isHidden())
        Frame2->Command4->setFocus();
    else
        readingKeys()->setFocus();
}

void Form1::openDropped(const QStringList& paths) {
    for (const QString& path : paths)
        if (!loader::LoadDocument(*this, rules::trimBlanks(path)))
            break; // the changed text was kept: the rest is not opened
}

void Form1::openHandedOver(const QString& path) {
    if (QWidget* question = QApplication::activeModalWidget()) {
        question->raise();
        question->activateWindow();
    }
    openWhenAnswered(path);
}

void Form1::openWhenAnswered(const QString& path) {
    if (unloaded_)
        return;
    // An open question (save before exit?) is answered first; the document waits for it.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(250, this, [this, path] { openWhenAnswered(path); });
        return;
    }
    restore();
    if (!path.isEmpty())
        openDropped({path});
}

bool Form1::unload() {
    if (unloaded_)
        return true;
    unloaded_ = host_.unload();
    if (unloaded_)
        emit unloaded();
    return unloaded_;
}

void Form1::closeEvent(QCloseEvent* event) {
    if (unload())
        event->accept();
    else
        event->ignore();
}

void Form1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        stowedAway_ = false; // the user brought it back from the scratchpad

    // A minimised reader hides in the notification area, where there is one to come back from.
    if (event->type() == QEvent::WindowStateChange && isMinimized() &&
        shared.platform.tray.available())
        hideToTray();
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The way back is the notification-area icon; without one the taskbar must stay.
    if (shared.platform.tray.available())
        shared.platform.windows.keepOffTaskbar(winId(), true);
}

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutClientArea();
}

void Form1::layoutClientArea() {
    const QSize client = centralWidget()->size();
    const int barHeight = keptCopyBar->isVisibleTo(this) ? keptCopyBar->sizeHint().height() : 0;
    keptCopyBar->setGeometry(0, 0, client.width(), barHeight);
    const QSize area(client.width(), client.height() - barHeight);
    Text1->setGeometry(QRect(QPoint(0, barHeight), area));
    text12->setGeometry(QRect(QPoint(0, barHeight), area));
    startPage->setGeometry(QRect(QPoint(0, barHeight), area));
    const int top = Text1->y() + Text1->height() - twips(180);
    Command1->move(Text1->width() - Command1->width() - twips(400), top);
    Command2->move(Command1->x() - Command1->width() - twips(190), top);
    for (QPushButton* b : {Command1, Command2})
        b->setText(QStringLiteral("~"));
    // The panel is centred on the window's outer size, as designed.
    const QSize outer = frameGeometry().size();
    Frame2->move(outer.width() / 2 - Frame2->width() / 2,
                 outer.height() / 2 - Frame2->height() / 2);
}
