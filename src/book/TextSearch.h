// Finding a word in a whole novel: the next match either way, or all of them in slices.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Finding a word in a whole novel: the next match from the caret either way, wrapping round
// once, and every match, a slice at a time, for the results list.
namespace text_search {

struct Hit {
    qsizetype at = -1; // -1: no match anywhere
    bool wrapped = false;
};

// Letter case only counts for words that have it: Chinese text takes the fast exact search.
Qt::CaseSensitivity sensitivity(QStringView wanted, bool matchCase);

// Forward: the first match starting at `from` or later; backward: the last one starting
// before `from`. With none on that side, the search wraps round once over the rest.
Hit next(QStringView text, QStringView wanted, qsizetype from, bool forward,
         Qt::CaseSensitivity cs);

// Every match, without overlaps, found in slices so that a long text never holds up the window.
class AllMatches final {
  public:
    AllMatches() = default;
    AllMatches(QString text, QString wanted, Qt::CaseSensitivity cs);

    // Looks through the next `characters` characters; false once the whole text is done.
    bool step(qsizetype characters);
    bool done() const { return from_ >= text_.size() || wanted_.isEmpty(); }
    const QList<qsizetype>& found() const { return found_; }
    const QString& text() const { return text_; }
    qsizetype wantedLength() const { return wanted_.size(); }

  private:
    QString text_;
    QString wanted_;
    Qt::CaseSensitivity cs_ = Qt::CaseSensitive;
    qsizetype from_ = 0;
    QList<qsizetype> found_;
};

// The line around a match, cut to a few characters either side and blanks trimmed.
QString lineAround(QStringView text, qsizetype at, qsizetype length);

} // namespace text_search
