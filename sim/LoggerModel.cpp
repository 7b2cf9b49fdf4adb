#include "sim/LoggerModel.h"

#include <algorithm>

namespace sim {

namespace {

constexpr int kUndeterminedValueCount = 3;
// readCurrent carries the values and a 4-byte counter from answer byte 3 on.
constexpr int kMaxValueCount = 29;

int valueCountOf(std::uint8_t typeCode, int override)
{
    switch (typeCode) {
    case 1: return 1;
    case 2: case 3: case 4: case 5: case 6: case 7: return 2;
    case 9: return 4;
    default: return override > 0 ? std::min(override, kMaxValueCount) : kUndeterminedValueCount;
    }
}

ConfigLayout layoutOf(std::uint8_t typeCode, std::uint8_t idFlags, std::uint8_t extFlags)
{
    const bool extended = (idFlags & 0x08) != 0;
    if (!extended)
        return ConfigLayout::A;
    // The delay variant wins over the alarm layouts, as on the program side.
    if (extFlags & 0x04)
        return ConfigLayout::D;
    if (extFlags & 0x01) {
        if (typeCode == 1 || typeCode == 3)
            return ConfigLayout::B;
        if (typeCode == 2)
            return ConfigLayout::C;
    }
    return ConfigLayout::A;
}

} // namespace

LoggerModel::LoggerModel(std::uint8_t typeCode, std::uint8_t idFlags, std::uint8_t extFlags,
                         int valueCountOverride)
    : typeCode_(typeCode), idFlags_(idFlags), extFlags_(extFlags),
      valueCount_(valueCountOf(typeCode, valueCountOverride)),
      layout_(layoutOf(typeCode, idFlags, extFlags))
{
}

std::size_t LoggerModel::configLength() const
{
    switch (layout_) {
    case ConfigLayout::B: return 77;
    case ConfigLayout::C: return 81;
    default: return 69;
    }
}

std::size_t LoggerModel::adjustmentLength() const
{
    switch (typeCode_) {
    case 1: return 16;
    case 2: return 4;
    case 3: return 38;
    case 4: return 30;
    case 6: return 79;
    case 9: return 12;
    default: return 0;
    }
}

} // namespace sim
