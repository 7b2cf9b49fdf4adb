#include "core/measure/OnlineSample.h"

#include "core/device/Dorvat.h"

#include <algorithm>

namespace measure {

bool onlineSampleDue(const Dorvat& dorvat)
{
    if (dorvat.loggerState != Dorvat::StateOn || dorvat.period == 0)
        return false;
    const std::int64_t since = static_cast<std::int64_t>(dorvat.loggerClock)
                               - field::get(dorvat.config, cfg::lastStart);
    return since >= 0 && since % dorvat.period == 0;
}

OnlineValues currentValues(Dorvat& d)
{
    const ModelContext ctx = makeModelContext(d.typeCode, d.idFlags, d.channelCount, d.valueCount, d.adjustmentImage());
    std::array<std::uint16_t, Dorvat::kMaxValues> raw{};
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint16_t>(d.currentRaw[i]);
    const std::size_t valueCount = std::min<std::size_t>(d.valueCount, raw.size());
    OnlineValues out;
    out.channels = static_cast<int>(std::min(outputChannels(ctx), out.values.size()));
    convertRecord(ctx, std::span(raw.data(), valueCount), std::span(out.values.data(), static_cast<std::size_t>(out.channels)));
    return out;
}

} // namespace measure
