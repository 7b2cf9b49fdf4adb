#pragma once
// The alarm limits of the connected logger as the settings table shows them.
#include "core/config/LoggerAlarm.h"

#include <QString>
#include <cstdint>
#include <span>

class Dorvat;

namespace loggerlimits {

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
