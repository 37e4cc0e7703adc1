// Keeping each view's headings until its text or the rule changes, and finding them by rule.
#include "ChapterIndex.h"

#include "view/DocumentView.h"

#include <QRegularExpression>

ChapterIndex::ChapterIndex(DocumentView* plain, DocumentView* large,
                           std::function<QString()> rule, QObject* parent)
    : QObject(parent), rule_(std::move(rule)) {
    for (DocumentView* view : {plain, large})
        connect(view, &DocumentView::change, this, [this, view] {
            if (indexed_ == view)
                indexed_ = nullptr;
        });
}

const QList<chapters::Chapter>& ChapterIndex::of(DocumentView* view) {
    const QString rule = rule_();
    if (indexed_ != view || rule != indexedRule_) {
        list_ = headings(view->text(), rule);
        indexed_ = view;
        indexedRule_ = rule;
    }
    return list_;
}

QList<chapters::Chapter> ChapterIndex::headings(QStringView text, const QString& rule) {
    if (!rule.isEmpty())
        if (const QRegularExpression expression(rule); expression.isValid())
            return chapters::find(text, expression);
    return chapters::find(text);
}
