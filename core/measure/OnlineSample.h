#pragma once
// The online readings: whether the logger measures at the clock second just read, and its current
// raw values converted as a record is. The window's online mode and the command line's watch
// share these.
#include "core/measure/Conversions.h"

#include <array>

class Dorvat;

namespace measure {

// True on the logger's own measuring instants of a running recording: recording, a period, and
// the logger's clock a whole number of periods after the recording's reference start.
bool onlineSampleDue(const Dorvat& dorvat);

struct OnlineValues
{
    std::array<float, kMaxChannels> values{};
    int channels = 0;
};

// The current raw values (after readCurrent) converted; non-const for the adjustment image only.
OnlineValues currentValues(Dorvat& dorvat);

} // namespace measure
