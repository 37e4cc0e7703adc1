// Keeping each view's headings through its edits until its text or the rule changes, and
// finding them by rule.
#include "ChapterIndex.h"

#include "view/DocumentView.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

// Both views are wired the same way, and the list follows only the one in indexed_. A change on
// that view keeps the list only when followEdit set followed_ since the last change; std::exchange
// clears the flag, so each followed edit excuses exactly one change, and any other change drops
// the list for of() to rebuild.
ChapterIndex::ChapterIndex(DocumentView* plain, DocumentView* large,
                           std::function<QString()> rule, QObject* parent)
    : QObject(parent), rule_(std::move(rule)) {
    for (DocumentView* view : {plain, large}) {
        connect(view, &DocumentView::edited, this,
                [this, view](qsizetype at, qsizetype removed, qsizetype inserted) {
                    followEdit(view, at, removed, inserted);
                });
        connect(view, &DocumentView::change, this, [this, view] {
            if (indexed_ == view && !std::exchange(followed_, false))
                indexed_ = nullptr;
        });
    }
}

namespace {

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x2029);
}

} // namespace

void ChapterIndex::followEdit(DocumentView* view, qsizetype at, qsizetype removed,
                              qsizetype inserted) {
    // Another view or rule means of() will read the whole text again anyway, so there is nothing
    // to follow.
    if (indexed_ != view || rule_() != indexedRule_)
        return;
    // The lines the edit touched (headings are whole lines): from the start of the line it
    // begins in to the end of the line its text ends in.
    constexpr int kStep = 1024;
    // Walks back from `at` in 1024-character slices to just past the nearest line end, or to 0.
    // With `at` 3000 and a line end at 2500, the slice is 1976..3000, the reverse search stops at
    // index 524, and `from` becomes 1976 + 525 = 2501.
    int from = int(at);
    for (bool lineStart = false; from > 0 && !lineStart;) {
        const int start = std::max(0, from - kStep);
        const QString before = view->mid(start, from - start);
        const auto end = std::find_if(before.crbegin(), before.crend(), isLineEnd);
        lineStart = end != before.crend();
        from = start + int(before.crend() - end);
    }
    const int length = view->length();
    // Walks forward from the end of the inserted text to the next line end, which is not taken in,
    // or to the end of the text.
    int to = int(at + inserted);
    while (to < length) {
        const QString after = view->mid(to, kStep);
        const qsizetype end = std::find_if(after.cbegin(), after.cend(), isLineEnd) - after.cbegin();
        to += int(end);
        if (end < after.size())
            break;
    }
    // The slice's headings come with offsets within the slice, so `from` is added to place them in
    // the whole text.
    QList<chapters::Chapter> found = headings(view->mid(from, to - from), indexedRule_);
    for (chapters::Chapter& c : found)
        c.offset += from;
    // `to` is measured in the edited text; `to - delta` is the same place before the edit. For
    // example, 5 inserted and 2 removed give a delta of 3, so 120 now was 117 before.
    const int delta = int(inserted - removed);
    chapters::followEdit(list_, from, to - delta, delta, found);
    followed_ = true;
}

// The rule is asked for on every call, so a changed rule is seen here even though no signal
// reports it.
const QList<chapters::Chapter>& ChapterIndex::of(DocumentView* view) {
    const QString rule = rule_();
    if (indexed_ != view || rule != indexedRule_) {
        list_ = headings(view->text(), rule);
        indexed_ = view;
        indexedRule_ = rule;
    }
    return list_;
}

// A rule that does not compile falls back to the built-in headings instead of giving none.
QList<chapters::Chapter> ChapterIndex::headings(QStringView text, const QString& rule) {
    if (!rule.isEmpty())
        if (const QRegularExpression expression(rule); expression.isValid())
            return chapters::find(text, expression);
    return chapters::find(text);
}
