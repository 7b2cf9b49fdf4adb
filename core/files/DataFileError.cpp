#include "core/files/DataFileError.h"

#include "core/text/Dictionary.h"

void noteDataFileProblem(DataFileProblem* problem, DataFileError kind, const QString& detail)
{
    if (problem) {
        *problem = DataFileProblem{};
        problem->kind = kind;
        problem->detail = detail;
    }
}

bool isDataFileFormatError(DataFileError kind)
{
    switch (kind) {
    case DataFileError::TooLarge:
    case DataFileError::TooShort:
    case DataFileError::BadTrailer:
    case DataFileError::BadCrc:
    case DataFileError::Truncated:
    case DataFileError::TooManySessions:
    case DataFileError::NoSessions:
    case DataFileError::SessionCountMismatch:
    case DataFileError::SessionBeyondEnd:
    case DataFileError::PartialRecord:
    case DataFileError::TrailingBytes:
        return true;
    case DataFileError::None:
    case DataFileError::OpenFailed:
    case DataFileError::NotADataFile:
    case DataFileError::InvalidImage:
    case DataFileError::RecordSizeMismatch:
    case DataFileError::SessionsMismatch:
    case DataFileError::WriteFailed:
    case DataFileError::AdjustmentUnknown:
        break;
    }
    return false;
}

QString dataFileErrorKey(DataFileError kind)
{
    if (isDataFileFormatError(kind))
        return QStringLiteral("error_file_crc32");
    switch (kind) {
    case DataFileError::OpenFailed: return QStringLiteral("error_file_open");
    case DataFileError::NotADataFile: return QStringLiteral("error_not_data_file");
    case DataFileError::InvalidImage: return QStringLiteral("error_save_invalid");
    case DataFileError::RecordSizeMismatch: return QStringLiteral("error_record_size");
    case DataFileError::SessionsMismatch: return QStringLiteral("error_sessions_mismatch");
    case DataFileError::WriteFailed: return QStringLiteral("error_file_save");
    case DataFileError::AdjustmentUnknown: return QStringLiteral("error_adjustment_unknown");
    default: break;
    }
    return {};
}

QString dataFileProblemText(const DataFileProblem& problem, const Dictionary& dict)
{
    switch (problem.kind) {
    case DataFileError::None: return {};
    case DataFileError::OpenFailed:
    case DataFileError::WriteFailed: {
        const QString reason = problem.file.failed() ? fileCauseText(problem.file, dict) : problem.reason;
        return (problem.kind == DataFileError::OpenFailed ? dict.error_file_open : dict.error_file_save)
            .arg(problem.path, reason);
    }
    case DataFileError::NotADataFile: return dict.error_not_data_file;
    case DataFileError::InvalidImage: return dict.error_save_invalid;
    case DataFileError::RecordSizeMismatch: return dict.error_record_size.arg(problem.held).arg(problem.expected);
    case DataFileError::SessionsMismatch: return dict.error_sessions_mismatch.arg(problem.held).arg(problem.expected);
    case DataFileError::AdjustmentUnknown: return dict.error_adjustment_unknown;
    default: break;
    }
    return dict.error_file_crc32;
}
