// The wrapping search for the next match, and the sliced search for every match with its line.
#include "TextSearch.h"

#include <algorithm>

namespace text_search {
namespace {

constexpr qsizetype kBefore = 12; // characters of the line shown before a match
constexpr qsizetype kAfter = 28;  // and after it

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

// The blanks trimmed include the ideographic space U+3000.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

// The first match starting in [from, before).
qsizetype firstIn(QStringView text, QStringView wanted, qsizetype from, qsizetype before,
                  Qt::CaseSensitivity cs) {
    // A match that starts before `before` may run past it, so the searched prefix reaches
    // wanted.size() - 1 further. With wanted of 3 and before 50, end is 52: a match at 49 is
    // found, and one at 50 is not.
    const qsizetype end = std::min(text.size(), before + wanted.size() - 1);
    // A window shorter than wanted cannot hold a match.
    if (from >= end)
        return -1;
    return text.first(end).indexOf(wanted, from, cs);
}

// The last match starting in [from, before).
qsizetype lastIn(QStringView text, QStringView wanted, qsizetype from, qsizetype before,
                 Qt::CaseSensitivity cs) {
    if (before <= from)
        return -1;
    // The window runs from `from` to the end of the last match allowed; searching back from before
    // - 1 - from keeps each match's start below `before`.
    const QStringView window = text.mid(from, std::min(text.size(), before - 1 + wanted.size()) - from);
    const qsizetype found = window.lastIndexOf(wanted, before - 1 - from, cs);
    return found < 0 ? -1 : from + found;
}

} // namespace

Qt::CaseSensitivity sensitivity(QStringView wanted, bool matchCase) {
    if (matchCase)
        return Qt::CaseSensitive;
    // A character counts as cased when its lower or upper form differs from itself; Chinese text
    // has none, so it stays CaseSensitive and gives the same matches.
    const bool cased = std::any_of(wanted.begin(), wanted.end(), [](QChar c) {
        return c.toLower() != c || c.toUpper() != c;
    });
    return cased ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

Hit next(QStringView text, QStringView wanted, qsizetype from, bool forward,
         Qt::CaseSensitivity cs) {
    // An empty word, or one longer than the text, matches nothing.
    if (wanted.isEmpty() || wanted.size() > text.size())
        return {};
    from = std::clamp<qsizetype>(from, 0, text.size());
    if (forward) {
        // Forward looks over [from, end) first, then wraps over the matches that start before
        // `from`.
        if (const qsizetype at = firstIn(text, wanted, from, text.size(), cs); at >= 0)
            return {at, false};
        if (const qsizetype at = firstIn(text, wanted, 0, from, cs); at >= 0)
            return {at, true};
    } else {
        // Backward looks at matches starting before `from`, then wraps over the ones starting at
        // `from` or later.
        if (const qsizetype at = lastIn(text, wanted, 0, from, cs); at >= 0)
            return {at, false};
        if (const qsizetype at = lastIn(text, wanted, from, text.size(), cs); at >= 0)
            return {at, true};
    }
    return {};
}

AllMatches::AllMatches(QString text, QString wanted, Qt::CaseSensitivity cs)
    : text_(std::move(text)), wanted_(std::move(wanted)), cs_(cs) {}

bool AllMatches::step(qsizetype characters) {
    if (done())
        return false;
    // Each step covers at least one character, so every call moves on; `before` never passes the
    // text's end.
    const qsizetype before = std::min(text_.size(), from_ + std::max<qsizetype>(characters, 1));
    for (qsizetype at = firstIn(text_, wanted_, from_, before, cs_); at >= 0;
         at = firstIn(text_, wanted_, from_, before, cs_)) {
        found_.append(at);
        // The search resumes after each match, so matches never overlap: "aa" in "aaaa" is found
        // at 0 and 2.
        from_ = at + wanted_.size();
    }
    // The last match may end beyond `before`; from_ moves up to `before` only when it is still
    // below it.
    from_ = std::max(from_, before);
    return !done();
}

QString lineAround(QStringView text, qsizetype at, qsizetype length) {
    at = std::clamp<qsizetype>(at, 0, text.size());
    qsizetype from = at;
    // The start goes back at most kBefore characters and stops after a line end.
    while (from > 0 && at - from < kBefore && !isLineEnd(text[from - 1]))
        --from;
    qsizetype to = std::min(text.size(), at + length);
    // The end starts after the match and goes at most kAfter characters further, stopping before a
    // line end.
    while (to < text.size() && to - at - length < kAfter && !isLineEnd(text[to]))
        ++to;
    QStringView line = text.mid(from, to - from);
    while (!line.isEmpty() && isBlank(line.front()))
        line = line.mid(1);
    while (!line.isEmpty() && isBlank(line.back()))
        line.chop(1);
    return line.toString();
}

} // namespace text_search
