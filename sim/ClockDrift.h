#pragma once
// How far the logger's clock runs off true time: its crystal's own drift plus the correction byte
// of its configuration (signed steps of 5760/32768 s/day). Fractions of a second are carried over
// so that many short advances drift as much as one long one.
#include <cstdint>

namespace sim {

class ClockDrift
{
public:
    static constexpr double kStepSecondsPerDay = 5760.0 / 32768.0;

    // Crystal drift in seconds per day (positive: the clock gains).
    void setCrystal(double secondsPerDay) { crystal_ = secondsPerDay; }
    double crystal() const { return crystal_; }

    // Whole seconds the clock gains (negative: loses) over `elapsed` true seconds.
    std::int64_t gain(std::uint32_t elapsed, std::int8_t correction);

private:
    double crystal_ = 0;
    double fraction_ = 0;
};

} // namespace sim
