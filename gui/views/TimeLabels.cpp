/*
 * Picks the date-time format and tick step of the time labels from the visible span, coarser as
 * the span grows.
 */
#include "gui/views/TimeLabels.h"

#include <cmath>

namespace timelabels {

namespace {

constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;

} // namespace

// Wraps text in single quotes and doubles any quote inside, so a date-time format shows it
// literally instead of reading its letters as fields.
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
    if (span >= 5 * kDay)
        return {QStringLiteral("dd-MMM"), kDay};
    if (span >= kDay)
        return {dayAndHour, kHour};
    // From six hours to a day, the date is dropped only when both ends have the same day number:
    // 10:00 to 16:00 of one day gives hours alone.
    if (span >= kDay / 4) {
        const bool sameDay = std::floor(minKey / kDay) == std::floor(maxKey / kDay);
        return {sameDay ? hour : dayAndHour, kHour};
    }
    // Spans of kDay/96 = 900 s and up label minutes.
    if (span >= kDay / 96)
        return {QStringLiteral("hh:mm"), kMinute};
    return {QStringLiteral("hh:mm:ss"), 1};
}

} // namespace timelabels
