#pragma once
// Whether a failed database statement failed for the disk under the archive. SQLite says only
// "disk I/O error" when a full disk stops it from growing its write-ahead log or shared memory,
// PostgreSQL names its own code: either way the user is told the cause as for a file.
#include "core/files/FileProblem.h"

#include <QString>

class QSqlError;

// NoSpace, InputOutput or None; `where` is the SQLite file (its folder's free space is asked).
FileCause archiveDiskCause(const QSqlError& error, bool sqlite, const QString& where);
