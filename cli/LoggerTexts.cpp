/*
 * Turns the logger's clock seconds and state codes into the texts the commands print. The clock is
 * read as wall-clock local time through measure::clockDateTime, and the offset form adds this
 * machine's UTC offset for that same wall time.
 */
#include "cli/LoggerTexts.h"

#include "core/measure/SessionTiming.h"

#include <QDateTime>
#include <cstdlib>
#include <iterator>

namespace clitext {

QString isoText(std::int64_t clockSeconds)
{
    return measure::clockDateTime(clockSeconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString isoWithOffset(std::int64_t clockSeconds)
{
    const QDateTime wall = measure::clockDateTime(clockSeconds);
    // Built from date and time alone, the QDateTime is in the local zone. offsetFromUtc then gives
    // this machine's offset at that moment: 10800 s becomes 180 minutes and "+03:00", and -16200 s
    // gives "-04:30".
    const int offset = QDateTime(wall.date(), wall.time()).offsetFromUtc(); // this machine's zone then
    const int minutes = std::abs(offset) / 60;
    return isoText(clockSeconds) + QStringLiteral("%1%2:%3")
                                       .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                       .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                       .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString stateText(std::uint8_t state)
{
    static const char* const names[] = {"unknown", "off", "on (recording)", "waiting for the start", "error"};
    // Codes 0 to 4 index the table; 5 and above give UNDEF.
    return state < std::size(names) ? QLatin1String(names[state]) : QStringLiteral("UNDEF");
}

QString stateKey(std::uint8_t state)
{
    static const char* const names[] = {"unknown", "off", "on", "waiting", "error"};
    return state < std::size(names) ? QLatin1String(names[state]) : QStringLiteral("undefined");
}

} // namespace clitext
