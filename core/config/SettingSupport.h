#pragma once
// Which settings rows a logger can hold at all: the limits only the alarm variants (humidity only
// the RHT one), the start delay only the delay variant. The window hides the other rows; the
// command line refuses them.
#include "core/config/SaveValidator.h"

#include <QString>

namespace settingsupport {

enum class Missing { None, Limits, HumidityLimits, StartDelay };

// What `logger` lacks to hold the row `rowKey` ("thi", "rhlo", "stdelay", ...); None for a row
// every logger holds.
Missing missingFor(const QString& rowKey, const SaveValidator::Logger& logger);

} // namespace settingsupport
