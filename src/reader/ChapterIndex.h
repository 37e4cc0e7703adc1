// The chapter headings of each view's document, found once, followed through edits.
#pragma once

#include "book/Chapters.h"

#include <QObject>

#include <functional>

class DocumentView;

// The headings of the document a view shows, found once per text and rule: an edit finds them
// again in the lines it touched alone (the whole book read again for each typed character was
// a stall of its own at every key in a large novel); another text or rule makes them be found
// again the next time they are asked for.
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
    void followEdit(DocumentView* view, qsizetype at, qsizetype removed, qsizetype inserted);

    std::function<QString()> rule_;
    const DocumentView* indexed_ = nullptr;
    bool followed_ = false; // the change now told of was an edit the headings followed
    QString indexedRule_;
    QList<chapters::Chapter> list_;
};
