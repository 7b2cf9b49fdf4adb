#pragma once
// The limits and time window a report applies, converted from the settings' texts. Only enabled
// limits carry a value; a text that is not a number refuses the whole report.
#include "core/reports/ReportSettings.h"

#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace reports {

struct ReportLimits
{
    std::array<std::optional<double>, kLimitSlots> limits;
    bool window = false;
    std::int64_t from = 0; // clock seconds, inclusive
    std::int64_t to = 0;

    bool anyLimit() const;
    const std::optional<double>& upper(int channel) const { return limits[static_cast<std::size_t>(2 * channel)]; }
    const std::optional<double>& lower(int channel) const { return limits[static_cast<std::size_t>(2 * channel + 1)]; }
    bool inWindow(std::int64_t t) const { return !window || (t >= from && t <= to); }
};

// A limit as a number: with a decimal point or a decimal comma ("12,500" is 12.5 whatever the
// locale), else in `locale`'s format; group separators are refused, and so is anything else.
std::optional<double> parseLimitNumber(const QString& text, const QLocale& locale = QLocale());

// A time window end as clock seconds, from the form report.ini keeps and Russian installations
// write (dd.MM.yyyy [H:mm[:ss]]), ISO 8601, or the default locale's short date and long time as
// a cell shows them.
std::optional<std::int64_t> parseWindowTime(const QString& text);
// The form report.ini keeps a time window end in: dd.MM.yyyy HH:mm:ss, the date alone at
// midnight. Fixed, so that any locale reads it back.
QString windowTimeText(std::int64_t clockSeconds);

// Nothing when an enabled limit or, with the window on, a window end does not convert.
std::optional<ReportLimits> parseReportLimits(const ReportSettings& settings, const QLocale& locale = QLocale());

} // namespace reports
