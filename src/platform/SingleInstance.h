// One running reader per settings folder, with later starts handing their document to it.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

// One reader per settings folder: the first start serves, a later one hands its document
// to it and ends. Readers of different folders (another copy, a test) never meet, nor do
// readers of different users: the socket lives in a folder only its user can enter, and
// each side checks that the other runs as the same user.
class SingleInstance final : public QObject {
    Q_OBJECT
  public:
    // The longest hand-over taken: a path, with room to spare.
    static constexpr qsizetype kLongestMessage = 8192;
    // Connections served at once; more wait to be refused.
    static constexpr int kMostClients = 8;

    explicit SingleInstance(const QString& settingsFolder, QObject* parent = nullptr);

    // Becomes the reader of the folder and returns true, or hands the document ("" for
    // none) to the reader that already is and returns false.
    bool claim(const QString& document);
    // The local socket the reader listens on; "" where no private folder could be had.
    const QString& serverName() const { return name_; }
    // The folder the socket lives in, made only the user's own: the runtime folder, else
    // qingdengge-<uid> in the temporary folder. "" when neither is safe.
    static QString privateFolder();

  signals:
    // A later start handed over its document ("" when it named none).
    void received(const QString& document);

  private:
    bool handOver(const QString& document) const;
    bool listen();
    void accept(QLocalSocket* client);
    void readFrom(QLocalSocket* client);

    QString name_;
    QLocalServer server_;
    int clients_ = 0;
};
