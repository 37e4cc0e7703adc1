// Filtering the jump list's places and answering its rows.
#include "JumpListModel.h"

#include <QFont>

#include <algorithm>
#include <utility>

void JumpListModel::setEntries(const QList<Entry>& entries) {
    if (entries == entries_) // the same list shared again compares in one step
        return;
    beginResetModel();
    entries_ = entries;
    // Any old mark would be an index into the old list, so it is dropped; setMarked is called
    // afterwards to set a new one.
    marked_ = -1;
    filter();
    endResetModel();
}

void JumpListModel::setFilter(const QString& text) {
    const QString wanted = text.trimmed();
    // Text that trims to the same filter, such as an added trailing space, leaves the rows and the
    // view's selection untouched.
    if (wanted == wanted_)
        return;
    beginResetModel();
    wanted_ = wanted;
    filter();
    endResetModel();
}

void JumpListModel::filter() {
    shown_.clear();
    // With no filter, shown_ stays empty and rows equal entries one to one, which entryAt, rowOf
    // and rowCount check through wanted_, so no index list is built for every chapter.
    if (wanted_.isEmpty())
        return;
    // Indices are appended in ascending order, which the binary search in rowOf relies on.
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].title.contains(wanted_, Qt::CaseInsensitive))
            shown_.append(i);
}

void JumpListModel::setMarked(int entry) {
    // Both the old and the new marked rows are repainted, and only where the filter shows them.
    const int before = std::exchange(marked_, entry >= 0 && entry < entries_.size() ? entry : -1);
    for (const int changed : {before, marked_})
        if (const int row = rowOf(changed); row >= 0)
            emit dataChanged(index(row), index(row), {Qt::FontRole});
}

int JumpListModel::entryAt(int row) const {
    if (row < 0 || row >= rowCount())
        return -1;
    return wanted_.isEmpty() ? row : shown_[row];
}

int JumpListModel::rowOf(int entry) const {
    if (entry < 0 || entry >= entries_.size())
        return -1;
    if (wanted_.isEmpty())
        return entry;
    // For example, shown_ {2, 5, 9} finds entry 5 at row 1, while entry 6 is not found and gives
    // -1.
    const auto found = std::lower_bound(shown_.cbegin(), shown_.cend(), entry);
    return found != shown_.cend() && *found == entry ? int(found - shown_.cbegin()) : -1;
}

int JumpListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return int(wanted_.isEmpty() ? entries_.size() : shown_.size());
}

QVariant JumpListModel::data(const QModelIndex& index, int role) const {
    const int entry = entryAt(index.row());
    if (entry < 0)
        return {};
    if (role == Qt::DisplayRole)
        return entries_[entry].title;
    if (role == Qt::FontRole && entry == marked_) {
        QFont bold; // only the weight: the rest is the list's own font
        bold.setBold(true);
        return bold;
    }
    return {};
}
