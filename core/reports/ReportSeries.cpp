/*
 * Turns held sessions into one flat series for a report. modelContextOf builds the model context
 * from the device object's identity and its adjustment area. decodeSeries first counts all records
 * to size the time and value vectors once. It then walks the sessions again, appending record
 * times, converting each session's records into a record-major buffer and spreading that buffer
 * into per-channel columns. Only sessions that have both stored data and a session-table entry are
 * decoded.
 */
#include "core/reports/ReportSeries.h"

#include "core/device/Dorvat.h"
#include "core/measure/Conversions.h"
#include "core/measure/SessionTiming.h"

#include <algorithm>

namespace reports {

measure::ModelContext modelContextOf(const Dorvat& d)
{
    // The adjustment vector must hold the whole area that the type code places at its offset and
    // length; subspan does not check this.
    const std::span<const std::uint8_t> adjustment =
        std::span<const std::uint8_t>(d.adjustment).subspan(adj::areaOffset(d.typeCode), adj::length(d.typeCode));
    return measure::makeModelContext(d.typeCode, d.idFlags, d.channelCount, d.valueCount, adjustment);
}

ReportSeries decodeSeries(const measure::ModelContext& ctx, const SessionStore& store,
                          std::span<const SessionInfo> sessionInfo, std::uint32_t period)
{
    ReportSeries series;
    // Capped so that channel indices stay within the three value vectors.
    series.channels = std::min(measure::outputChannels(ctx), measure::kMaxChannels);
    // Sessions the table does not describe have no start time to place them by.
    const std::size_t sessions = std::min(store.size(), sessionInfo.size());
    std::size_t total = 0;
    for (std::size_t s = 0; s < sessions; ++s)
        total += measure::recordCountOf(store, ctx.valueCount, s);
    series.times.reserve(total);
    for (std::size_t c = 0; c < series.channels; ++c)
        series.values[c].resize(total);

    std::vector<float> buffer;
    for (std::size_t s = 0; s < sessions; ++s) {
        const std::size_t records = measure::recordCountOf(store, ctx.valueCount, s);
        if (records == 0)
            continue;
        const std::size_t first = series.times.size();
        // The index is taken before this session's times are appended, and empty sessions were
        // skipped above, so every entry points at a real record.
        series.sessionStarts.push_back(first);
        for (std::size_t k = 0; k < records; ++k)
            series.times.push_back(measure::recordTime(sessionInfo[s], period, k));
        // The converter writes record k, channel c at k*channels+c; with 2 channels, record 3 of
        // channel 1 is index 7.
        buffer.resize(records * series.channels);
        measure::convertRecords(ctx, store.sessions[s].span(), buffer);
        for (std::size_t k = 0; k < records; ++k)
            for (std::size_t c = 0; c < series.channels; ++c)
                series.values[c][first + k] = buffer[k * series.channels + c];
    }
    return series;
}

ReportSeries decodeSeries(const Dorvat& dorvat, const SessionStore& store)
{
    return decodeSeries(modelContextOf(dorvat), store, dorvat.sessionInfo, dorvat.period);
}

} // namespace reports
