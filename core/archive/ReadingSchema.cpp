#include "core/archive/ReadingSchema.h"

#include "core/archive/ArchiveSql.h"

#include <QSqlQuery>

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

// Reading i of a block as SQL sees it: the IEEE-754 single at bytes 4i..4i+3 (little-endian),
// rebuilt exactly as a double, then the view of every reading as a row. Wall-clock time is a
// timestamp without zone, as the logger counts it.
constexpr const char* kReadingView[] = {
    "CREATE OR REPLACE FUNCTION dorvat_reading(block BYTEA, i INTEGER) RETURNS REAL"
    " LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$"
    " SELECT CASE WHEN e = 255 THEN (CASE WHEN m <> 0 THEN 'NaN' WHEN negative THEN '-Infinity' ELSE 'Infinity' END)::REAL"
    " ELSE ((CASE WHEN negative THEN -1 ELSE 1 END)"
    " * (CASE WHEN e = 0 THEN m * 2.0::FLOAT8 ^ -149 ELSE (m + 8388608) * 2.0::FLOAT8 ^ (e - 150) END))::REAL END"
    " FROM (SELECT get_byte(block, 4 * i + 3) >= 128 AS negative,"
    " (get_byte(block, 4 * i + 3) & 127) * 2 + get_byte(block, 4 * i + 2) / 128 AS e,"
    " ((get_byte(block, 4 * i + 2) & 127) * 65536 + get_byte(block, 4 * i + 1) * 256 + get_byte(block, 4 * i))::FLOAT8 AS m)"
    " AS bits $$",
    "CREATE VIEW reading AS"
    " SELECT b.serial_number,"
    " s.session_start + (b.first_index + r.i) * s.period AS clock_seconds,"
    " to_timestamp(s.session_start + (b.first_index + r.i) * s.period) AT TIME ZONE 'UTC' AS time,"
    " dorvat_reading(d.values1, r.i) AS value1, dorvat_reading(d.values2, r.i) AS value2,"
    " dorvat_reading(d.values3, r.i) AS value3,"
    " s.session_start, b.first_index + r.i AS record_index, b.entry_id"
    " FROM reading_block b JOIN reading_session s ON s.id = b.session_id"
    " JOIN reading_data d ON d.block_id = b.id"
    " CROSS JOIN LATERAL generate_series(0, b.reading_count - 1) AS r (i)",
};

// LZ4 compresses the stored values and files several times faster than the server's default, which
// is most of a full memory's archiving there; used where the server was built with it (the rows
// written before keep theirs).
constexpr const char* kFastCompression[] = {
    "ALTER TABLE reading_data ALTER COLUMN values1 SET COMPRESSION lz4,"
    " ALTER COLUMN values2 SET COMPRESSION lz4, ALTER COLUMN values3 SET COMPRESSION lz4",
    "ALTER TABLE archive_file ALTER COLUMN data_file SET COMPRESSION lz4",
};

bool serverHasLz4(QSqlDatabase& db, const QString& where, ArchiveProblem* problem, bool* has)
{
    QSqlQuery query(db);
    if (!archivesql::exec(query,
                          QStringLiteral("SELECT COUNT(*) FROM pg_settings WHERE name = 'default_toast_compression'"
                                         " AND 'lz4' = ANY (enumvals)"),
                          {}, problem, ArchiveError::WriteFailed, where))
        return false;
    *has = query.next() && query.value(0).toInt() > 0;
    return true;
}

} // namespace

bool createReadingTables(QSqlDatabase& db, const QString& where, ArchiveProblem* problem)
{
    if (!archivesql::execAll(db, kReadingTables, where, problem))
        return false;
    if (!archivesql::isPostgres(db))
        return true;
    bool lz4 = false;
    return archivesql::execAll(db, kReadingView, where, problem) && serverHasLz4(db, where, problem, &lz4)
        && (!lz4 || archivesql::execAll(db, kFastCompression, where, problem));
}
