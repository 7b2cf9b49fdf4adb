#include "cli/ArchiveImport.h"

#include "cli/CliArchive.h"
#include "cli/CliOptions.h"
#include "cli/StandardStreams.h"
#include "core/files/DataFileLayout.h"
#include "core/files/InputFile.h"

namespace {

struct ImportInput
{
    QString name; // as the messages call it
    QByteArray bytes;
    QDateTime at; // when its data was downloaded, as far as known
};

std::optional<ImportInput> readInput(const QString& path, QString* error)
{
    if (isStandardStream(path)) {
        std::optional<QByteArray> bytes = readStandardInput(datafile::kMaxFileSize, error);
        if (!bytes)
            return std::nullopt;
        // A stream has no file time: it is being archived now.
        return ImportInput{QStringLiteral("standard input"), std::move(*bytes), QDateTime::currentDateTimeUtc()};
    }
    FileProblem problem;
    std::optional<QByteArray> bytes = readInputFile(path, datafile::kMaxFileSize, &problem);
    if (!bytes) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, fileCauseEnglish(problem));
        return std::nullopt;
    }
    // The file's time is the best guess of when its data was downloaded.
    const QDateTime at = fileModificationTime(path).value_or(QDateTime::currentDateTimeUtc());
    return ImportInput{path, std::move(*bytes), at};
}

} // namespace

int importDataFiles(ArchiveStore& archive, const QStringList& inputs)
{
    if (inputs.isEmpty())
        return fail(ExitUsage, QStringLiteral("archive import needs at least one data file"));
    int code = ExitOk;
    for (const QString& path : inputs) {
        QString error;
        const std::optional<ImportInput> input = readInput(path, &error);
        if (!input) {
            code = fail(ExitFailure, error);
            continue;
        }
        const std::optional<QString> line = archiveDataFile(archive, input->bytes, input->at, &error);
        if (!line) {
            code = fail(ExitFailure, QStringLiteral("%1: %2").arg(input->name, error));
            continue;
        }
        printOut(QStringLiteral("%1: %2").arg(input->name, *line));
    }
    return code;
}
