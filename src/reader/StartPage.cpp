// Filling the start page from the history, in the page's colours, and opening dropped files.
#include "StartPage.h"

#include "Form1.h"
#include "History.h"
#include "platform/controls/Appearance.h"
#include "platform/controls/MenuArray.h"
#include "platform/FileSystem.h"
#include "ReaderSync.h"
#include "ReadingProgress.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shows the history's books, followed by books known from the sync server, while no document is
// open, and opens the one chosen. refresh decides visibility through noDocument, then fill
// rebuilds the list and paintLikeThePage copies Text1's colours; refreshSoon defers this to a
// zero-delay single-shot timer. The list's rows follow the history menu from entry 1 on, then the
// remote books, and open maps a row back by that order. The event filter watches the list and
// Text1: it handles Enter and repaints on palette changes. Drag and drop accept only local files
// and pass their paths on through filesDropped.
QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

StartPage::StartPage(Form1& form1, QWidget* parent)
    : QWidget(parent), form1_(form1), soon_(new QTimer(this)) {
    // Single-shot with zero delay: several refreshSoon calls in one handler restart the same
    // timer, so they give a single refresh once the handler is done.
    soon_->setSingleShot(true);
    connect(soon_, &QTimer::timeout, this, &StartPage::refresh);
    setAutoFillBackground(true);
    setAcceptDrops(true);
    Heading = new QLabel(this);
    Heading->setFont(appearance::songti(15.75, true));
    Books = new QListWidget(this);
    Books->setFont(appearance::songti(12, false));
    Books->setFrameShape(QFrame::NoFrame);
    Books->setSpacing(4);
    Books->setAccessibleName(QStringLiteral("最近阅读"));
    Books->installEventFilter(this); // Enter opens
    Hint = new QLabel(
        QStringLiteral("打开文本文件：菜单“文件 → 打开”（Ctrl+O），或把文件拖到这里。"), this);
    Hint->setFont(appearance::songti(10.5, false));
    Hint->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(appearance::twips(600), appearance::twips(400),
                               appearance::twips(600), appearance::twips(400));
    layout->addWidget(Heading);
    layout->addWidget(Books, 1);
    layout->addWidget(Hint);

    connect(Books, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { open(Books->row(item)); });
    // The page wears the reading colours: a theme chosen now shows here as well.
    form1.Text1->installEventFilter(this);
}

void StartPage::refreshSoon() {
    soon_->start(0);
}

// Both views must be empty and the current file, with its blanks trimmed, must not be a regular
// file. A view still loading counts as not empty.
bool StartPage::noDocument() const {
    const Form1& f = form1_;
    // A view still reading its text has one: asking its length would wait for all of it.
    const auto empty = [](const DocumentView* view) { return !view->loading() && view->length() == 0; };
    return empty(f.Text1) && empty(f.text12) &&
           !fs::isRegularFile(rules::trimBlanks(form1_.shared.m.CurrentFile));
}

void StartPage::refresh() {
    const bool shown = noDocument();
    if (shown) {
        fill();
        paintLikeThePage();
    }
    setVisible(shown);
    // At start-up the window is not active yet: the list is then the focus it gets once it is,
    // not the hidden view below the page.
    if (shown)
        Books->setFocus();
}

void StartPage::fill() {
    const MenuArray& menu = *form1_.Lishi;
    Books->clear();
    // Entries start at index 1, so list row r is menu entry r+1, and open() depends on that.
    for (int i = 1; i < menu.count(); ++i) {
        const QString path = rules::trimBlanks(menu.caption(i));
        QString line = QFileInfo(path).completeBaseName();
        // The second line appears only when reading_progress::Of returns a progress for the path.
        if (const auto progress = reading_progress::Of(form1_, path)) {
            line += QStringLiteral("\n    ");
            if (!progress->chapter.isEmpty())
                line += progress->chapter + QStringLiteral("　　");
            line += QStringLiteral("已读 ") + progress->percent;
        }
        auto* item = new QListWidgetItem(line, Books);
        item->setToolTip(path);
    }
    // Books read on other machines, fetched from the sync server when opened.
    if (form1_.readerSync)
        for (const place_record::Record& book : form1_.readerSync->remoteBooks())
            new QListWidgetItem(QStringLiteral("%1（%2）\n    %3　　已读 %4%")
                                    .arg(QFileInfo(book.title).completeBaseName(), book.machine,
                                         book.place.chapter)
                                    .arg(qRound(book.place.share * 100)),
                                Books);
    // An empty list is hidden. Row 0 is made current so that Enter opens the newest book at once.
    Books->setVisible(Books->count() > 0);
    Books->setCurrentRow(0);
    Heading->setText(Books->count() > 0 ? QStringLiteral("最近阅读")
                                        : QStringLiteral("欢迎使用青灯阁"));
}

void StartPage::paintLikeThePage() {
    const DocumentView& page = *form1_.Text1;
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Books)}) {
        appearance::paint(w, QPalette::Window, page.backColor());
        appearance::paint(w, QPalette::Base, page.backColor());
        appearance::paint(w, QPalette::WindowText, page.foreColor());
        appearance::paint(w, QPalette::Text, page.foreColor());
    }
    for (QLabel* label : {Heading, Hint})
        appearance::paint(label, QPalette::WindowText, page.foreColor());
}

void StartPage::open(int row) {
    // inHistory counts the history rows. With 5 menu entries, rows 0 to 3 are history entries 1 to
    // 4, and row 4 is the first remote book.
    const int inHistory = form1_.Lishi->count() - 1;
    if (row >= inHistory && form1_.readerSync &&
        row - inHistory < form1_.readerSync->remoteBooks().size())
        form1_.readerSync->openRemote(form1_.readerSync->remoteBooks()[row - inHistory]);
    else if (row >= 0)
        history::OpenEntry(form1_, row + 1); // the list holds the history's entries in order
}

bool StartPage::eventFilter(QObject* watched, QEvent* event) {
    // Return or Enter opens the current row and is consumed, so the list does not also act on it.
    if (watched == Books && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            open(Books->currentRow());
            return true;
        }
    } else if (watched != Books && event->type() == QEvent::PaletteChange && isVisible()) {
        paintLikeThePage();
    }
    return QWidget::eventFilter(watched, event);
}

void StartPage::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only if it carries at least one local file.
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void StartPage::dropEvent(QDropEvent* event) {
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    // Only the local paths are passed on; other URLs in the same drop are left out.
    event->acceptProposedAction();
    emit filesDropped(paths);
}
