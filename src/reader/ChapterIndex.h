// The chapter headings of each view's document, found once and found again after a change.
#pragma once

#include "book/Chapters.h"

#include <QObject>

#include <functional>

class DocumentView;

// The headings of the document a view shows, found once per text and rule: a view's change,
// or another rule, makes them be found again the next time they are asked for.
class ChapterIndex final : public QObject {
    Q_OBJECT
  public:
    // `rule` gives the user's rule for the document shown ("" for the built-in one).
    ChapterIndex(DocumentView* plain, DocumentView* large, std::function<QString()> rule,
                 QObject* parent);

    const QList<chapters::Chapter>& of(DocumentView* view);

    // The headings by a rule; "" or a rule that is no valid expression gives the built-in ones.
    static QList<chapters::Chapter> headings(QStringView text, const QString& rule);

  private:
    std::function<QString()> rule_;
    const DocumentView* indexed_ = nullptr;
    QString indexedRule_;
    QList<chapters::Chapter> list_;
};
