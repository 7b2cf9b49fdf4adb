/*
 * Collects runs of beyond-bound readings. The caller checks each value with beyond() and feeds
 * only those, in order. feed() extends the open run while logger, session and index follow on, and
 * close() keeps a run only if its duration reaches minDuration. finish() closes the last run and
 * hands over the list.
 */
#include "core/archive/ExcursionScanner.h"

#include <utility>

ExcursionScanner::ExcursionScanner(ExcursionQuery::Side side, double bound, std::int64_t minDuration)
    : side_(side), bound_(bound), minDuration_(minDuration)
{
}

bool ExcursionScanner::beyond(float value) const
{
    // NaN compares false both ways: a missing value is never beyond.
    return side_ == ExcursionQuery::Side::Above ? double(value) > bound_ : double(value) < bound_;
}

void ExcursionScanner::close()
{
    if (open_ && run_.duration() >= minDuration_)
        runs_ << run_;
    open_ = false;
}

void ExcursionScanner::feed(std::uint32_t serialNumber, std::int64_t sessionStart, std::uint32_t period,
                            std::int64_t index, qint64 entryId, float value)
{
    // A gap in index, say 10 then 12, means reading 11 was not fed, so the run ends and a new one
    // starts at 12.
    if (open_ && (serialNumber != run_.serialNumber || sessionStart != sessionStart_ || index != nextIndex_))
        close();
    const std::int64_t time = sessionStart + index * std::int64_t(period);
    if (!open_) {
        open_ = true;
        sessionStart_ = sessionStart;
        run_ = Excursion{};
        run_.serialNumber = serialNumber;
        run_.start = time;
        run_.period = period;
        run_.extreme = value;
        run_.entryId = entryId;
    }
    run_.end = time;
    ++run_.readings;
    // The first reading both opens the run and sets extreme, so this comparison only changes
    // anything from the second reading on.
    if (side_ == ExcursionQuery::Side::Above ? value > run_.extreme : value < run_.extreme)
        run_.extreme = value;
    nextIndex_ = index + 1;
}

QList<Excursion> ExcursionScanner::finish()
{
    close();
    // Leaves runs_ empty, so a later finish() returns only runs found after this one.
    return std::exchange(runs_, {});
}
