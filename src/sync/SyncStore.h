// This machine's reading records by book, and the queue of those the server has yet to get.
#pragma once

#include "book/PlaceRecord.h"
#include "platform/FileSystem.h"

#include <QString>
#include <QStringList>

#include <optional>

// The records of the books read here, one JSON file per book in a folder beside
// qingdengge.ini (the same format the server holds), and `pending.json`: the books whose record
// the server has not yet taken. Both are on disk at once, so a record made offline, or just
// before the program ends, is sent the next time the server answers.
class SyncStore final {
  public:
    explicit SyncStore(const QString& folder);

    const QString& folder() const { return folder_; }
    std::optional<place_record::Record> record(const QString& book) const;
    fs::Failure save(const place_record::Record& record);
    // Every book with a record here.
    QStringList books() const;

    QStringList pending() const;
    fs::Failure addPending(const QString& book);
    fs::Failure removePending(const QString& book);

  private:
    QString file(const QString& name) const;
    fs::Failure writePending(const QStringList& books);

    QString folder_;
};
