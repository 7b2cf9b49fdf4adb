#pragma once
// The tables that keep the readings of every download (schema version 2): a row per session of a
// logger, a row per block of its consecutive readings. On PostgreSQL also the view `reading`, the
// readings as rows for any SQL tool.
#include "core/archive/ArchiveError.h"

#include <QSqlDatabase>

bool createReadingTables(QSqlDatabase& db, const QString& where, ArchiveProblem* problem);
