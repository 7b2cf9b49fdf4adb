#include "core/measure/SessionRecords.h"

#include "core/device/Dorvat.h"
#include "core/measure/Conversions.h"
#include "core/measure/SessionStore.h"
#include "core/measure/SessionTiming.h"

#include <algorithm>
#include <array>

namespace measure {

SessionRecords::SessionRecords(const Dorvat& dorvat, const SessionStore& store)
    : period_(dorvat.period)
{
    const std::span<const std::uint8_t> adjustment = std::span<const std::uint8_t>(dorvat.adjustment)
                                                         .subspan(adj::areaOffset(dorvat.typeCode),
                                                                  adj::length(dorvat.typeCode));
    context_ = makeModelContext(dorvat.typeCode, dorvat.idFlags, dorvat.channelCount, dorvat.valueCount,
                                adjustment);
    channels_ = outputChannels(context_);
    const std::size_t count = std::min(store.size(), dorvat.sessionInfo.size());
    info_.assign(dorvat.sessionInfo.begin(), dorvat.sessionInfo.begin() + static_cast<std::ptrdiff_t>(count));
    sessions_.assign(store.sessions.begin(), store.sessions.begin() + static_cast<std::ptrdiff_t>(count));
}

std::size_t SessionRecords::longestSession() const
{
    std::size_t longest = 0;
    for (std::size_t s = 0; s < sessions_.size(); ++s)
        longest = std::max(longest, recordCount(s));
    return longest;
}

std::size_t SessionRecords::totalRecords() const
{
    std::size_t total = 0;
    for (std::size_t s = 0; s < sessions_.size(); ++s)
        total += recordCount(s);
    return total;
}

std::int64_t SessionRecords::clockTime(std::size_t s, std::size_t k) const
{
    return recordTime(info_[s], period_, k);
}

void SessionRecords::rawValues(std::size_t s, std::size_t k, std::span<std::uint16_t> raw) const
{
    const std::span<const std::uint8_t> record = sessions_[s].record(k, context_.valueCount);
    const std::size_t n = std::min(raw.size(), record.size() / 2);
    for (std::size_t i = 0; i < n; ++i)
        raw[i] = static_cast<std::uint16_t>(record[2 * i] | (record[2 * i + 1] << 8));
}

void SessionRecords::values(std::size_t s, std::size_t k, std::span<float> values) const
{
    std::array<std::uint16_t, Dorvat::kMaxValues> raw{};
    const std::size_t n = std::min<std::size_t>(context_.valueCount, raw.size());
    rawValues(s, k, std::span(raw).first(n));
    convertRecord(context_, std::span(raw).first(n), values);
}

} // namespace measure
