#pragma once
// Every record of the held sessions decoded once for a report: its time and channel values in
// recording order, and where each session starts. The listing, the statistics, the alarm analysis
// and the chart pictures all read from here.
#include "core/measure/ModelContext.h"
#include "core/measure/SessionStore.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class Dorvat;
struct SessionInfo;

namespace reports {

struct ReportSeries
{
    std::size_t channels = 0;
    std::vector<std::int64_t> times; // clock seconds
    std::array<std::vector<float>, 3> values;
    std::vector<std::size_t> sessionStarts; // index of each non-empty session's first record

    std::size_t size() const { return times.size(); }
    bool empty() const { return times.empty(); }
};

// The model context the device object's identity and adjustment block give.
measure::ModelContext modelContextOf(const Dorvat& dorvat);

ReportSeries decodeSeries(const measure::ModelContext& ctx, const SessionStore& store,
                          std::span<const SessionInfo> sessionInfo, std::uint32_t period);
ReportSeries decodeSeries(const Dorvat& dorvat, const SessionStore& store);

} // namespace reports
