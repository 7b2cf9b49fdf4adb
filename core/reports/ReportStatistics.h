#pragma once
// Per-channel figures of the reported records: count, extremes, mean, the mean kinetic
// temperature of temperature channels, and the time spent beyond each enabled limit.
#include "core/reports/ReportLimits.h"
#include "core/reports/ReportSeries.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace reports {

// ΔH/R for an activation energy of 83.144 kJ/mol.
constexpr double kMktActivationOverR = 10000.0;

struct ChannelStatistics
{
    std::size_t count = 0;     // values that are readings (NaN and infinite values left out)
    std::size_t notFinite = 0; // infinite values (an overflowing conversion): in no figure
    std::size_t noReading = 0; // NaN (a record too short, a conversion without a result): in no figure
    double minimum = 0.0;
    double maximum = 0.0;
    double mean = 0.0;
    std::optional<double> meanKinetic; // temperature channels with readings
    // Samples above the enabled upper limit × period; an infinite value lies beyond its limit too,
    // as the listing shows it.
    std::int64_t secondsAbove = 0;
    std::int64_t secondsBelow = 0;
};

// The mean kinetic temperature in °C of temperatures in °C; nothing for an empty set or values
// at or below absolute zero.
std::optional<double> meanKineticTemperature(std::span<const double> celsius);

// Records inside the time window only. `temperature[c]` marks the channels in °C.
std::vector<ChannelStatistics> channelStatistics(const ReportSeries& series, const ReportLimits& limits,
                                                 std::uint32_t period, std::span<const bool> temperature);

} // namespace reports
