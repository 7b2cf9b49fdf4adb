#pragma once
// Whether a report read back can be the logger's answer to the request just sent. Anything else
// (a glitch on the line, an answer left over from an earlier request) must never become data.
#include "core/device/HidBackend.h"

#include <array>
#include <cstdint>

namespace answer {

using Report = std::array<std::uint8_t, kReportSize>;

// Byte 1 echoes the command sent (a whole report is the exchange's own check).
bool matches(const Report& request, const Report& answer);

} // namespace answer
