// A filterable list of places in the document, used for chapters and bookmarks.
#pragma once

#include "JumpListModel.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QHBoxLayout;

// A list of places in the document with a filter box above it: the chapter list "目录" and
// the bookmarks "书签". Choosing a place jumps there and closes the list.
class JumpList final : public QDialog {
    Q_OBJECT
  public:
    using Entry = JumpListModel::Entry;

    // With `removable`, a button takes the chosen entry off the list.
    JumpList(const QString& title, bool removable, QWidget* owner);

    QLineEdit* Filter;
    QListView* List;
    QLabel* Empty;       // shown instead of the list when there are no entries
    QPushButton* Remove; // only in a removable list
    QPushButton* Go;

    // A button of the list's own, left of the others.
    QPushButton* addButton(const QString& caption);
    // Shows the entries with the current one highlighted (-1: none). The list is kept, not
    // copied: the chapters' own list is shown as it stands.
    void setEntries(const QList<Entry>& entries, int current, const QString& emptyText);
    int visibleCount() const;
    // The entry of the highlighted row, -1 for none; highlighting one the filter lets through.
    int currentEntry() const;
    void setCurrentEntry(int entry);

  signals:
    void chosen(int offset);
    void removeRequested(int index); // index into the entries as set

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyFilter(const QString& text);
    void choose();

    JumpListModel* model_;
    QHBoxLayout* buttons_;
};
