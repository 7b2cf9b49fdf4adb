/*
 * Checks dateTimeText under Russian and US locales. A value at midnight prints only the date, a
 * value below one day prints only the time (3723 = 1 h 2 min 3 s → 01:02:03), and any other value
 * prints both. Each case runs under its own default locale.
 */
#include "core/text/ClockSeconds.h"
#include "core/config/DateTimeText.h"
#include "tests/support/QStringPrinter.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class LocaleScope
{
public:
    // previous_ is default-constructed before this body runs, so it captures the prior default
    // locale, and the destructor restores it.
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

std::uint32_t at(int y, int m, int d, int hh, int mm, int ss)
{
    // Builds the time in UTC and converts it to clock seconds, so the expected text does not
    // depend on the machine's time zone.
    return clockseconds::fromDateTime(QDateTime(QDate(y, m, d), QTime(hh, mm, ss), Qt::UTC));
}

} // namespace

TEST(DateTimeText, DateAloneAtMidnightTimeAloneBelowOneDay)
{
    struct Case
    {
        QLocale locale;
        std::uint32_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), at(2024, 1, 15, 12, 0, 5), "15.01.2024 12:00:05"},
        {QLocale(QLocale::Russian, QLocale::Russia), at(2024, 3, 31, 0, 0, 0), "31.03.2024"},
        {QLocale(QLocale::Russian, QLocale::Russia), 3723, "01:02:03"},
        {QLocale(QLocale::Russian, QLocale::Russia), at(2024, 3, 10, 2, 30, 0), "10.03.2024 02:30:00"},
        {QLocale(QLocale::English, QLocale::UnitedStates), at(2024, 1, 15, 13, 0, 5), "1/15/24 1:00:05 PM"},
        {QLocale(QLocale::English, QLocale::UnitedStates), at(2024, 1, 15, 0, 0, 0), "1/15/24"},
    };
    for (const Case& c : cases) {
        const LocaleScope scope(c.locale);
        EXPECT_EQ(dateTimeText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
    }
}
