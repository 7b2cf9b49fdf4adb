#include "core/reports/ReportLimits.h"

#include "core/config/CellTime.h"

#include <QDateTime>
#include <QRegularExpression>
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
    QString t = text.trimmed();
    // Limits are written with a decimal comma by the Russian program ("12,500" is 12.5) and with a
    // decimal point elsewhere; a lone comma is a decimal comma in every locale, never a group
    // separator.
    if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = plain.toDouble(t, &ok);
    if (!ok) {
        QLocale user = locale;
        user.setNumberOptions(QLocale::RejectGroupSeparator);
        value = user.toDouble(text.trimmed(), &ok);
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

std::int64_t clockSecondsOf(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
}

// dd.MM.yyyy with an optional H:mm[:ss]: what report.ini holds, here and on Russian installations.
std::optional<std::int64_t> russianForm(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime time = m.hasCaptured(4) ? QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                                                m.hasCaptured(6) ? m.captured(6).toInt() : 0)
                                        : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return clockSecondsOf(date, time);
}

std::optional<std::int64_t> isoForm(const QString& text)
{
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    if (!iso.isValid())
        return std::nullopt;
    // The wall-clock fields as written; an offset in the text is not applied.
    return clockSecondsOf(iso.date(), iso.time());
}

// The default locale's own form, as a cell shows it: the whole text against the whole pattern,
// because short dates contain blanks in many locales ("11 Dec 2026", "2026. 12. 11.").
std::optional<std::int64_t> localeForm(const QString& text)
{
    const QLocale locale;
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    const QStringList patterns{date + QLatin1Char(' ') + CellTime::withoutZone(locale.timeFormat(QLocale::LongFormat)),
                               date + QLatin1Char(' ') + CellTime::withoutZone(locale.timeFormat(QLocale::ShortFormat)),
                               date};
    for (const QString& pattern : patterns) {
        QDateTime parsed = locale.toDateTime(text, pattern);
        if (!parsed.isValid())
            continue;
        // A two-digit year is read as 19xx; the logger's dates are all after 2000.
        if (!pattern.contains(QLatin1String("yyyy")) && parsed.date().year() < 2000)
            parsed = parsed.addYears(100);
        return clockSecondsOf(parsed.date(), parsed.time());
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> parseWindowTime(const QString& text)
{
    const QString t = text.simplified();
    if (t.isEmpty())
        return std::nullopt;
    if (const auto seconds = russianForm(t))
        return seconds;
    if (const auto seconds = isoForm(t))
        return seconds;
    return localeForm(t);
}

QString windowTimeText(std::int64_t clockSeconds)
{
    const QDateTime wall = QDateTime::fromSecsSinceEpoch(clockSeconds, QTimeZone::utc());
    if (wall.time() == QTime(0, 0))
        return wall.toString(QStringLiteral("dd.MM.yyyy"));
    return wall.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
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
