#include "core/text/TimeLabels.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

constexpr double kDay = 86400;
// A midnight, so "same day" depends only on the offsets below.
constexpr double kMidnight = 19737 * kDay;

struct LabelCase
{
    const char* name;
    double from; // seconds after kMidnight
    double span; // seconds
    const char* format;
    double step;
};

} // namespace

TEST(TimeLabels, SpanBoundaries)
{
    const LabelCase cases[] = {
        {"under 15 minutes", 3600, 899, "hh:mm:ss", 1},
        {"exactly 15 minutes", 3600, 900, "hh:mm", 60},
        {"6 hours less a second", 0, 6 * 3600 - 1, "hh:mm", 60},
        {"exactly 6 hours, one day", 3600, 6 * 3600, "hh 'ч'", 3600},
        {"10 hours within one day", 3600, 10 * 3600, "hh 'ч'", 3600},
        {"10 hours across midnight", 20 * 3600, 10 * 3600, "dd-MMM hh 'ч'", 3600},
        {"exactly 1 day", 0, kDay, "dd-MMM hh 'ч'", 3600},
        {"5 days less a second", 0, 5 * kDay - 1, "dd-MMM hh 'ч'", 3600},
        {"exactly 5 days", 0, 5 * kDay, "dd-MMM", kDay},
        {"a month", 0, 31 * kDay, "dd-MMM", kDay},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const timelabels::Choice choice = timelabels::choose(kMidnight + c.from, kMidnight + c.from + c.span);
        EXPECT_EQ(choice.format, QString::fromUtf8(c.format));
        EXPECT_EQ(choice.stepSeconds, c.step);
    }
}

// The hour word is the program's language's, and none of its letters is taken for a field ("h"
// alone would be read as the hour again).
TEST(TimeLabels, HourSuffixIsShownLiterally)
{
    const QDateTime at(QDate(2024, 1, 15), QTime(14, 0), QTimeZone::utc());
    const struct
    {
        const char* suffix;
        const char* shown;
    } cases[] = {{"ч", "14 ч"}, {"h", "14 h"}, {"o'clock", "14 o'clock"}};
    for (const auto& c : cases) {
        const timelabels::Choice choice = timelabels::choose(kMidnight + 3600, kMidnight + 11 * 3600, QString::fromUtf8(c.suffix));
        EXPECT_EQ(QLocale(QLocale::English).toString(at, choice.format), QString::fromUtf8(c.shown)) << c.suffix;
    }
}
