// dorvat-cli-report: dorvat-cli's report command, in a program of its own so that only the report
// loads the drawing libraries (cli/ReportProgram.h). dorvat-cli has checked the options and
// replaced itself with this program, with the same arguments.
#include "cli/CliDictionary.h"
#include "cli/CliOptions.h"
#include "cli/QuietMessages.h"
#include "cli/ReportProgram.h"
#include "cli/report/ReportCommand.h"
#include "core/files/NativePath.h"
#include "core/text/Dictionary.h"

#include <QApplication>

int main(int argc, char** argv)
{
    installQuietMessages();
    QString error;
    const std::optional<CliOptions> options = parseOptions(argumentsFromNative(argc, argv), &error);
    // The report draws its pages and charts, which needs the widget application; with no display
    // it draws off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window's name: the report reads the user's report.ini in the window's settings folder.
    QCoreApplication::setApplicationName(QStringLiteral("dorvat"));
    if (!options || options->command != QLatin1String("report") || options->version || options->manPage)
        return fail(ExitUsage, cliDictionary().report_program_alone.arg(reportProgramName()));
    return finishStandardOutput(writeReport(*options));
}
