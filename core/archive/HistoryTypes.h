#pragma once
// What the archive's readings answer: the loggers it holds, one logger's history as time-ordered
// segments of consecutive readings, and runs of readings beyond a bound. Times are clock seconds
// (the logger's wall clock counted as UTC), 64-bit.
#include "core/files/DataFileImage.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

// Both ends included; the defaults leave the range open.
struct ClockRange
{
    std::int64_t from = std::numeric_limits<std::int64_t>::min();
    std::int64_t to = std::numeric_limits<std::int64_t>::max();

    bool contains(std::int64_t t) const { return t >= from && t <= to; }
};

// A logger the archive holds readings or downloads of, as its newest download names it.
struct ArchivedLogger
{
    std::uint32_t serialNumber = 0;
    QString loggerName;
    QString model;   // as the archive list shows it: "RHT", "T-A", ...
    std::uint8_t typeCode = 0;
    QDateTime lastDownload; // UTC
};

// Consecutive readings of one session: reading i was taken at start + (firstIndex + i) × period.
// A new segment begins at every session and wherever the archive has no readings.
struct HistorySegment
{
    static constexpr int kMaxChannels = 3;

    std::int64_t sessionStart = 0;
    std::uint32_t period = 0;
    std::int64_t firstIndex = 0;
    // One vector per channel, all of size(); NaN where a record gives no value. Channels past
    // the logger's channelCount stay empty.
    std::array<std::vector<float>, kMaxChannels> values;

    std::size_t size() const { return values[0].size(); }
    std::int64_t time(std::size_t i) const
    {
        return sessionStart + (firstIndex + std::int64_t(i)) * std::int64_t(period);
    }
};

struct LoggerHistory
{
    std::uint32_t serialNumber = 0;
    QString loggerName;
    QString model;
    // What the channels are named by: measure::channelLabels(typeCode, dict, pressureSymbol, ptUnit).
    std::uint8_t typeCode = 0;
    QString ptUnit;
    int channelCount = 0;
    // In time order; readings only inside the range asked for.
    QList<HistorySegment> segments;

    std::size_t readingCount() const;
};

struct ExcursionQuery
{
    enum class Side { Above, Below };

    Side side = Side::Above;
    double bound = 0;
    int channel = 0; // from 0
    QList<std::uint32_t> serialNumbers; // empty: every logger
    ClockRange range;
    // Shorter runs are left out (seconds, see Excursion::duration).
    std::int64_t minDuration = 0;
};

// Consecutive readings of one session strictly beyond the bound (above: value > bound).
struct Excursion
{
    std::uint32_t serialNumber = 0;
    QString loggerName;
    int channel = 0;
    std::int64_t start = 0;    // time of the first reading beyond
    std::int64_t end = 0;      // time of the last one
    std::int64_t readings = 0;
    std::uint32_t period = 0;
    float extreme = 0;         // the highest (above) or lowest (below) value of the run
    qint64 entryId = 0;        // the archive entry the run's first reading came from

    // The time the run's readings stand for: one period each.
    std::int64_t duration() const { return readings * std::int64_t(period); }
    bool operator==(const Excursion&) const = default;
};

// One logger's history as a data file's content, so the window can hold it as it holds a download:
// every session in the range once, its records clipped to the range, each taken byte for byte
// from the archived download that holds most of it. The configuration and adjustment block are
// the newest such download's.
struct HistoryDownload
{
    DataFileImage image;
    // The entries the sessions came from, one per session of the image.
    QList<qint64> entryIds;
    // Sessions in the range a data file cannot carry: more than 21, or recorded with another
    // period than the configuration's. The newest are kept.
    int sessionsLeftOut = 0;
};
