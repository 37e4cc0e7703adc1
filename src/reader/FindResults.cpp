// Filling the results list a slice of the text at a time between events.
#include "FindResults.h"

namespace {

// Characters searched between two events: a few milliseconds' work.
constexpr qsizetype kSlice = 2 * 1024 * 1024;

} // namespace

FindResults::FindResults(QObject* parent) : QAbstractListModel(parent) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &FindResults::step);
}

void FindResults::search(text_search::AllMatches matches, QList<chapters::Chapter> chapters) {
    beginResetModel();
    matches_ = std::move(matches);
    chapters_ = std::move(chapters);
    shown_ = 0;
    endResetModel();
    timer_.start();
    step(); // the first slice at once: a match near the caret shows without a wait
}

void FindResults::clear() {
    timer_.stop();
    beginResetModel();
    matches_ = {};
    chapters_.clear();
    shown_ = 0;
    endResetModel();
}

void FindResults::step() {
    const bool more = matches_.step(kSlice);
    if (const int found = count(); found > shown_) {
        beginInsertRows({}, shown_, found - 1);
        shown_ = found;
        endInsertRows();
    }
    if (!more)
        timer_.stop();
    emit progress(shown_, !more);
}

int FindResults::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

QVariant FindResults::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_)
        return {};
    const qsizetype at = matches_.found()[index.row()];
    if (role == kOffsetRole)
        return qlonglong(at);
    if (role != Qt::DisplayRole)
        return {};
    const int chapter = chapters::indexAt(chapters_, int(at));
    const QString line = text_search::lineAround(matches_.text(), at, matches_.wantedLength());
    return chapter < 0 ? line : chapters_[chapter].title + QStringLiteral("　") + line;
}
