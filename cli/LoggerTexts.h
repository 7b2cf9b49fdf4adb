#pragma once
// Texts of the logger's values shared by the commands that print them, for people and as JSON.
#include <QString>
#include <cstdint>

namespace clitext {

// The logger's clock seconds (wall-clock local time) as ISO 8601 without a zone: 2026-05-01T08:00:00.
QString isoText(std::int64_t clockSeconds);
// The same with this machine's UTC offset at that time: 2026-05-01T08:00:00+03:00.
QString isoWithOffset(std::int64_t clockSeconds);
// "off", "on (recording)", "waiting for the start", "error", "unknown"; UNDEF beyond.
QString stateText(std::uint8_t state);
// The JSON form: "unknown", "off", "on", "waiting", "error"; "undefined" beyond.
QString stateKey(std::uint8_t state);

} // namespace clitext
