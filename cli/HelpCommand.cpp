/*
 * Prints the general help, or the help for one named command, and refuses a command name it has no
 * help text for.
 */
#include "cli/CommandTable.h"
#include "cli/Commands.h"

int runHelp(const CliOptions& options)
{
    if (options.files.isEmpty()) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return ExitOk;
    }
    const QString text = commandHelpText(options.files.front());
    if (text.isEmpty())
        return fail(ExitUsage, QStringLiteral("unknown command %1 (see dorvat-cli --help)").arg(options.files.front()));
    std::fputs(text.toUtf8().constData(), stdout);
    return ExitOk;
}
