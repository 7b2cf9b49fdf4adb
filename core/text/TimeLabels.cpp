#include "core/text/TimeLabels.h"

#include "core/text/ClockSeconds.h"

#include <cmath>

namespace timelabels {

namespace {

constexpr double kMinute = 60;
constexpr double kHour = 3600;

} // namespace

QString quoted(QString text)
{
    const QChar quote = QLatin1Char('\'');
    return quote + text.replace(quote, QStringLiteral("''")) + quote;
}

Choice choose(double minKey, double maxKey, const QString& hourSuffix)
{
    const double span = maxKey - minKey;
    const QString hour = QStringLiteral("hh ") + quoted(hourSuffix);
    const QString dayAndHour = QStringLiteral("dd-MMM ") + hour;
    if (span >= 5 * clockseconds::kSecondsPerDay)
        return {QStringLiteral("dd-MMM"), clockseconds::kSecondsPerDay};
    if (span >= clockseconds::kSecondsPerDay)
        return {dayAndHour, kHour};
    if (span >= clockseconds::kSecondsPerDay / 4) {
        const bool sameDay = std::floor(minKey / clockseconds::kSecondsPerDay) == std::floor(maxKey / clockseconds::kSecondsPerDay);
        return {sameDay ? hour : dayAndHour, kHour};
    }
    if (span >= clockseconds::kSecondsPerDay / 96)
        return {QStringLiteral("hh:mm"), kMinute};
    return {QStringLiteral("hh:mm:ss"), 1};
}

} // namespace timelabels
