/*
 * Turns the clock correction byte into comma-decimal seconds per day, and typed text back into a
 * byte, rejecting text that is not a number or lies beyond ±kCorrectionLimit.
 */
#include "core/calibration/ClockCorrection.h"

#include "core/calibration/NumberText.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace calib {

QString correctionText(std::int8_t code)
{
    // For example, code -128 gives -128 × 0.17578125 = -22.5, shown as "-22,50".
    return QLocale::c().toString(code * kCorrectionStep, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

CorrectionEntry parseCorrection(const QString& text)
{
    using Error = CorrectionEntry::Error;
    std::optional<double> seconds = parseNumber(text);
    bool overflow = !seconds && overflows(text);
    // The field shows a decimal comma whatever the locale, so that form is taken in every one.
    if (!seconds && text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('.'))) {
        QString shown = text.trimmed();
        shown.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double value = QLocale::c().toDouble(shown, &ok);
        if (ok && std::isfinite(value))
            seconds = value;
        overflow = overflow || (!ok && std::isinf(value));
    }
    if (!seconds)
        return {overflow ? Error::OutOfRange : Error::NotANumber, 0};
    if (*seconds > kCorrectionLimit || *seconds < -kCorrectionLimit)
        return {Error::OutOfRange, 0};
    // Truncation toward zero: 1.0 s/day is 5.69 steps, stored as 5.
    const double steps = std::trunc(*seconds / kCorrectionStep);
    // 22.5 divides to exactly 128 steps, which is clamped to 127.
    return {Error::None, static_cast<std::int8_t>(std::clamp(steps, -128.0, 127.0))};
}

} // namespace calib
