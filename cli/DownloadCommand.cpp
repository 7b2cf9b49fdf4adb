/*
 * Downloads every session of a connected logger, builds a data file from them, and writes it to a
 * file or to standard output. Unless --no-archive is given, a copy goes to the archive first.
 * runDownload checks the output target before any logger is touched, then runs the download on the
 * chosen logger. With --all it does the same for each logger, and each one gets a fresh file in
 * the given folder, named by serial and time. A progress bar and the interrupt flag follow the
 * download. Each failure is reported with an exit code of its own.
 */
#include "cli/CliArchive.h"
#include "cli/Commands.h"
#include "cli/CountText.h"
#include "cli/Interrupt.h"
#include "cli/LoggerConnection.h"
#include "cli/OutputTarget.h"
#include "cli/ProgressBar.h"
#include "cli/StandardStreams.h"
#include "core/files/DataFileWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/SessionDownload.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Downloads the connected logger into `output` (and the archive); `who` starts each line said.
int download(const CliOptions& options, Dorvat& dorvat, const QString& output, const QString& who)
{

    SessionStore store;
    measure::DownloadResult result;
    {
        ProgressBar bar;
        measure::DownloadCallbacks callbacks;
        // Shows bytes done against the total; sessions are numbered from 1 for the user, while the
        // callback counts them from 0.
        callbacks.progress = [&bar](const measure::DownloadProgress& p) {
            bar.show(p.bytesDone, p.bytesTotal,
                     QStringLiteral("session %1/%2").arg(p.session + 1).arg(p.sessionCount));
        };
        // A Ctrl-C reaches the download only through this callback, which is how the result can
        // come back as Cancelled.
        callbacks.cancelled = [] { return Interrupt::requested(); };
        result = measure::downloadSessions(dorvat, store, callbacks);
    }
    switch (result) {
    case measure::DownloadResult::Done:
        break;
    case measure::DownloadResult::NoSessions:
        return fail(ExitNoData, who + QStringLiteral("the logger holds no sessions; nothing saved"));
    case measure::DownloadResult::Cancelled:
        return fail(ExitCancelled, QStringLiteral("cancelled; nothing saved"));
    case measure::DownloadResult::WrongAnswer:
        return fail(ExitWrongAnswer, QStringLiteral("the logger answered wrongly during the download (check the "
                                                    "cable, then download again); nothing saved"));
    case measure::DownloadResult::NotConnected:
    case measure::DownloadResult::Failed:
        return fail(ExitNoAnswer, QStringLiteral("the logger stopped answering during the download; nothing saved"));
    }
    // A Ctrl-C that lands after the download finished still stops the command here, before
    // anything is built or written.
    if (Interrupt::requested())
        return fail(ExitCancelled, QStringLiteral("cancelled; nothing saved"));
    // A logger can list sessions that hold no records; then no file is written.
    if (!devicefile::hasRecords(dorvat, store))
        return fail(ExitNoData, who + QStringLiteral("the logger holds no records; nothing saved"));

    DataFileProblem problem;
    // The image is built and serialized in memory first, so a failure at either step leaves no
    // output and no archive entry.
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
    // Added to each later failure, so the user is told where the download was archived even when
    // the output was not written.
    const QString archivedNote = archived.isEmpty() ? QString() : QStringLiteral("; the download was ") + archived;
    if (isStandardStream(output)) {
        QString error;
        if (!writeStandardOutput(*bytes, &error))
            return fail(ExitFailure, error + archivedNote);
    } else if (!writeDataFileBytes(output, *bytes, &problem, [] { return Interrupt::requested(); })) {
        if (Interrupt::requested())
            return fail(ExitCancelled, QStringLiteral("cancelled; nothing saved") + archivedNote);
        return fail(ExitFailure, problem.detail + archivedNote); // names the file and the reason
    }
    // With --all a Ctrl-C still stops the loggers not yet read; one output is kept once it is in place.
    if (!options.all)
        Interrupt::outputKept();
    printWritten(output, who + QStringLiteral("saved %1, %2 to %3")
                                     .arg(counted(qint64(store.size()), "session", "sessions"),
                                          counted(qint64(store.totalRecords(dorvat.valueCount)), "record", "records"),
                                          writtenName(output)));
    // Here the output is already in place and reported, yet a failed archive write still fails the
    // run, with the output named in the message.
    if (!archiveError.isEmpty())
        return fail(ExitFailure, QStringLiteral("the download was saved to %1 but not archived: %2")
                                     .arg(streamName(output), archiveError));
    if (!archived.isEmpty())
        printWritten(output, who + QStringLiteral("the download was ") + archived);
    return ExitOk;
}

// A file of its own for each logger in `folder`: SERIAL-YYYYMMDD-HHMMSS.dvt, with -2, -3... when a
// file of that name is there already (an earlier round in the same second).
QString freshFileIn(const QString& folder, std::uint32_t serial)
{
    const QString stem = QStringLiteral("%1-%2").arg(serial).arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QDir dir(folder);
    QString name = stem + QStringLiteral(".dvt");
    // If SERIAL-stamp.dvt is taken, SERIAL-stamp-2.dvt is tried next, then -3, and so on.
    // QFileInfo::exists follows links, so a dangling symlink reports false; the isSymLink check
    // keeps such a name from being used.
    for (int n = 2; QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink(); ++n)
        name = QStringLiteral("%1-%2.dvt").arg(stem).arg(n);
    return dir.filePath(name);
}

} // namespace

int runDownload(const CliOptions& options)
{
    // Before the download: a wrong name must not cost the user a download.
    if (options.all) {
        // With --all the target must already be an existing folder, because each logger gets its
        // own file in it.
        if (!QFileInfo(options.output).isDir())
            return fail(ExitUsage, QStringLiteral("download --all writes one file per logger: -o names a folder, and %1 is none")
                                       .arg(options.output));
    } else if (const int code = checkOutputTarget(options.output, {QStringLiteral("dvt")}, false,
                                                  QStringLiteral("a download is saved as a .dvt data file"));
               code != ExitOk) {
        return code;
    }
    Interrupt interrupt;
    return runOnChosenLogger(options, [&options](Dorvat& dorvat) {
        if (!options.all)
            return download(options, dorvat, options.output, {});
        // Each logger's lines start with "SERIAL: ", so the messages of several loggers can be
        // told apart.
        return download(options, dorvat, freshFileIn(options.output, dorvat.serialNumber),
                        QStringLiteral("%1: ").arg(dorvat.serialNumber));
    });
}
