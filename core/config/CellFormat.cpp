#include "core/config/CellFormat.h"

#include "core/config/CellTime.h"
#include "core/text/ClockSeconds.h"

#include <QLocale>
#include <QTime>

namespace {

// Enough digits for every limit code's value, few enough to hide single-precision noise.
constexpr int kSignificantDigits = 7;

} // namespace

namespace cellformat {

QString timeFormat()
{
    return CellTime::withoutZone(QLocale().timeFormat(QLocale::LongFormat));
}

QString editorDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString timeOfDay(std::uint32_t seconds)
{
    const auto second = static_cast<int>(seconds % clockseconds::kSecondsPerDay);
    const QTime time = QTime::fromMSecsSinceStartOfDay(second * 1000);
    return QLocale().toString(time, timeFormat());
}

QString date(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString number(double value)
{
    return QLocale().toString(value, 'g', kSignificantDigits);
}

} // namespace cellformat
