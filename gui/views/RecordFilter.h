#pragma once
// The data table's filter: value bounds per channel (a record is kept when some channel lies at or
// beyond a checked bound) and a time window (kept when the record lies inside, ends included).
// With both, a channel must pass both tests. Every run starts from the raw records again.
#include "gui/views/ShownSessions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct RecordFilter
{
    struct Bounds
    {
        std::optional<double> upper;
        std::optional<double> lower;
    };
    std::array<Bounds, measure::kMaxChannels> channels;
    // Clock seconds, both ends included.
    std::optional<std::int64_t> windowStart;
    std::optional<std::int64_t> windowEnd;

    bool hasValueBounds() const;
    bool hasWindow() const { return windowStart && windowEnd; }
    bool empty() const { return !hasValueBounds() && !hasWindow(); }
    // Upper below lower for a channel with both bounds, or a window that ends before it starts.
    bool inverted() const;

    // Whether channel value `value` (of channel c) at `time` passes.
    bool passes(std::size_t c, float value, std::int64_t time) const;

    // Indexes of the records kept, per shown session. `progress(shown, done, total)` runs now and
    // then; returning false from it is not supported (a filter pass is short).
    using Kept = std::vector<std::vector<std::uint32_t>>;
    Kept apply(const ShownSessions& data,
               const std::function<void(std::size_t, std::size_t, std::size_t)>& progress = {}) const;
};
