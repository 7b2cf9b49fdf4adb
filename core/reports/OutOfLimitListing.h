#pragma once
// The records a report lists: those inside the time window (when it is on) with a value beyond an
// enabled limit of its channel. Channel 1 is checked for every model, channel 2 for every model
// but "T", channel 3 for "RHTP" only. With no limit enabled nothing is listed, whatever the window.
#include "core/reports/ReportLimits.h"
#include "core/reports/ReportSeries.h"

#include <cstdint>
#include <vector>

namespace reports {

// How many channels the limits apply to for `typeCode`.
std::size_t limitedChannels(std::uint8_t typeCode, std::size_t seriesChannels);

// Indexes into `series` of the listed records, in recording order.
std::vector<std::uint32_t> listOutOfLimits(const ReportSeries& series, std::uint8_t typeCode,
                                           const ReportLimits& limits);

} // namespace reports
