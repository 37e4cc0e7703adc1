// Trimming, number prefixes, half-even rounding, range-checked integers and flag text.
#include "Rules.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace rules {

QString trimBlanks(QStringView text) {
    qsizetype b = 0, e = text.size();
    // Only U+0020 counts as a blank: "\t a " keeps its tab and gives "\t a".
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b).toString();
}

QString trimBlanks(QString&& text) {
    const QStringView view(text); // reading through the string itself would copy a shared one
    qsizetype b = 0, e = view.size();
    while (b < e && view[b] == u' ')
        ++b;
    while (e > b && view[e - 1] == u' ')
        --e;
    // The end is cut before the front is removed, so the removal moves only kept characters. For "
    // ab ", b is 2 and e is 4, giving "ab".
    text.truncate(e);
    text.remove(0, b);
    return std::move(text);
}

// Leading blanks are skipped, then an optional sign, digits and a single "." are scanned; a second
// "." or any other character stops the scan. "  -12.5kg" reads as -12.5, "1.2.3" reads as 1.2, and
// "+" or "." alone read as 0.
double numericPrefix(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool dot = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !dot)
            dot = true;
        else
            break;
    }
    if (!digits)
        return 0;
    return text.mid(start, i - start).toString().toDouble();
}

double roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return floor + 1;
    if (diff < 0.5)
        return floor;
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is
    // -3, which is odd, so the result is -2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

namespace {

std::optional<double> wholeNumber(QStringView text) {
    // Unlike trimBlanks, this trims all whitespace, and everything left must be a number.
    // Infinities and NaN are refused.
    const QString t = text.toString().trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

template <typename T> std::optional<T> inRange(double rounded) {
    // The rounded value is compared as a double against the type's limits, so 32768 gives nullopt
    // for qint16 instead of wrapping.
    if (rounded < std::numeric_limits<T>::min() || rounded > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(rounded);
}

} // namespace

std::optional<qint32> toInt32(QStringView text) {
    const std::optional<double> v = wholeNumber(text);
    return v ? toInt32(*v) : std::nullopt;
}

std::optional<qint32> toInt32(double value) {
    return std::isfinite(value) ? inRange<qint32>(roundHalfEven(value)) : std::nullopt;
}

std::optional<qint16> toInt16(double value) {
    return std::isfinite(value) ? inRange<qint16>(roundHalfEven(value)) : std::nullopt;
}

std::optional<bool> parseFlag(QStringView text) {
    // Words are checked before numbers: "TRUE" is true, "2" and "0.5" are true, "0" is false, and
    // "yes" is nullopt.
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> v = wholeNumber(text);
    return v ? std::optional<bool>(*v != 0) : std::nullopt;
}

QString flagText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString decimalText(double value) {
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    // Fixed notation with the fewest digits that read back as the same number: an exponent
    // ("1e-08") would read back as its mantissa alone.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

qint64 sizeClass(qint64 bytes) {
    // Integer division, then one more: 0 and 1023 bytes are class 1, and 1024 bytes is class 2.
    return bytes / 1024 + 1;
}

} // namespace rules
