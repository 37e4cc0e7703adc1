// The sync round of one book: fetch, merge, write with the ETag, and again after a lost race.
#include "SyncEngine.h"

#include "DavListing.h"
#include "PlaceMerge.h"
#include "ServerAddress.h"
#include "SyncStore.h"

#include <QFileInfo>

#include <memory>

using place_record::Record;

SyncEngine::SyncEngine(SyncStore& store, QObject* parent)
    : QObject(parent), store_(store), client_(this) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &SyncEngine::sendPending);
}

void SyncEngine::setAccount(const WebDavClient::Account& account) {
    client_.setAccount(account);
    retryMs_ = kFirstRetryMs;
    setHealth(on() ? Health::Fine : Health::Off);
    sendPending();
}

void SyncEngine::noteLocal(const Record& record) {
    if (!on())
        return; // with sync off nothing is kept for it: no folder, no queue
    store_.save(record);
    store_.addPending(record.book);
    enqueue(record.book);
}

void SyncEngine::fetch(const QString& book) {
    enqueue(book);
}

void SyncEngine::sendPending() {
    for (const QString& book : store_.pending())
        enqueue(book);
}

void SyncEngine::enqueue(const QString& book) {
    if (!on() || !server_address::isFingerprint(book))
        return;
    if (!queue_.contains(book))
        queue_.append(book);
    if (!busy_)
        QTimer::singleShot(0, this, &SyncEngine::next); // never inside the caller's handler
    busy_ = true;
}

void SyncEngine::next() {
    if (queue_.isEmpty()) {
        busy_ = false;
        if (store_.pending().isEmpty())
            emit allSent();
        return;
    }
    syncBook(queue_.takeFirst(), 1);
}

void SyncEngine::syncBook(const QString& book, int attempt) {
    client_.get(server_address::placeFile(book), [=, this](const DavReply& reply) {
        if (reply.failure != DavFailure::None && reply.failure != DavFailure::NotFound) {
            failing(reply);
            return;
        }
        std::optional<place_record::Parsed> server;
        if (reply.failure == DavFailure::None)
            server = place_record::fromJson(reply.body);
        const std::optional<Record> local = store_.record(book);
        if (!local) {
            // Never read here: the server's record, when it has one, is all there is.
            if (server && server->status == place_record::Parsed::Status::Ok &&
                server->record.book == book) {
                store_.save(server->record);
                emit merged(server->record);
                emit placeArrived(server->record);
            }
            finished(book, true);
            return;
        }
        const place_merge::Outcome outcome = place_merge::merge(*local, server);
        if (outcome.kept != *local) {
            store_.save(outcome.kept);
            emit merged(outcome.kept);
        }
        if (outcome.placeFromServer)
            emit placeArrived(outcome.kept);
        if (!outcome.writeServer) {
            finished(book, true);
            return;
        }
        const QByteArray json = place_record::toJson(outcome.kept);
        // A malformed file is replaced by its ETag; an absent one only if still absent.
        client_.put(server_address::placeFile(book), json,
                    reply.failure == DavFailure::None ? reply.etag : QByteArray(),
                    [=, this](const DavReply& put) { written(book, attempt, put); });
    });
}

void SyncEngine::written(const QString& book, int attempt, const DavReply& reply) {
    if (reply.failure == DavFailure::None) {
        finished(book, true);
        return;
    }
    if (reply.failure == DavFailure::Changed && attempt < kAttempts) {
        // Another machine wrote first: merge with its copy. A little later, since a server may
        // give a weak ETag for a second after a write, which no If-Match matches.
        QTimer::singleShot(kRaceWaitMs * attempt, this, [=, this] { syncBook(book, attempt + 1); });
        return;
    }
    if (reply.status == 409 && attempt < kAttempts) { // no folder for it yet
        makeFolders([=, this](bool made) {
            if (made)
                return syncBook(book, attempt + 1);
            // Another machine making the same folder in the same moment refuses ours: the
            // write is tried again a little later; a server that never makes it fails then.
            QTimer::singleShot(kRaceWaitMs * attempt, this, [=, this] { syncBook(book, attempt + 1); });
        });
        return;
    }
    if (reply.failure == DavFailure::Changed) {
        finished(book, false); // still queued: the next round tries again
        return;
    }
    failing(reply);
}

void SyncEngine::finished(const QString& book, bool sent) {
    if (sent)
        store_.removePending(book);
    retryMs_ = kFirstRetryMs;
    setHealth(Health::Fine);
    next();
}

void SyncEngine::failing(const DavReply& reply) {
    Q_UNUSED(reply);
    // The server is away or refuses: everything stays queued on disk for the next round.
    queue_.clear();
    busy_ = false;
    setHealth(Health::Failing);
    retry_.start(retryMs_);
    retryMs_ = std::min(retryMs_ * 2, kLastRetryMs);
}

void SyncEngine::setHealth(Health health) {
    if (health == health_)
        return;
    health_ = health;
    emit healthChanged(health);
}

void SyncEngine::makeFolders(std::function<void(bool)> then, int from) {
    const QStringList folders = {server_address::kRoot(), server_address::placesFolder(),
                                 server_address::booksFolder()};
    if (from == folders.size()) {
        then(true);
        return;
    }
    client_.mkcol(folders[from], [=, this](const DavReply& reply) {
        // 405: the folder is there already.
        if (reply.failure == DavFailure::None || reply.status == 405)
            makeFolders(then, from + 1);
        else
            then(false);
    });
}

void SyncEngine::uploadBook(const QString& book, const QString& path) {
    if (!on() || !server_address::isFingerprint(book))
        return;
    ++transfers_;
    const auto ended = [this](const DavReply&) { --transfers_; };
    const QString file = server_address::bookFile(book);
    client_.propfind(file, 0, [=, this](const DavReply& there) {
        if (there.failure != DavFailure::NotFound)
            return ended(there); // there already, or the server is away (tried again when the book is next read)
        const std::optional<QByteArray> bytes = fs::readAll(path);
        if (!bytes)
            return ended(there);
        client_.put(file, *bytes, {}, [=, this](const DavReply& put) {
            if (put.status != 409)
                return ended(put);
            makeFolders([=, this](bool made) {
                if (made)
                    client_.put(file, *bytes, {}, ended);
                else
                    ended(put);
            });
        });
    });
}

void SyncEngine::remoteBooks(std::function<void(QList<Record>)> done) {
    if (!on()) {
        done({});
        return;
    }
    ++transfers_;
    const auto found = [this, done](const QList<Record>& books) {
        --transfers_;
        done(books);
    };
    client_.propfind(server_address::booksFolder(), 1, [=, this](const DavReply& reply) {
        QStringList books;
        const QStringList here = store_.books();
        for (const dav_listing::Entry& entry : dav_listing::parse(reply.body).files) {
            const QString book = entry.name.chopped(std::min<qsizetype>(4, entry.name.size()));
            if (entry.name.endsWith(QStringLiteral(".txt")) &&
                server_address::isFingerprint(book) && !here.contains(book))
                books.append(book);
        }
        if (books.isEmpty()) {
            found({});
            return;
        }
        auto records = std::make_shared<QList<Record>>();
        auto left = std::make_shared<qsizetype>(books.size());
        for (const QString& book : books)
            client_.get(server_address::placeFile(book), [=](const DavReply& record) {
                const place_record::Parsed parsed = place_record::fromJson(record.body);
                if (record.failure == DavFailure::None &&
                    parsed.status == place_record::Parsed::Status::Ok && parsed.record.book == book)
                    records->append(parsed.record);
                if (--*left == 0)
                    found(*records);
            });
    });
}

void SyncEngine::downloadBook(const Record& book, const QString& folder,
                              WebDavClient::Progress progress,
                              std::function<void(QString, DavFailure)> done) {
    client_.get(
        server_address::bookFile(book.book),
        [=, this](const DavReply& reply) {
            if (reply.failure != DavFailure::None) {
                done({}, reply.failure);
                return;
            }
            // The title names the file; one of that name already there is never replaced.
            QString name = QFileInfo(book.title).fileName();
            if (name.isEmpty() || name.startsWith(u'.'))
                name = book.book + QStringLiteral(".txt");
            QString path = folder + fs::kSeparator + name;
            for (int n = 2; fs::exists(path); ++n)
                path = folder + fs::kSeparator + QFileInfo(name).completeBaseName() +
                       QStringLiteral(" (%1).").arg(n) + QFileInfo(name).suffix();
            if (fs::makeFolder(folder) != fs::Failure::None ||
                fs::writeFile(path, reply.body) != fs::Failure::None) {
                done({}, DavFailure::None);
                return;
            }
            // The book is here now, whatever its text is found to be once opened: never listed,
            // nor fetched, again.
            if (!store_.record(book.book))
                store_.save(book);
            done(path, DavFailure::None);
        },
        std::move(progress));
}
