#include "sim/ProbeReading.h"

#include "sim/RawCodes.h"

namespace sim {

namespace {

constexpr double kDefaultColdJunction = 25.0;

void put(std::vector<std::uint16_t>& raw, std::size_t index, std::uint16_t value)
{
    if (raw.size() <= index)
        raw.resize(index + 1, 0);
    raw[index] = value;
}

} // namespace

std::vector<std::uint16_t> applyProbe(const LoggerModel& model, const ProbeReading& probe,
                                      std::vector<std::uint16_t> raw)
{
    switch (model.typeCode()) {
    case 3:
        for (std::size_t i = 0; i < 2; ++i) {
            if (probe.platinum[i])
                put(raw, i, rawcodes::platinumCode(*probe.platinum[i]));
        }
        break;
    case 4:
        if (probe.hotJunction || probe.coldJunction) {
            const double cold = probe.coldJunction.value_or(kDefaultColdJunction);
            const auto [hot, coldCode] = rawcodes::thermocouplePair(probe.hotJunction.value_or(cold), cold);
            put(raw, 0, hot);
            put(raw, 1, coldCode);
        }
        break;
    case 6:
        if (probe.pressureCode)
            put(raw, 1, *probe.pressureCode);
        break;
    case 9:
        if (probe.pressureCode)
            put(raw, 3, *probe.pressureCode);
        break;
    default:
        break;
    }
    return raw;
}

} // namespace sim
