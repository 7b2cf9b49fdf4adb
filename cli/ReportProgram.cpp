#include "cli/ReportProgram.h"

#include "cli/Commands.h"
#include "core/files/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

char** startArguments = nullptr;

} // namespace

void keepStartArguments(char** argv)
{
    startArguments = argv;
}

QStringList reportProgramPlaces()
{
    const QDir here(QCoreApplication::applicationDirPath());
    return {here.filePath(reportProgramName()),
            QDir::cleanPath(here.filePath(QStringLiteral(DORVAT_REPORT_PROGRAM_DIR "/") + reportProgramName()))};
}

int runReport(const CliOptions&)
{
    if (!startArguments)
        return fail(ExitFailure, QStringLiteral("cannot start %1: no arguments kept").arg(reportProgramName()));
    const QStringList places = reportProgramPlaces();
    for (const QString& place : places) {
        ::execv(nativePath(place).constData(), startArguments);
        // Only a failed start comes back here; a program that is there but cannot start is named.
        if (errno != ENOENT && errno != ENOTDIR)
            return fail(ExitFailure, QStringLiteral("cannot start %1: %2").arg(place, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return fail(ExitFailure, QStringLiteral("cannot make the report: its program %1 is not installed (looked for %2)")
                                 .arg(reportProgramName(), places.join(QStringLiteral(" and "))));
}
