// Making the shown text step by step, and mapping offsets back and forth through the steps.
#include "ShownText.h"

#include "IndexedText.h"

#include <algorithm>

void OffsetMap::keep(qsizetype length) {
    sourceLength_ += length;
    madeLength_ += length;
}

void OffsetMap::replace(qsizetype sourceLength, qsizetype madeLength) {
    if (sourceLength == madeLength)
        keep(sourceLength);
    else
        change(sourceLength, madeLength);
}

void OffsetMap::change(qsizetype sourceLength, qsizetype madeLength) {
    if (!changes_.empty() && changes_.back().source + changes_.back().sourceLength == sourceLength_) {
        changes_.back().sourceLength += sourceLength;
        changes_.back().madeLength += madeLength;
    } else {
        changes_.push_back({sourceLength_, sourceLength, madeLength_, madeLength});
    }
    sourceLength_ += sourceLength;
    madeLength_ += madeLength;
}

void OffsetMap::append(const OffsetMap& next) {
    qsizetype at = 0; // in the next text
    for (const Change& c : next.changes_) {
        keep(c.source - at);
        change(c.sourceLength, c.madeLength); // as it is: one of equal lengths made of several
        at = c.source + c.sourceLength;
    }
    keep(next.sourceLength_ - at);
}

// Maps `offset` from one side to the other: an offset at the start of a replaced range or
// inside it to the start of its replacement, any other by the distance from the end of the
// last change before it, so that the place just after what was added or left out is the same
// place on both sides; one out of the text to the nearest end.
qsizetype OffsetMap::map(const std::vector<Change>& changes, qsizetype offset, qsizetype fromLength,
                         qsizetype toLength, qsizetype Change::*from, qsizetype Change::*fromLen,
                         qsizetype Change::*to, qsizetype Change::*toLen) {
    if (offset <= 0)
        return 0;
    if (offset > fromLength)
        return toLength;
    auto after = std::upper_bound(changes.begin(), changes.end(), offset,
                                  [from](qsizetype o, const Change& c) { return o < c.*from; });
    if (after == changes.begin())
        return offset;
    const Change& c = *std::prev(after);
    if (offset < c.*from + c.*fromLen)
        return c.*to;
    return offset - (c.*from + c.*fromLen) + (c.*to + c.*toLen);
}

qsizetype OffsetMap::toMade(qsizetype source) const {
    return map(changes_, source, sourceLength_, madeLength_, &Change::source, &Change::sourceLength,
               &Change::made, &Change::madeLength);
}

qsizetype OffsetMap::toSource(qsizetype made) const {
    return map(changes_, made, madeLength_, sourceLength_, &Change::made, &Change::madeLength,
               &Change::source, &Change::sourceLength);
}

namespace shown_text {
namespace {

const QString kIndent = QStringLiteral("\u3000\u3000");

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

qsizetype leadingBlanks(QStringView line) {
    qsizetype n = 0;
    while (n < line.size() && isBlank(line[n]))
        ++n;
    return n;
}

// Calls `each` with every line of `text`: its own characters and the length of its line end.
template <typename Each> void forEachLine(QStringView text, Each each) {
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        qsizetype ending = 0;
        while (end < text.size() && (ending = lineEndLength(text, end)) == 0)
            ++end;
        each(text.sliced(at, end - at), ending);
        at = end + ending;
    }
}

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator;
}

} // namespace

MadeText pressBlankLines(QStringView text) {
    MadeText made;
    bool afterEmpty = false;
    forEachLine(text, [&](QStringView line, qsizetype ending) {
        const bool empty = leadingBlanks(line) == line.size();
        const QStringView whole(line.data(), line.size() + ending);
        if (empty && afterEmpty) {
            made.map.replace(whole.size(), 0);
        } else {
            made.text += whole;
            made.map.keep(whole.size());
        }
        afterEmpty = empty;
    });
    return made;
}

MadeText indent(QStringView text) {
    MadeText made;
    made.text.reserve(text.size() + text.size() / 32);
    forEachLine(text, [&](QStringView line, qsizetype ending) {
        const qsizetype blanks = leadingBlanks(line);
        if (blanks < line.size() && line.first(blanks) != kIndent) {
            made.text += kIndent;
            made.map.replace(blanks, kIndent.size());
            line = line.sliced(blanks);
        }
        made.text += QStringView(line.data(), line.size() + ending);
        made.map.keep(line.size() + ending);
    });
    return made;
}

qsizetype Map::toShown(qsizetype file) const {
    for (const OffsetMap& step : steps_)
        file = step.toMade(file);
    return file;
}

qsizetype Map::toFile(qsizetype shown) const {
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
        shown = step->toSource(shown);
    return shown;
}

qsizetype Map::fileLength() const {
    return steps_.empty() ? 0 : steps_.front().sourceLength();
}

qsizetype Map::shownLength() const {
    return steps_.empty() ? 0 : steps_.back().madeLength();
}

void Map::append(const Map& next) {
    if (steps_.empty()) {
        steps_ = next.steps_;
        return;
    }
    for (std::size_t i = 0; i < steps_.size() && i < next.steps_.size(); ++i)
        steps_[i].append(next.steps_[i]);
}

Shown make(QStringView text, const Options& options) {
    Shown shown;
    shown.text = text.toString();
    const auto step = [&shown](MadeText made) {
        shown.text = std::move(made.text);
        shown.map.addStep(std::move(made.map));
    };
    if (options.convert) {
        Converted converted = options.convert(shown.text);
        shown.text = std::move(converted.text);
        for (OffsetMap& map : converted.steps)
            shown.map.addStep(std::move(map));
    }
    if (options.pressBlankLines)
        step(pressBlankLines(shown.text));
    if (options.indent)
        step(indent(shown.text));
    if (!options.any()) {
        OffsetMap same;
        same.keep(text.size());
        shown.map.addStep(same);
    }
    return shown;
}

qsizetype pieceEnd(QStringView text, qsizetype from, qsizetype atLeast) {
    for (qsizetype at = std::max<qsizetype>(from + atLeast, from + 1); at < text.size(); ++at)
        if (isLineEnd(text[at - 1]) && !isLineEnd(text[at]) && !isBlank(text[at]))
            return at;
    return text.size();
}

} // namespace shown_text
