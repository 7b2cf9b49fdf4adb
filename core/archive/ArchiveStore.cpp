/*
 * Implements the archive store. open picks the Qt driver and connects to PostgreSQL, or to an
 * SQLite file set up with a busy timeout, WAL and foreign keys; it then migrates the schema before
 * handing out the store. add runs in a single write transaction: it looks up the key (serial,
 * session starts, content hash), searches for an earlier entry that this download extends, then
 * inserts the entry, its data file and its readings. listQuery builds a filtered SELECT whose
 * columns entryAt reads by the Column enum. remove deletes an entry's rows and then has the
 * readings store refill that logger's readings.
 */
#include "core/archive/ArchiveStore.h"

#include "core/archive/ArchiveSchema.h"
#include "core/archive/NewArchiveFiles.h"
#include "core/archive/ArchiveSql.h"
#include "core/archive/ReadingStore.h"
#include "core/files/DataFileReader.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QTimeZone>

namespace {

using archivesql::exec;

// Earlier entries whose start times fit are checked byte by byte; a few are enough, the newest
// first.
constexpr int kExtendCandidates = 3;

// The column order must match the Column enum, because entryAt reads the columns by index.
const QString kListColumns = QStringLiteral(
    "SELECT id, serial_number, model, logger_name, variant, downloaded_at, host_name, user_name,"
    " session_count, record_count, file_size, extends_id FROM archive_entry");

// Qt keys connections by name, so each store gets a name of its own, such as dorvat-archive-1 and
// then dorvat-archive-2. The counter is atomic, so stores opened on different threads still get
// distinct names.
QString connectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("dorvat-archive-%1").arg(++counter);
}

// Builds a case-folded substring pattern that uses '!' as its escape. The '!' is doubled first, so
// the escapes added afterwards are not doubled again. For example, "50%_a" becomes "%50!%!_a%".
QString likePattern(const QString& text)
{
    QString escaped = text.toCaseFolded();
    escaped.replace(QLatin1Char('!'), QLatin1String("!!"));
    escaped.replace(QLatin1Char('%'), QLatin1String("!%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("!_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Qt binds a null text as NULL; the text columns hold an empty text instead.
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// True when later's comma-separated starts equal earlier's, or begin with all of them followed by
// a comma. For example, earlier "10,20" matches "10,20" and "10,20,30" but not "10,200".
bool startsExtend(const QString& earlier, const QString& later)
{
    return later == earlier || later.startsWith(earlier + QLatin1Char(','));
}

// For PostgreSQL only the connection fields are set, and the driver's default port is kept when
// port is 0 or less. For SQLite the folder is made first, and a failure there becomes an
// OpenFailed problem at the file's path.
bool configure(QSqlDatabase& db, const ArchiveLocation& location, ArchiveProblem* problem)
{
    if (location.kind == ArchiveLocation::Kind::PostgreSQL) {
        db.setHostName(location.host);
        if (location.port > 0)
            db.setPort(location.port);
        db.setDatabaseName(location.database);
        db.setUserName(location.user);
        db.setConnectOptions(location.connectOptions);
        return true;
    }
    if (QString reason; !location.makeFolder(&reason))
        return archivesql::fail(problem, ArchiveError::OpenFailed, location.path, reason,
                                QStringLiteral("cannot open the archive"));
    db.setDatabaseName(location.path);
    // A second program writing at the same moment is waited for rather than failed.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    return true;
}

// WAL lets the window list the archive while a command-line download writes to it.
bool prepareSqlite(QSqlDatabase& db, const QString& where, ArchiveProblem* problem)
{
    QSqlQuery wal(db);
    if (!exec(wal, QStringLiteral("PRAGMA journal_mode=WAL"), {}, problem, ArchiveError::OpenFailed, where))
        return false;
    if (!wal.next() || wal.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return archivesql::fail(problem, ArchiveError::OpenFailed, where, QStringLiteral("WAL mode refused"),
                                QStringLiteral("cannot open the archive"));
    QSqlQuery keys(db);
    // SQLite turns foreign keys on per connection, so each new connection has to ask for them.
    return exec(keys, QStringLiteral("PRAGMA foreign_keys=ON"), {}, problem, ArchiveError::OpenFailed, where);
}

} // namespace

// Hex digits are ASCII, so decoding them as Latin-1 is exact. The result is 64 lowercase
// characters.
QString dataFileSha256(const QByteArray& dataFile)
{
    return QString::fromLatin1(QCryptographicHash::hash(dataFile, QCryptographicHash::Sha256).toHex());
}

ArchiveStore::ArchiveStore(ArchiveLocation location, QString connection)
    : location_(std::move(location)), connection_(std::move(connection))
{
}

// The handle is closed and dropped before removeDatabase, because Qt expects no QSqlDatabase to
// still refer to a connection when it is removed.
ArchiveStore::~ArchiveStore()
{
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

std::unique_ptr<ArchiveStore> ArchiveStore::open(const ArchiveLocation& location, ArchiveProblem* problem)
{
    const bool postgres = location.kind == ArchiveLocation::Kind::PostgreSQL;
    const QString driver = postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    const QString where = location.text();
    // Checked before any connection is added. The reason names the package that holds the missing
    // driver.
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        archivesql::fail(problem, ArchiveError::NoDriver, where,
                         postgres ? QStringLiteral("libqt6sql6-psql") : QStringLiteral("libqt6sql6-sqlite"),
                         QStringLiteral("the Qt SQL driver %1 is not installed").arg(driver));
        return nullptr;
    }
    // Declared before the store, so a new archive that could not be made is removed after its
    // connection is closed.
    NewArchiveFiles created(postgres ? QString() : location.path);
    std::unique_ptr<ArchiveStore> store(new ArchiveStore(location, connectionName()));
    store->db_ = QSqlDatabase::addDatabase(driver, store->connection_);
    // On this return the store's destructor removes its connection. configure has already filled
    // in problem.
    if (!configure(store->db_, location, problem))
        return nullptr;
    // Failures are gathered in a local problem, so that cause can be checked even when the caller
    // passed none.
    ArchiveProblem failure;
    const bool ready = store->db_.open() ? (postgres || prepareSqlite(store->db_, where, &failure))
                                               && migrateArchive(store->db_, where, &failure)
                                         : archivesql::fail(&failure, ArchiveError::OpenFailed, where,
                                                            store->db_.lastError(), !postgres,
                                                            QStringLiteral("cannot open the archive"));
    if (ready)
        return store;
    // Only a failure of the disk undoes a new archive: a busy one is another program's making.
    if (failure.cause != FileCause::None)
        created.removeIfUnused();
    if (problem)
        *problem = failure;
    return nullptr;
}

// Returns the newest earlier entry of the same logger that has fewer records, whose session starts
// are a prefix of this record's, and whose parsed file extendsRecords accepts. It returns 0 when
// there is none and nothing when a read fails. At most kExtendCandidates entries that pass the
// prefix test are parsed, newest id first.
std::optional<qint64> ArchiveStore::extendedEntry(const ArchiveRecord& record, ArchiveProblem* problem)
{
    QList<qint64> candidates;
    {
        QSqlQuery query(db_);
        if (!exec(query,
                  QStringLiteral("SELECT id, session_starts FROM archive_entry"
                                 " WHERE serial_number = ? AND record_count < ? ORDER BY id DESC"),
                  {qint64(record.serialNumber), record.recordCount}, problem, ArchiveError::WriteFailed,
                  location_.text()))
            return std::nullopt;
        while (candidates.size() < kExtendCandidates && query.next())
            if (startsExtend(query.value(1).toString(), record.sessionStarts))
                candidates << query.value(0).toLongLong();
    }
    for (const qint64 id : candidates) {
        const std::optional<QByteArray> bytes = dataFile(id, problem);
        // A failed read ends the search with problem set. A file that cannot be parsed only fails
        // to match.
        if (!bytes)
            return std::nullopt;
        const std::optional<DataFileImage> earlier = parseDataFile(*bytes);
        if (earlier && extendsRecords(*earlier, record.image))
            return id;
    }
    // 0 means that no entry is extended. It is kept distinct from nullopt, which means a failure.
    return qint64(0);
}

// Everything happens inside one transaction. If the key is already present, that entry is returned
// as a duplicate and the transaction, which wrote nothing, is committed. Otherwise the extended
// entry is found and the new row inserted. Any failure returns nothing, and the transaction's
// destructor rolls back whatever was written.
std::optional<ArchiveAdded> ArchiveStore::add(const ArchiveRecord& record, ArchiveProblem* problem)
{
    const QString where = location_.text();
    // The order matches the placeholders of findKey.
    const QVariantList key{qint64(record.serialNumber), record.sessionStarts, record.contentHash};
    const QString findKey = QStringLiteral(
        "SELECT id FROM archive_entry WHERE serial_number = ? AND session_starts = ? AND content_hash = ?");
    archivesql::WriteTransaction transaction(db_, problem, ArchiveError::WriteFailed, where);
    if (!transaction.started())
        return std::nullopt;
    ArchiveAdded added;
    {
        QSqlQuery existing(db_);
        if (!exec(existing, findKey, key, problem, ArchiveError::WriteFailed, where))
            return std::nullopt;
        if (existing.next()) {
            added.id = existing.value(0).toLongLong();
            added.duplicate = true;
            // Ends the SELECT so that no statement on this connection is still reading when COMMIT
            // runs.
            existing.finish();
            return transaction.commit() ? std::optional(added) : std::nullopt;
        }
    }
    const std::optional<qint64> extended = extendedEntry(record, problem);
    if (!extended)
        return std::nullopt;
    added.extendsId = *extended;
    {
        // Another program may have archived the same sessions since the check above: the unique
        // key keeps one entry, and this program takes that one.
        QSqlQuery insert(db_);
        // Text fields pass through text(), so nulls are stored as empty texts. name_folded holds
        // the case-folded name that listQuery's LIKE searches. The download time is stored as
        // milliseconds since the epoch. extends_id is bound as a typed NULL when no earlier entry
        // is extended.
        if (!exec(insert,
                  QStringLiteral(
                      "INSERT INTO archive_entry (serial_number, model, logger_name, name_folded, variant,"
                      " downloaded_at, host_name, user_name, session_count, record_count, session_starts,"
                      " content_hash, extends_id, configuration, session_table, file_size, file_sha256)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                      " ON CONFLICT (serial_number, session_starts, content_hash) DO NOTHING RETURNING id"),
                  {qint64(record.serialNumber), text(record.model), text(record.loggerName),
                   text(record.loggerName.toCaseFolded()), text(record.variant),
                   record.downloadedAt.toMSecsSinceEpoch(), text(record.hostName), text(record.userName),
                   record.sessionCount, record.recordCount, record.sessionStarts, record.contentHash,
                   added.extendsId ? QVariant(added.extendsId) : QVariant(QMetaType::fromType<qint64>()),
                   record.image.configImage, record.image.sessionTableImage, qint64(record.dataFile.size()),
                   dataFileSha256(record.dataFile)},
                  problem, ArchiveError::WriteFailed, where))
            return std::nullopt;
        // RETURNING yields a row only when the insert happened. When there is no row, the conflict
        // clause skipped the insert, so the entry counts as a duplicate and the extension found
        // above is dropped.
        if (insert.next()) {
            added.id = insert.value(0).toLongLong();
        } else {
            added.duplicate = true;
            added.extendsId = 0;
        }
    }
    // The row written by the other program is looked up again by key to get its id. If that row is
    // gone, the write fails instead of returning an id that does not exist.
    if (added.duplicate) {
        QSqlQuery existing(db_);
        if (!exec(existing, findKey, key, problem, ArchiveError::WriteFailed, where))
            return std::nullopt;
        if (!existing.next()) {
            archivesql::fail(problem, ArchiveError::WriteFailed, where, QStringLiteral("the entry vanished"),
                             QStringLiteral("cannot write to the archive"));
            return std::nullopt;
        }
        added.id = existing.value(0).toLongLong();
    } else {
        // Only a newly inserted entry gets its data file and readings; a duplicate already has
        // both.
        QSqlQuery file(db_);
        if (!exec(file, QStringLiteral("INSERT INTO archive_file (entry_id, data_file) VALUES (?, ?)"),
                  {added.id, record.dataFile}, problem, ArchiveError::WriteFailed, where)
            || !readingstore::store(db_, added.id, record.image, where, problem))
            return std::nullopt;
    }
    if (!transaction.commit())
        return std::nullopt;
    return added;
}

// Each filter field that is set adds one condition and one bound value, in the same order. For
// example, serial 7 with name "ab" gives "WHERE serial_number = ? AND name_folded LIKE ? ESCAPE
// '!'" bound to 7 and "%ab%".
std::optional<QSqlQuery> ArchiveStore::listQuery(const ArchiveFilter& filter, ArchiveProblem* problem, bool forwardOnly)
{
    QStringList conditions;
    QVariantList values;
    if (filter.serialNumber) {
        conditions << QStringLiteral("serial_number = ?");
        values << qint64(*filter.serialNumber);
    }
    if (!filter.name.isEmpty()) {
        conditions << QStringLiteral("name_folded LIKE ? ESCAPE '!'");
        values << likePattern(filter.name);
    }
    if (filter.from.isValid()) {
        conditions << QStringLiteral("downloaded_at >= ?");
        // Times are compared as milliseconds since the epoch, the form in which add stores them.
        values << filter.from.toMSecsSinceEpoch();
    }
    if (filter.to.isValid()) {
        conditions << QStringLiteral("downloaded_at <= ?");
        values << filter.to.toMSecsSinceEpoch();
    }
    QString sql = kListColumns;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // id DESC breaks ties between downloads made in the same millisecond, so the order is always
    // the same.
    sql += QStringLiteral(" ORDER BY serial_number, downloaded_at DESC, id DESC");
    QSqlQuery query(db_);
    // Set before exec, because Qt applies it to the query it is about to run.
    query.setForwardOnly(forwardOnly);
    if (!exec(query, sql, values, problem, ArchiveError::ReadFailed, location_.text()))
        return std::nullopt;
    return query;
}

// Columns are read by the Column enum, which follows kListColumns. The serial is read through a
// 64-bit integer, matching how add binds it. Times come back in UTC.
ArchiveEntry ArchiveStore::entryAt(const QSqlQuery& query)
{
    ArchiveEntry entry;
    entry.id = query.value(Id).toLongLong();
    entry.serialNumber = std::uint32_t(query.value(Serial).toLongLong());
    entry.model = query.value(Model).toString();
    entry.loggerName = query.value(Name).toString();
    entry.variant = query.value(Variant).toString();
    entry.downloadedAt = QDateTime::fromMSecsSinceEpoch(query.value(DownloadedAt).toLongLong(), QTimeZone::utc());
    entry.hostName = query.value(Host).toString();
    entry.userName = query.value(User).toString();
    entry.sessionCount = query.value(Sessions).toInt();
    entry.recordCount = query.value(Records).toLongLong();
    entry.fileSize = query.value(FileSize).toLongLong();
    entry.extendsId = query.value(Extends).toLongLong();
    return entry;
}

std::optional<QList<ArchiveEntry>> ArchiveStore::list(const ArchiveFilter& filter, ArchiveProblem* problem)
{
    std::optional<QSqlQuery> query = listQuery(filter, problem, true);
    if (!query)
        return std::nullopt;
    QList<ArchiveEntry> entries;
    while (query->next())
        entries << entryAt(*query);
    return entries;
}

std::optional<QByteArray> ArchiveStore::dataFile(qint64 id, ArchiveProblem* problem)
{
    QSqlQuery query(db_);
    if (!exec(query, QStringLiteral("SELECT data_file FROM archive_file WHERE entry_id = ?"), {id}, problem,
              ArchiveError::ReadFailed, location_.text()))
        return std::nullopt;
    // A missing row is reported as NotFound with problem->id set, which keeps it distinct from a
    // failed read.
    if (!query.next()) {
        archivesql::fail(problem, ArchiveError::NotFound, location_.text(), QString::number(id),
                         QStringLiteral("no archive entry %1").arg(id));
        if (problem)
            problem->id = id;
        return std::nullopt;
    }
    return query.value(0).toByteArray();
}

// The serial is read first, because the entry row is gone by the time refill needs it. Next come
// the entry's readings, then the links that later entries hold to it, then its file and finally
// the entry itself, so that no row still refers to the entry when it is deleted.
bool ArchiveStore::remove(qint64 id, ArchiveProblem* problem)
{
    const QString where = location_.text();
    archivesql::WriteTransaction transaction(db_, problem, ArchiveError::WriteFailed, where);
    if (!transaction.started())
        return false;
    QSqlQuery serial(db_);
    if (!exec(serial, QStringLiteral("SELECT serial_number FROM archive_entry WHERE id = ?"), {id}, problem,
              ArchiveError::WriteFailed, where))
        return false;
    const bool known = serial.next();
    const auto serialNumber = std::uint32_t(known ? serial.value(0).toLongLong() : 0);
    // Ends the SELECT before the deletes run on the same connection.
    serial.finish();
    QSqlQuery unlink(db_);
    QSqlQuery readings(db_);
    QSqlQuery file(db_);
    QSqlQuery entry(db_);
    // The entry's readings go with it; other downloads of the logger that hold the same instants
    // bring theirs back below.
    if (!exec(readings, QStringLiteral("DELETE FROM reading_block WHERE entry_id = ?"), {id}, problem,
              ArchiveError::WriteFailed, where)
        || !exec(unlink, QStringLiteral("UPDATE archive_entry SET extends_id = NULL WHERE extends_id = ?"), {id}, problem,
              ArchiveError::WriteFailed, where)
        || !exec(file, QStringLiteral("DELETE FROM archive_file WHERE entry_id = ?"), {id}, problem,
                 ArchiveError::WriteFailed, where)
        || !exec(entry, QStringLiteral("DELETE FROM archive_entry WHERE id = ?"), {id}, problem,
                 ArchiveError::WriteFailed, where))
        return false;
    // If no entry row was deleted, the id was unknown. Returning without a commit lets the
    // transaction's destructor roll back the deletes above.
    if (entry.numRowsAffected() == 0) {
        archivesql::fail(problem, ArchiveError::NotFound, where, QString::number(id),
                         QStringLiteral("no archive entry %1").arg(id));
        if (problem)
            problem->id = id;
        return false;
    }
    // refill runs inside the same transaction, so if it fails, the whole removal is undone as
    // well.
    if (known && !readingstore::refill(db_, serialNumber, where, problem))
        return false;
    return transaction.commit();
}
