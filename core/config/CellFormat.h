#pragma once
// How the settings cells write dates, times and numbers: the default locale's short date and long
// time formats (without a time zone: clock times have none), so that Save and the date and time
// editors read back exactly what a fill wrote.
#include <QDate>
#include <QString>
#include <cstdint>

namespace cellformat {

QString timeFormat();
// The editors show four-digit years; cells keep the locale's own short date.
QString editorDateFormat();

// A duration or time of day in seconds as a time of day (whole days are dropped).
QString timeOfDay(std::uint32_t seconds);
QString date(const QDate& date);
// General number format with the locale's decimal separator.
QString number(double value);

} // namespace cellformat
