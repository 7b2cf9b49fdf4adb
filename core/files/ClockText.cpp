#include "core/files/ClockText.h"

#include "core/config/CellTime.h"
#include "core/text/ClockSeconds.h"

#include <QDate>
#include <algorithm>
#include <QTime>

namespace {

using clockseconds::kSecondsPerDay;

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

struct CivilDate
{
    std::int64_t year;
    int month;
    int day;
};

// Days since 1970-01-01 to the proleptic Gregorian date (the usual era arithmetic).
CivilDate civilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

void putDigits(char* out, std::int64_t value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
}

} // namespace

void ClockText::isoChars(char (&out)[kIsoLength], std::int64_t clockSeconds)
{
    const std::int64_t days = floorDiv(clockSeconds, kSecondsPerDay);
    const std::int64_t second = clockSeconds - days * kSecondsPerDay;
    const CivilDate date = civilFromDays(days);
    putDigits(out, std::clamp<std::int64_t>(date.year, 0, 9999), 4);
    out[4] = '-';
    putDigits(out + 5, date.month, 2);
    out[7] = '-';
    putDigits(out + 8, date.day, 2);
    out[10] = 'T';
    putDigits(out + 11, second / 3600, 2);
    out[13] = ':';
    putDigits(out + 14, second / 60 % 60, 2);
    out[16] = ':';
    putDigits(out + 17, second % 60, 2);
}

QString ClockText::iso(std::int64_t clockSeconds)
{
    char text[kIsoLength];
    isoChars(text, clockSeconds);
    return QString::fromLatin1(text, kIsoLength);
}

ClockText::ClockText(const QLocale& locale)
    : locale_(locale)
    , timeFormat_(CellTime::withoutZone(locale.timeFormat(QLocale::LongFormat)))
{
}

QString ClockText::localDateTime(std::int64_t clockSeconds)
{
    const std::int64_t days = floorDiv(clockSeconds, kSecondsPerDay);
    const auto second = static_cast<std::size_t>(clockSeconds - days * kSecondsPerDay);
    if (days != day_) {
        day_ = days;
        dateText_ = locale_.toString(QDate(1970, 1, 1).addDays(days), QLocale::ShortFormat)
                  + QLatin1Char(' ');
    }
    // A day's texts take 2 MB: made for a writer that does use the locale form.
    if (timeTexts_.empty())
        timeTexts_.resize(kSecondsPerDay);
    QString& time = timeTexts_[second];
    if (time.isEmpty())
        time = locale_.toString(QTime::fromMSecsSinceStartOfDay(int(second) * 1000), timeFormat_);
    return dateText_ + time;
}
