/*
 * Brings an archive database up to kArchiveSchemaVersion within one write transaction.
 * migrateArchive takes a PostgreSQL advisory lock and makes sure the archive_schema table exists.
 * It then reads the highest stored version, refuses a newer one, applies in list order each
 * Migration above it, and stores the new version as the table's only row. archiveSchemaVersion
 * reads the same number without writing: 0 without an archive_schema table, -1 when the read
 * fails.
 */
#include "core/archive/ArchiveSchema.h"

#include "core/archive/ArchiveAuditSchema.h"
#include "core/archive/ArchiveSql.h"
#include "core/archive/ReadingSchema.h"
#include "core/archive/ReadingStore.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// Taken by every PostgreSQL program that migrates, so two programs starting at once do not both
// create the tables.
constexpr qint64 kMigrationLock = 0x44565441; // "DVTA"

// One step of the schema.
struct Migration
{
    // The schema version that a successful apply reaches.
    int version;
    bool (*apply)(QSqlDatabase& db, const QString& where, ArchiveProblem* problem);
};

// archive_entry is unique on the serial number, session starts and content hash, the same key
// ArchiveRecord derives. Deleting an entry deletes its archive_file row and sets extends_id to
// NULL in the entries pointing to it.
constexpr const char* kVersion1[] = {
    "CREATE TABLE archive_entry ("
    " id {id},"
    " serial_number BIGINT NOT NULL,"
    " model TEXT NOT NULL,"
    " logger_name TEXT NOT NULL,"
    " name_folded TEXT NOT NULL,"
    " variant TEXT NOT NULL,"
    " downloaded_at BIGINT NOT NULL,"
    " host_name TEXT NOT NULL,"
    " user_name TEXT NOT NULL,"
    " session_count INTEGER NOT NULL,"
    " record_count BIGINT NOT NULL,"
    " session_starts TEXT NOT NULL,"
    " content_hash TEXT NOT NULL,"
    " extends_id BIGINT REFERENCES archive_entry (id) ON DELETE SET NULL,"
    " configuration {blob} NOT NULL,"
    " session_table {blob} NOT NULL,"
    " file_size BIGINT NOT NULL,"
    " UNIQUE (serial_number, session_starts, content_hash))",
    "CREATE TABLE archive_file ("
    " entry_id BIGINT PRIMARY KEY REFERENCES archive_entry (id) ON DELETE CASCADE,"
    " data_file {blob} NOT NULL)",
    "CREATE INDEX archive_entry_by_logger ON archive_entry (serial_number, downloaded_at)",
    "CREATE INDEX archive_entry_by_date ON archive_entry (downloaded_at)",
};

bool createDownloadTables(QSqlDatabase& db, const QString& where, ArchiveProblem* problem)
{
    return archivesql::execAll(db, kVersion1, where, problem);
}

// Readings kept queryable across downloads, filled from the files already archived.
bool addReadings(QSqlDatabase& db, const QString& where, ArchiveProblem* problem)
{
    // Readings are filled right after their tables are made, so an archive coming from version 1
    // gets readings for the files it already holds.
    return createReadingTables(db, where, problem) && fillReadingsFromFiles(db, where, problem);
}

bool migrateToVersion2(QSqlDatabase& db, const QString& where, ArchiveProblem* problem)
{
    return addReadings(db, where, problem) && createArchiveAudit(db, archivesql::isPostgres(db), where, problem);
}

constexpr Migration kMigrations[] = {
    {1, createDownloadTables},
    {2, migrateToVersion2},
};
// One step per version keeps the list in step with the version constant, so version N's step is
// the N-th.
static_assert(std::size(kMigrations) == kArchiveSchemaVersion);

bool ensureVersionTable(QSqlDatabase& db, const QString& where, ArchiveProblem* problem)
{
    // Asked first: PostgreSQL would print a notice for every start otherwise.
    if (db.tables().contains(QStringLiteral("archive_schema")))
        return true;
    QSqlQuery query(db);
    return archivesql::exec(query, QStringLiteral("CREATE TABLE IF NOT EXISTS archive_schema (version INTEGER NOT NULL)"),
                            {}, problem, ArchiveError::WriteFailed, where);
}

} // namespace

int archiveSchemaVersion(QSqlDatabase& db, const QString& where, ArchiveProblem* problem)
{
    if (!db.tables().contains(QStringLiteral("archive_schema")))
        return 0;
    QSqlQuery query(db);
    if (!archivesql::exec(query, QStringLiteral("SELECT MAX(version) FROM archive_schema"), {}, problem,
                          ArchiveError::ReadFailed, where))
        return -1;
    // An empty table reads as version 0.
    return query.next() ? query.value(0).toInt() : 0;
}

bool migrateArchive(QSqlDatabase& db, const QString& where, ArchiveProblem* problem)
{
    // Every step below runs in this transaction, and nothing is committed except by the two commit
    // calls.
    archivesql::WriteTransaction transaction(db, problem, ArchiveError::WriteFailed, where);
    if (!transaction.started())
        return false;
    const bool postgres = archivesql::isPostgres(db);
    if (postgres) {
        // pg_advisory_xact_lock waits while another transaction holds the same key and is released
        // at this transaction's end. A second program therefore reads the version only after the
        // first one's migration has ended.
        QSqlQuery lock(db);
        if (!archivesql::exec(lock, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kMigrationLock}, problem,
                              ArchiveError::WriteFailed, where))
            return false;
    }
    if (!ensureVersionTable(db, where, problem))
        return false;
    int version = 0;
    {
        // Part of the write that brings the schema up: its failure is the write's.
        QSqlQuery query(db);
        // Read here, after the lock, instead of through archiveSchemaVersion, so a failure is
        // reported as WriteFailed.
        if (!archivesql::exec(query, QStringLiteral("SELECT MAX(version) FROM archive_schema"), {}, problem,
                              ArchiveError::WriteFailed, where))
            return false;
        if (query.next())
            version = query.value(0).toInt();
    }
    // Finding 3 when the program knows 2 refuses with "3 > 2" before any step runs.
    if (version > kArchiveSchemaVersion) {
        return archivesql::fail(problem, ArchiveError::NewerSchema, where,
                                QStringLiteral("%1 > %2").arg(version).arg(kArchiveSchemaVersion),
                                QStringLiteral("the archive was made by a newer program (schema version found > known)"));
    }
    // Already current: the commit still ends the transaction, which releases the lock.
    if (version == kArchiveSchemaVersion)
        return transaction.commit();
    for (const Migration& step : kMigrations) {
        // From version 1 only step 2 runs; a new database at version 0 runs both.
        if (step.version <= version)
            continue;
        if (!step.apply(db, where, problem))
            return false;
    }
    QSqlQuery clear(db);
    QSqlQuery set(db);
    // Deleting every row before the insert leaves one row with the new version.
    if (!archivesql::exec(clear, QStringLiteral("DELETE FROM archive_schema"), {}, problem, ArchiveError::WriteFailed,
                          where)
        || !archivesql::exec(set, QStringLiteral("INSERT INTO archive_schema (version) VALUES (?)"),
                             {kArchiveSchemaVersion}, problem, ArchiveError::WriteFailed, where))
        return false;
    return transaction.commit();
}
