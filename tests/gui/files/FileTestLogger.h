#pragma once
// The logger the file tests download from: an RHT with its extension channels, and the clock
// second its first session starts at.
#include "sim/VirtualLogger.h"

#include <cstdint>

namespace filetests {

constexpr std::uint32_t kStart = 1705000000;

inline VirtualLoggerSetup rhtSetup()
{
    VirtualLoggerSetup setup;
    setup.typeCode = 2;
    setup.idFlags = 0x60;
    setup.serial = 0x2402;
    return setup;
}

} // namespace filetests
