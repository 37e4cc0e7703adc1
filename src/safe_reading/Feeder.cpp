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

Step cut(const QString& readText, int readPos, int stepChars) {
    if (qint64(readPos) > qint64(readText.size()) + stepChars)
        return {true, {}};
    const qsizetype start = std::max<qsizetype>(readPos - 1, 0);
    QString step = start < readText.size() ? readText.mid(start, stepChars) : QString();
    step.remove(u'\r').remove(u'\n');
    return {false, rules::trimBlanks(step)};
}

} // namespace feeder
