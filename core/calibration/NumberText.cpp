/*
 * Formats and parses calibration numbers in the user's default locale with grouping turned off.
 * Everything shown can be read back by the same locale, and only finite values are accepted.
 */
#include "core/calibration/NumberText.h"

#include <QLocale>
#include <cmath>

namespace calib {

namespace {

QLocale userLocale()
{
    QLocale locale;
    // Omitting group separators on output and rejecting them on input keeps a shown cell parsable
    // and refuses "1,000"-style text.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

QString fixedText(double value, int decimals)
{
    return userLocale().toString(value, 'f', decimals);
}

QString plainText(double value)
{
    // 'g' with 15 significant digits drops trailing zeros.
    return userLocale().toString(value, 'g', 15);
}

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    const double value = userLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool overflows(const QString& text)
{
    bool ok = false;
    // The conversion answers an infinity for a number beyond the range, 0 for other failures.
    const double value = userLocale().toDouble(text.trimmed(), &ok);
    // Only a failed parse that produced infinity counts as overflow; other failures, such as
    // letters, do not.
    return !ok && std::isinf(value);
}

QString checksumText(unsigned value)
{
    return QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

} // namespace calib
