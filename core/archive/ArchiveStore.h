#pragma once
// The download archive: one connection to its database (SQLite or PostgreSQL through Qt SQL),
// brought to the current schema when opened. Every statement binds its values; a write is one
// transaction, so a failure keeps nothing of it and two programs writing at once lose nothing.
// Use it from the thread that opened it.
#include "core/archive/ArchiveError.h"
#include "core/archive/ArchiveLocation.h"
#include "core/archive/ArchiveRecord.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>
#include <optional>

struct ArchiveAdded
{
    qint64 id = 0;
    // The same sessions were archived before: `id` is that entry, nothing was written.
    bool duplicate = false;
    // The earlier entry whose records this one holds and extends; 0 when none.
    qint64 extendsId = 0;
};

struct ArchiveFilter
{
    std::optional<std::uint32_t> serialNumber;
    // Part of the logger's name, any letter case.
    QString name;
    // Download time, both ends included; invalid: open.
    QDateTime from;
    QDateTime to;
};

// One line of the list (no blob is read for it).
struct ArchiveEntry
{
    qint64 id = 0;
    std::uint32_t serialNumber = 0;
    QString model;
    QString loggerName;
    QString variant;
    QDateTime downloadedAt;
    QString hostName;
    QString userName;
    int sessionCount = 0;
    qint64 recordCount = 0;
    qint64 fileSize = 0;
    qint64 extendsId = 0;
};

// The SHA-256 (hex) of a data file's bytes, as the archive keeps it beside them.
QString dataFileSha256(const QByteArray& dataFile);

class ArchiveStore
{
public:
    // The columns of listQuery, in order.
    enum Column { Id, Serial, Model, Name, Variant, DownloadedAt, Host, User, Sessions, Records, FileSize, Extends };

    // Opens (creating an SQLite file and its folder when missing) and migrates; nothing when that
    // fails, `problem` saying why.
    static std::unique_ptr<ArchiveStore> open(const ArchiveLocation& location, ArchiveProblem* problem = nullptr);
    ~ArchiveStore();
    ArchiveStore(const ArchiveStore&) = delete;
    ArchiveStore& operator=(const ArchiveStore&) = delete;

    const ArchiveLocation& location() const { return location_; }
    // The connection, for the parts of the archive kept in files of their own (readings, audit trail).
    QSqlDatabase& database() { return db_; }

    // Archives `record` (see ArchiveRecord); the same sessions again give the earlier entry back.
    std::optional<ArchiveAdded> add(const ArchiveRecord& record, ArchiveProblem* problem = nullptr);

    // The entries that pass `filter`, by logger, then by download time, newest first.
    std::optional<QList<ArchiveEntry>> list(const ArchiveFilter& filter, ArchiveProblem* problem = nullptr);
    // The same as an executed query, for a model that fetches rows as they are shown;
    // `forwardOnly` for a reader that goes through the rows once.
    std::optional<QSqlQuery> listQuery(const ArchiveFilter& filter, ArchiveProblem* problem = nullptr,
                                       bool forwardOnly = false);
    static ArchiveEntry entryAt(const QSqlQuery& query);

    // The archived data file's bytes, exactly as archived.
    std::optional<QByteArray> dataFile(qint64 id, ArchiveProblem* problem = nullptr);
    // Removes an entry and the readings it brought; entries that extended it stay and point to
    // none, and readings other entries hold as well are kept from those.
    bool remove(qint64 id, ArchiveProblem* problem = nullptr);

private:
    ArchiveStore(ArchiveLocation location, QString connection);
    std::optional<qint64> extendedEntry(const ArchiveRecord& record, ArchiveProblem* problem);

    ArchiveLocation location_;
    QString connection_;
    QSqlDatabase db_;
};
