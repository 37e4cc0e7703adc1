// The rows of a jump list, answered on demand from the places it was given.
#pragma once

#include "book/Chapters.h"

#include <QAbstractListModel>

// The rows of the jump list: its places whose line holds the filter's text, the reader's own
// place in bold. Rows are answered as the view paints them, from the list as given (shared, not
// copied), so opening 目录 on tens of thousands of chapters costs no more than on ten.
class JumpListModel final : public QAbstractListModel {
    Q_OBJECT
  public:
    using Entry = chapters::Chapter; // a place and the line that names it
    using QAbstractListModel::QAbstractListModel;

    const QList<Entry>& entries() const { return entries_; }
    // Other places: the rows are made anew; the same ones again keep them.
    void setEntries(const QList<Entry>& entries);
    // Only the entries whose text holds `text` (blanks around it ignored, any letter case).
    void setFilter(const QString& text);
    // The entry shown bold (-1: none).
    void setMarked(int entry);

    // The entry a row shows, -1 for none; the row an entry is shown in, -1 where filtered out.
    int entryAt(int row) const;
    int rowOf(int entry) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    void filter();

    QList<Entry> entries_;
    QString wanted_;    // the filter's text, trimmed; "" shows every entry
    QList<int> shown_;  // the entry of each row, while a filter is set
    int marked_ = -1;
};
