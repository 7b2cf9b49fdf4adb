#include "core/calibration/ClockCorrection.h"

#include "core/calibration/NumberText.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace calib {

QString correctionText(std::int8_t code)
{
    return QLocale::c().toString(code * kCorrectionStep, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

CorrectionEntry parseCorrection(const QString& text)
{
    using Error = CorrectionEntry::Error;
    const std::optional<double> seconds = parseNumber(text);
    if (!seconds)
        return {Error::NotANumber, 0};
    if (*seconds > kCorrectionLimit || *seconds < -kCorrectionLimit)
        return {Error::OutOfRange, 0};
    const double steps = std::trunc(*seconds / kCorrectionStep);
    return {Error::None, static_cast<std::int8_t>(std::clamp(steps, -128.0, 127.0))};
}

} // namespace calib
