/*
 * Decides which records of the shown sessions the data table keeps. passes tests one channel value
 * against that channel's bounds and the time window. apply walks each shown session through
 * convertInBlocks and stores a record's index at the first channel that passes, so every index
 * appears once and in ascending order per session.
 */
#include "gui/views/RecordFilter.h"

#include <algorithm>

bool RecordFilter::hasValueBounds() const
{
    return std::any_of(channels.begin(), channels.end(),
                       [](const Bounds& b) { return b.upper.has_value() || b.lower.has_value(); });
}

bool RecordFilter::inverted() const
{
    for (const Bounds& b : channels) {
        if (b.upper && b.lower && *b.upper < *b.lower)
            return true;
    }
    // Checked only when both window ends are set.
    return hasWindow() && *windowEnd < *windowStart;
}

bool RecordFilter::passes(std::size_t c, float value, std::int64_t time) const
{
    // Both ends are included.
    const bool inWindow = !hasWindow() || (time >= *windowStart && time <= *windowEnd);
    // With no value bounds only the window decides: a record passes when a window is set and it
    // lies inside. With neither, nothing passes, though apply returns before asking.
    if (!hasValueBounds())
        return hasWindow() && inWindow;
    if (c >= channels.size())
        return false;
    const Bounds& b = channels[c];
    // Bounds are inclusive and test for lying outside: with upper 30 and lower 10, the values 35,
    // 30 and 10 are kept and 20 is dropped.
    const bool outside = (b.upper && value >= *b.upper) || (b.lower && value <= *b.lower);
    return outside && inWindow;
}

RecordFilter::Kept RecordFilter::apply(const ShownSessions& data,
                                       const std::function<void(std::size_t, std::size_t, std::size_t)>& progress) const
{
    Kept kept(data.sessions.size());
    const std::size_t channelCount = data.channels();
    // Kept already holds one empty list per shown session, so an empty filter or a model without
    // channels keeps nothing.
    if (empty() || channelCount == 0)
        return kept;
    for (std::size_t s = 0; s < data.sessions.size(); ++s) {
        data.convertInBlocks(
            s,
            [&](std::size_t first, std::size_t count, const float* values) {
                for (std::size_t r = 0; r < count; ++r) {
                    const std::int64_t time = data.recordTime(s, first + r);
                    const float* v = values + r * channelCount;
                    for (std::size_t c = 0; c < channelCount; ++c) {
                        if (passes(c, v[c], time)) {
                            kept[s].push_back(static_cast<std::uint32_t>(first + r));
                            // Stops at the first passing channel so a record's index is never
                            // pushed twice.
                            break;
                        }
                    }
                }
            },
            [&](std::size_t done, std::size_t total) {
                if (progress)
                    progress(s, done, total);
            });
        // convertInBlocks reports only before each block, so this final call brings the gauge to
        // done == total for the session.
        if (progress) {
            const std::size_t records = data.recordCount(s);
            progress(s, records, records);
        }
    }
    return kept;
}
