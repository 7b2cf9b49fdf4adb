#include "core/device/HeldIdentity.h"

#include "core/device/Dorvat.h"

HeldIdentity::HeldIdentity(const Dorvat& d)
    : typeCode_(d.typeCode), idFlags_(d.idFlags), extFlags_(d.extFlags), extByte_(d.extByte),
      channelCount_(d.channelCount), valueCount_(d.valueCount), alarmVariantT_(d.alarmVariantT),
      alarmVariant2Pt_(d.alarmVariant2Pt), alarmVariantRHT_(d.alarmVariantRHT),
      delayVariant_(d.delayVariant), config_(d.config), configT_(d.configT),
      configRHT_(d.configRHT), configDelay_(d.configDelay), period_(d.period), configSealBroken_(d.configSealBroken),
      configHeld_(d.configHeld),
      loggerState_(d.loggerState), loggerClock_(d.loggerClock), serialNumber_(d.serialNumber),
      firmwareBytes_(d.firmwareBytes), adjustment_(d.adjustment),
      adjustmentUnknown_(d.adjustmentUnknown)
{
}

void HeldIdentity::restore(Dorvat& d) const
{
    d.typeCode = typeCode_;
    d.idFlags = idFlags_;
    d.extFlags = extFlags_;
    d.extByte = extByte_;
    d.channelCount = channelCount_;
    d.valueCount = valueCount_;
    d.alarmVariantT = alarmVariantT_;
    d.alarmVariant2Pt = alarmVariant2Pt_;
    d.alarmVariantRHT = alarmVariantRHT_;
    d.delayVariant = delayVariant_;
    d.config = config_;
    d.configT = configT_;
    d.configRHT = configRHT_;
    d.configDelay = configDelay_;
    d.period = period_;
    d.configSealBroken = configSealBroken_;
    d.configHeld = configHeld_;
    d.loggerState = loggerState_;
    d.loggerClock = loggerClock_;
    d.serialNumber = serialNumber_;
    d.firmwareBytes = firmwareBytes_;
    d.adjustment = adjustment_;
    d.adjustmentUnknown = adjustmentUnknown_;
}
