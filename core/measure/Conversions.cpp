#include "core/measure/Conversions.h"

#include "core/device/LittleEndian.h"
#include "core/device/ModelCode.h"
#include "core/measure/PressureFormula.h"
#include "core/measure/SensorFormulas.h"
#include "core/measure/Thermocouple.h"

#include <algorithm>
#include <limits>

namespace measure {

namespace {

constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

// Raw values the fixed models read; 0 for the models shown unconverted.
std::size_t requiredValues(std::uint8_t typeCode)
{
    switch (typeCode) {
    case model::kT: return 1;
    case model::kRHT:
    case model::k2Pt:
    case model::kK:
    case model::kPT: return 2;
    case model::kRHTP: return 4;
    default: return 0;
    }
}

float correct(float t, float offset, float slope)
{
    return static_cast<float>((static_cast<double>(t) + offset) * slope);
}

// `out` has room for outputChannels(ctx) values.
void convertValues(const ModelContext& ctx, const std::uint16_t* raw, std::size_t n, float* out,
                   std::size_t channels)
{
    const std::size_t needed = requiredValues(ctx.typeCode);
    if (n < needed) {
        std::fill_n(out, channels, kNoValue);
        return;
    }
    const AdjustmentCoefficients& adj = ctx.adjustment;
    switch (ctx.typeCode) {
    case model::kT:
        out[0] = decodeSixteenth(raw[0]);
        return;
    case model::kRHT:
    case model::kRHTP: {
        const HumidityReading h = humidityPair(raw[0], raw[1], ctx.idFlags);
        out[0] = h.temperature;
        out[1] = h.humidity;
        if (ctx.typeCode == model::kRHTP)
            out[2] = static_cast<float>(raw[3] * 0.02); // raw[2] is not shown
        return;
    }
    case model::k2Pt:
        for (int i = 0; i < 2; ++i) {
            const RtdChannelCoefficients& c = adj.rtd.channel[i];
            float t = rtdTemperature(ptResistance(raw[i]));
            t = correct(t, c.factoryOffset, c.factorySlope);
            out[i] = correct(t, c.userOffset, c.userSlope);
        }
        return;
    case model::kK: {
        const ThermocoupleCoefficients& c = adj.thermocouple;
        out[1] = static_cast<float>(static_cast<double>(coldJunction(raw[1])) + c.coldJunctionOffset);
        float t = thermocouple(raw[0], out[1]);
        t = correct(t, c.factoryOffset, c.factorySlope);
        out[0] = correct(t, c.userOffset, c.userSlope);
        return;
    }
    case model::kPT: {
        const PressureReading p = pressurePT(adj.pressure, raw[0], raw[1]);
        out[0] = p.temperature;
        out[1] = p.pressure;
        return;
    }
    default:
        for (std::size_t i = 0; i < channels; ++i)
            out[i] = i < n ? static_cast<float>(raw[i]) : kNoValue;
        return;
    }
}

} // namespace

std::size_t outputChannels(const ModelContext& ctx)
{
    switch (ctx.typeCode) {
    case model::kT: return 1;
    case model::kRHT:
    case model::k2Pt:
    case model::kK:
    case model::kPT: return 2;
    case model::kRHTP: return 3;
    default: return std::min<std::size_t>(ctx.channelCount, kMaxChannels);
    }
}

void convertRecord(const ModelContext& ctx, std::span<const std::uint16_t> raw,
                   std::span<float> values)
{
    const std::size_t channels = outputChannels(ctx);
    float converted[kMaxChannels];
    convertValues(ctx, raw.data(), raw.size(), converted, channels);
    std::copy_n(converted, std::min(channels, values.size()), values.begin());
}

std::size_t convertRecords(const ModelContext& ctx, std::span<const std::uint8_t> bytes,
                           std::span<float> out)
{
    const std::size_t valueCount = ctx.valueCount;
    if (valueCount == 0)
        return 0;
    const std::size_t stride = 2 * valueCount;
    const std::size_t channels = outputChannels(ctx);
    std::size_t records = bytes.size() / stride;
    if (channels != 0)
        records = std::min(records, out.size() / channels);

    const std::uint8_t* p = bytes.data();
    float* o = out.data();
    // The commonest model in a loop of its own: a whole memory is half a million of its records.
    if (ctx.typeCode == model::kT && channels == 1) {
        for (std::size_t r = 0; r < records; ++r, p += stride)
            o[r] = decodeSixteenth(le::u16(p));
        return records;
    }
    // Only the first kMaxValues words of a record are ever read.
    const std::size_t taken = std::min(valueCount, kMaxValues);
    std::uint16_t raw[kMaxValues];
    for (std::size_t r = 0; r < records; ++r, p += stride, o += channels) {
        for (std::size_t i = 0; i < taken; ++i)
            raw[i] = le::u16(p + 2 * i);
        convertValues(ctx, raw, taken, o, channels);
    }
    return records;
}

std::size_t convertRecords(const ModelContext& ctx, const std::uint8_t* bytes, std::size_t count,
                           float* out)
{
    if (bytes == nullptr || out == nullptr)
        return 0;
    return convertRecords(ctx, std::span(bytes, count * 2 * ctx.valueCount),
                          std::span(out, count * outputChannels(ctx)));
}

} // namespace measure
