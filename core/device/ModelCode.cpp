#include "core/device/ModelCode.h"

namespace model {

QString name(std::uint8_t typeCode)
{
    switch (typeCode) {
    case kT: return QStringLiteral("T");
    case kRHT: return QStringLiteral("RHT");
    case k2Pt: return QStringLiteral("2Pt");
    case kK: return QStringLiteral("K");
    case kMA: return QStringLiteral("MA");
    case kPT: return QStringLiteral("PT");
    case k2MV: return QStringLiteral("2MV");
    case kRHTP: return QStringLiteral("RHTP");
    default: return QStringLiteral("UNDEF");
    }
}

std::uint32_t channelCount(std::uint8_t typeCode)
{
    switch (typeCode) {
    case kT: return 1;
    case kRHT:
    case k2Pt:
    case kK:
    case kMA:
    case kPT:
    case k2MV: return 2;
    case kRHTP: return 3;
    default: return 0;
    }
}

std::uint32_t valueCount(std::uint8_t typeCode, std::uint32_t channels)
{
    // The combined model carries one extra raw value beside its three channels.
    return typeCode == kRHTP ? 4 : channels;
}

} // namespace model
