// dorvat-cli: the logger's data from the command line (list, info, download, dump, export).
#include "cli/CliOptions.h"
#include "cli/Commands.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Qt's notes about the environment (a missing runtime directory, say) are not the user's business
// here; stderr carries the tool's own one-line messages.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs((message + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

int run(const CliOptions& options)
{
    const QString& c = options.command;
    if (c == QLatin1String("list"))
        return runList(options);
    if (c == QLatin1String("info"))
        return runInfo(options);
    if (c == QLatin1String("download"))
        return runDownload(options);
    if (c == QLatin1String("dump"))
        return runDump(options);
    return runExport(options);
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietMessages);
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    QString error;
    const std::optional<CliOptions> options = parseOptions(arguments, &error);
    if (!options)
        return fail(ExitUsage, error + QStringLiteral(" (see dorvat-cli --help)"));
    if (options->help || options->version) {
        std::fputs(((options->help ? helpText() : versionText() + QLatin1Char('\n'))).toUtf8().constData(), stdout);
        return finishStandardOutput(ExitOk);
    }
    return finishStandardOutput(run(*options));
}
