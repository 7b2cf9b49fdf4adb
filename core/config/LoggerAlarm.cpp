#include "core/config/LoggerAlarm.h"

#include "core/device/Dorvat.h"

namespace loggerlimits {

AlarmKind alarmKindOf(const Dorvat& dorvat)
{
    if (dorvat.alarmVariantRHT)
        return AlarmKind::RHT;
    if (dorvat.alarmVariant2Pt)
        return AlarmKind::TwoPt;
    if (dorvat.alarmVariantT)
        return AlarmKind::T;
    return AlarmKind::None;
}

AlarmKind settableLimitsOf(const Dorvat& dorvat)
{
    return dorvat.delayVariant ? AlarmKind::None : alarmKindOf(dorvat);
}

std::span<std::uint8_t> alarmImage(Dorvat& dorvat)
{
    switch (alarmKindOf(dorvat)) {
    case AlarmKind::RHT: return dorvat.configRHT;
    case AlarmKind::T:
    case AlarmKind::TwoPt: return dorvat.configT;
    case AlarmKind::None: break;
    }
    return {};
}

} // namespace loggerlimits
