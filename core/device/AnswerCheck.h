#pragma once
// Whether a report read back can be the logger's answer to the request just sent. Anything else
// (a glitch on the line, an answer left over from an earlier request) must never become data.
#include "core/device/HidBackend.h"

#include <array>
#include <cstdint>

namespace answer {

using Report = std::array<std::uint8_t, kReportSize>;

// Byte 1 echoes the command; block reads (21, 23, 25) echo the offset in byte 3, memory reads (27)
// carry the byte count asked for in byte 3.
bool matches(const Report& request, const Report& answer);

} // namespace answer
