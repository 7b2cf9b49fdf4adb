#include "gui/views/RecordFilter.h"

#include <algorithm>

namespace {

// Records converted per block: enough to keep the conversion loop tight.
constexpr std::size_t kBlock = 4096;

} // namespace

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
    return hasWindow() && *windowEnd < *windowStart;
}

bool RecordFilter::passes(std::size_t c, float value, std::int64_t time) const
{
    const bool inWindow = !hasWindow() || (time >= *windowStart && time <= *windowEnd);
    if (!hasValueBounds())
        return hasWindow() && inWindow;
    if (c >= channels.size())
        return false;
    const Bounds& b = channels[c];
    const bool outside = (b.upper && value >= *b.upper) || (b.lower && value <= *b.lower);
    return outside && inWindow;
}

RecordFilter::Kept RecordFilter::apply(const ShownSessions& data,
                                       const std::function<void(std::size_t, std::size_t, std::size_t)>& progress) const
{
    Kept kept(data.sessions.size());
    const std::size_t channelCount = data.channels();
    if (empty() || channelCount == 0)
        return kept;
    std::vector<float> values(kBlock * channelCount);
    for (std::size_t s = 0; s < data.sessions.size(); ++s) {
        const std::size_t records = data.recordCount(s);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.sessions[s].bytes.constData());
        for (std::size_t first = 0; first < records; first += kBlock) {
            if (progress)
                progress(s, first, records);
            const std::size_t count = std::min(kBlock, records - first);
            measure::convertRecords(data.ctx, bytes + first * 2 * data.ctx.valueCount, count, values.data());
            for (std::size_t r = 0; r < count; ++r) {
                const std::int64_t time = data.recordTime(s, first + r);
                const float* v = values.data() + r * channelCount;
                for (std::size_t c = 0; c < channelCount; ++c) {
                    if (passes(c, v[c], time)) {
                        kept[s].push_back(static_cast<std::uint32_t>(first + r));
                        break;
                    }
                }
            }
        }
        if (progress)
            progress(s, records, records);
    }
    return kept;
}
