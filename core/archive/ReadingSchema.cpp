#include "core/archive/ReadingSchema.h"

#include "core/archive/ArchiveSql.h"

namespace {

constexpr const char* kReadingTables[] = {
    "CREATE TABLE reading_session ("
    " id {id},"
    " serial_number BIGINT NOT NULL,"
    " session_start BIGINT NOT NULL,"
    " period BIGINT NOT NULL,"
    " type_code INTEGER NOT NULL,"
    " channel_count INTEGER NOT NULL,"
    " UNIQUE (serial_number, session_start))",
    "CREATE TABLE reading_block ("
    " id {id},"
    " session_id BIGINT NOT NULL REFERENCES reading_session (id) ON DELETE CASCADE,"
    " first_index BIGINT NOT NULL,"
    " reading_count INTEGER NOT NULL,"
    " serial_number BIGINT NOT NULL,"
    " first_time BIGINT NOT NULL,"
    " last_time BIGINT NOT NULL,"
    " entry_id BIGINT NOT NULL REFERENCES archive_entry (id) ON DELETE CASCADE,"
    " min1 REAL, max1 REAL, min2 REAL, max2 REAL, min3 REAL, max3 REAL,"
    " UNIQUE (session_id, first_index))",
    // Apart from the summaries, so a search reads only those until it has chosen its blocks.
    "CREATE TABLE reading_data ("
    " block_id BIGINT PRIMARY KEY REFERENCES reading_block (id) ON DELETE CASCADE,"
    " values1 {floats}, values2 {floats}, values3 {floats})",
    "CREATE INDEX reading_block_by_time ON reading_block (serial_number, last_time)",
    "CREATE INDEX reading_block_by_entry ON reading_block (entry_id)",
};

// Wall-clock time as a timestamp without zone, as the logger counts it.
constexpr const char* kReadingView[] = {
    "CREATE VIEW reading AS"
    " SELECT b.serial_number,"
    " s.session_start + (b.first_index + r.n - 1) * s.period AS clock_seconds,"
    " to_timestamp(s.session_start + (b.first_index + r.n - 1) * s.period) AT TIME ZONE 'UTC' AS time,"
    " r.value1, r.value2, r.value3,"
    " s.session_start, b.first_index + r.n - 1 AS record_index, b.entry_id"
    " FROM reading_block b JOIN reading_session s ON s.id = b.session_id"
    " JOIN reading_data d ON d.block_id = b.id"
    " CROSS JOIN LATERAL unnest(d.values1, d.values2, d.values3) WITH ORDINALITY AS r (value1, value2, value3, n)",
};

} // namespace

bool createReadingTables(QSqlDatabase& db, const QString& where, ArchiveProblem* problem)
{
    return archivesql::execAll(db, kReadingTables, where, problem)
        && (!archivesql::isPostgres(db) || archivesql::execAll(db, kReadingView, where, problem));
}
