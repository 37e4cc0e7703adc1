// Where a sentence starts and stops in Chinese (and the odd English) novel text.
#include "Sentences.h"

namespace sentences {
namespace {

bool isStop(QChar c) {
    switch (c.unicode()) {
    case u'。':
    case u'！':
    case u'？':
    case u'；':
    case u'…':
    case u'!':
    case u'?':
    case u';':
        return true;
    default:
        return false;
    }
}

bool isCloser(QChar c) {
    switch (c.unicode()) {
    case u'”':
    case u'’':
    case u'」':
    case u'』':
    case u'）':
    case u'》':
    case u'"':
    case u'\'':
    case u')':
        return true;
    default:
        return false;
    }
}

bool isComma(QChar c) {
    switch (c.unicode()) {
    case u'，':
    case u'、':
    case u'：':
    case u',':
    case u':':
        return true;
    default:
        return false;
    }
}

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator;
}

// Blanks of every width, and line ends: nothing to read, never the start of a sentence.
bool isGap(QChar c) {
    return c.isSpace() || isLineEnd(c);
}

// A full stop ends a sentence only before a blank or the end: 3.14 and www.x.cn go on.
bool endsAt(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (isStop(c))
        return true;
    return (c == u'.' || c == u'．') && (i + 1 == text.size() || isGap(text[i + 1]));
}

// Where a sentence beginning at `from` (not a gap) ends.
qsizetype endOf(QStringView text, qsizetype from) {
    const qsizetype limit = std::min(text.size(), from + kLongest);
    qsizetype lastComma = -1;
    for (qsizetype i = from; i < limit; ++i) {
        const QChar c = text[i];
        if (isLineEnd(c))
            return i;
        if (endsAt(text, i)) {
            qsizetype end = i + 1;
            // "！？", "……" and the quotes closed after them stay with the sentence, up to its
            // longest: a wall of marks after it is passed over as marks alone.
            while (end < text.size() && end < from + kLongest &&
                   (endsAt(text, end) || isCloser(text[end])))
                ++end;
            return end;
        }
        if (isComma(c))
            lastComma = i + 1;
    }
    if (limit == text.size())
        return limit;
    if (lastComma > from)
        return lastComma;
    // Never between the halves of a character outside the basic plane.
    return text[limit - 1].isHighSurrogate() ? limit - 1 : limit;
}

bool saysSomething(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].isLetterOrNumber() || text[i].isSurrogate())
            return true;
    return false;
}

} // namespace

std::optional<Sentence> next(QStringView text, qsizetype from) {
    qsizetype at = std::max<qsizetype>(from, 0);
    while (at < text.size()) {
        while (at < text.size() && isGap(text[at]))
            ++at;
        if (at == text.size())
            break;
        const qsizetype end = endOf(text, at);
        if (saysSomething(text.sliced(at, end - at)))
            return Sentence{at, end};
        at = end; // only marks ("……", "***"): a speaker given them would say nothing
    }
    return std::nullopt;
}

} // namespace sentences
