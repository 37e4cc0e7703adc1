// Comparing names run by run: digits by value, other text without regard to case.
#include "NaturalOrder.h"

#include <QString>

namespace natural_order {
namespace {

qsizetype digitRun(QStringView s, qsizetype from) {
    qsizetype end = from;
    while (end < s.size() && s[end].isDigit())
        ++end;
    return end - from;
}

// Two runs of digits by value: leading zeros dropped, then the longer is larger, then digit
// by digit (any script's digits, by their values).
int compareNumbers(QStringView a, QStringView b) {
    auto significant = [](QStringView d) {
        qsizetype i = 0;
        while (i + 1 < d.size() && d[i].digitValue() == 0)
            ++i;
        return d.mid(i);
    };
    const QStringView x = significant(a), y = significant(b);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    for (qsizetype i = 0; i < x.size(); ++i)
        if (const int d = x[i].digitValue() - y[i].digitValue(); d != 0)
            return d;
    return 0;
}

} // namespace

int compare(QStringView a, QStringView b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const qsizetype da = digitRun(a, i), db = digitRun(b, j);
        if (da > 0 && db > 0) {
            if (const int c = compareNumbers(a.mid(i, da), b.mid(j, db)); c != 0)
                return c;
            i += da;
            j += db;
            continue;
        }
        if (const int c = a.mid(i, 1).compare(b.mid(j, 1), Qt::CaseInsensitive); c != 0)
            return c;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Names equal but for case or leading zeros still have one fixed order.
    return a.compare(b, Qt::CaseSensitive);
}

} // namespace natural_order
