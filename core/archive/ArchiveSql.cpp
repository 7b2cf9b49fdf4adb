/*
 * Implements the Qt SQL helpers that the archive's schema and store share. Failures become an
 * ArchiveProblem, and exec sends every failure through fail, which uses the disk cause that
 * archiveDiskCause finds in place of the driver's text. WriteTransaction runs its BEGIN and COMMIT
 * through exec, so their failures are reported the same way.
 */
#include "core/archive/ArchiveSql.h"

#include "core/archive/ArchiveDiskCause.h"

#include <QSqlDriver>
#include <QSqlError>

namespace archivesql {

bool isPostgres(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

// The whole problem is reset first, so fields from an earlier failure, such as cause or id, are
// not carried into this one. The detail reads "what (where): reason".
bool fail(ArchiveProblem* problem, ArchiveError kind, const QString& where, const QString& reason,
          const QString& what)
{
    if (problem) {
        *problem = ArchiveProblem{};
        problem->kind = kind;
        problem->where = where;
        problem->reason = reason.trimmed();
        problem->detail = QStringLiteral("%1 (%2): %3").arg(what, where, problem->reason);
    }
    return false;
}

// The English cause is set only after the text overload has run, because that overload resets the
// problem.
bool fail(ArchiveProblem* problem, ArchiveError kind, const QString& where, const QSqlError& error, bool sqlite,
          const QString& what)
{
    const FileCause cause = archiveDiskCause(error, sqlite, where);
    if (cause == FileCause::None)
        return fail(problem, kind, where, error.text(), what);
    FileProblem disk;
    disk.cause = cause;
    fail(problem, kind, where, fileCauseEnglish(disk), what);
    if (problem)
        problem->cause = cause;
    return false;
}

bool exec(QSqlQuery& query, const QString& sql, const QVariantList& values, ArchiveProblem* problem,
          ArchiveError kind, const QString& where)
{
    // The opening words follow the kind. Any kind other than WriteFailed or OpenFailed is worded
    // as a read.
    const QString what = kind == ArchiveError::WriteFailed ? QStringLiteral("cannot write to the archive")
                       : kind == ArchiveError::OpenFailed  ? QStringLiteral("cannot open the archive")
                                                           : QStringLiteral("cannot read the archive");
    // This tells archiveDiskCause whose error codes it is reading.
    const bool sqlite = query.driver() && query.driver()->dbmsType() == QSqlDriver::SQLite;
    // Statements without values run as they are: PostgreSQL cannot prepare BEGIN or PRAGMA-like
    // commands.
    if (values.isEmpty()) {
        if (!query.exec(sql))
            return fail(problem, kind, where, query.lastError(), sqlite, what);
        return true;
    }
    if (!query.prepare(sql))
        return fail(problem, kind, where, query.lastError(), sqlite, what);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return fail(problem, kind, where, query.lastError(), sqlite, what);
    return true;
}

WriteTransaction::WriteTransaction(QSqlDatabase& db, ArchiveProblem* problem, ArchiveError kind, const QString& where)
    : db_(db), problem_(problem), kind_(kind), where_(where)
{
    QSqlQuery begin(db_);
    // started_ stays false when BEGIN fails, and problem_ already says why.
    started_ = exec(begin, isPostgres(db_) ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {},
                    problem_, kind_, where_);
}

WriteTransaction::~WriteTransaction()
{
    // Only a transaction that started and was not committed is rolled back. The result is not
    // checked, since a destructor has no way to report it.
    if (started_)
        QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
}

bool WriteTransaction::commit()
{
    if (!started_)
        return false;
    QSqlQuery commit(db_);
    const bool done = exec(commit, QStringLiteral("COMMIT"), {}, problem_, kind_, where_);
    // A failed COMMIT has ended the transaction on both databases; PostgreSQL's ROLLBACK then
    // only warns, SQLite's would fail harmlessly.
    started_ = !done;
    return done;
}

} // namespace archivesql
