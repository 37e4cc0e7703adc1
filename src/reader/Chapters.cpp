#include "Chapters.h"

#include <algorithm>

namespace chapters {
namespace {

// Longer lines are prose that happens to start like a heading.
constexpr qsizetype kMaxHeadingLength = 40;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\u00A0';
}

// Every character is looked at once: the common case, a character above CR, tests one value.
bool isLineEnd(char16_t c) {
    return c <= u'\r' ? (c == u'\n' || c == u'\r') : c == u'\u2029';
}

QStringView trimmed(QStringView s) {
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

QStringView skipBlanks(QStringView s) {
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    return s;
}

bool isNumeral(QChar c) {
    static const QStringView kChinese = u"零〇一二两三四五六七八九十百千万壹贰叁肆伍陆柒捌玖拾佰仟";
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９') || kChinese.contains(c);
}

QStringView skipNumerals(QStringView s) {
    while (!s.isEmpty() && isNumeral(s.front()))
        s = s.mid(1);
    return s;
}

// What may stand between a heading's marker and its title.
bool isSeparator(QChar c) {
    static const QStringView kSeparators = u" \t\u3000:：·.．、-—_（(【[「《";
    return kSeparators.contains(c);
}

// After "第三章" these make a sentence about the chapter, not its heading.
bool continuesSentence(QChar c) {
    static const QStringView kWords =
        u"的了中里内是和与还都也就时后前之已讲说写完被把在到，,。！!？?；;";
    return kWords.contains(c);
}

// The rest of a line after its marker: nothing, or a title that is not a sentence.
bool titleTail(QStringView tail) {
    if (tail.isEmpty())
        return true;
    if (continuesSentence(tail.front()))
        return false;
    return !tail.contains(u'。');
}

// The rest after a word such as "楔子": nothing, or a separator and a title.
bool wordTail(QStringView tail) {
    return tail.isEmpty() || (isSeparator(tail.front()) && titleTail(skipBlanks(tail.mid(1))));
}

bool numberedHeading(QStringView s) {
    if (!s.startsWith(u'第'))
        return false;
    const QStringView afterFirst = skipBlanks(s.mid(1));
    const QStringView rest = skipNumerals(afterFirst);
    if (rest.size() == afterFirst.size())
        return false;
    const QStringView unitAndTail = skipBlanks(rest);
    static const QStringView kUnits = u"章回节卷部集篇";
    if (unitAndTail.isEmpty() || !kUnits.contains(unitAndTail.front()))
        return false;
    const QStringView tail = unitAndTail.mid(1);
    if (!tail.isEmpty() && isSeparator(tail.front()))
        return titleTail(skipBlanks(tail));
    return titleTail(tail);
}

bool wordHeading(QStringView s) {
    static const QStringView kWords[] = {u"序章", u"序言", u"序幕", u"序",   u"楔子",    u"引子",
                                         u"前言", u"尾声", u"后记", u"终章", u"完本感言"};
    for (QStringView word : kWords)
        if (s.startsWith(word))
            return wordTail(s.mid(word.size()));
    if (s.startsWith(u"番外")) {
        // "番外", "番外一", "番外篇：…"
        QStringView tail = skipNumerals(s.mid(2));
        if (tail.startsWith(u'篇'))
            tail = tail.mid(1);
        return tail.size() < s.size() - 2 ? titleTail(skipBlanks(tail)) : wordTail(tail);
    }
    return false;
}

bool isRoman(QChar c) {
    return QStringView(u"IVXLCDMivxlcdm").contains(c);
}

bool englishHeading(QStringView s) {
    for (QStringView word : {QStringView(u"Prologue"), QStringView(u"Epilogue")})
        if (s.startsWith(word, Qt::CaseInsensitive))
            return wordTail(s.mid(word.size()));
    if (!s.startsWith(u"Chapter", Qt::CaseInsensitive))
        return false;
    QStringView rest = s.mid(7);
    if (rest.isEmpty() || !isBlank(rest.front()))
        return false;
    rest = skipBlanks(rest);
    const qsizetype before = rest.size();
    while (!rest.isEmpty() && (rest.front().isDigit() || isRoman(rest.front())))
        rest = rest.mid(1);
    return rest.size() < before && wordTail(rest);
}

} // namespace

bool isHeading(QStringView line) {
    QStringView s = trimmed(line);
    if (s.isEmpty() || s.size() > kMaxHeadingLength)
        return false;
    if (s.startsWith(u"正文"))
        s = skipBlanks(s.mid(2));
    return numberedHeading(s) || wordHeading(s) || englishHeading(s);
}

QList<Chapter> find(QStringView text) {
    // Most lines are prose: a look at their first character rules them out.
    static const QStringView kFirstChars = u"第正序楔引前番尾后终完CcPpEe";
    QList<Chapter> found;
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* p = begin;
    while (p < end) {
        const char16_t* const lineStart = p;
        while (p < end && isBlank(QChar(*p)))
            ++p;
        const bool candidate = p < end && kFirstChars.contains(QChar(*p));
        while (p < end && !isLineEnd(*p))
            ++p;
        if (candidate) {
            const QStringView line(lineStart, p);
            if (isHeading(line))
                found.append({int(lineStart - begin), trimmed(line).toString()});
        }
        if (p + 1 < end && p[0] == u'\r' && p[1] == u'\n')
            ++p;
        ++p;
    }
    return found;
}

int indexAt(const QList<Chapter>& list, int offset) {
    const auto after = std::upper_bound(list.cbegin(), list.cend(), offset,
                                        [](int o, const Chapter& c) { return o < c.offset; });
    return int(after - list.cbegin()) - 1;
}

} // namespace chapters
