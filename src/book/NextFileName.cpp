// Stepping the trailing number of a file name to guess the next or the previous one.
#include "NextFileName.h"

#include "platform/FileSystem.h"
#include "shell/Rules.h"

namespace {

QString decimal(double value) {
    return QString::number(value, 'f', 0);
}

} // namespace

NextFileCandidates nextFileCandidates(const QString& currentFile, int direction) {
    // With no separator, sep is -1: folder becomes empty and the whole text is taken as the name.
    const qsizetype sep = currentFile.lastIndexOf(fs::kSeparator);
    const QString folder = currentFile.left(sep + 1);
    const QString fileName = rules::trimBlanks(QStringView(currentFile).mid(sep + 1));
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    // The scan walks back over the stem's trailing ASCII digits only; for 卷12 it stops with
    // runStart at 1.
    qsizetype runStart = stem.size();
    while (runStart > 0 && stem[runStart - 1] >= u'0' && stem[runStart - 1] <= u'9')
        --runStart;
    const QString prefix = rules::trimBlanks(QStringView(stem).left(runStart));
    // With no trailing digits the value is 0, so the candidates become 1 and 2 going forward.
    // Leading zeros do not survive: 第007 with direction 1 gives 第8.txt and 第9.txt.
    const double value = runStart < stem.size() ? stem.mid(runStart).toDouble() : 0;
    const auto candidate = [&](int step) {
        return folder + prefix + decimal(value + step) + QStringLiteral(".txt");
    };
    return {candidate(direction), candidate(2 * direction)};
}
