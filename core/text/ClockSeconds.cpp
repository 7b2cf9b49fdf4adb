#include "core/text/ClockSeconds.h"

#include <QTimeZone>

namespace clockseconds {

std::uint32_t fromDateTime(const QDateTime& local)
{
    const QDateTime asUtc(local.date(), local.time(), QTimeZone::utc());
    const qint64 s = asUtc.toSecsSinceEpoch();
    if (s < 0)
        return 0;
    if (s > 0xFFFFFFFFLL)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(s);
}

QDateTime toDateTime(std::uint32_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds), QTimeZone::utc());
}

QString isoText(std::uint32_t seconds)
{
    return toDateTime(seconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

std::uint32_t now()
{
    return fromDateTime(QDateTime::currentDateTime());
}

} // namespace clockseconds
