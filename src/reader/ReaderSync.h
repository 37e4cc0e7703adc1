// The reader's side of sync: places and bookmarks sent as the user reads, newer ones offered.
#pragma once

#include "book/PlaceRecord.h"
#include "sync/SyncEngine.h"
#include "sync/SyncStore.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <optional>

class Form1;
class Shared;
class QAction;
class QToolButton;

// Keeps the book on screen in step with the sync server. The book is known by its text
// (book_fingerprint), so a renamed or moved copy keeps its place. The local place shows at once;
// a newer one from another machine is offered in the status line ("已同步：公司电脑 · 第三十二章 ·
// 41%"), taken by a click or Ctrl+Shift+Y, never forced; a book with no place here opens at the
// server's. A failing server is one mark in the status line.
class ReaderSync final : public QObject {
    Q_OBJECT
  public:
    // [sync] in qingdengge.ini.
    static inline const QString kUrlKey = QStringLiteral("sync/url");
    static inline const QString kUserKey = QStringLiteral("sync/user");
    static inline const QString kBooksKey = QStringLiteral("sync/books");
    // The plain http address the user agreed to, and the name other machines see.
    static inline const QString kPlainAgreedKey = QStringLiteral("sync/plainAgreed");
    static inline const QString kMachineKey = QStringLiteral("sync/machine");

    // The book on screen is asked for again this often while the reader window is on screen,
    // and when it comes to the front (not more often than kAskAgainMs): the place read meanwhile
    // on another machine is offered, and records queued while the server was away go. With no
    // book open, the books of other machines are listed afresh.
    static constexpr int kPollMs = 60000;
    static constexpr int kAskAgainMs = 2000;

    explicit ReaderSync(Form1& form1);

    SyncEngine& engine() { return engine_; }
    // The fingerprint of the book on screen, "" until its whole text is read.
    const QString& book() const { return book_; }
    SyncStore& store() { return store_; }
    // The account from qingdengge.ini and `password` (from the secret store or typed this
    // session); sync is off without an address.
    void configure(const QString& password);
    // The secret store's key for an account's password.
    static QString secretKey(const QString& url, const QString& user);
    QString machine() const;

    // The reader wrote its place: the book's record goes to the server.
    void note();
    // Takes the place on offer.
    void takeOffer();
    // What the status line offers, "" for nothing.
    QString noticeText() const;
    QToolButton* notice() const { return notice_; }
    QAction* takeItem() const { return takeItem_; }

    // At exit, with the window gone: waits a little (kFinishMs at most) for what is being sent,
    // so that another machine opened next finds this place; the rest stays queued on disk.
    static constexpr int kFinishMs = 3000;
    void finish();

    // Books read on other machines and kept on the server, never read here (with book files
    // kept on the server; else none).
    const QList<place_record::Record>& remoteBooks() const { return remote_; }
    void refreshRemoteBooks();
    // A book of another machine, fetched into the per-user folder and opened.
    void openRemote(const place_record::Record& book);

  signals:
    void remoteBooksChanged();
    // A book of another machine is being fetched: bytes so far and in all.
    void fetching(qint64 received, qint64 total);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void askAgain();
    void pollWhileSeen();
    void watch();
    void opened();
    void arrived(const place_record::Record& record);
    // This machine's record took in the server's: the reader's bookmarks follow, keeping what
    // was done here since they were last noted.
    void mergedMarks(const place_record::Record& record);
    void showAt(const place_record::Place& place);
    void showNotice();
    std::optional<place_record::Record> recordHere() const;

    Form1& form1_;
    Shared& shared_;
    SyncStore store_;
    SyncEngine engine_;
    QTimer watch_;
    QTimer poll_;
    QElapsedTimer lastAsked_;
    QToolButton* notice_;
    QAction* takeItem_;
    QString file_;    // the document whose book is known, "" for none yet
    QString book_;    // its fingerprint
    bool placeHere_ = false; // the book had a place on this machine when it opened
    int notedPlace_ = -1;    // the place last noted or shown (neutral offset)
    bool passwordMissing_ = false; // an account with a user, and no password this session
    QString fetchingText_;   // a book of another machine on its way
    bool fetchingBook_ = false; // one at a time: a second click must not fetch a second copy
    QList<place_record::Record> remote_;
    QList<bookmarks::Bookmark> notedMarks_; // standing marks last noted or taken in (neutral)
    std::optional<place_record::Record> offer_;
    bool barShownForNotice_ = false;
};
