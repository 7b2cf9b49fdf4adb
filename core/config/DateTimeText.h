#pragma once
// Clock seconds as the user reads them: the time alone below one day, the date alone at midnight,
// otherwise date and time, in the default locale's short date and long time formats.
#include <QHash>
#include <QLocale>
#include <QString>
#include <cstdint>

QString dateTimeText(std::uint32_t clockSeconds);

// The same texts for many clock times in one locale: the formats looked up once, each day's date
// and each time of day made once (a long listing shows the same days and times over and over).
class DateTimeTexts
{
public:
    explicit DateTimeTexts(const QLocale& locale = QLocale());
    QString text(std::uint32_t clockSeconds);
    const QLocale& locale() const { return locale_; }

private:
    QLocale locale_;
    QString timeFormat_;
    QHash<std::uint32_t, QString> dates_; // by day
    QHash<std::uint32_t, QString> times_; // by second of the day
};
