// Newest-wins merge of two records of one book, bookmarks joined mark by mark.
#include "PlaceMerge.h"

#include <algorithm>

namespace place_merge {
namespace {

using place_record::Mark;
using place_record::Record;

// A mark's later state wins; at the same moment, taking off wins over keeping, so a mark
// taken off never comes back by a tie.
bool laterState(const Mark& a, const Mark& b) {
    if (a.at != b.at)
        return a.at > b.at;
    return a.removed && !b.removed;
}

QList<Mark> joinMarks(const QList<Mark>& ours, const QList<Mark>& theirs) {
    QList<Mark> joined = ours;
    for (const Mark& mark : theirs) {
        const auto same = std::find_if(joined.begin(), joined.end(),
                                       [&](const Mark& m) { return m.offset == mark.offset; });
        if (same == joined.end())
            joined.append(mark);
        else if (laterState(mark, *same))
            *same = mark;
    }
    std::stable_sort(joined.begin(), joined.end(),
                     [](const Mark& a, const Mark& b) { return a.offset < b.offset; });
    return joined;
}

} // namespace

bool newer(const Record& a, const Record& b) {
    if (a.readAt.isValid() != b.readAt.isValid())
        return a.readAt.isValid();
    if (a.readAt != b.readAt)
        return a.readAt > b.readAt;
    return a.machine > b.machine;
}

Outcome merge(const Record& local, const std::optional<place_record::Parsed>& server) {
    using Status = place_record::Parsed::Status;
    if (server && server->status == Status::Newer)
        return {local, false, false};
    if (!server || server->status == Status::Malformed)
        return {local, true, false};
    const Record& theirs = server->record;
    Record kept = newer(theirs, local) ? theirs : local;
    kept.format = place_record::kFormat;
    kept.book = local.book;
    kept.marks = joinMarks(local.marks, theirs.marks);
    const bool placeFromServer = newer(theirs, local) && theirs.place != local.place;
    return {kept, kept != theirs, placeFromServer};
}

} // namespace place_merge
