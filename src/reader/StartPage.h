// The page shown with no document: the books of the history, one click from reading on.
#pragma once

#include <QWidget>

class QTimer;

class Form1;
class QLabel;
class QListWidget;

// What the reader shows with no document: the books of the history, newest first, with the
// chapter reached and the share read, one click from reading on; and how to open a file.
class StartPage final : public QWidget {
    Q_OBJECT
  public:
    StartPage(Form1& form1, QWidget* parent);

    QLabel* Heading;    // "最近阅读", or a welcome while the history is empty
    QListWidget* Books; // one line per history entry, in the menu's order
    QLabel* Hint;       // how to open a file

    // Shown exactly while no document is: both views empty and no file open.
    void refresh();
    // Whether no document is, though the page may not have been refreshed since it changed.
    bool noDocument() const;
    // A refresh once the handler running now is done (its document may not be set yet).
    void refreshSoon();

  signals:
    void filesDropped(const QStringList& paths);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void fill();
    void paintLikeThePage();
    void open(int row);

    Form1& form1_;
    QTimer* soon_;
};
