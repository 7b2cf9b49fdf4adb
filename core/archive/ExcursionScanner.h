#pragma once
// Finds the runs of consecutive readings beyond a bound in readings fed block by block, in order
// of logger, session and record index. A run goes on across blocks while the readings follow one
// another in the same session; any missing reading ends it.
#include "core/archive/HistoryTypes.h"

#include <QList>
#include <span>

class ExcursionScanner
{
public:
    ExcursionScanner(ExcursionQuery::Side side, double bound, std::int64_t minDuration = 0);

    // Reading i was taken at sessionStart + (firstIndex + i) × period.
    void feed(std::uint32_t serialNumber, std::int64_t sessionStart, std::uint32_t period, std::int64_t firstIndex,
              qint64 entryId, std::span<const float> values);
    // The runs found, the open one closed.
    QList<Excursion> finish();

private:
    bool beyond(float value) const;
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
