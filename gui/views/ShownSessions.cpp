/*
 * Gathers the held sessions into a ShownSessions and reads records from them. Each record takes 2
 * × valueCount raw bytes. recordCount, convert and convertInBlocks address records by that size
 * and hand the bytes to measure::convertRecords with the context modelContextOf builds. recordTime
 * derives clock seconds from a session's info and the period. shownSessionsOf fills ctx and the
 * session bytes from the same device object so that they describe one device.
 */
#include "gui/views/ShownSessions.h"

#include "core/device/Dorvat.h"
#include "core/measure/SessionStore.h"
#include "core/measure/SessionTiming.h"

#include <algorithm>

std::size_t ShownSessions::recordCount(std::size_t shown) const
{
    if (shown >= sessions.size() || ctx.valueCount == 0)
        return 0;
    // Integer division drops a trailing partial record: 4 values per record and 100 bytes give 12
    // records, with 4 bytes left over.
    return static_cast<std::size_t>(sessions[shown].bytes.size()) / (2 * ctx.valueCount);
}

std::size_t ShownSessions::largestRecordCount() const
{
    std::size_t largest = 0;
    for (std::size_t s = 0; s < sessions.size(); ++s)
        largest = std::max(largest, recordCount(s));
    return largest;
}

std::int64_t ShownSessions::recordTime(std::size_t shown, std::size_t k) const
{
    return measure::recordTime(sessions[shown].info, period, k);
}

void ShownSessions::convert(std::size_t shown, std::size_t k, float* values) const
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sessions[shown].bytes.constData());
    // No bounds check: k must lie below recordCount(shown).
    measure::convertRecords(ctx, bytes + k * 2 * ctx.valueCount, 1, values);
}

bool ShownSessions::timeSpan(std::int64_t& first, std::int64_t& last) const
{
    bool found = false;
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        const std::size_t count = recordCount(s);
        if (count == 0)
            continue;
        // A clock set back between sessions puts a later session's records before an earlier one's.
        const std::int64_t from = recordTime(s, 0);
        const std::int64_t to = recordTime(s, count - 1);
        // Both outputs are written only once a session with records is found; on false they are
        // left as given.
        first = found ? std::min(first, from) : from;
        last = found ? std::max(last, to) : to;
        found = true;
    }
    return found;
}

void ShownSessions::convertInBlocks(std::size_t shown,
                                    const std::function<void(std::size_t, std::size_t, const float*)>& take,
                                    const std::function<void(std::size_t, std::size_t)>& progress) const
{
    // Records converted per block: enough to keep the conversion loop tight.
    constexpr std::size_t kBlock = 4096;
    const std::size_t records = recordCount(shown);
    // Room for kBlock records of channels() values each, with at least one value per record so a
    // zero channel count still gets a buffer.
    std::vector<float> values(kBlock * std::max<std::size_t>(channels(), 1));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sessions[shown].bytes.constData());
    for (std::size_t first = 0; first < records; first += kBlock) {
        // Runs before converting each block; for a session without records neither progress nor
        // take runs.
        if (progress)
            progress(first, records);
        // The last block is shorter: 10000 records give blocks of 4096, 4096 and 1808.
        const std::size_t count = std::min(kBlock, records - first);
        measure::convertRecords(ctx, bytes + first * 2 * ctx.valueCount, count, values.data());
        take(first, count, values.data());
    }
}

measure::ModelContext modelContextOf(const Dorvat& d)
{
    const std::span<const std::uint8_t> area(d.adjustment);
    // Offset and length are clamped so the subspan stays inside the adjustment bytes; an offset
    // past the end gives an empty span.
    const std::size_t offset = std::min<std::size_t>(adj::areaOffset(d.typeCode), area.size());
    const std::size_t length = std::min<std::size_t>(adj::length(d.typeCode), area.size() - offset);
    // Known models use at most kMaxValues raw values; a larger count from a damaged identity
    // would still be read record by record within the session bytes.
    return measure::makeModelContext(d.typeCode, d.idFlags, d.channelCount, d.valueCount,
                                     area.subspan(offset, length));
}

ShownSessions shownSessionsOf(const Dorvat& dorvat, const SessionStore& store, const std::vector<bool>& isShown)
{
    ShownSessions shown;
    shown.ctx = modelContextOf(dorvat);
    shown.period = dorvat.period;
    // Only sessions present in both the store and the device's session info are taken.
    const std::size_t count = std::min(store.size(), dorvat.sessionInfo.size());
    for (std::size_t s = 0; s < count; ++s) {
        // When isShown is non-empty, sessions beyond its size count as not shown.
        if (!isShown.empty() && (s >= isShown.size() || !isShown[s]))
            continue;
        // number is the session's index in the store.
        shown.sessions.push_back({static_cast<int>(s), store.sessions[s].bytes, dorvat.sessionInfo[s]});
    }
    // With no raw values per record nothing can be read, so the result holds no sessions and
    // channels() gives 0.
    if (shown.ctx.valueCount == 0)
        shown.sessions.clear();
    return shown;
}
