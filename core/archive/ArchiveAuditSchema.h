#pragma once
// The archive's audit trail of writes to loggers, and the SHA-256 of every archived data file
// that its check re-hashes against.
#include "core/archive/ArchiveError.h"

#include <QSqlDatabase>

// Creates the audit table and the data files' hash column, and hashes the files already archived.
bool createArchiveAudit(QSqlDatabase& db, bool postgres, const QString& where, ArchiveProblem* problem);
