#pragma once
// Did an alarm logger's channel stay beyond a limit for longer than it permits? Walks the
// channel's values in recording order looking for the first run beyond each limit that is longer
// than the permitted number of recording periods.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <QString>

namespace reports {

struct AlarmSearch
{
    bool enabled = false;       // the logger flagged this side (alarmFlags bit)
    double limit = 0.0;
    std::uint32_t permitted = 0; // recording periods allowed beyond the limit
};

struct Violation
{
    bool found = false;
    std::size_t start = 0;     // index of the run's first value
    std::uint32_t periods = 0; // run length less one: the time it lasted, in periods
};

struct AlarmResult
{
    Violation low;
    Violation high;
};

// The logger writes 8.0 exactly as a placeholder; such values neither count nor end a run.
constexpr float kPlaceholderValue = 8.0f;

// A run is counted while values stay beyond the limit; when a value comes back, a run longer than
// `permitted` is the violation and ends that search, any shorter one is dropped. A run still open
// at the end of the data is judged the same way.
AlarmResult analyseAlarm(std::span<const float> values, const AlarmSearch& low, const AlarmSearch& high);

// Seconds as h:mm:ss, hours unpadded.
QString durationText(std::int64_t seconds);

} // namespace reports
