#include "core/reports/ReportNumbers.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

using namespace reports;

// Every number on the page fits its room and carries no group separator, in any locale; a raw
// value is the whole number the logger recorded.
TEST(ReportNumbers, NoGroupsAndTooWideBecomesScientific)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case
    {
        QString text;
        const char* expected;
    };
    const Case cases[] = {
        {fixedNumber(7980.0, 2, russian), "7980,00"},
        {fixedNumber(65535.0, 2, german), "65535,00"},
        {fixedNumber(-1234567.891, 2, english), "-1234567.89"},
        {fixedNumber(99999999999.99, 2, russian), "99999999999,99"},
        {fixedNumber(2.3e29, 2, russian), "2,300E+29"},
        {fixedNumber(-2.3e29, 2, english), "-2.300E+29"},
        {fixedNumber(-1e300, 2, english), "-1.000E+300"},
        {fixedNumber(-0.001, 2, russian), "0,00"},
        {reportNumber(2.3e29f, 4, russian), "2,300E+29"},
        {reportNumber(-2.3e29f, 5, russian), "-2,3000E+29"},
        {reportNumber(1234.567f, 4, german), "1235"},
        {rawNumber(5.0, russian), "5"},
        {rawNumber(100.0, russian), "100"},
        {rawNumber(65535.0, german), "65535"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
        EXPECT_LE(c.text.size(), kNumberChars) << c.expected;
    }
    EXPECT_TRUE(fixedNumber(std::numeric_limits<double>::infinity(), 2, russian).isEmpty());
    EXPECT_TRUE(reportNumber(std::numeric_limits<float>::quiet_NaN(), 4, russian).isEmpty());
}
