/*
 * Stores a download's readings as session, block and data rows, writing only the record ranges
 * that no earlier download already put there. `store` checks the image, locks the logger on
 * PostgreSQL, and prepares one BlockWriter. Then, for each non-empty session, it finds or creates
 * the session row, works out the gaps left by the existing blocks, and cuts each gap at multiples
 * of `readingblock::kReadings`. BlockWriter converts, summarises and inserts each piece. `refill`
 * and `fillReadingsFromFiles` first collect entry ids, then parse each archived file again and
 * pass it to `store`, which fills only what is missing.
 */
#include "core/archive/ReadingStore.h"

#include "core/archive/ArchiveSql.h"
#include "core/archive/HeldDownload.h"
#include "core/archive/ReadingBlock.h"
#include "core/files/DataFileReader.h"
#include "core/measure/Conversions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <vector>

namespace readingstore {

namespace {

using archivesql::exec;

// PostgreSQL advisory lock of one logger's readings: this base plus the serial number.
constexpr qint64 kLoggerLockBase = qint64(0x44565452) << 32; // "DVTR"

// A half-open range of record indexes within one session.
struct Span
{
    std::int64_t first;
    std::int64_t end; // one past the last
};

// An id of 0 is the "other period" answer of sessionRow, which store skips.
struct SessionRow
{
    qint64 id = 0;
    std::int64_t period = 0;
};

// A null value typed as double, so the bound parameter becomes SQL NULL in a REAL column.
QVariant nullReal()
{
    return QVariant(QMetaType::fromType<double>());
}

// Writes one block's summary row and its data row. `prepare` must succeed before any `write`. The
// queries and float buffers are reused for every block of a `store` call.
class BlockWriter
{
public:
    // `where` is kept by reference, so the caller's string must outlive the writer.
    BlockWriter(QSqlDatabase& db, const QString& where, ArchiveProblem* problem)
        : where_(where), problem_(problem), postgres_(archivesql::isPostgres(db)), block_(db), data_(db)
    {
    }

    bool prepare()
    {
        // The column order here fixes the order in which `write` binds its summary values.
        const QString block = QStringLiteral(
            "INSERT INTO reading_block (session_id, first_index, reading_count, serial_number, first_time,"
            " last_time, entry_id, min1, max1, min2, max2, min3, max3)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
        // PostgreSQL writes both rows in one statement: half the round trips of a full memory.
        if (postgres_)
            return block_.prepare(QStringLiteral("WITH b AS (%1) INSERT INTO reading_data (block_id, values1, values2,"
                                                 " values3) SELECT id, ?, ?, ? FROM b")
                                      .arg(block))
                || failed(block_);
        // Without CTE support for this pattern, the data insert is a separate statement that takes
        // the id returned by the block insert.
        if (block_.prepare(block)
            && data_.prepare(QStringLiteral("INSERT INTO reading_data (block_id, values1, values2, values3)"
                                            " VALUES (?, ?, ?, ?)")))
            return true;
        // Reports the error of whichever prepare failed: the block query if it holds an error,
        // otherwise the data query.
        return failed(block_.lastError().isValid() ? block_ : data_);
    }

    // Records [first, end) of `bytes`, converted with `ctx`.
    bool write(const measure::ModelContext& ctx, std::size_t channels, const QByteArray& bytes, qint64 sessionId,
               std::uint32_t serial, std::int64_t start, std::int64_t period, qint64 entryId, Span span)
    {
        const std::size_t count = std::size_t(span.end - span.first);
        // Each record is `valueCount` two-byte raw values, so record i starts at byte i * stride.
        const std::size_t stride = 2 * ctx.valueCount;
        // Converted values are interleaved: record i, channel c sits at i * channels + c.
        converted_.resize(count * channels);
        measure::convertRecords(ctx, reinterpret_cast<const std::uint8_t*>(bytes.constData()) + std::size_t(span.first) * stride,
                                count, converted_.data());
        // Times are session start plus index times period. For example, start 1000, period 60 and
        // span [256, 512) give first_time 1000 + 256*60 = 16360 and last_time 1000 + 511*60 =
        // 31660.
        QVariantList summary{sessionId,
                             qint64(span.first),
                             qint64(count),
                             qint64(serial),
                             qint64(start + span.first * period),
                             qint64(start + (span.end - 1) * period),
                             entryId};
        QVariantList encoded;
        // Every channel slot up to kMaxChannels is bound. Unused ones get NULL min, max and
        // values, so the bind count always matches the statement's placeholders.
        for (std::size_t c = 0; c < measure::kMaxChannels; ++c) {
            if (c >= channels) {
                summary << nullReal() << nullReal();
                encoded << QVariant(QMetaType::fromType<QByteArray>());
                continue;
            }
            channel_.resize(count);
            // Both bounds start as NaN, and `!(v >= low)` is true against NaN, so the first
            // non-NaN reading sets both. NaN readings are skipped, and a channel of only NaN gets
            // NULL min and max.
            float low = NAN;
            float high = NAN;
            for (std::size_t i = 0; i < count; ++i) {
                const float v = converted_[i * channels + c];
                channel_[i] = v;
                if (std::isnan(v))
                    continue;
                if (!(v >= low))
                    low = v;
                if (!(v <= high))
                    high = v;
            }
            summary << (std::isnan(low) ? nullReal() : QVariant(double(low)))
                    << (std::isnan(high) ? nullReal() : QVariant(double(high)));
            // The encoding depends on the backend flag, matching the column type each backend's
            // table uses.
            encoded << readingblock::encode(channel_, postgres_);
        }
        for (const QVariant& v : summary)
            block_.addBindValue(v);
        // In the single PostgreSQL statement, the value parameters follow the summary ones, in the
        // order of the trailing `?, ?, ?`.
        if (postgres_) {
            for (const QVariant& v : encoded)
                block_.addBindValue(v);
            return block_.exec() || failed(block_);
        }
        // `next` is needed to read the id from RETURNING; a missing row is treated as a failure.
        if (!block_.exec() || !block_.next())
            return failed(block_);
        data_.addBindValue(block_.value(0).toLongLong());
        // Releases the block result before the data insert and before the next block reuses the
        // query.
        block_.finish();
        for (const QVariant& v : encoded)
            data_.addBindValue(v);
        return data_.exec() || failed(data_);
    }

private:
    // Records the query's driver error in `problem` as WriteFailed. The value it returns is what
    // `write` and `prepare` hand back.
    bool failed(const QSqlQuery& query)
    {
        return archivesql::fail(problem_, ArchiveError::WriteFailed, where_, query.lastError(), !postgres_,
                                QStringLiteral("cannot write to the archive"));
    }

    const QString& where_;
    ArchiveProblem* problem_;
    bool postgres_;
    QSqlQuery block_;
    QSqlQuery data_;
    // Kept as members so a full memory's blocks reuse one allocation instead of one per block.
    std::vector<float> converted_;
    std::vector<float> channel_;
};

// Takes a transaction-scoped advisory lock whose key is kLoggerLockBase plus the serial number.
// PostgreSQL releases it at commit or rollback. Two transactions archiving the same logger wait
// for each other, while different serials never contend.
bool lockLogger(QSqlDatabase& db, std::uint32_t serial, const QString& where, ArchiveProblem* problem)
{
    if (!archivesql::isPostgres(db))
        return true; // BEGIN IMMEDIATE already lets one writer in at a time
    QSqlQuery lock(db);
    return exec(lock, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kLoggerLockBase + qint64(serial)}, problem,
                ArchiveError::WriteFailed, where);
}

// The session's row, made when missing. Id 0: the archive holds a session of that start with
// another period, whose instants these records cannot be.
std::optional<SessionRow> sessionRow(QSqlDatabase& db, std::uint32_t serial, std::int64_t start, std::int64_t period,
                                     int typeCode, int channels, const QString& where, ArchiveProblem* problem)
{
    {
        // With ON CONFLICT DO NOTHING, RETURNING yields a row only when this call inserted it. No
        // row means the session already exists.
        QSqlQuery insert(db);
        if (!exec(insert,
                  QStringLiteral("INSERT INTO reading_session (serial_number, session_start, period, type_code,"
                                 " channel_count) VALUES (?, ?, ?, ?, ?)"
                                 " ON CONFLICT (serial_number, session_start) DO NOTHING RETURNING id"),
                  {qint64(serial), qint64(start), qint64(period), typeCode, channels}, problem,
                  ArchiveError::WriteFailed, where))
            return std::nullopt;
        if (insert.next())
            return SessionRow{insert.value(0).toLongLong(), period};
    }
    QSqlQuery existing(db);
    if (!exec(existing,
              QStringLiteral("SELECT id, period FROM reading_session WHERE serial_number = ? AND session_start = ?"),
              {qint64(serial), qint64(start)}, problem, ArchiveError::WriteFailed, where))
        return std::nullopt;
    // The insert just reported a conflict, so a missing row here is reported as a write failure
    // rather than recreated.
    if (!existing.next())
        return archivesql::fail(problem, ArchiveError::WriteFailed, where, QStringLiteral("the session vanished"),
                                QStringLiteral("cannot write to the archive")),
               std::nullopt;
    const SessionRow row{existing.value(0).toLongLong(), existing.value(1).toLongLong()};
    // A different stored period means these records' times do not match that session, so the whole
    // session is skipped rather than mixed.
    return row.period == period ? row : SessionRow{};
}

// The parts of [0, records) no block of the session holds yet.
std::optional<std::vector<Span>> missing(QSqlDatabase& db, qint64 sessionId, std::int64_t records,
                                         const QString& where, ArchiveProblem* problem)
{
    QSqlQuery held(db);
    if (!exec(held,
              QStringLiteral("SELECT first_index, reading_count FROM reading_block WHERE session_id = ?"
                             " ORDER BY first_index"),
              {sessionId}, problem, ArchiveError::WriteFailed, where))
        return std::nullopt;
    std::vector<Span> gaps;
    std::int64_t next = 0;
    // `next` is the first index not yet covered, and `max` absorbs overlapping blocks. For
    // example, with records = 1000 and blocks [0,256) and [512,768), the gaps are [256,512) and
    // [768,1000). Blocks starting at or past `records` end the scan.
    while (held.next() && next < records) {
        const std::int64_t first = held.value(0).toLongLong();
        const std::int64_t end = first + held.value(1).toLongLong();
        // `min` keeps a gap from running past `records` when the next block starts beyond the
        // download's end.
        if (first > next)
            gaps.push_back({next, std::min(first, records)});
        next = std::max(next, end);
    }
    if (next < records)
        gaps.push_back({next, records});
    return gaps;
}

} // namespace

bool store(QSqlDatabase& db, qint64 entryId, const DataFileImage& image, const QString& where, ArchiveProblem* problem)
{
    // An image whose sizes do not fit together is rejected as BadDataFile before anything is
    // written.
    const std::unique_ptr<HeldDownload> held = HeldDownload::fromImage(image);
    if (!held)
        return archivesql::fail(problem, ArchiveError::BadDataFile, where, QStringLiteral("inconsistent sizes"),
                                QStringLiteral("not a data file of this program"));
    const Dorvat& dorvat = held->dorvat();
    const measure::ModelContext ctx = held->context();
    const std::size_t channels = measure::outputChannels(ctx);
    // A model with no output channels or no values has nothing to store; that counts as success.
    if (channels == 0 || ctx.valueCount == 0)
        return true;
    // The lock is taken before any gap is read, so another program's inserts for this logger
    // cannot land between the check and these writes.
    if (!lockLogger(db, dorvat.serialNumber, where, problem))
        return false;
    BlockWriter writer(db, where, problem);
    if (!writer.prepare())
        return false;
    const std::int64_t period = dorvat.period;
    for (std::size_t s = 0; s < held->sessionCount(); ++s) {
        const QByteArray& bytes = held->store().sessions[s].bytes;
        const std::int64_t records = std::int64_t(held->store().sessions[s].recordCount(ctx.valueCount));
        if (records == 0)
            continue;
        const std::int64_t start = dorvat.sessionInfo[s].startTime;
        const std::optional<SessionRow> row =
            sessionRow(db, dorvat.serialNumber, start, period, dorvat.typeCode, int(channels), where, problem);
        if (!row)
            return false;
        // The archive holds a session with this start but a different period; its records are left
        // alone.
        if (row->id == 0)
            continue;
        const std::optional<std::vector<Span>> gaps = missing(db, row->id, records, where, problem);
        if (!gaps)
            return false;
        for (const Span& gap : *gaps) {
            for (std::int64_t first = gap.first; first < gap.end;) {
                // Cuts at the next multiple of kReadings, so blocks align to fixed index slots. If
                // kReadings were 256, gap [300,900) would be written as [300,512), [512,768) and
                // [768,900).
                const std::int64_t boundary = (first / std::int64_t(readingblock::kReadings) + 1)
                                            * std::int64_t(readingblock::kReadings);
                const Span block{first, std::min(gap.end, boundary)};
                if (!writer.write(ctx, channels, bytes, row->id, dorvat.serialNumber, start, period, entryId, block))
                    return false;
                first = block.end;
            }
        }
    }
    return true;
}

namespace {

// Each entry the query gives (its id first), its file stored.
bool storeEach(QSqlDatabase& db, QSqlQuery& entries, const QString& where, ArchiveProblem* problem)
{
    // All ids are read and the result is finished before any per-entry query, so no other query on
    // this connection runs while the id result is still open.
    QList<qint64> ids;
    while (entries.next())
        ids << entries.value(0).toLongLong();
    entries.finish();
    for (const qint64 id : ids) {
        QSqlQuery file(db);
        // Forward-only reading avoids caching each file blob in the query.
        file.setForwardOnly(true);
        if (!exec(file, QStringLiteral("SELECT data_file FROM archive_file WHERE entry_id = ?"), {id}, problem,
                  ArchiveError::WriteFailed, where))
            return false;
        // An entry without a stored file is skipped and adds no readings.
        if (!file.next())
            continue;
        // An entry whose file this program cannot read keeps its place in the list; it has no readings.
        const std::optional<DataFileImage> image = parseDataFile(file.value(0).toByteArray());
        // Frees the blob's result before `store` runs its own queries.
        file.finish();
        if (image && !store(db, id, *image, where, problem))
            return false;
    }
    return true;
}

} // namespace

// Walks this serial's entries by ascending id. Because `store` writes only gaps, readings still
// held keep their first conversion, and only removed ranges come back, from the oldest remaining
// download.
bool refill(QSqlDatabase& db, std::uint32_t serialNumber, const QString& where, ArchiveProblem* problem)
{
    QSqlQuery entries(db);
    entries.setForwardOnly(true);
    return exec(entries, QStringLiteral("SELECT id FROM archive_entry WHERE serial_number = ? ORDER BY id"),
                {qint64(serialNumber)}, problem, ArchiveError::WriteFailed, where)
        && storeEach(db, entries, where, problem);
}

} // namespace readingstore

// Ascending ids mean that, for each instant, the oldest download holding it is the one whose
// conversion is stored.
bool fillReadingsFromFiles(QSqlDatabase& db, const QString& where, ArchiveProblem* problem)
{
    QSqlQuery entries(db);
    entries.setForwardOnly(true);
    return archivesql::exec(entries, QStringLiteral("SELECT id FROM archive_entry ORDER BY id"), {}, problem,
                            ArchiveError::WriteFailed, where)
        && readingstore::storeEach(db, entries, where, problem);
}
