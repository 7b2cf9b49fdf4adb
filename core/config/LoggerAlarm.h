#pragma once
// Which alarm layout the connected logger has, and the device image that holds its limits.
#include "core/config/AlarmKind.h"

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

} // namespace loggerlimits
