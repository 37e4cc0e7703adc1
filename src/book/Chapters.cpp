// Telling a heading line from prose by its numerals, separators and length, across the text.
#include "Chapters.h"

#include <QRegularExpression>

#include <algorithm>

namespace chapters {
namespace {

// Longer lines are prose that happens to start like a heading.
constexpr qsizetype kMaxLineLength = 60;
constexpr qsizetype kMaxTitleLength = 30;
// A title run on without a separator ("第一章初入江湖") is short, or it is a sentence.
constexpr qsizetype kMaxRunOnTitleLength = 16;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\u00A0';
}

// Every character is looked at once: the common case, a character above CR, tests one value.
bool isLineEnd(char16_t c) {
    return c <= u'\r' ? (c == u'\n' || c == u'\r') : c == u'\u2029';
}

QStringView skipBlanks(QStringView s) {
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    return s;
}

QStringView trimmed(QStringView s) {
    s = skipBlanks(s);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

bool isNumeral(QChar c) {
    static const QStringView kChinese =
        u"零〇一二两三四五六七八九十百千万廿卅壹贰叁肆伍陆柒捌玖拾佰仟";
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９') || kChinese.contains(c);
}

QStringView skipNumerals(QStringView s) {
    while (!s.isEmpty() && isNumeral(s.front()))
        s = s.mid(1);
    return s;
}

// What stands between a heading's number and its title.
bool isSeparator(QChar c) {
    static const QStringView kSeparators = u" \t\u3000\u00A0:：、·.．-—_～~";
    return kSeparators.contains(c);
}

// A title may start right away in brackets: "第一章【初入江湖】".
bool isOpeningBracket(QChar c) {
    return QStringView(u"（(【[「《〖").contains(c);
}

bool isSentencePunctuation(QChar c) {
    return QStringView(u"，。！？；…,!?;").contains(c);
}

// Reader-appeal notes and part marks at the end: "（求月票）", "【二更】", "(上)".
QStringView withoutBracketedEnd(QStringView s) {
    static const QStringView kOpen = u"（(【[〖";
    static const QStringView kClose = u"）)】]〗";
    for (;;) {
        s = trimmed(s);
        if (s.isEmpty())
            return s;
        const qsizetype kind = kClose.indexOf(s.back());
        if (kind < 0)
            return s;
        const qsizetype open = s.lastIndexOf(kOpen[kind]);
        if (open <= 0)
            return s; // a title that is all brackets stays
        s = s.first(open);
    }
}

// A title after a separator: a name, not a sentence.
bool isTitle(QStringView title) {
    title = withoutBracketedEnd(title);
    return title.size() <= kMaxTitleLength && !title.contains(u'。') &&
           !(title.contains(u'，') && title.size() > kMaxTitleLength / 2);
}

// After "第三章" with no separator: a word that makes the line a sentence about the chapter
// ("第三章的", "第一回合", "第二节课", "第十部电影").
bool runsOnAsProse(QChar unit, QStringView tail) {
    static const QStringView kFunctionWords = u"的了里内就都也已被把和与时以之讲写读看完过呢吗吧啊";
    if (kFunctionWords.contains(tail.front()))
        return true;
    static const struct {
        char16_t unit;
        QStringView next;
    } kCompounds[] = {{u'回', u"合家来去到头答忆应复首归过"}, {u'节', u"课目日奏约省点"},
                      {u'部', u"分门队长电片作小手戏"},       {u'集', u"团合中体市结"},
                      {u'篇', u"文章幅论"},                   {u'卷', u"子入起走"},
                      {u'章', u"程法"},                       {u'话', u"说题语音"},
                      {u'幕', u"后布僚"}};
    for (const auto& c : kCompounds)
        if (c.unit == unit && c.next.contains(tail.front()))
            return true;
    return false;
}

// What follows a heading's number: nothing; a separator and a title; a bracketed title; or a
// short title run on directly.
bool headingTail(QChar unit, QStringView tail) {
    if (tail.isEmpty())
        return true;
    if (isSeparator(tail.front())) {
        while (!tail.isEmpty() && isSeparator(tail.front()))
            tail = tail.mid(1);
        return isTitle(tail);
    }
    if (isOpeningBracket(tail.front()))
        return isTitle(tail);
    const QStringView title = withoutBracketedEnd(tail);
    return !runsOnAsProse(unit, title.isEmpty() ? tail : title) &&
           title.size() <= kMaxRunOnTitleLength &&
           std::none_of(title.begin(), title.end(), isSentencePunctuation);
}

// "第十二章 …", "第 3 回", "第001章", "第贰拾章", "第二卷 东海 第一章 出海".
bool numberedHeading(QStringView s) {
    if (!s.startsWith(u'第'))
        return false;
    const QStringView number = skipBlanks(s.mid(1));
    const QStringView rest = skipBlanks(skipNumerals(number));
    if (rest.size() == skipBlanks(number).size() || rest.isEmpty())
        return false;
    static const QStringView kUnits = u"章回节卷部集篇话幕";
    return kUnits.contains(rest.front()) && headingTail(rest.front(), rest.mid(1));
}

// "卷一 东海", "卷三：归来".
bool volumeHeading(QStringView s) {
    if (!s.startsWith(u'卷'))
        return false;
    const QStringView rest = skipNumerals(s.mid(1));
    return rest.size() < s.size() - 1 &&
           (rest.isEmpty() || (isSeparator(rest.front()) && headingTail(u'卷', rest)));
}

// The rest after a word such as "楔子": nothing, or a separator or bracket and a title.
bool wordTail(QStringView tail) {
    return tail.isEmpty() ||
           ((isSeparator(tail.front()) || isOpeningBracket(tail.front())) &&
            headingTail(u'\0', tail));
}

bool namedSection(QStringView s) {
    static const QStringView kWords[] = {
        u"序章",     u"序言",     u"序幕",     u"楔子",     u"引子", u"引言",
        u"前言",     u"尾声",     u"后记",     u"终章",     u"大结局", u"完本感言",
        u"完结感言", u"上架感言", u"新书感言", u"序"};
    for (QStringView word : kWords)
        if (s.startsWith(word))
            return wordTail(s.mid(word.size()));
    if (s.startsWith(u"番外")) {
        // "番外", "番外一", "番外篇：…", "番外三 婚后"
        QStringView tail = skipNumerals(s.mid(2));
        if (tail.startsWith(u'篇'))
            tail = tail.mid(1);
        return tail.size() < s.size() - 2 ? (tail.isEmpty() || headingTail(u'\0', tail))
                                          : wordTail(tail);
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

// "正文", "正文卷", "VIP卷" and the like stand before the heading in many downloaded novels.
QStringView withoutPrefix(QStringView s) {
    static const QStringView kPrefixes[] = {u"正文卷", u"正文", u"VIP卷", u"VIP章节"};
    for (QStringView prefix : kPrefixes)
        if (s.startsWith(prefix, Qt::CaseInsensitive)) {
            const QStringView rest = s.mid(prefix.size());
            if (!rest.isEmpty() && (isSeparator(rest.front()) || rest.front() == u'第'))
                return skipBlanks(rest.mid(isSeparator(rest.front()) ? 1 : 0));
        }
    return s;
}

template <typename IsHeading> QList<Chapter> scan(QStringView text, IsHeading isHeadingLine) {
    QList<Chapter> found;
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* p = begin;
    while (p < end) {
        const char16_t* const lineStart = p;
        while (p < end && !isLineEnd(*p))
            ++p;
        const QStringView line(lineStart, p);
        if (isHeadingLine(line))
            found.append({int(lineStart - begin), trimmed(line).toString()});
        if (p + 1 < end && p[0] == u'\r' && p[1] == u'\n')
            ++p;
        ++p;
    }
    return found;
}

} // namespace

bool isHeading(QStringView line) {
    QStringView s = trimmed(line);
    if (s.isEmpty() || s.size() > kMaxLineLength)
        return false;
    s = withoutPrefix(s);
    return numberedHeading(s) || volumeHeading(s) || namedSection(s) || englishHeading(s);
}

QList<Chapter> find(QStringView text) {
    // Most lines are prose: a look at their first character rules them out.
    static const QStringView kFirstChars = u"第正卷序楔引前番尾后终完上新大VvCcPpEe";
    return scan(text, [](QStringView line) {
        const QStringView s = skipBlanks(line);
        return !s.isEmpty() && kFirstChars.contains(s.front()) && isHeading(line);
    });
}

QList<Chapter> find(QStringView text, const QRegularExpression& rule) {
    return scan(text, [&rule](QStringView line) {
        const QStringView s = trimmed(line);
        return !s.isEmpty() && rule.match(s).hasMatch();
    });
}

void followEdit(QList<Chapter>& list, int from, int oldTo, int delta,
                const QList<Chapter>& found) {
    const auto byOffset = [](const Chapter& c, int offset) { return c.offset < offset; };
    const auto first = std::lower_bound(list.begin(), list.end(), from, byOffset);
    const auto last = std::lower_bound(first, list.end(), oldTo, byOffset);
    for (auto after = last; after != list.end(); ++after)
        after->offset += delta;
    const qsizetype at = first - list.begin();
    list.remove(at, last - first);
    for (qsizetype i = 0; i < found.size(); ++i)
        list.insert(at + i, found[i]);
}

int indexAt(const QList<Chapter>& list, int offset) {
    const auto after = std::upper_bound(list.cbegin(), list.cend(), offset,
                                        [](int o, const Chapter& c) { return o < c.offset; });
    return int(after - list.cbegin()) - 1;
}

} // namespace chapters
