#pragma once
// Clock seconds: the logger counts local wall-clock time as if it were UTC (seconds since
// 1970-01-01 00:00:00 of the wall clock, no zone or daylight-saving correction). These helpers are
// the only place where wall-clock text and clock seconds meet.
#include <QDateTime>
#include <cstdint>

namespace clockseconds {

inline constexpr std::int64_t kSecondsPerDay = 86400;

// Seconds of the wall-clock date and time in `local` (its zone is ignored, fractions truncated).
// Dates before 1970 give 0; dates after 2106 give 0xFFFFFFFF.
std::uint32_t fromDateTime(const QDateTime& local);

// The wall-clock date and time of `seconds`, as a QDateTime in UTC whose fields are the wall clock.
QDateTime toDateTime(std::uint32_t seconds);

// The wall-clock date and time of `seconds` as ISO 8601 without a zone: 2026-12-15T08:30:00.
QString isoText(std::uint32_t seconds);

// The PC's current wall clock in clock seconds.
std::uint32_t now();

} // namespace clockseconds

// The source of "now" for everything that asks the PC clock; tests substitute a fixed one.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual std::uint32_t nowClockSeconds() const { return clockseconds::now(); }
};
