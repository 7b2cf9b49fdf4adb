#pragma once
// Keeps the readings of archived downloads: per logger one history, each instant (session start,
// record index) once however many downloads hold it, converted with the configuration and
// adjustment block of the download that brought it first. Runs inside the caller's write
// transaction; on PostgreSQL the logger is locked for it, so two programs archiving the same
// logger at once store each instant once.
#include "core/archive/ArchiveError.h"
#include "core/files/DataFileImage.h"

#include <QSqlDatabase>
#include <cstdint>

namespace readingstore {

// The readings of `image`, archived as entry `entryId`, that the archive does not hold yet.
bool store(QSqlDatabase& db, qint64 entryId, const DataFileImage& image, const QString& where,
           ArchiveProblem* problem);

// Stores again what the archived files of `serialNumber` hold and the readings lack (after an
// entry and its readings were removed).
bool refill(QSqlDatabase& db, std::uint32_t serialNumber, const QString& where, ArchiveProblem* problem);

} // namespace readingstore

// The readings of every archived file, oldest entry first: the step that brings an archive of
// downloads only up to one with readings.
bool fillReadingsFromFiles(QSqlDatabase& db, const QString& where, ArchiveProblem* problem);
