#pragma once
// Everything the identification sequence writes into the device object. Taken before the sequence
// and put back when an exchange fails part-way, so the data held stays paired with the identity,
// configuration, period and adjustment block it was read with (from a logger or from a file).
#include "core/device/AdjustmentLayout.h"
#include "core/device/ConfigLayout.h"

#include <QByteArray>
#include <array>
#include <cstdint>

class Dorvat;

class HeldIdentity
{
public:
    explicit HeldIdentity(const Dorvat& dorvat);
    void restore(Dorvat& dorvat) const;

private:
    std::uint8_t typeCode_;
    std::uint8_t idFlags_;
    std::uint8_t extFlags_;
    std::uint8_t extByte_;
    std::uint32_t channelCount_;
    std::uint32_t valueCount_;
    bool alarmVariantT_;
    bool alarmVariant2Pt_;
    bool alarmVariantRHT_;
    bool delayVariant_;
    cfg::ImageA config_;
    cfg::ImageB configT_;
    cfg::ImageC configRHT_;
    cfg::ImageD configDelay_;
    std::uint32_t period_;
    bool configSealBroken_;
    QByteArray configHeld_;
    std::uint8_t loggerState_;
    std::uint32_t loggerClock_;
    std::uint32_t serialNumber_;
    std::array<std::uint8_t, 4> firmwareBytes_;
    std::array<std::uint8_t, adj::kAreaSize> adjustment_;
    bool adjustmentUnknown_;
};
