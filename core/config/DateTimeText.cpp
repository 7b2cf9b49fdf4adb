#include "core/config/DateTimeText.h"

#include "core/config/CellTime.h"
#include "core/text/ClockSeconds.h"

#include <QLocale>

QString dateTimeText(std::uint32_t clockSeconds)
{
    const QLocale locale;
    // The wall clock's fields, whatever the machine's zone.
    const QDateTime wall = clockseconds::toDateTime(clockSeconds);
    const QString timeFormat = CellTime::withoutZone(locale.timeFormat(QLocale::LongFormat));
    if (clockSeconds < clockseconds::kSecondsPerDay)
        return locale.toString(wall.time(), timeFormat);
    const QString date = locale.toString(wall.date(), QLocale::ShortFormat);
    if (clockSeconds % clockseconds::kSecondsPerDay == 0)
        return date;
    return date + QLatin1Char(' ') + locale.toString(wall.time(), timeFormat);
}
