/*
 * The archive's audit log is printed for the log command. parseLogArguments turns --serial, --from
 * and --to into an AuditFilter, and --json into a flag. listAuditLog fetches the matching rows
 * through archiveaudit::list. They are printed either as one indented JSON array built by
 * auditJson, or as a fixed-width table under a header row.
 */
#include "cli/ArchiveLog.h"

#include "cli/CliArchive.h"
#include "cli/CliOptions.h"
#include "cli/IsoMoment.h"
#include "core/archive/ArchiveAudit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// This returns false after fail has already printed the reason, and the caller then exits with
// ExitUsage. Values go through the same readListingFilterValue as archive list, but --name is not
// accepted here.
bool parseLogArguments(const QStringList& arguments, AuditFilter* filter, bool* json)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--json")) {
            *json = true;
            continue;
        }
        if (a != QLatin1String("--serial") && a != QLatin1String("--from") && a != QLatin1String("--to"))
            return fail(ExitUsage, QStringLiteral("archive log: unknown argument %1").arg(a)), false;
        if (i + 1 >= arguments.size())
            return fail(ExitUsage, QStringLiteral("%1 needs a value").arg(a)), false;
        const QString value = arguments[++i];
        QString error;
        if (!readListingFilterValue(a, value, filter->serialNumber, filter->from, filter->to, &error))
            return fail(ExitUsage, error), false;
    }
    return true;
}

// An empty result becomes JSON null. The change text is parsed as JSON, and text that does not
// parse to an object gives an empty object.
QJsonObject auditJson(const AuditRecord& r)
{
    return QJsonObject{
        {QStringLiteral("seq"), r.seq},
        {QStringLiteral("time"), isomoment::withOffset(r.at)},
        {QStringLiteral("user"), r.userName},
        {QStringLiteral("host"), r.hostName},
        {QStringLiteral("program"), r.program},
        {QStringLiteral("serial"), qint64(r.serialNumber)},
        {QStringLiteral("kind"), r.kind},
        {QStringLiteral("stage"), r.stage},
        {QStringLiteral("result"), r.result.isEmpty() ? QJsonValue() : QJsonValue(r.result)},
        {QStringLiteral("change"), QJsonDocument::fromJson(r.change.toUtf8()).object()},
        {QStringLiteral("hash"), r.rowHash},
    };
}

} // namespace

int listAuditLog(ArchiveStore& archive, const QStringList& arguments)
{
    AuditFilter filter;
    bool json = false;
    if (!parseLogArguments(arguments, &filter, &json))
        return ExitUsage;
    ArchiveProblem problem;
    // Rows come back in the order archiveaudit::list gives them. A failed read exits with
    // ExitFailure before any header is printed.
    const std::optional<QList<AuditRecord>> rows = archiveaudit::list(archive, filter, &problem);
    if (!rows)
        return fail(ExitFailure, problem.detail);
    if (json) {
        QJsonArray array;
        for (const AuditRecord& r : *rows)
            array.append(auditJson(r));
        printOut(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)).trimmed());
        return ExitOk;
    }
    // The widths follow the archive list table: a positive width right-aligns and a negative one
    // left-aligns. CHANGE is the last column and is left unpadded.
    printOut(QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8")
                 .arg(QStringLiteral("SEQ"), 6)
                 .arg(QStringLiteral("TIME"), -25)
                 .arg(QStringLiteral("SERIAL"), 10)
                 .arg(QStringLiteral("KIND"), -18)
                 .arg(QStringLiteral("RESULT"), -10)
                 .arg(QStringLiteral("USER@HOST"), -20)
                 .arg(QStringLiteral("PROGRAM"), -16)
                 .arg(QStringLiteral("CHANGE")));
    for (const AuditRecord& r : *rows) {
        printOut(QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8")
                     .arg(r.seq, 6)
                     .arg(isomoment::withOffset(r.at), -25)
                     .arg(qint64(r.serialNumber), 10)
                     .arg(r.kind, -18)
                     .arg(r.stage == QLatin1String("before") ? QStringLiteral("before") : r.result, -10)
                     .arg(r.userName + QLatin1Char('@') + r.hostName, -20)
                     .arg(r.program, -16)
                     .arg(r.change));
    }
    return ExitOk;
}
