// Cutting the next step of text for safe reading, and where the following one starts.
#include "Feeder.h"

#include "shell/Rules.h"

#include <cmath>
#include <limits>

namespace feeder {

int stepChars(double value) {
    const double even = 2 * std::floor(value / 2);
    if (!std::isfinite(even))
        return 0;
    return int(std::clamp(even, double(std::numeric_limits<int>::min() + 1),
                          double(std::numeric_limits<int>::max() - 1)));
}

std::optional<int> intervalMs(double seconds) {
    const double ms = rules::roundHalfEven(seconds * 1000);
    if (!(ms >= 0 && ms <= 65535))
        return std::nullopt;
    return int(ms);
}

namespace {

bool pairAt(const QString& text, qsizetype i) { // a surrogate pair ends at i
    return i > 0 && i < text.size() && text[i - 1].isHighSurrogate() && text[i].isLowSurrogate();
}

} // namespace

Step cut(const QString& readText, qint64 readPos, int stepChars) {
    if (readPos > qint64(readText.size()) + stepChars)
        return {true, {}};
    qint64 start = std::max<qint64>(readPos - 1, 0);
    qint64 end = std::min<qint64>(start + std::max(stepChars, 0), readText.size());
    if (start >= readText.size() || stepChars <= 0)
        return {false, {}};
    if (pairAt(readText, start))
        --start; // the pair the step before left over
    if (pairAt(readText, end))
        --end;
    QString step = readText.mid(start, end - start);
    step.remove(u'\r').remove(u'\n');
    step = rules::trimBlanks(step);
    if (step.size() > kMaxShownChars)
        step.truncate(step[kMaxShownChars - 1].isHighSurrogate() ? kMaxShownChars - 1
                                                                 : kMaxShownChars);
    return {false, step};
}

} // namespace feeder
