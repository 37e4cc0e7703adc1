#include "ChapterIndex.h"

#include "platform/controls/DocumentView.h"

ChapterIndex::ChapterIndex(DocumentView* plain, DocumentView* large, QObject* parent)
    : QObject(parent) {
    for (DocumentView* view : {plain, large})
        connect(view, &DocumentView::change, this, [this, view] {
            if (indexed_ == view)
                indexed_ = nullptr;
        });
}

const QList<chapters::Chapter>& ChapterIndex::of(DocumentView* view) {
    if (indexed_ != view) {
        list_ = chapters::find(view->text());
        indexed_ = view;
    }
    return list_;
}
