#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

// One reader per settings folder: the first start serves, a later one hands its document
// to it and ends. Readers of different folders (another copy, a test) never meet.
class SingleInstance final : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(const QString& settingsFolder, QObject* parent = nullptr);

    // Becomes the reader of the folder and returns true, or hands the document ("" for
    // none) to the reader that already is and returns false.
    bool claim(const QString& document);
    // The local socket the reader listens on.
    const QString& serverName() const { return name_; }

  signals:
    // A later start handed over its document ("" when it named none).
    void received(const QString& document);

  private:
    bool handOver(const QString& document) const;
    bool listen();
    void readFrom(QLocalSocket* client);

    QString name_;
    QLocalServer server_;
};
