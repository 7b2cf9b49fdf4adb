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

// A number in `locale`'s format; the plain form with a decimal point is taken too.
std::optional<double> parseLimitNumber(const QString& text, const QLocale& locale = QLocale());

// Date and time text as the cells show it (short date, a blank, long time; or a date alone), the
// forms dd.MM.yyyy [H:MM[:SS]], or ISO 8601; as clock seconds.
std::optional<std::int64_t> parseWindowTime(const QString& text);

// Nothing when an enabled limit or, with the window on, a window end does not convert.
std::optional<ReportLimits> parseReportLimits(const ReportSettings& settings, const QLocale& locale = QLocale());

} // namespace reports
