/*
 * Implements MessageSeam on the terminal. All three kinds of message go to stderr with the same
 * "dorvat-cli: " prefix. confirm asks on stderr and reads one line from stdin.
 */
#include "cli/TerminalQuestion.h"

#include "cli/CliOptions.h"

#include <cstdio>
#include <unistd.h>

bool TerminalQuestion::stdinIsTerminal()
{
    return isatty(STDIN_FILENO) != 0;
}

void TerminalQuestion::information(const QString& text)
{
    printErr(QStringLiteral("dorvat-cli: ") + text);
}

void TerminalQuestion::warning(const QString& text)
{
    printErr(QStringLiteral("dorvat-cli: ") + text);
}

void TerminalQuestion::error(const QString& text)
{
    printErr(QStringLiteral("dorvat-cli: ") + text);
}

bool TerminalQuestion::confirm(const QString& text)
{
    if (assumeYes_)
        return true;
    if (!stdinIsTerminal())
        return false;
    // Flushing stdout first keeps earlier output ahead of the question when both streams share a
    // terminal.
    std::fflush(stdout);
    std::fputs((text + QStringLiteral(" [y/N] ")).toUtf8().constData(), stderr);
    std::fflush(stderr);
    char line[64] = {};
    // End of input or a read error counts as No. Only the first 63 bytes of a longer line are
    // compared.
    if (!std::fgets(line, sizeof line, stdin))
        return false;
    const QString answer = QString::fromLocal8Bit(line).trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}
