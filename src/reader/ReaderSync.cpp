// Noting the place of the book on screen for sync, offering newer ones, showing the server's state.
#include "ReaderSync.h"

#include "book/BookFingerprint.h"
#include "BookmarkCommands.h"
#include "ChapterCommands.h"
#include "DocumentLoader.h"
#include "Form1.h"
#include "History.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "ReadingPlace.h"
#include "shell/Shared.h"
#include "sync/ServerAddress.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>
#include <QSysInfo>
#include <QToolButton>

#include <algorithm>

using place_record::Record;

namespace {

// Bookmarks between the text's own offsets and line-end-neutral ones.
QList<bookmarks::Bookmark> neutralMarks(QStringView text, QList<bookmarks::Bookmark> marks) {
    for (bookmarks::Bookmark& mark : marks)
        mark.offset = book_fingerprint::neutralOffset(text, mark.offset);
    return marks;
}

QList<bookmarks::Bookmark> localMarks(QStringView text, QList<bookmarks::Bookmark> marks) {
    for (bookmarks::Bookmark& mark : marks)
        mark.offset = book_fingerprint::offsetFromNeutral(text, mark.offset);
    return marks;
}

} // namespace

ReaderSync::ReaderSync(Form1& form1)
    : QObject(&form1), form1_(form1), shared_(form1.shared),
      store_(shared_.folder() + fs::kSeparator + QStringLiteral("sync")), engine_(store_, this),
      notice_(new QToolButton(form1.statusBar())),
      takeItem_(form1.readingMenu->addAction(QStringLiteral("采用同步位置"))) {
    notice_->setAutoRaise(true);
    notice_->hide();
    form1.statusBar()->addPermanentWidget(notice_);
    takeItem_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Y")));
    takeItem_->setEnabled(false);
    connect(takeItem_, &QAction::triggered, this, &ReaderSync::takeOffer);
    connect(notice_, &QToolButton::clicked, this, &ReaderSync::takeOffer);
    connect(&engine_, &SyncEngine::merged, this, &ReaderSync::mergedMarks);
    connect(&engine_, &SyncEngine::placeArrived, this, &ReaderSync::arrived);
    connect(&engine_, &SyncEngine::healthChanged, this, &ReaderSync::showNotice);
    connect(this, &ReaderSync::fetching, this, &ReaderSync::showNotice);
    // The loader names the file after showing its text: the book is looked at once the event
    // that may have brought it is handled. Another text shown, its rest read to the end, or a
    // new name from 另存为 each may mean another book; nothing else wakes the reader for it.
    watch_.setSingleShot(true);
    connect(&watch_, &QTimer::timeout, this, &ReaderSync::watch);
    const auto lookSoon = [this] {
        if (engine_.on())
            watch_.start();
    };
    for (DocumentView* view : {form1.Text1, form1.text12}) {
        connect(view, &DocumentView::change, this, lookSoon);
        connect(view, &DocumentView::readEnded, this, lookSoon);
    }
    connect(&form1, &QWidget::windowTitleChanged, this, lookSoon);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &ReaderSync::askAgain);
    form1.installEventFilter(this);

    const QString url = shared_.extra().value(kUrlKey).toString();
    const QString user = shared_.extra().value(kUserKey).toString();
    if (url.isEmpty() || user.isEmpty()) {
        configure({});
        return;
    }
    shared_.platform.secrets.read(secretKey(url, user), [this](Secrets::Answer answer, QString password) {
        passwordMissing_ = answer != Secrets::Answer::Found;
        configure(password);
    });
}

QString ReaderSync::secretKey(const QString& url, const QString& user) {
    return user + u'@' + server_address::folder(url).toString();
}

QString ReaderSync::machine() const {
    const QString name = shared_.extra().value(kMachineKey).toString().trimmed();
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

void ReaderSync::configure(const QString& password) {
    const QUrl folder = server_address::folder(shared_.extra().value(kUrlKey).toString());
    const QString user = shared_.extra().value(kUserKey).toString();
    if (!password.isEmpty() || user.isEmpty())
        passwordMissing_ = false;
    engine_.setAccount({folder, user, password,
                        !folder.isEmpty() &&
                            shared_.extra().value(kPlainAgreedKey).toString() == folder.toString()});
    showNotice();
    if (!engine_.on())
        watch_.stop();
    pollWhileSeen();
    watch(); // a book opened while sync was off is known from now on
    if (!book_.isEmpty())
        engine_.fetch(book_);
    refreshRemoteBooks();
}

void ReaderSync::refreshRemoteBooks() {
    if (!shared_.extra().value(kBooksKey, false).toBool()) {
        if (!remote_.isEmpty()) {
            remote_.clear();
            emit remoteBooksChanged();
        }
        return;
    }
    engine_.remoteBooks([this](const QList<Record>& books) {
        if (books == remote_)
            return; // the page keeps the row the user is on
        remote_ = books;
        emit remoteBooksChanged();
    });
}

void ReaderSync::pollWhileSeen() {
    // Places read on other machines are news only to a reader on screen: the window coming back
    // asks at once, and records waiting for the server have the engine's own retries.
    if (!engine_.on() || !form1_.isVisible() || form1_.isMinimized())
        poll_.stop();
    else if (!poll_.isActive())
        poll_.start();
}

bool ReaderSync::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
        event->type() == QEvent::WindowStateChange)
        pollWhileSeen();
    if (event->type() == QEvent::WindowActivate &&
        (!lastAsked_.isValid() || lastAsked_.elapsed() >= kAskAgainMs))
        askAgain();
    return QObject::eventFilter(watched, event);
}

void ReaderSync::askAgain() {
    lastAsked_.start();
    engine_.sendPending();
    if (!book_.isEmpty())
        engine_.fetch(book_);
    else
        refreshRemoteBooks(); // the start page follows the server, also one away at start
}

void ReaderSync::watch() {
    if (!engine_.on())
        return; // no fingerprint of every book opened, nor a copy of its text, for nothing
    const QString file = shared_.m.CurrentFile;
    if (file == file_)
        return;
    if (form1_.activeView()->loading())
        return; // known by its whole text, once it is read
    file_ = file;
    book_.clear();
    offer_.reset();
    showNotice();
    if (fs::isRegularFile(file))
        opened();
}

void ReaderSync::opened() {
    const DocumentView& view = *form1_.activeView();
    const QString text = view.fileText();
    book_ = book_fingerprint::of(text);
    // Opening put the file in the history already: at its start, unless it was read before.
    const bool readHere = history::RememberedCaret(form1_, file_).value_or(0) > 0;
    const std::optional<Record> here = store_.record(book_);
    // The same book under another name or in another folder: where it was left.
    if (!readHere && here && here->readAt.isValid())
        showAt(here->place);
    placeHere_ = readHere || (here && here->readAt.isValid());
    notedMarks_ = here ? place_record::standingMarks(here->marks) : QList<bookmarks::Bookmark>();
    notedPlace_ = book_fingerprint::neutralOffset(text, reading_place::Position(view));
    if (shared_.extra().value(kBooksKey, false).toBool())
        engine_.uploadBook(book_, file_);
    engine_.fetch(book_);
}

void ReaderSync::mergedMarks(const Record& record) {
    if (record.book != book_ || book_.isEmpty())
        return;
    const QString text = form1_.activeView()->fileText();
    const QList<bookmarks::Bookmark> kept =
        neutralMarks(text, bookmark_commands::Of(form1_, file_));
    const auto has = [](const QList<bookmarks::Bookmark>& marks, int offset) {
        return std::any_of(marks.begin(), marks.end(),
                           [offset](const bookmarks::Bookmark& m) { return m.offset == offset; });
    };
    // The server's marks, and what was done here since the marks were last noted: made here
    // meanwhile stays, taken off here meanwhile stays off.
    QList<bookmarks::Bookmark> marks;
    for (const bookmarks::Bookmark& mark : place_record::standingMarks(record.marks))
        if (has(kept, mark.offset) || !has(notedMarks_, mark.offset))
            marks = bookmarks::add(marks, mark);
    bool madeHere = false;
    for (const bookmarks::Bookmark& mark : kept)
        if (!has(notedMarks_, mark.offset)) {
            marks = bookmarks::add(marks, mark);
            madeHere = true;
        }
    bookmark_commands::Replace(form1_, file_, localMarks(text, marks));
    notedMarks_ = place_record::standingMarks(record.marks);
    if (madeHere || marks != notedMarks_)
        note(); // what was done here goes to the server too
}

void ReaderSync::showAt(const place_record::Place& place) {
    const DocumentView& view = *form1_.activeView();
    // Places are the book's own offsets; the page may show a text made from it.
    form1_.jumpTo(view.shownOffset(book_fingerprint::offsetFromNeutral(view.fileText(), place.offset)));
    notedPlace_ = place.offset;
}

void ReaderSync::arrived(const Record& record) {
    if (record.book != book_ || book_.isEmpty())
        return;
    if (!placeHere_) {
        placeHere_ = true;
        showAt(record.place);
        return;
    }
    const QString text = form1_.activeView()->fileText();
    if (book_fingerprint::neutralOffset(text, reading_place::Position(*form1_.activeView())) ==
        record.place.offset)
        return;
    offer_ = record;
    showNotice();
}

void ReaderSync::takeOffer() {
    if (!offer_)
        return;
    const place_record::Place place = offer_->place;
    offer_.reset();
    showAt(place);
    showNotice();
}

void ReaderSync::note() {
    if (!engine_.on() || book_.isEmpty() || file_ != shared_.m.CurrentFile || form1_.activeView()->loading())
        return;
    const DocumentView& view = *form1_.activeView();
    const QString text = view.fileText();
    const int position = reading_place::Position(view);
    const int offset = book_fingerprint::neutralOffset(text, position);
    Record record = store_.record(book_).value_or(Record{});
    record.book = book_;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QList<place_record::Mark> marks = place_record::noteMarks(
        record.marks, neutralMarks(text, bookmark_commands::Of(form1_, file_)), now);
    // Only a place the reader moved to is news: a book left open at an older place must not
    // win over where another machine read on.
    const bool moved = offset != notedPlace_ || !record.readAt.isValid();
    if (!moved && marks == record.marks)
        return;
    if (moved) {
        record.place = {offset, text.isEmpty() ? 0 : std::min(1.0, double(position) / text.size()),
                        chapter_commands::CurrentTitle(form1_)};
        record.readAt = now;
        record.machine = machine();
        record.title = QFileInfo(file_).fileName();
        notedPlace_ = offset;
        if (offer_) { // reading on here answers the offer
            offer_.reset();
            showNotice();
        }
    }
    record.marks = marks;
    notedMarks_ = place_record::standingMarks(marks);
    engine_.noteLocal(record);
}

QString ReaderSync::noticeText() const {
    if (!fetchingText_.isEmpty())
        return fetchingText_;
    if (offer_)
        return QStringLiteral("已同步：%1 · %2 · %3%")
            .arg(offer_->machine,
                 offer_->place.chapter.isEmpty() ? QStringLiteral("开头") : offer_->place.chapter)
            .arg(qRound(offer_->place.share * 100));
    if (passwordMissing_ && !shared_.extra().value(kUrlKey).toString().isEmpty())
        return QStringLiteral("同步：需要密码");
    if (engine_.health() == SyncEngine::Health::Failing)
        return QStringLiteral("⚠ 同步");
    return {};
}

void ReaderSync::showNotice() {
    const QString text = noticeText();
    notice_->setText(text);
    notice_->setVisible(!text.isEmpty());
    takeItem_->setEnabled(offer_.has_value());
    notice_->setToolTip(offer_ ? QStringLiteral("点此或按 Ctrl+Shift+Y 跳到这个位置")
                        : passwordMissing_
                            ? QStringLiteral("没有可用的密钥环：请在 工具 → 设置 → 同步 中输入本次的密码")
                            : QStringLiteral("同步服务器暂时连不上；阅读位置会先留在本机，连上后再发送"));
    QStatusBar* bar = form1_.statusBar();
    if (!text.isEmpty() && bar->isHidden()) {
        barShownForNotice_ = true;
        bar->show();
    } else if (text.isEmpty() && barShownForNotice_) {
        barShownForNotice_ = false;
        bar->hide();
    }
}

void ReaderSync::finish() {
    watch_.stop();
    if (!engine_.on() || engine_.idle())
        return;
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (engine_.idle() || engine_.health() == SyncEngine::Health::Failing)
            loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(kFinishMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void ReaderSync::openRemote(const Record& book) {
    if (fetchingBook_)
        return;
    fetchingBook_ = true;
    const QString folder = program_folder::perUser() + fs::kSeparator + QStringLiteral("books");
    fetchingText_ = QStringLiteral("正在下载：%1").arg(book.title);
    showNotice();
    engine_.downloadBook(
        book, folder,
        [this, book](qint64 received, qint64 total) {
            fetchingText_ = QStringLiteral("正在下载：%1 · %2%")
                                .arg(book.title)
                                .arg(total > 0 ? received * 100 / total : 0);
            emit fetching(received, total);
        },
        [this, book](const QString& path, DavFailure) {
            fetchingBook_ = false;
            if (!path.isEmpty()) {
                fetchingText_.clear();
                showNotice();
                loader::LoadDocument(form1_, path);
                refreshRemoteBooks();
                return;
            }
            fetchingText_ = QStringLiteral("下载失败：%1").arg(book.title);
            showNotice();
            QTimer::singleShot(5000, this, [this] {
                fetchingText_.clear();
                showNotice();
            });
        });
}
