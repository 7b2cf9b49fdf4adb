#include "core/reports/OutOfLimitListing.h"

#include <algorithm>

namespace reports {

namespace {

constexpr std::uint8_t kModelT = 1;
constexpr std::uint8_t kModelRHTP = 9;

} // namespace

std::size_t limitedChannels(std::uint8_t typeCode, std::size_t seriesChannels)
{
    const std::size_t channels = typeCode == kModelT ? 1 : typeCode == kModelRHTP ? 3 : 2;
    return std::min(channels, seriesChannels);
}

std::vector<std::uint32_t> listOutOfLimits(const ReportSeries& series, std::uint8_t typeCode,
                                           const ReportLimits& limits)
{
    std::vector<std::uint32_t> listed;
    if (!limits.anyLimit())
        return listed;
    const std::size_t channels = limitedChannels(typeCode, series.channels);
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (!limits.inWindow(series.times[i]))
            continue;
        for (std::size_t c = 0; c < channels; ++c) {
            const float v = series.values[c][i];
            const auto& upper = limits.upper(static_cast<int>(c));
            const auto& lower = limits.lower(static_cast<int>(c));
            // NaN (no reading) compares false both ways and is never listed.
            if ((upper && v > *upper) || (lower && v < *lower)) {
                listed.push_back(static_cast<std::uint32_t>(i));
                break;
            }
        }
    }
    return listed;
}

} // namespace reports
