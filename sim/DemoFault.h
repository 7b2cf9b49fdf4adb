#pragma once
// The demo's fault switch, "--demo-fault=KIND[@N]", as both programs take it: `absent` (no logger),
// `unopenable` (a logger that cannot be opened), `interrupt` (a Ctrl-C part-way), or a fault of the
// logger itself (silent, unplug, short, garbled, late, wrong-length), at request N only (from 1) or
// from part-way through a download on.
#include "sim/FaultSwitches.h"

#include <QString>
#include <cstdint>
#include <optional>

class VirtualLogger;

struct DemoFault
{
    // Requests into a demo session before a fault without @N strikes: past identification and the
    // session table, inside the memory download.
    static constexpr std::uint64_t kAfterRequests = 40;

    enum class Kind { None, Absent, Unopenable, Interrupt, Logger };
    Kind kind = Kind::None;
    Fault fault = Fault::Silent; // Kind::Logger
    std::uint64_t atRequest = 0; // 0: from kAfterRequests on

    // Nothing (with `error` set) for an unknown kind or a request number that is no number.
    static std::optional<DemoFault> parse(const QString& text, QString* error);

    // Switches a logger fault on `logger` (the first demo logger); the other kinds change nothing here.
    void scheduleOn(VirtualLogger& logger) const;
};
