#pragma once
// The alarm limits of the connected logger as the settings table shows them.
#include "core/config/AlarmKind.h"

#include <QString>
#include <cstdint>
#include <span>

class Dorvat;

namespace loggerlimits {

AlarmKind alarmKindOf(const Dorvat& dorvat);
// The alarm kind whose limits can be set on the logger: None also for a logger with both the alarm
// and the delay bit, whose settings live in the delay block, which has no room for limits.
AlarmKind settableLimitsOf(const Dorvat& dorvat);
// The image holding the limits: layout C for RHT, B for T and 2Pt, empty for None.
std::span<std::uint8_t> alarmImage(Dorvat& dorvat);

// One side (high or low) of the limits.
struct Side
{
    bool temperatureSet = false;
    QString temperature;  // channel 1 ("2Pt": both channels)
    bool humiditySet = false;
    QString humidity;     // RHT only
    QString allowedTime;  // periods × period as a time of day
    bool anySet() const { return temperatureSet || humiditySet; }
};

struct View
{
    Side high;
    Side low;
    bool anySet() const { return high.anySet() || low.anySet(); }
};

// Nothing set for a logger that is none of the alarm variants.
View view(const Dorvat& dorvat);

} // namespace loggerlimits
