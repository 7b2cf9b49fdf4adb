#pragma once
// One logger's history over a range as a data file's content, from the archived files: see
// HistoryDownload.
#include "core/archive/ArchiveError.h"
#include "core/archive/HistoryTypes.h"

#include <QSqlDatabase>
#include <optional>

std::optional<HistoryDownload> buildHistoryDownload(QSqlDatabase& db, std::uint32_t serialNumber,
                                                    const ClockRange& range, const QString& where,
                                                    ArchiveProblem* problem);
