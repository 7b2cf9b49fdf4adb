/*
 * Replaces the running dorvat-cli with the report program through execv, handing on the argv kept
 * at start. The places are tried in order, and the first one the system starts never returns here.
 * keepStartArguments must be called before runReport; otherwise runReport fails with EINVAL's
 * message.
 */
#include "cli/ReportProgram.h"

#include "cli/CliDictionary.h"
#include "cli/Commands.h"
#include "core/files/NativePath.h"
#include "core/text/Dictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

char** keptArguments = nullptr;

} // namespace

void keepStartArguments(char** argv)
{
    keptArguments = argv;
}

QStringList reportProgramPlaces()
{
    const QDir here(QCoreApplication::applicationDirPath());
    return {here.filePath(reportProgramName()),
            QDir::cleanPath(here.filePath(QStringLiteral(DORVAT_REPORT_PROGRAM_DIR "/") + reportProgramName()))};
}

int runReport(const CliOptions&)
{
    const Dictionary& dict = cliDictionary();
    // Without kept arguments there is nothing to hand on, so the failure is reported with EINVAL's
    // text.
    if (!keptArguments)
        return fail(ExitFailure, dict.report_program_unstartable.arg(reportProgramName(),
                                                                     QString::fromLocal8Bit(std::strerror(EINVAL))));
    const QStringList places = reportProgramPlaces();
    // ENOENT or ENOTDIR means nothing is at that place, and the next place is tried. When every
    // place is missing, the message lists all the places searched.
    for (const QString& place : places) {
        ::execv(nativePath(place).constData(), keptArguments);
        // Only a failed start comes back here; a program that is there but cannot start is named.
        if (errno != ENOENT && errno != ENOTDIR)
            return fail(ExitFailure, dict.report_program_unstartable.arg(place, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return fail(ExitFailure, dict.report_program_missing.arg(reportProgramName(), places.join(QStringLiteral(", "))));
}
