#pragma once
// The audit trail: one row for each write to a logger before it starts and one after it ended,
// only ever added. Each row carries the hash of the row before it (a chain over the whole
// archive, in `seq` order, 1, 2, ...), so a row changed or taken out afterwards is found.
#include "core/archive/ArchiveError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class ArchiveStore;

struct AuditRecord
{
    qint64 seq = 0;
    QDateTime at;
    QString userName;
    QString hostName;
    QString program;   // "dorvat 1.2.0", "dorvat-cli 1.2.0"
    std::uint32_t serialNumber = 0;
    QString kind;      // "configure", "erase", "set-clock", ... (see LoggerWrite)
    QString stage;     // "before" or "after"
    QString result;    // after: "done", "failed" or "incomplete"; before: empty
    QString change;    // compact JSON: {"field": [before, after], ...}
    QString prevHash;  // the row before's hash; empty for the first row
    QString rowHash;
};

struct AuditFilter
{
    std::optional<std::uint32_t> serialNumber;
    // Both ends included; invalid: open.
    QDateTime from;
    QDateTime to;
};

namespace archiveaudit {

// SHA-256 (hex) over every field of `record` but its own hash, the previous hash included.
QString rowHash(const AuditRecord& record);

// Adds `record` at the end of the chain (its seq and hashes are set here); appends from several
// programs at once are taken one after the other. The row as kept, or nothing with `problem`.
std::optional<AuditRecord> append(ArchiveStore& archive, AuditRecord record, ArchiveProblem* problem = nullptr);

// The rows that pass `filter`, oldest first.
std::optional<QList<AuditRecord>> list(ArchiveStore& archive, const AuditFilter& filter,
                                       ArchiveProblem* problem = nullptr);

} // namespace archiveaudit
