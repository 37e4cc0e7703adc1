#pragma once

#include "Chapters.h"

#include <QObject>

class DocumentView;

// The headings of the document a view shows, found once per text: a view's change makes
// them be found again the next time they are asked for.
class ChapterIndex final : public QObject {
    Q_OBJECT
  public:
    ChapterIndex(DocumentView* plain, DocumentView* large, QObject* parent);

    const QList<chapters::Chapter>& of(DocumentView* view);

  private:
    const DocumentView* indexed_ = nullptr;
    QList<chapters::Chapter> list_;
};
