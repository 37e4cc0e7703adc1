// The list model of every match the find dialog found, with chapter and line.
#pragma once

#include "book/Chapters.h"
#include "book/TextSearch.h"

#include <QAbstractListModel>
#include <QTimer>

// The find dialog's results: every match with its chapter and the line around it. The text is
// searched a slice at a time between events, so the list fills while the reader stays live.
class FindResults final : public QAbstractListModel {
    Q_OBJECT
  public:
    static constexpr int kOffsetRole = Qt::UserRole;

    explicit FindResults(QObject* parent);

    // Starts over on a text; what was listed goes.
    void search(text_search::AllMatches matches, QList<chapters::Chapter> chapters);
    void clear();
    bool searching() const { return timer_.isActive(); }
    int count() const { return int(matches_.found().size()); }
    qsizetype wantedLength() const { return matches_.wantedLength(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  signals:
    void progress(int count, bool done);

  private:
    void step();

    text_search::AllMatches matches_;
    QList<chapters::Chapter> chapters_;
    int shown_ = 0;
    QTimer timer_;
};
