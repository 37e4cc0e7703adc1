// Records and the send queue as small files, written whole and safely.
#include "SyncStore.h"

#include "ServerAddress.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The send queue shares the folder with the per-book records. books() tells them apart only by the
// fingerprint check on the name without its suffix.
const QString kPending = QStringLiteral("pending.json");
const QString kSuffix = QStringLiteral(".json");

} // namespace

SyncStore::SyncStore(const QString& folder) : folder_(folder) {}

QString SyncStore::file(const QString& name) const {
    return folder_ + fs::kSeparator + name;
}

// Nothing comes back for a name that is not a fingerprint, for a missing or unreadable file, for
// JSON that does not parse as Ok, or for a file whose record names another book. A copied or
// renamed file therefore never stands in for a different book's record.
std::optional<place_record::Record> SyncStore::record(const QString& book) const {
    if (!server_address::isFingerprint(book))
        return std::nullopt;
    const std::optional<QByteArray> json = fs::readAll(file(book + kSuffix));
    if (!json)
        return std::nullopt;
    const place_record::Parsed parsed = place_record::fromJson(*json);
    if (parsed.status != place_record::Parsed::Status::Ok || parsed.record.book != book)
        return std::nullopt;
    return parsed.record;
}

fs::Failure SyncStore::save(const place_record::Record& record) {
    // The folder is made before each write, so the first save on a fresh machine works. If making
    // it fails, that failure is returned and nothing is written.
    const fs::Failure made = fs::makeFolder(folder_);
    if (made != fs::Failure::None)
        return made;
    return fs::writeFile(file(record.book + kSuffix), place_record::toJson(record));
}

QStringList SyncStore::books() const {
    QStringList books;
    for (const QString& name : fs::entryNames(folder_)) {
        // The name is cut before the suffix test, but the result is used only when the name ends
        // in ".json". For example, "abc.json" gives "abc", which is kept only if it passes
        // isFingerprint.
        const QString book = name.chopped(kSuffix.size());
        if (name.endsWith(kSuffix) && server_address::isFingerprint(book))
            books.append(book);
    }
    return books;
}

QStringList SyncStore::pending() const {
    const std::optional<QByteArray> json = fs::readAll(file(kPending));
    QStringList books;
    if (!json)
        return books;
    // Broken JSON or a non-array yields an empty array, so the list is empty. Entries that are not
    // fingerprint strings are dropped, and duplicates collapse to their first place.
    for (const QJsonValue& value : QJsonDocument::fromJson(*json).array())
        if (server_address::isFingerprint(value.toString()) && !books.contains(value.toString()))
            books.append(value.toString());
    return books;
}

fs::Failure SyncStore::addPending(const QString& book) {
    // Every change reads the whole queue and rewrites it. A book already queued returns None
    // without touching the file.
    QStringList books = pending();
    if (books.contains(book))
        return fs::Failure::None;
    books.append(book);
    return writePending(books);
}

fs::Failure SyncStore::removePending(const QString& book) {
    QStringList books = pending();
    // removeAll returns how many entries it took out. Zero means the book was not queued, so no
    // write happens.
    if (!books.removeAll(book))
        return fs::Failure::None;
    return writePending(books);
}

fs::Failure SyncStore::writePending(const QStringList& books) {
    const fs::Failure made = fs::makeFolder(folder_);
    if (made != fs::Failure::None)
        return made;
    return fs::writeFile(file(kPending),
                         QJsonDocument(QJsonArray::fromStringList(books)).toJson());
}
