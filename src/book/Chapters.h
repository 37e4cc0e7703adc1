// The chapter headings of a single-file novel, found by shape or by the user's rule.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

class QRegularExpression;

// The chapter headings of a single-file novel: "第十二章 风起", "楔子", "Chapter 12".
namespace chapters {

struct Chapter {
    int offset = 0; // where its line starts in the text
    QString title;  // the line, blanks and full-width blanks trimmed
    bool operator==(const Chapter&) const = default;
};

// Whether one line, as it stands in the text, is a heading: a short line of its own whose
// words have the shape headings take, not a sentence that starts like one.
bool isHeading(QStringView line);

// Every heading of the text in order, with offsets in the text as given (CR LF counts two).
QList<Chapter> find(QStringView text);
// The same by the user's own rule: a line, blanks trimmed, is a heading where the rule matches.
QList<Chapter> find(QStringView text, const QRegularExpression& rule);

// The chapter the offset lies in; -1 before the first heading or with none.
int indexAt(const QList<Chapter>& list, int offset);

// After an edit that made the text from `from` on `delta` characters longer (shorter when
// negative) and changed nothing before `from` nor from `oldTo` on (offsets before the edit):
// the headings in [from, oldTo) give way to `found` (offsets after the edit, within the
// lines the edit touched), and those after move by `delta`.
void followEdit(QList<Chapter>& list, int from, int oldTo, int delta, const QList<Chapter>& found);

} // namespace chapters
