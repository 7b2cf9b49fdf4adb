/*
 * Turns an ArchiveProblem into the window's message: the kind picks a dictionary text, which is
 * filled in with where, reason or id. When a disk cause is set, its translated text takes the
 * place of the database's reason.
 */
#include "core/archive/ArchiveError.h"

#include "core/text/Dictionary.h"

namespace {

// Each specific refusal has its own dictionary text; Other, and any value not listed, falls back
// to the database's reason.
QString refusalText(const ArchiveProblem& problem, const Dictionary& dict)
{
    switch (problem.refusal) {
    case ArchiveRefusal::Other: break;
    case ArchiveRefusal::NotAnAddress: return dict.archive_not_an_address;
    case ArchiveRefusal::Password: return dict.archive_password_in_address;
    case ArchiveRefusal::BadPort: return dict.archive_bad_port;
    case ArchiveRefusal::BadOption: return dict.archive_bad_option;
    case ArchiveRefusal::NoDataFolder: return dict.archive_no_data_folder;
    case ArchiveRefusal::UnknownKind: return dict.archive_unknown_kind;
    }
    return problem.reason;
}

} // namespace

QString archiveProblemText(const ArchiveProblem& problem, const Dictionary& dict)
{
    FileProblem disk;
    disk.cause = problem.cause;
    // Only OpenFailed, WriteFailed and ReadFailed use this reason; NoDriver, NewerSchema and
    // BadDataFile show problem.reason as it is.
    const QString reason = problem.cause != FileCause::None ? fileCauseText(disk, dict) : problem.reason;
    switch (problem.kind) {
    case ArchiveError::None: return {};
    case ArchiveError::BadLocation: return dict.archive_bad_location.arg(problem.where, refusalText(problem, dict));
    case ArchiveError::NoDriver: return dict.archive_no_driver.arg(problem.reason);
    case ArchiveError::OpenFailed: return dict.archive_open_failed.arg(problem.where, reason);
    case ArchiveError::NewerSchema: return dict.archive_newer_schema.arg(problem.where, problem.reason);
    case ArchiveError::WriteFailed: return dict.archive_write_failed.arg(problem.where, reason);
    case ArchiveError::ReadFailed: return dict.archive_read_failed.arg(problem.where, reason);
    case ArchiveError::NotFound: return dict.archive_not_found.arg(problem.id);
    case ArchiveError::BadDataFile: return dict.archive_bad_data_file.arg(problem.reason);
    }
    return {};
}
