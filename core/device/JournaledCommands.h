#pragma once
// The single-command writes as the window and the command line send them on the user's word,
// each told to the device object's journal, and the byte change of a block for such a journal.
#include "core/device/VUSB.h"

#include <QJsonObject>
#include <cstdint>
#include <span>

class Dorvat;

// The logger switched from state `from` to `state` ("state": [from, state]).
IoStatus switchLoggerState(Dorvat& dorvat, std::uint8_t from, std::uint8_t state);
// The logger's clock set ("clock": [as last read, set], local date and time).
IoStatus setLoggerClock(Dorvat& dorvat, std::uint32_t clockSeconds);

// The bytes that differ, as runs: {"bytes": [{"at": offset, "before": hex, "after": hex}, ...]}.
QJsonObject blockChange(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after);

// The state's name as the journal keeps it: "off", "on", "waiting", "error" or "unknown".
QString stateName(std::uint8_t state);
