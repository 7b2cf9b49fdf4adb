#pragma once
// The sessions the data table and the charts show, taken from the device object and the session
// store when data arrive: the raw bytes (shared, not copied), each session's number and start, and
// what converting a record needs. Views read records from here on demand.
#include "core/device/SessionTable.h"
#include "core/measure/Conversions.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

class Dorvat;
class SessionStore;

struct ShownSession
{
    int number = 0; // the session's number in the logger, from 0
    QByteArray bytes;
    SessionInfo info;
};

struct ShownSessions
{
    measure::ModelContext ctx;
    std::uint32_t period = 0;
    std::vector<ShownSession> sessions;

    // Channel values per record (0 when nothing is held).
    std::size_t channels() const { return sessions.empty() ? 0 : measure::outputChannels(ctx); }
    std::size_t recordCount(std::size_t shown) const;
    std::size_t largestRecordCount() const;
    // Clock seconds of the earliest and the latest record shown; false when no record is.
    bool timeSpan(std::int64_t& first, std::int64_t& last) const;
    // Clock seconds of record k of shown session `shown`.
    std::int64_t recordTime(std::size_t shown, std::size_t k) const;
    // Converts record k into values[0 .. channels() - 1].
    void convert(std::size_t shown, std::size_t k, float* values) const;
    // Converts every record of shown session `shown`, some thousands at a time: `take(first,
    // count, values)` gets records first .. first + count - 1, channels() values each;
    // `progress(done, total)` runs before each block.
    void convertInBlocks(std::size_t shown,
                         const std::function<void(std::size_t, std::size_t, const float*)>& take,
                         const std::function<void(std::size_t, std::size_t)>& progress = {}) const;
};

// The conversion context of what the device object holds.
measure::ModelContext modelContextOf(const Dorvat& dorvat);

// The held sessions whose number `isShown` accepts (all when it is empty).
ShownSessions shownSessionsOf(const Dorvat& dorvat, const SessionStore& store,
                              const std::vector<bool>& isShown = {});
