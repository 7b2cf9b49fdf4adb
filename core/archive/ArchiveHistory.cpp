#include "core/archive/ArchiveHistory.h"

#include "core/archive/ArchiveStore.h"

std::size_t LoggerHistory::readingCount() const
{
    std::size_t count = 0;
    for (const HistorySegment& segment : segments)
        count += segment.size();
    return count;
}

std::optional<QList<ArchivedLogger>> ArchiveHistory::loggers(ArchiveProblem*)
{
    return QList<ArchivedLogger>{};
}

std::optional<LoggerHistory> ArchiveHistory::history(std::uint32_t serialNumber, const ClockRange&, ArchiveProblem*)
{
    LoggerHistory history;
    history.serialNumber = serialNumber;
    return history;
}

std::optional<QList<Excursion>> ArchiveHistory::excursions(const ExcursionQuery&, ArchiveProblem*)
{
    return QList<Excursion>{};
}

std::optional<HistoryDownload> ArchiveHistory::download(std::uint32_t, const ClockRange&, ArchiveProblem*)
{
    return std::nullopt;
}
