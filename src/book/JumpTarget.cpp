// Reading what the user typed into "跳转" as a share of the book or a chapter's number.
#include "JumpTarget.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace jump_target {
namespace {

// A whole number in Chinese numerals up to the thousands (十二, 一百零五, 两千); nullopt for
// anything else.
std::optional<int> chineseNumber(QStringView digits) {
    // The index of a character in kDigits is its value, so 零 reads as 0 and 九 as 9.
    static const QString kDigits = QStringLiteral("零一二三四五六七八九");
    // total collects the parts already given a unit, and pending is the last digit still waiting
    // for one (-1 when there is none); for 一百零五, 一 then 百 adds 100, 零 is overwritten by 五, and 100
    // + 5 gives 105.
    int total = 0, pending = -1;
    for (const QChar c : digits) {
        if (const qsizetype d = kDigits.indexOf(c); d >= 0) {
            pending = int(d);
        } else if (c == u'两') {
            pending = 2;
        } else if (const int unit = c == u'十' ? 10 : c == u'百' ? 100 : c == u'千' ? 1000 : 0) {
            total += (pending < 0 ? 1 : pending) * unit; // 十二: the ten stands alone
            pending = -1;
        } else {
            return std::nullopt;
        }
    }
    // An empty input would otherwise fall through as 0, so it is refused here.
    if (digits.isEmpty())
        return std::nullopt;
    // A digit left over with no unit counts as ones, so 十二 gives 10 + 2; std::max turns an unused
    // -1 into nothing, so 两千 gives exactly 2000.
    return total + std::max(pending, 0);
}

} // namespace

std::optional<Target> parse(QStringView input) {
    QString text = input.trimmed().toString();
    // The full-width percent sign is folded into the ASCII one, so both forms take the share path.
    text.replace(u'％', u'%');
    if (text.endsWith(u'%')) {
        bool ok = false;
        const double share = text.chopped(1).trimmed().toDouble(&ok);
        // NaN passes both range comparisons, so it needs its own test.
        if (!ok || share < 0 || share > 100 || std::isnan(share))
            return std::nullopt;
        return Target{Target::Kind::Percent, share};
    }
    if (text.startsWith(u'第'))
        text.remove(0, 1);
    // Only one trailing unit character is dropped, so 第十二回 is left as 十二.
    if (!text.isEmpty() && QStringLiteral("章回节卷集").contains(text.back()))
        text.chop(1);
    bool ok = false;
    // Arabic digits are tried first; Chinese numerals are parsed only when toInt fails.
    int number = text.toInt(&ok);
    if (!ok) {
        const std::optional<int> chinese = chineseNumber(text);
        if (!chinese)
            return std::nullopt;
        number = *chinese;
    }
    // Chapters count from 1, so 0, 零 and negative numbers such as "-3" are refused.
    if (number < 1)
        return std::nullopt;
    return Target{Target::Kind::Chapter, double(number)};
}

std::optional<int> offsetOf(const Target& target, int length,
                            const QList<chapters::Chapter>& headings) {
    if (target.kind == Target::Kind::Percent)
        return std::clamp(int(std::lround(length * target.value / 100)), 0, length);
    // The chapter's number becomes a zero-based index into headings, so 第12章 looks at index 11.
    const qsizetype index = qsizetype(target.value) - 1;
    if (index < 0 || index >= headings.size())
        return std::nullopt;
    return headings[index].offset;
}

} // namespace jump_target
