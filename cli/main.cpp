// dorvat-cli: the loggers and their data files from the command line; CommandTable lists the
// subcommands. The report command runs in dorvat-cli-report (cli/ReportProgram.h).
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/CommandTable.h"
#include "cli/QuietMessages.h"
#include "cli/ReportProgram.h"
#include "core/files/NativePath.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    installQuietMessages();
    keepStartArguments(argv);
    const QStringList arguments = argumentsFromNative(argc, argv); // file names byte for byte

    QString error;
    const std::optional<CliOptions> options = parseOptions(arguments, &error);
    QCoreApplication app(argc, argv);
    // The window's name: both programs share the per-user data folder, where the archive is.
    QCoreApplication::setApplicationName(QStringLiteral("dorvat"));
    if (!options)
        return fail(ExitUsage, error.contains(QLatin1String("(see ")) ? error : error + QStringLiteral(" (see dorvat-cli --help)"));
    if (options->version || options->manPage) {
        const QString text = options->version ? versionText() + QLatin1Char('\n') : manPageText();
        std::fputs(text.toUtf8().constData(), stdout);
        return finishStandardOutput(ExitOk);
    }
    return finishStandardOutput(findCommand(options->command)->run(*options));
}
