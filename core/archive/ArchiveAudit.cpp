/*
 * Appends rows to the archive_audit table and reads them back, with each row linked to the one
 * before it by a SHA-256 hash. append does all its work in one write transaction: on PostgreSQL it
 * first takes an advisory lock, then reads the highest seq and its row_hash, sets seq and
 * prevHash, turns null texts into empty ones, hashes the row with rowHash and inserts it. list
 * reads rows in seq order through recordAt, which depends on the column order of kAuditColumns.
 */
#include "core/archive/ArchiveAudit.h"

#include "core/archive/ArchiveSql.h"
#include "core/archive/ArchiveStore.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace {

// Taken by every PostgreSQL program that appends, so the rows of many PCs form one chain.
constexpr qint64 kAuditLock = 0x44564155; // "DVAU"

// recordAt reads these columns by position, 0 to 11, so adding or moving a column here means
// changing recordAt as well.
const QString kAuditColumns = QStringLiteral(
    "SELECT seq, written_at, user_name, host_name, program, serial_number, kind, stage, result, change,"
    " prev_hash, row_hash FROM archive_audit");

// Qt binds a null text as NULL; the columns hold an empty text instead.
QString nonNull(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// written_at is stored as milliseconds since the epoch and comes back as a UTC time; serial_number
// comes back as a 64-bit value and is cut to 32 bits.
AuditRecord recordAt(const QSqlQuery& query)
{
    AuditRecord r;
    r.seq = query.value(0).toLongLong();
    r.at = QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong(), QTimeZone::utc());
    r.userName = query.value(2).toString();
    r.hostName = query.value(3).toString();
    r.program = query.value(4).toString();
    r.serialNumber = std::uint32_t(query.value(5).toLongLong());
    r.kind = query.value(6).toString();
    r.stage = query.value(7).toString();
    r.result = query.value(8).toString();
    r.change = query.value(9).toString();
    r.prevHash = query.value(10).toString();
    r.rowHash = query.value(11).toString();
    return r;
}

} // namespace

namespace archiveaudit {

// The fields go into a JSON array in this fixed order, and the compact JSON text is hashed.
// Changing the order or the set of fields would stop every stored row_hash from recomputing to the
// same value.
QString rowHash(const AuditRecord& r)
{
    const QJsonArray fields{r.seq,     r.at.toMSecsSinceEpoch(), r.userName, r.hostName, r.program,
                            qint64(r.serialNumber), r.kind, r.stage, r.result, r.change, r.prevHash};
    return QString::fromLatin1(
        QCryptographicHash::hash(QJsonDocument(fields).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256)
            .toHex());
}

std::optional<AuditRecord> append(ArchiveStore& archive, AuditRecord record, ArchiveProblem* problem)
{
    QSqlDatabase& db = archive.database();
    const QString where = archive.location().text();
    archivesql::WriteTransaction transaction(db, problem, ArchiveError::WriteFailed, where);
    if (!transaction.started())
        return std::nullopt;
    // The lock lasts until the transaction ends, so appends from several programs wait here and
    // cannot read the same last seq and insert the same number.
    if (archivesql::isPostgres(db)) {
        QSqlQuery lock(db);
        if (!archivesql::exec(lock, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kAuditLock}, problem,
                              ArchiveError::WriteFailed, where))
            return std::nullopt;
    }
    {
        QSqlQuery last(db);
        if (!archivesql::exec(last, QStringLiteral("SELECT seq, row_hash FROM archive_audit ORDER BY seq DESC LIMIT 1"),
                              {}, problem, ArchiveError::WriteFailed, where))
            return std::nullopt;
        // An empty table gives seq 1 and no previous hash; if the last row is seq 41, the new row
        // gets 42 and row 41's row_hash.
        record.seq = last.next() ? last.value(0).toLongLong() + 1 : 1;
        record.prevHash = record.seq > 1 ? last.value(1).toString() : QString();
    }
    // Kept to the millisecond, as the column holds it, so the hash is over what is stored.
    record.at = QDateTime::fromMSecsSinceEpoch(record.at.toMSecsSinceEpoch(), QTimeZone::utc());
    record.userName = nonNull(record.userName);
    record.hostName = nonNull(record.hostName);
    record.program = nonNull(record.program);
    record.kind = nonNull(record.kind);
    record.stage = nonNull(record.stage);
    record.result = nonNull(record.result);
    record.change = nonNull(record.change);
    record.prevHash = nonNull(record.prevHash);
    // The hash is taken only after seq, prevHash, the time and the texts are settled, so it covers
    // exactly the values the insert binds.
    record.rowHash = rowHash(record);
    QSqlQuery insert(db);
    if (!archivesql::exec(insert,
                          QStringLiteral("INSERT INTO archive_audit (seq, written_at, user_name, host_name, program,"
                                         " serial_number, kind, stage, result, change, prev_hash, row_hash)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {record.seq, record.at.toMSecsSinceEpoch(), record.userName, record.hostName, record.program,
                           qint64(record.serialNumber), record.kind, record.stage, record.result, record.change,
                           record.prevHash, record.rowHash},
                          problem, ArchiveError::WriteFailed, where))
        return std::nullopt;
    if (!transaction.commit())
        return std::nullopt;
    return record;
}

// Each filter field that is set adds one condition and one value in the same order, so the
// placeholders and values line up; with no field set, the whole table is read.
std::optional<QList<AuditRecord>> list(ArchiveStore& archive, const AuditFilter& filter, ArchiveProblem* problem)
{
    QStringList conditions;
    QVariantList values;
    if (filter.serialNumber) {
        conditions << QStringLiteral("serial_number = ?");
        values << qint64(*filter.serialNumber);
    }
    if (filter.from.isValid()) {
        conditions << QStringLiteral("written_at >= ?");
        values << filter.from.toMSecsSinceEpoch();
    }
    if (filter.to.isValid()) {
        conditions << QStringLiteral("written_at <= ?");
        values << filter.to.toMSecsSinceEpoch();
    }
    QString sql = kAuditColumns;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY seq");
    QSqlQuery query(archive.database());
    query.setForwardOnly(true);
    if (!archivesql::exec(query, sql, values, problem, ArchiveError::ReadFailed, archive.location().text()))
        return std::nullopt;
    QList<AuditRecord> records;
    while (query.next())
        records << recordAt(query);
    return records;
}

} // namespace archiveaudit
