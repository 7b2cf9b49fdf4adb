#pragma once
// The download of the logger's sessions without any window: read the session table and the record
// counter, then every session's bytes from the data memory. Progress and cancel go through
// callbacks. A download that fails or is cancelled leaves the store and the device object's
// session table as they were.
#include "core/device/Dorvat.h"
#include "core/measure/SessionStore.h"

#include <cstdint>
#include <functional>

namespace measure {

struct DownloadProgress
{
    std::size_t session = 0;      // being read, from 0
    std::size_t sessionCount = 0;
    std::uint64_t bytesDone = 0;  // of all sessions together
    std::uint64_t bytesTotal = 0;
};

struct DownloadCallbacks
{
    // Called when a session starts and whenever the percentage of the pass being read changes.
    std::function<void(const DownloadProgress&)> progress;
    // Asked before every chunk; true stops the download.
    std::function<bool()> cancelled;
};

enum class DownloadResult {
    Done,         // the store holds the new sessions
    NoSessions,   // the logger holds none; nothing changed
    NotConnected, // no logger; nothing was sent
    Failed,       // the logger stopped answering; nothing changed
    Cancelled,    // stopped on request; nothing changed
    WrongAnswer,  // the logger answered, twice, with something else than was asked; nothing changed
};

// Empties `into`, then reads the bytes of every session of the table into it (the running
// session up to the record counter while the logger records).
Dorvat::RangeResult readAllSessionBytes(Dorvat& dorvat, SessionStore& into,
                                        const DownloadCallbacks& callbacks = {});

DownloadResult downloadSessions(Dorvat& dorvat, SessionStore& store,
                                const DownloadCallbacks& callbacks = {});

} // namespace measure
