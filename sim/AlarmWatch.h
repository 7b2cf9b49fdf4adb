#pragma once
// The alarm variants' limit watch: a channel beyond a set limit for longer than the allowed
// number of recording periods sets its flag in the configuration block (bits 2..5 of alarmFlags).
// The flags stay until the program clears them with a configuration write.
#include "sim/ConfigImage.h"
#include "sim/LoggerModel.h"

#include <array>
#include <vector>

namespace sim {

class AlarmWatch
{
public:
    explicit AlarmWatch(const LoggerModel& model) : model_(model) {}

    // A new session starts counting afresh.
    void reset();
    void update(ConfigImage& config, const std::vector<double>& physical);

    // The runs beyond the limits, [channel * 2 + (0 low, 1 high)], for saving a logger's state.
    std::array<unsigned, 4> counters() const;
    void setCounters(const std::array<unsigned, 4>& counters);

private:
    struct Limit
    {
        bool set = false;
        double value = 0;
    };
    void check(ConfigImage& config, int channel, bool high, const Limit& limit, double value,
               unsigned allowedPeriods);

    LoggerModel model_;
    unsigned beyond_[2][2] = {}; // [channel][low, high]: consecutive records beyond the limit
};

} // namespace sim
