#include "cli/CliArchive.h"
#include "cli/Commands.h"
#include "cli/Interrupt.h"
#include "cli/LoggerConnection.h"
#include "cli/OutputTarget.h"
#include "cli/ProgressBar.h"
#include "cli/StandardStreams.h"
#include "core/files/DataFileWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/SessionDownload.h"

namespace {

int download(const CliOptions& options, LoggerConnection& connection)
{
    Interrupt interrupt;
    if (const int code = connection.connectChosen(); code != ExitOk)
        return code;
    Dorvat& dorvat = connection.dorvat();

    SessionStore store;
    measure::DownloadResult result;
    {
        ProgressBar bar;
        measure::DownloadCallbacks callbacks;
        callbacks.progress = [&bar](const measure::DownloadProgress& p) {
            bar.show(p.bytesDone, p.bytesTotal,
                     QStringLiteral("session %1/%2").arg(p.session + 1).arg(p.sessionCount));
        };
        callbacks.cancelled = [] { return Interrupt::requested(); };
        result = measure::downloadSessions(dorvat, store, callbacks);
    }
    switch (result) {
    case measure::DownloadResult::Done:
        break;
    case measure::DownloadResult::NoSessions:
        return fail(ExitNoData, QStringLiteral("the logger holds no sessions; nothing saved"));
    case measure::DownloadResult::Cancelled:
        return fail(ExitCancelled, QStringLiteral("cancelled; nothing saved"));
    case measure::DownloadResult::WrongAnswer:
        return fail(ExitWrongAnswer, QStringLiteral("the logger answered wrongly during the download (check the "
                                                    "cable, then download again); nothing saved"));
    case measure::DownloadResult::NotConnected:
    case measure::DownloadResult::Failed:
        return fail(ExitNoAnswer, QStringLiteral("the logger stopped answering during the download; nothing saved"));
    }
    if (Interrupt::requested())
        return fail(ExitCancelled, QStringLiteral("cancelled; nothing saved"));
    if (!devicefile::hasRecords(dorvat, store))
        return fail(ExitNoData, QStringLiteral("the logger holds no records; nothing saved"));

    DataFileProblem problem;
    const std::optional<DataFileImage> image = devicefile::imageFromDevice(dorvat, store, &problem);
    if (!image)
        return fail(ExitFailure, QStringLiteral("cannot save this logger's data: %1").arg(problem.detail));
    const std::optional<QByteArray> bytes = serializeDataFile(*image, &problem);
    if (!bytes)
        return fail(ExitFailure, QStringLiteral("cannot save this logger's data: %1").arg(problem.detail));
    // The archive first, so the download is kept whatever becomes of the file; a failed archive
    // write still leaves the file to be written.
    QString archived;
    QString archiveError;
    if (!options.noArchive) {
        const std::unique_ptr<ArchiveStore> archive = openChosenArchive(&archiveError);
        if (archive)
            archived = archiveDataFile(*archive, *bytes, QDateTime::currentDateTimeUtc(), &archiveError).value_or(QString());
    }
    const QString archivedNote = archived.isEmpty() ? QString() : QStringLiteral("; the download was ") + archived;
    if (isStandardStream(options.output)) {
        QString error;
        if (!writeStandardOutput(*bytes, &error))
            return fail(ExitFailure, error + archivedNote);
    } else if (!writeDataFileBytes(options.output, *bytes, &problem, [] { return Interrupt::requested(); })) {
        if (Interrupt::requested())
            return fail(ExitCancelled, QStringLiteral("cancelled; nothing saved") + archivedNote);
        return fail(ExitFailure, problem.detail + archivedNote); // names the file and the reason
    }
    Interrupt::outputKept();
    printErr(QStringLiteral("saved %1 sessions, %2 records to %3")
                 .arg(store.size())
                 .arg(store.totalRecords(dorvat.valueCount))
                 .arg(streamName(options.output)));
    if (!archiveError.isEmpty())
        return fail(ExitFailure, QStringLiteral("the download was saved to %1 but not archived: %2")
                                     .arg(streamName(options.output), archiveError));
    if (!archived.isEmpty())
        printErr(QStringLiteral("the download was ") + archived);
    return ExitOk;
}

} // namespace

int runDownload(const CliOptions& options)
{
    // Before the download: a wrong name must not cost the user a download.
    if (const int code = checkOutputTarget(options.output, {QStringLiteral("dvt")}, false,
                                           QStringLiteral("a download is saved as a .dvt data file"));
        code != ExitOk)
        return code;
    QString error;
    const std::unique_ptr<LoggerConnection> connection = LoggerConnection::create(options, &error);
    if (!connection)
        return fail(ExitUsage, error);
    return connection->finish(download(options, *connection));
}
