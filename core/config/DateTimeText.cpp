#include "core/config/DateTimeText.h"

#include "core/config/CellTime.h"
#include "core/text/ClockSeconds.h"

namespace {

// Kept texts beyond this are made anew: a day has 86 400 seconds at most, so this is no limit in
// practice, only a bound.
constexpr qsizetype kMaxKept = 100000;

} // namespace

DateTimeTexts::DateTimeTexts(const QLocale& locale)
    : locale_(locale), timeFormat_(CellTime::withoutZone(locale.timeFormat(QLocale::LongFormat)))
{
}

QString DateTimeTexts::text(std::uint32_t clockSeconds)
{
    const std::uint32_t day = clockSeconds / clockseconds::kSecondsPerDay;
    const std::uint32_t second = clockSeconds % clockseconds::kSecondsPerDay;
    // The wall clock's fields, whatever the machine's zone.
    const auto time = [&] {
        auto found = times_.constFind(second);
        if (found != times_.cend())
            return *found;
        const QString text = locale_.toString(clockseconds::toDateTime(clockSeconds).time(), timeFormat_);
        if (times_.size() < kMaxKept)
            times_.insert(second, text);
        return text;
    };
    if (clockSeconds < clockseconds::kSecondsPerDay)
        return time();
    auto date = dates_.constFind(day);
    if (date == dates_.cend()) {
        const QString text = locale_.toString(clockseconds::toDateTime(clockSeconds).date(), QLocale::ShortFormat);
        if (dates_.size() >= kMaxKept)
            dates_.clear();
        date = dates_.insert(day, text);
    }
    if (second == 0)
        return *date;
    return *date + QLatin1Char(' ') + time();
}

QString dateTimeText(std::uint32_t clockSeconds)
{
    return DateTimeTexts().text(clockSeconds);
}
