/*
 * Implements the archive's check. The audit trail is read in order, and each row is checked for a
 * gap in the sequence numbers, a link that does not carry the previous row's hash, and content
 * that no longer gives the row's hash. Then each entry's data file is read, one at a time, and
 * hashed against the SHA-256 stored for it. Findings gather in one ArchiveCheck; only a failed
 * read stops the check, with problem set. findingText turns one finding into a line from the
 * dictionary.
 */
#include "core/archive/ArchiveVerify.h"

#include "core/archive/ArchiveAudit.h"
#include "core/archive/ArchiveSql.h"
#include "core/archive/ArchiveStore.h"
#include "core/text/Dictionary.h"

namespace {

using Kind = ArchiveFinding::Kind;

bool checkAuditChain(ArchiveStore& archive, ArchiveCheck& check, ArchiveProblem* problem)
{
    const std::optional<QList<AuditRecord>> rows = archiveaudit::list(archive, AuditFilter{}, problem);
    if (!rows)
        return false;
    // Sequence numbers are expected to rise by one from 1. For example, rows 1, 2 and 5 give a
    // single finding covering 3..4.
    qint64 expected = 1;
    QString previousHash;
    for (const AuditRecord& row : *rows) {
        // When there is a gap, the row's predecessor is missing, so the gap is reported instead of
        // a broken link.
        if (row.seq > expected)
            check.findings << ArchiveFinding{Kind::AuditRowsMissing, expected, row.seq - 1};
        else if (row.prevHash != previousHash)
            check.findings << ArchiveFinding{Kind::AuditRowUnlinked, row.seq, row.seq};
        // Content is checked for every row, whether or not a gap came before it.
        if (archiveaudit::rowHash(row) != row.rowHash)
            check.findings << ArchiveFinding{Kind::AuditRowChanged, row.seq, row.seq};
        // The chain follows the stored hash, so a changed row is reported once and does not also
        // make the next row look unlinked.
        previousHash = row.rowHash;
        expected = row.seq + 1;
    }
    check.auditRows = rows->size();
    return true;
}

bool checkDataFiles(ArchiveStore& archive, ArchiveCheck& check, ArchiveProblem* problem)
{
    QSqlDatabase& db = archive.database();
    const QString where = archive.location().text();
    // Ids and hashes are all collected before any file is read.
    QList<QPair<qint64, QString>> entries;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!archivesql::exec(query, QStringLiteral("SELECT id, file_sha256 FROM archive_entry ORDER BY id"), {},
                              problem, ArchiveError::ReadFailed, where))
            return false;
        while (query.next())
            entries.append({query.value(0).toLongLong(), query.value(1).toString()});
    }
    // One file at a time: the archive may hold more than fits in memory.
    for (const auto& [id, stored] : entries) {
        QSqlQuery file(db);
        if (!archivesql::exec(file, QStringLiteral("SELECT data_file FROM archive_file WHERE entry_id = ?"), {id},
                              problem, ArchiveError::ReadFailed, where))
            return false;
        // An entry without a file is reported and is not counted in dataFiles.
        if (!file.next()) {
            check.findings << ArchiveFinding{Kind::FileMissing, id, id};
            continue;
        }
        ++check.dataFiles;
        // An empty stored hash is reported as unhashed, and that file is not hashed.
        if (stored.isEmpty())
            check.findings << ArchiveFinding{Kind::FileUnhashed, id, id};
        else if (dataFileSha256(file.value(0).toByteArray()) != stored)
            check.findings << ArchiveFinding{Kind::FileChanged, id, id};
    }
    return true;
}

} // namespace

std::optional<ArchiveCheck> verifyArchive(ArchiveStore& archive, ArchiveProblem* problem)
{
    ArchiveCheck check;
    if (!checkAuditChain(archive, check, problem) || !checkDataFiles(archive, check, problem))
        return std::nullopt;
    return check;
}

QString findingText(const ArchiveFinding& f, const Dictionary& dict)
{
    switch (f.kind) {
    case Kind::AuditRowChanged: return dict.audit_row_changed.arg(f.first);
    case Kind::AuditRowsMissing:
        // A gap of one row takes the singular text. For example, 3..3 is one row and 3..4 is two.
        return f.first == f.last ? dict.audit_row_missing.arg(f.first) : dict.audit_rows_missing.arg(f.first).arg(f.last);
    case Kind::AuditRowUnlinked: return dict.audit_row_unlinked.arg(f.first);
    case Kind::FileChanged: return dict.archive_file_changed.arg(f.first);
    case Kind::FileMissing: return dict.archive_file_missing.arg(f.first);
    case Kind::FileUnhashed: return dict.archive_file_unhashed.arg(f.first);
    }
    // Reached only by a kind value that is none of the enumerators.
    return {};
}
