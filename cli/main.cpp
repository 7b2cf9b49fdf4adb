// dorvat-cli: the loggers and their data files from the command line; CommandTable lists the
// subcommands.
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/CommandTable.h"
#include "core/files/NativePath.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>
#include <cstdio>

namespace {

// Qt's notes about the environment (a missing runtime directory, say) are not the user's business
// here; stderr carries the tool's own one-line messages.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs((message + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietMessages);
    const QStringList arguments = argumentsFromNative(argc, argv); // file names byte for byte

    QString error;
    const std::optional<CliOptions> options = parseOptions(arguments, &error);
    // The report draws its pages and charts, which needs the widget application; with no display
    // it draws off screen.
    std::unique_ptr<QCoreApplication> app;
    if (options && options->command == QLatin1String("report")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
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
