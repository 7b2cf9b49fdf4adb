#include "core/measure/SessionTiming.h"

#include "core/text/ClockSeconds.h"

#include <algorithm>

namespace measure {

std::size_t recordCountOf(const SessionStore& store, std::uint32_t valueCount, std::size_t s)
{
    return s < store.size() ? store.sessions[s].recordCount(valueCount) : 0;
}

std::int64_t recordTime(const SessionInfo& info, std::uint32_t period, std::size_t k)
{
    return static_cast<std::int64_t>(info.startTime)
         + static_cast<std::int64_t>(period) * static_cast<std::int64_t>(k);
}

QDateTime clockDateTime(std::int64_t clockSeconds)
{
    if (clockSeconds >= 0 && clockSeconds <= 0xFFFFFFFF)
        return clockseconds::toDateTime(static_cast<std::uint32_t>(clockSeconds));
    return clockseconds::toDateTime(0).addSecs(clockSeconds);
}

namespace {

std::uint32_t endAfter(const SessionInfo& info, std::uint32_t period, std::uint32_t valueCount, std::uint64_t bytes)
{
    if (valueCount == 0)
        return info.startTime;
    const std::uint64_t end =
        info.startTime + std::uint64_t{period} * bytes / (std::uint64_t{valueCount} * 2);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(end, 0xFFFFFFFFu));
}

} // namespace

std::uint32_t sessionEndTime(const SessionInfo& info, std::uint32_t period, std::uint32_t valueCount)
{
    // Addresses beyond the ring (a damaged table) are bounded as the memory read bounds them.
    const std::uint64_t first = std::min(info.startAddress, ring::kSize);
    const std::uint64_t last = std::min(info.endAddress, ring::kSize);
    const std::uint64_t bytes = last >= first ? last - first : last + ring::kSize - first;
    return endAfter(info, period, valueCount, bytes);
}

std::uint32_t heldSessionEndTime(const SessionInfo& info, std::uint32_t period, std::uint32_t valueCount,
                                 std::size_t heldBytes)
{
    // The address span of a whole read is one less than the bytes it delivers.
    return endAfter(info, period, valueCount, heldBytes > 0 ? heldBytes - 1 : 0);
}

std::uint64_t rangeLength(std::uint32_t first, std::uint32_t last)
{
    if (first == last)
        return 0;
    first = std::min(first, ring::kSize);
    last = std::min(last, ring::kSize);
    if (first < last)
        return std::uint64_t{last} - first + 1;
    if (last < first)
        return std::uint64_t{ring::kSize} - first + last + 1;
    return 0;
}

} // namespace measure
