#include "Splitter.h"

#include "shell/Rules.h"

#include <cmath>
#include <limits>

namespace splitter {
namespace {

constexpr qsizetype kSentenceSlack = 50; // characters a cut may move back to reach a "。"
constexpr QChar kFullStop = QChar(0x3002);
// The maker's address would follow "精心制作！"; this program has none to name.
const QString kFooter = QStringLiteral(
    "<<<‘青灯阁’阅读器为您分割，安全第一，方便快捷，实用至上。“林间客”精心制作！>>>");

} // namespace

QStringList SplitIntoParts(const QString& text, int partLength) {
    if (partLength < 0)
        return {}; // a negative count of parts: none
    const QString s = rules::trimBlanks(text);
    const qsizetype n = partLength > 0 ? text.size() / partLength : 0;
    QStringList bodies;
    QString carry;
    for (qsizetype j = 0; j <= n; ++j) {
        const qsizetype start = j * qsizetype(partLength);
        const QString chunk = rules::trimBlanks(
            start < s.size() ? QStringView(s).mid(start, partLength) : QStringView());
        const qsizetype p = chunk.lastIndexOf(kFullStop) + 1; // 1-based, 0 when none
        if (p >= chunk.size() - kSentenceSlack) {
            bodies.append(rules::trimBlanks(carry + chunk.left(p)));
            carry = rules::trimBlanks(QStringView(chunk).mid(p));
        } else {
            bodies.append(carry + chunk);
            carry.clear();
        }
    }
    bodies.last() += carry; // the end of the text is never lost
    return bodies;
}

QString partFileText(const QString& body) {
    return body + QStringLiteral("\r\n") + kFooter + QStringLiteral("\r\n");
}

QString sizeEstimate(double charactersPerPart) {
    const double kb = std::floor(charactersPerPart / 512 + 1);
    const QString number = std::isfinite(kb) && std::abs(kb) < 1e15 ? QString::number(qint64(kb))
                                                                    : QStringLiteral("?");
    return QStringLiteral("约") + number + u'K';
}

} // namespace splitter
