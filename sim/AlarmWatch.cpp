#include "sim/AlarmWatch.h"

#include "sim/RawCodes.h"

namespace sim {

using rawcodes::kNoLimitRht;
using rawcodes::kNoLimitT;

void AlarmWatch::reset()
{
    for (auto& ch : beyond_)
        ch[0] = ch[1] = 0;
}

std::array<unsigned, 4> AlarmWatch::counters() const
{
    return {beyond_[0][0], beyond_[0][1], beyond_[1][0], beyond_[1][1]};
}

void AlarmWatch::setCounters(const std::array<unsigned, 4>& c)
{
    beyond_[0][0] = c[0];
    beyond_[0][1] = c[1];
    beyond_[1][0] = c[2];
    beyond_[1][1] = c[3];
}

void AlarmWatch::update(ConfigImage& config, const std::vector<double>& physical)
{
    if (!model_.isAlarmVariant() || config.layout() != model_.layout() || physical.empty())
        return;
    if (model_.layout() == ConfigLayout::C) {
        const auto code = [&config](std::size_t off) { return config.u16At(off); };
        const unsigned lowTime = code(63);
        const unsigned highTime = code(65);
        const auto temp = [&](std::size_t off) {
            return Limit {code(off) != kNoLimitRht, rawcodes::decodeRhtTempLimit(code(off))};
        };
        const auto hum = [&](std::size_t off) {
            return Limit {code(off) != kNoLimitRht, rawcodes::decodeRhtHumLimit(code(off))};
        };
        check(config, 0, false, temp(55), physical[0], lowTime);
        check(config, 0, true, temp(57), physical[0], highTime);
        if (physical.size() > 1) {
            check(config, 1, false, hum(59), physical[1], lowTime);
            check(config, 1, true, hum(61), physical[1], highTime);
        }
        return;
    }
    // Layout B: one pair of limits, for the one channel of "T" or both channels of "2Pt".
    const bool twoPt = model_.typeCode() == 3;
    const auto limit = [&](std::size_t off) {
        const std::uint16_t c = config.u16At(off);
        if (twoPt)
            return Limit {c != 0, rawcodes::decodeTwoPtLimit(c)};
        return Limit {c != kNoLimitT, rawcodes::decodeSixteenth(c)};
    };
    const Limit low = limit(55);
    const Limit high = limit(57);
    const int channels = twoPt ? 2 : 1;
    for (int c = 0; c < channels && c < static_cast<int>(physical.size()); ++c) {
        check(config, c, false, low, physical[static_cast<std::size_t>(c)], config.u16At(59));
        check(config, c, true, high, physical[static_cast<std::size_t>(c)], config.u16At(61));
    }
}

void AlarmWatch::check(ConfigImage& config, int channel, bool high, const Limit& limit,
                       double value, unsigned allowedPeriods)
{
    unsigned& count = beyond_[channel][high ? 1 : 0];
    const bool beyond = limit.set && (high ? value > limit.value : value < limit.value);
    if (!beyond) {
        count = 0;
        return;
    }
    if (count < 0xFFFFFFFFu)
        ++count;
    if (count > allowedPeriods) {
        const auto bit = static_cast<std::uint8_t>(1u << (2 + 2 * channel + (high ? 1 : 0)));
        if (!(config.alarmFlags() & bit))
            config.setAlarmFlags(static_cast<std::uint8_t>(config.alarmFlags() | bit));
    }
}

} // namespace sim
