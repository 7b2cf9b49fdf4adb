#include "core/reports/ReportLimits.h"

#include "core/config/CellTime.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>

namespace reports {

bool ReportLimits::anyLimit() const
{
    for (const auto& limit : limits)
        if (limit)
            return true;
    return false;
}

std::optional<double> parseLimitNumber(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    bool ok = false;
    double value = locale.toDouble(t, &ok);
    if (!ok)
        value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseWindowTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    std::optional<QDateTime> wall;
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        if (const std::optional<QDate> d = CellTime::date(t))
            wall = QDateTime(*d, QTime(0, 0), QTimeZone::utc());
    } else {
        wall = CellTime::dateTime(t.left(blank), t.mid(blank + 1));
    }
    if (!wall) {
        const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
        if (!iso.isValid())
            return std::nullopt;
        // The wall-clock fields as written; an offset in the text is not applied.
        wall = QDateTime(iso.date(), iso.time(), QTimeZone::utc());
    }
    return wall->toSecsSinceEpoch();
}

std::optional<ReportLimits> parseReportLimits(const ReportSettings& settings, const QLocale& locale)
{
    ReportLimits r;
    for (int slot = 0; slot < kLimitSlots; ++slot) {
        if (!settings.limitOn(slot))
            continue;
        r.limits[static_cast<std::size_t>(slot)] = parseLimitNumber(settings.limits[static_cast<std::size_t>(slot)], locale);
        if (!r.limits[static_cast<std::size_t>(slot)])
            return std::nullopt;
    }
    if (settings.timeWindowOn()) {
        const auto from = parseWindowTime(settings.timeFrom);
        const auto to = parseWindowTime(settings.timeTo);
        if (!from || !to)
            return std::nullopt;
        r.window = true;
        r.from = *from;
        r.to = *to;
    }
    return r;
}

} // namespace reports
