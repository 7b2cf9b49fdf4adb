/*
 * Extends the archive with the audit table, its two indexes, the audit_trail view and a
 * file_sha256 column on archive_entry, then fills that column for the files already archived.
 * createArchiveAudit runs the statements in order, each through archivesql::dialect, and stops at
 * the first failure with `problem` set. The view text is chosen by database kind, and hashing
 * comes last because it writes to the column that the ALTER adds.
 */
#include "core/archive/ArchiveAuditSchema.h"

#include "core/archive/ArchiveSql.h"

#include <QCryptographicHash>
#include <QList>

namespace {

// archivesql::dialect fills in the {id} placeholder for each database; the statements run in this
// order, so the table exists before its indexes.
constexpr const char* kAuditStatements[] = {
    "CREATE TABLE archive_audit ("
    " id {id},"
    " seq BIGINT NOT NULL UNIQUE,"
    " written_at BIGINT NOT NULL,"
    " user_name TEXT NOT NULL,"
    " host_name TEXT NOT NULL,"
    " program TEXT NOT NULL,"
    " serial_number BIGINT NOT NULL,"
    " kind TEXT NOT NULL,"
    " stage TEXT NOT NULL,"
    " result TEXT NOT NULL,"
    " change TEXT NOT NULL,"
    " prev_hash TEXT NOT NULL,"
    " row_hash TEXT NOT NULL)",
    "CREATE INDEX archive_audit_by_logger ON archive_audit (serial_number, written_at)",
    "CREATE INDEX archive_audit_by_date ON archive_audit (written_at)",
    "ALTER TABLE archive_entry ADD COLUMN file_sha256 TEXT",
};

// The rows for any SQL or dashboard tool: times as the database's own, no empty result.
constexpr const char* kAuditViewPostgres =
    "CREATE VIEW audit_trail AS SELECT seq, to_timestamp(written_at / 1000.0) AS written_at, serial_number, kind,"
    " stage, NULLIF(result, '') AS result, user_name, host_name, program, change::jsonb AS change"
    " FROM archive_audit";
// SQLite has no timestamp type, so this view shows written_at as ISO 8601 text in UTC with
// milliseconds.
constexpr const char* kAuditViewSqlite =
    "CREATE VIEW audit_trail AS SELECT seq, strftime('%Y-%m-%dT%H:%M:%fZ', written_at / 1000.0, 'unixepoch')"
    " AS written_at, serial_number, kind, stage, NULLIF(result, '') AS result, user_name, host_name, program,"
    " change FROM archive_audit";

// All entry ids are read first, then each file is loaded by its own query; an id whose file row is
// gone by then is skipped. Any failed statement returns false with `problem` set.
bool hashArchivedFiles(QSqlDatabase& db, const QString& where, ArchiveProblem* problem)
{
    QList<qint64> ids;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!archivesql::exec(query, QStringLiteral("SELECT entry_id FROM archive_file"), {}, problem,
                              ArchiveError::WriteFailed, where))
            return false;
        while (query.next())
            ids << query.value(0).toLongLong();
    }
    // One file at a time: an archive may hold more files than fit in memory together.
    for (const qint64 id : ids) {
        QSqlQuery file(db);
        if (!archivesql::exec(file, QStringLiteral("SELECT data_file FROM archive_file WHERE entry_id = ?"), {id},
                              problem, ArchiveError::WriteFailed, where))
            return false;
        if (!file.next())
            continue;
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(file.value(0).toByteArray(), QCryptographicHash::Sha256).toHex());
        // The file's result set is released before the update runs on the same connection.
        file.finish();
        QSqlQuery update(db);
        if (!archivesql::exec(update, QStringLiteral("UPDATE archive_entry SET file_sha256 = ? WHERE id = ?"),
                              {hash, id}, problem, ArchiveError::WriteFailed, where))
            return false;
    }
    return true;
}

} // namespace

bool createArchiveAudit(QSqlDatabase& db, bool postgres, const QString& where, ArchiveProblem* problem)
{
    for (const char* statement : kAuditStatements) {
        QSqlQuery query(db);
        if (!archivesql::exec(query, archivesql::dialect(statement, postgres), {}, problem, ArchiveError::WriteFailed,
                              where))
            return false;
    }
    QSqlQuery view(db);
    if (!archivesql::exec(view, QString::fromLatin1(postgres ? kAuditViewPostgres : kAuditViewSqlite), {}, problem,
                          ArchiveError::WriteFailed, where))
        return false;
    return hashArchivedFiles(db, where, problem);
}
