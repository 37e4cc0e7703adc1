// Finding each part's cut, the closing line of a part, its bytes, and the size estimate.
#include "Splitter.h"

#include "platform/codec/Codec.h"
#include "shell/Rules.h"

#include <QRegularExpression>

#include <cmath>

namespace splitter {
namespace {

constexpr qsizetype kSentenceSlack = 50; // characters a cut may move back to reach a "。"
constexpr QChar kFullStop = QChar(0x3002);
// The maker's address would follow "精心制作！"; this program has none to name.
const QString kFooter = QStringLiteral(
    "<<<‘青灯阁’阅读器为您分割，安全第一，方便快捷，实用至上。“林间客”精心制作！>>>");
// The same line for code pages without simplified characters (Big5), never written as "?".
const QString kTraditionalFooter = QStringLiteral(
    "<<<‘青燈閣’閱讀器為您分割，安全第一，方便快捷，實用至上。“林間客”精心製作！>>>");

} // namespace

std::optional<int> partLength(const QString& box) {
    static const QRegularExpression whole(QStringLiteral("^\\+?[0-9]+$"));
    const QString text = rules::trimBlanks(box);
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < 1 || value > kLongestPart)
        return std::nullopt;
    return int(value);
}

qint64 partCount(qint64 textLength, int partLength) {
    if (partLength < 0)
        return 0; // a negative count of parts: none
    return (partLength > 0 ? textLength / partLength : 0) + 1;
}

PartCutter::PartCutter(const QString& text, int partLength)
    : s_(rules::trimBlanks(text)), length_(partLength), count_(partCount(text.size(), partLength)) {
}

qsizetype PartCutter::boundary(qint64 j) const {
    const qsizetype at = qsizetype(std::min<qint64>(j * length_, s_.size()));
    // Both halves of a surrogate pair go to the same chunk.
    if (at > 0 && at < s_.size() && s_[at - 1].isHighSurrogate() && s_[at].isLowSurrogate())
        return at + 1;
    return at;
}

bool PartCutter::next(QString& body) {
    if (j_ >= count_)
        return false;
    const qsizetype start = boundary(j_);
    const QString chunk = rules::trimBlanks(QStringView(s_).mid(start, boundary(j_ + 1) - start));
    ++j_;
    const qsizetype p = chunk.lastIndexOf(kFullStop) + 1; // 1-based, 0 when none
    if (p >= chunk.size() - kSentenceSlack) {
        body = rules::trimBlanks(carry_ + chunk.left(p));
        carry_ = rules::trimBlanks(QStringView(chunk).mid(p));
    } else {
        body = carry_ + chunk;
        carry_.clear();
    }
    if (j_ == count_)
        body += carry_; // the end of the text is never lost
    return true;
}

QStringList SplitIntoParts(const QString& text, int partLength) {
    QStringList bodies;
    PartCutter cutter(text, partLength);
    for (QString body; cutter.next(body);)
        bodies.append(body);
    return bodies;
}

QString closingLine(codec::Encoding encoding) {
    return codec::holds(encoding, kFooter) ? kFooter : kTraditionalFooter;
}

QString partFileText(const QString& body, codec::Encoding encoding) {
    return body + QStringLiteral("\r\n") + closingLine(encoding) + QStringLiteral("\r\n");
}

QByteArray partFileBytes(const QString& body, codec::DocumentEncoding encoding) {
    return codec::encodeDocument(partFileText(body, encoding.encoding), encoding);
}

QString sizeEstimate(double charactersPerPart) {
    const double kb = std::floor(charactersPerPart / 512 + 1);
    const QString number = std::isfinite(kb) && std::abs(kb) < 1e15 ? QString::number(qint64(kb))
                                                                    : QStringLiteral("?");
    return QStringLiteral("约") + number + u'K';
}

} // namespace splitter
