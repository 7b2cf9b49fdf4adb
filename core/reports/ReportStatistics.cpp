/*
 * Computes per-channel statistics and the mean kinetic temperature in one pass over a decoded
 * series. MktSum accumulates exp(-ΔH/RT) per value and turns the sum into a temperature at the
 * end. meanKineticTemperature feeds it a plain span of values. channelStatistics walks each
 * channel's records inside the time window, counting values with no reading, limit excursions and
 * infinite values, then extremes, mean and, for temperature channels, the MKT.
 */
#include "core/reports/ReportStatistics.h"

#include <cmath>
#include <limits>

namespace reports {

namespace {

constexpr double kZeroCelsius = 273.15;

// exp(-ΔH/RT) summed without a second pass over the values.
struct MktSum
{
    double sum = 0.0;
    std::size_t count = 0;
    bool valid = true;

    void add(double celsius)
    {
        const double kelvin = celsius + kZeroCelsius;
        // One value at or below absolute zero makes the whole result empty, not just that value.
        if (kelvin <= 0.0) {
            valid = false;
            return;
        }
        sum += std::exp(-kMktActivationOverR / kelvin);
        ++count;
    }

    std::optional<double> value() const
    {
        if (!valid || count == 0 || sum <= 0.0)
            return std::nullopt;
        // MKT = (ΔH/R) / -ln(mean of exp(-ΔH/RT)) - 273.15. With every value at 25 °C, the mean is
        // exp(-10000/298.15), so the result is 298.15 - 273.15 = 25.
        return kMktActivationOverR / -std::log(sum / static_cast<double>(count)) - kZeroCelsius;
    }
};

} // namespace

std::optional<double> meanKineticTemperature(std::span<const double> celsius)
{
    MktSum mkt;
    for (double t : celsius)
        mkt.add(t);
    return mkt.value();
}

std::vector<ChannelStatistics> channelStatistics(const ReportSeries& series, const ReportLimits& limits,
                                                 std::uint32_t period, std::span<const bool> temperature)
{
    std::vector<ChannelStatistics> stats(series.channels);
    for (std::size_t c = 0; c < series.channels; ++c) {
        ChannelStatistics& s = stats[c];
        // Channels beyond the end of `temperature` are treated as not temperature.
        const bool isTemperature = c < temperature.size() && temperature[c];
        const auto& upper = limits.upper(static_cast<int>(c));
        const auto& lower = limits.lower(static_cast<int>(c));
        double sum = 0.0;
        double minimum = std::numeric_limits<double>::infinity();
        double maximum = -std::numeric_limits<double>::infinity();
        std::int64_t above = 0;
        std::int64_t below = 0;
        MktSum mkt;
        for (std::size_t i = 0; i < series.size(); ++i) {
            if (!limits.inWindow(series.times[i]))
                continue;
            const double v = series.values[c][i];
            if (std::isnan(v)) {
                ++s.noReading;
                continue;
            }
            // Limits are checked before the finiteness test, so +inf counts above an upper limit
            // and -inf below a lower one even though neither enters any figure.
            if (upper && v > *upper)
                ++above;
            if (lower && v < *lower)
                ++below;
            if (!std::isfinite(v)) {
                ++s.notFinite;
                continue;
            }
            ++s.count;
            sum += v;
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
            if (isTemperature)
                mkt.add(v);
        }
        // Samples times period, e.g. 3 samples at a period of 60 give 180 seconds; this is set
        // even for a channel with no readings.
        s.secondsAbove = above * period;
        s.secondsBelow = below * period;
        // With no readings, minimum, maximum and mean stay 0.0 and meanKinetic stays empty.
        if (s.count == 0)
            continue;
        s.minimum = minimum;
        s.maximum = maximum;
        s.mean = sum / static_cast<double>(s.count);
        if (isTemperature)
            s.meanKinetic = mkt.value();
    }
    return stats;
}

} // namespace reports
