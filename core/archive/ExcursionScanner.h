#pragma once
// Finds the runs of consecutive readings beyond a bound from the readings beyond it alone, fed in
// order of logger, session and record index: a run goes on (across blocks too) while they follow
// one another in the same session; any reading not fed, beyond the bound or missing, ends it.
#include "core/archive/HistoryTypes.h"

#include <QList>

class ExcursionScanner
{
public:
    ExcursionScanner(ExcursionQuery::Side side, double bound, std::int64_t minDuration = 0);

    // Whether a value is beyond the bound (a value that is no number never is).
    bool beyond(float value) const;
    // Record `index` of the session, taken at sessionStart + index × period, is beyond the bound.
    void feed(std::uint32_t serialNumber, std::int64_t sessionStart, std::uint32_t period, std::int64_t index,
              qint64 entryId, float value);
    // The runs found, the open one closed.
    QList<Excursion> finish();

private:
    void close();

    ExcursionQuery::Side side_;
    double bound_;
    std::int64_t minDuration_;
    bool open_ = false;
    std::int64_t sessionStart_ = 0;
    std::int64_t nextIndex_ = 0;
    Excursion run_;
    QList<Excursion> runs_;
};
