#pragma once
// Clock seconds as text at the speed of a whole memory: no QDateTime or time-zone object per
// record. The ISO form is formatted by hand from the broken-down date; the locale form makes the
// date text once per day and the time text once per second of the day, then reuses them.
#include <QLocale>
#include <QString>
#include <cstdint>
#include <vector>

class ClockText
{
public:
    // "yyyy-MM-ddTHH:mm:ss" of the wall clock (years 0 to 9999: the 32-bit clock's range and more).
    static constexpr int kIsoLength = 19;
    static void isoChars(char (&out)[kIsoLength], std::int64_t clockSeconds);
    static QString iso(std::int64_t clockSeconds);

    // The locale's short date, a blank and its long time without a zone.
    explicit ClockText(const QLocale& locale);
    QString localDateTime(std::int64_t clockSeconds);

private:
    QLocale locale_;
    QString timeFormat_;
    std::int64_t day_ = INT64_MIN;
    QString dateText_;
    std::vector<QString> timeTexts_; // per second of the day, made on first use
};
