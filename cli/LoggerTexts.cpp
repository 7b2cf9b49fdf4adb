#include "cli/LoggerTexts.h"

#include "core/measure/SessionTiming.h"

#include <QTimeZone>
#include <iterator>

namespace clitext {

QString isoText(std::int64_t clockSeconds)
{
    return measure::clockDateTime(clockSeconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString isoWithOffset(std::int64_t clockSeconds)
{
    const QDateTime wall = measure::clockDateTime(clockSeconds);
    return QDateTime(wall.date(), wall.time(), QTimeZone::LocalTime).toString(Qt::ISODate);
}

QString stateText(std::uint8_t state)
{
    static const char* const names[] = {"unknown", "off", "on (recording)", "waiting for the start", "error"};
    return state < std::size(names) ? QLatin1String(names[state]) : QStringLiteral("UNDEF");
}

QString stateKey(std::uint8_t state)
{
    static const char* const names[] = {"unknown", "off", "on", "waiting", "error"};
    return state < std::size(names) ? QLatin1String(names[state]) : QStringLiteral("undefined");
}

} // namespace clitext
