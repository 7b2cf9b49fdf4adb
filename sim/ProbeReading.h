#pragma once
// A reference reading a test (or the demo) puts to the logger's sensors for an adjustment: the
// logger's fresh measurements (commands 6 and 9) answer with it instead of the signal model.
// Values left empty come from the signal model as usual; recorded sessions are not affected.
#include "sim/LoggerModel.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

struct ProbeReading
{
    std::optional<double> platinum[2];          // "2Pt" probes, °C
    std::optional<double> hotJunction;          // "K" working junction, °C
    std::optional<double> coldJunction;         // "K" cold junction, °C (25 when only hot is set)
    std::optional<std::uint16_t> pressureCode;  // "PT" bridge code; "RHTP" pressure code

    bool empty() const
    {
        return !platinum[0] && !platinum[1] && !hotJunction && !coldJunction && !pressureCode;
    }
};

// `measured` with the probed values put in their raw places for `model`.
std::vector<std::uint16_t> applyProbe(const LoggerModel& model, const ProbeReading& probe,
                                      std::vector<std::uint16_t> measured);

} // namespace sim
