#pragma once
// The readings of the archive: every logger's history across its downloads, each instant once,
// and the search for excursions beyond a bound. The archive keeps them in blocks of consecutive
// readings with their first and last time and each channel's minimum and maximum; a search asks
// the database for the blocks those columns let through and decodes only them.
// Works on the store's connection, from the thread that opened it.
#include "core/archive/ArchiveError.h"
#include "core/archive/HistoryTypes.h"

#include <QList>
#include <optional>

class ArchiveStore;

class ArchiveHistory
{
public:
    explicit ArchiveHistory(ArchiveStore& store) : store_(store) {}

    // Every logger of the archive, by serial number.
    std::optional<QList<ArchivedLogger>> loggers(ArchiveProblem* problem = nullptr);

    // The readings of `serialNumber` inside `range`. A logger without readings there gives a
    // history without segments (its name and model still filled when the archive knows it).
    std::optional<LoggerHistory> history(std::uint32_t serialNumber, const ClockRange& range,
                                         ArchiveProblem* problem = nullptr);

    // The runs beyond the bound, by serial number, then time. A run ends at a session's end,
    // at a missing reading, and at the range's ends.
    std::optional<QList<Excursion>> excursions(const ExcursionQuery& query, ArchiveProblem* problem = nullptr);

    // The history of `serialNumber` inside `range` as a data file's content, from the archived
    // files. NotFound when no archived session has a record in the range.
    std::optional<HistoryDownload> download(std::uint32_t serialNumber, const ClockRange& range,
                                            ArchiveProblem* problem = nullptr);

private:
    ArchiveStore& store_;
};
