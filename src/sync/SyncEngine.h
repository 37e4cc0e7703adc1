// Keeping this machine's reading records and the server's in step, in the background.
#pragma once

#include "book/PlaceRecord.h"
#include "WebDavClient.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class SyncStore;

// Sends the records of books read here to the WebDAV folder and brings newer ones back, one
// book at a time, never waiting on the network. A record made while the server is away stays
// queued on disk and goes when it answers again; a write that lost a race with another
// machine is merged with the fresh copy and tried again.
class SyncEngine final : public QObject {
    Q_OBJECT
  public:
    enum class Health { Off, Fine, Failing };
    // A lost race is tried again this many times in a row before the book waits for the next round.
    static constexpr int kAttempts = 5;
    static constexpr int kRaceWaitMs = 400; // times the attempt
    static constexpr int kFirstRetryMs = 20000;
    static constexpr int kLastRetryMs = 300000;

    SyncEngine(SyncStore& store, QObject* parent = nullptr);

    // An account without a folder turns sync off.
    void setAccount(const WebDavClient::Account& account);
    bool on() const { return !client_.account().folder.isEmpty(); }
    Health health() const { return health_; }
    WebDavClient& client() { return client_; }

    // This machine's newest record of a book: kept on disk and queued for the server.
    void noteLocal(const place_record::Record& record);
    // Asks the server for the newest record of a book (a book was opened).
    void fetch(const QString& book);
    // Sends every queued record now (the server may be back).
    void sendPending();
    // Whether no record, book file or listing is being sent or fetched.
    bool idle() const { return !busy_ && queue_.isEmpty() && transfers_ == 0; }

    // The book's file goes to the server unless it is there already.
    void uploadBook(const QString& book, const QString& path);
    // Records of the books on the server that were never read here.
    void remoteBooks(std::function<void(QList<place_record::Record>)> done);
    // Fetches a book's file into `folder` under its title, and keeps its record here; `done`
    // gets the path, or "" and the server's failure (None: the file could not be written here).
    void downloadBook(const place_record::Record& book, const QString& folder,
                      WebDavClient::Progress progress,
                      std::function<void(QString path, DavFailure failure)> done);

  signals:
    // A newer place for a book came from another machine (or this machine has none).
    void placeArrived(const place_record::Record& record);
    // This machine's record of a book changed by what the server held (a place, bookmarks).
    void merged(const place_record::Record& record);
    void healthChanged(SyncEngine::Health health);
    // Every queued record is on the server.
    void allSent();

  private:
    void enqueue(const QString& book);
    void next();
    void syncBook(const QString& book, int attempt);
    void written(const QString& book, int attempt, const DavReply& reply);
    void finished(const QString& book, bool sent);
    void failing(const DavReply& reply);
    void setHealth(Health health);
    // Makes the reader's folders on the server from the `from`th on, then calls `then`.
    void makeFolders(std::function<void(bool)> then, int from = 0);

    SyncStore& store_;
    WebDavClient client_;
    QStringList queue_;
    bool busy_ = false;
    Health health_ = Health::Off;
    QTimer retry_;
    int retryMs_ = kFirstRetryMs;
    int transfers_ = 0; // book files sent and listings of them, on their way
};
