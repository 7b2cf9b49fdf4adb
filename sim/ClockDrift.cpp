#include "sim/ClockDrift.h"

#include <cmath>

namespace sim {

std::int64_t ClockDrift::gain(std::uint32_t elapsed, std::int8_t correction)
{
    const double perDay = crystal_ + correction * kStepSecondsPerDay;
    if (perDay == 0)
        return 0;
    fraction_ += perDay * elapsed / 86400.0;
    const double whole = std::trunc(fraction_);
    fraction_ -= whole;
    return static_cast<std::int64_t>(whole);
}

} // namespace sim
