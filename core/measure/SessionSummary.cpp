#include "core/measure/SessionSummary.h"

#include "core/device/Dorvat.h"
#include "core/measure/SessionTiming.h"

#include <algorithm>

namespace measure {

std::vector<SessionSummaryRow> summarizeSessions(Dorvat& dorvat, const SessionStore& store)
{
    const std::size_t tableCount = dorvat.effectiveSessionCount();
    const std::size_t count = std::min(tableCount, store.size());
    std::vector<SessionSummaryRow> rows;
    rows.reserve(count);
    for (std::size_t s = 0; s < count; ++s) {
        SessionInfo& info = dorvat.sessionInfo[s];
        SessionSummaryRow row;
        row.number = s;
        row.startTime = info.startTime;
        row.active = s + 1 == tableCount && dorvat.loggerState == Dorvat::StateOn;
        if (!row.active) {
            // The table's last entry is final only once the recording stopped; a table read while
            // the logger recorded (every data file saved then) still holds its old end address.
            // What was read of the session is its whole length by now.
            const bool last = s + 1 == tableCount;
            info.endTime = last ? heldSessionEndTime(info, dorvat.period, dorvat.valueCount,
                                                     static_cast<std::size_t>(store.sessions[s].bytes.size()))
                                : sessionEndTime(info, dorvat.period, dorvat.valueCount);
            row.endTime = info.endTime;
        }
        row.records = recordCountOf(store, dorvat.valueCount, s);
        rows.push_back(row);
    }
    return rows;
}

} // namespace measure
