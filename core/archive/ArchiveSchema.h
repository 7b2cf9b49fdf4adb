#pragma once
// The archive's tables and their versions. Opening an archive brings an older schema up to
// kArchiveSchemaVersion, step by step in one transaction; a newer schema is refused and left as
// it is, since this program would not know what the newer one keeps.
#include "core/archive/ArchiveError.h"

#include <QSqlDatabase>

inline constexpr int kArchiveSchemaVersion = 2;

// The version the archive has now; 0 for an empty database, -1 (and `problem`) on a failure.
int archiveSchemaVersion(QSqlDatabase& db, const QString& where, ArchiveProblem* problem = nullptr);

// Runs the missing migrations; false with NewerSchema, or WriteFailed (nothing changed).
bool migrateArchive(QSqlDatabase& db, const QString& where, ArchiveProblem* problem = nullptr);
