// The names of the files before and after a document in a numbered series.
#pragma once

#include <QString>

// The files before and after a document in a numbered series: the trailing number of its
// name stepped by one (first candidate) or two (second), always with ".txt".
struct NextFileCandidates {
    QString first;
    QString second;
};

NextFileCandidates nextFileCandidates(const QString& currentFile, int direction);
