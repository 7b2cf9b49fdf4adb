#include "core/reports/ReportNumbers.h"

#include <cmath>

namespace reports {

namespace {

QLocale withoutGroups(const QLocale& locale)
{
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l;
}

// `fixed` when it fits, else the value in scientific notation with as many mantissa digits as
// fit (at most `mantissaDecimals` after the point).
QString fitted(const QString& fixed, double value, int mantissaDecimals, const QLocale& locale)
{
    if (fixed.size() <= kNumberChars)
        return fixed;
    QString text;
    for (int d = mantissaDecimals; d >= 0; --d) {
        text = locale.toString(value, 'e', d);
        if (text.size() <= kNumberChars)
            break;
    }
    return text;
}

// "-0,00" reads as a reading below zero that is not there.
QString withoutNegativeZero(QString text, double rounded, const QLocale& locale)
{
    if (rounded == 0.0 && text.startsWith(locale.negativeSign()))
        text.remove(0, locale.negativeSign().size());
    return text;
}

} // namespace

QString reportNumber(float value, int significant, const QLocale& locale)
{
    if (!std::isfinite(value))
        return {};
    // One rounding, of the value as stored: to two decimals, fewer where the integer part already
    // uses up the significant digits.
    const double v = value;
    int decimals = 2;
    for (;;) {
        const double rounded = std::fabs(QString::number(v, 'f', decimals).toDouble());
        const int integerDigits = rounded < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(rounded))) + 1;
        if (decimals == 0 || integerDigits + decimals <= significant)
            break;
        --decimals;
    }
    const QLocale l = withoutGroups(locale);
    const double rounded = QString::number(v, 'f', decimals).toDouble();
    return fitted(withoutNegativeZero(l.toString(v, 'f', decimals), rounded, l), v, significant - 1, l);
}

QString fixedNumber(double value, int decimals, const QLocale& locale)
{
    if (!std::isfinite(value))
        return {};
    const QLocale l = withoutGroups(locale);
    const double rounded = QString::number(value, 'f', decimals).toDouble();
    return fitted(withoutNegativeZero(l.toString(value, 'f', decimals), rounded, l), value, 3, l);
}

QString rawNumber(double value, const QLocale& locale)
{
    return fixedNumber(value, 0, locale);
}

} // namespace reports
