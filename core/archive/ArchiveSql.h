#pragma once
// Small helpers over Qt SQL shared by the schema and the store: statements with bound values
// only, a write transaction of the right strength per database, and failures as problems.
#include "core/archive/ArchiveError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace archivesql {

bool isPostgres(const QSqlDatabase& db);

// `statement` with {id} and {blob} spelled as the database spells an identity key and bytes.
QString dialect(const char* statement, bool postgres);

// Sets `problem` (kind, the database's reason, where) from the query's or database's last error.
bool fail(ArchiveProblem* problem, ArchiveError kind, const QString& where, const QString& reason,
          const QString& what);
// The same from a database error: a failure for the disk under the archive (a full disk) is
// named by its cause rather than the database's words.
bool fail(ArchiveProblem* problem, ArchiveError kind, const QString& where, const QSqlError& error, bool sqlite,
          const QString& what);

// Prepares `sql`, binds `values` in order and executes it; on failure `problem` says what failed.
bool exec(QSqlQuery& query, const QString& sql, const QVariantList& values, ArchiveProblem* problem,
          ArchiveError kind, const QString& where);

// A transaction that takes the write lock at once: SQLite's BEGIN IMMEDIATE, so two writers
// queue instead of failing at their commit; PostgreSQL's BEGIN. Rolled back unless committed.
class WriteTransaction
{
public:
    WriteTransaction(QSqlDatabase& db, ArchiveProblem* problem, ArchiveError kind, const QString& where);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool started() const { return started_; }
    bool commit();

private:
    QSqlDatabase& db_;
    ArchiveProblem* problem_;
    ArchiveError kind_;
    QString where_;
    bool started_ = false;
};

} // namespace archivesql
