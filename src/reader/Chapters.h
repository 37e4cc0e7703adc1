#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The chapter headings of a single-file novel: "第十二章 风起", "楔子", "Chapter 12".
namespace chapters {

struct Chapter {
    int offset = 0; // where its line starts in the text
    QString title;  // the line, blanks and full-width blanks trimmed
};

// Whether one line, as it stands in the text, is a heading: a short line of its own.
bool isHeading(QStringView line);

// Every heading of the text in order, with offsets in the text as given (CR LF counts two).
QList<Chapter> find(QStringView text);

// The chapter the offset lies in; -1 before the first heading or with none.
int indexAt(const QList<Chapter>& list, int offset);

} // namespace chapters
