#pragma once
// The session table as the device object holds it. Operations that may fail part-way take a
// snapshot first and put it back, so the held sessions and their table always belong together.
// The record counter goes with the table: it gives the end of the session being recorded.
#include "core/device/Dorvat.h"

struct SessionTableSnapshot
{
    explicit SessionTableSnapshot(const Dorvat& d)
        : image(d.sessionTableImage), count(d.sessionCount), info(d.sessionInfo),
          recordCounter(d.recordCounter)
    {
    }
    void restore(Dorvat& d) const
    {
        d.sessionTableImage = image;
        d.sessionCount = count;
        d.sessionInfo = info;
        d.recordCounter = recordCounter;
    }

    sessiontable::Image image;
    std::uint8_t count;
    std::array<SessionInfo, sessiontable::kMaxSessions> info;
    std::uint32_t recordCounter;
};
