/*
 * Writes one audit row to the archive before a logger write and one after it, opening the archive
 * through the opener for each row. record() fills the row and appends it. When opening or
 * appending fails, it passes the reason to warn, but only once between two calls of before(),
 * which clears both flags. If the archive could not be opened for the before row, it is not tried
 * again for the after row.
 */
#include "core/archive/ArchiveWriteJournal.h"

#include "core/archive/ArchiveAudit.h"
#include "core/archive/ArchiveRecord.h"
#include "core/archive/ArchiveStore.h"
#include "core/text/Dictionary.h"

#include <QJsonDocument>
#include <QSysInfo>

namespace {

// Incomplete falls through to the shared return, so any value outside the first two cases also
// becomes "incomplete".
QString resultName(LoggerWriteResult result)
{
    switch (result) {
    case LoggerWriteResult::Done: return QStringLiteral("done");
    case LoggerWriteResult::Failed: return QStringLiteral("failed");
    case LoggerWriteResult::Incomplete: break;
    }
    return QStringLiteral("incomplete");
}

} // namespace

ArchiveWriteJournal::ArchiveWriteJournal(QString program, Opener opener, std::function<void(const QString&)> warn,
                                         const Dictionary& dictionary)
    : program_(std::move(program)), opener_(std::move(opener)), warn_(std::move(warn)), dict_(dictionary)
{
}

void ArchiveWriteJournal::before(const LoggerWrite& write)
{
    // Clearing the flags here makes the warning once per write, since record() sets warned_ after
    // the first failure.
    warned_ = false;
    unreachable_ = false;
    record(write, QStringLiteral("before"), QString());
}

void ArchiveWriteJournal::after(const LoggerWrite& write, LoggerWriteResult result)
{
    // An archive that could not be opened a moment ago is not waited for twice in one write.
    if (!unreachable_)
        record(write, QStringLiteral("after"), resultName(result));
}

void ArchiveWriteJournal::record(const LoggerWrite& write, const QString& stage, const QString& result)
{
    QString why;
    // With no opener the archive counts as unreachable and why stays empty in the warning.
    ArchiveStore* archive = opener_ ? opener_(&why) : nullptr;
    unreachable_ = !archive;
    if (archive) {
        AuditRecord row;
        row.at = QDateTime::currentDateTimeUtc();
        row.userName = accountName();
        row.hostName = QSysInfo::machineHostName();
        row.program = program_;
        row.serialNumber = write.serialNumber;
        row.kind = write.kind;
        row.stage = stage;
        row.result = result;
        row.change = QString::fromUtf8(QJsonDocument(write.change).toJson(QJsonDocument::Compact));
        ArchiveProblem problem;
        if (archiveaudit::append(*archive, row, &problem))
            return;
        // An append failure replaces why, so the warning names the append problem.
        why = archiveProblemText(problem, dict_);
    }
    if (!warned_ && warn_)
        warn_(dict_.audit_not_recorded.arg(write.serialNumber).arg(why));
    // Set even when warn_ is empty, and only reached on failure because a successful append
    // returns above.
    warned_ = true;
}
