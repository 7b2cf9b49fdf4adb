/*
 * Erases all sessions of the chosen logger after asking a yes/no question, or without asking under
 * --yes. It then reports how many sessions were erased.
 */
#include "cli/CliDictionary.h"
#include "cli/Commands.h"
#include "cli/CountText.h"
#include "cli/LoggerConnection.h"
#include "cli/TerminalQuestion.h"
#include "core/text/Dictionary.h"

int runErase(const CliOptions& options)
{
    // Refused before anything is opened: nobody could answer the question.
    if (!options.yes && !TerminalQuestion::stdinIsTerminal())
        return fail(ExitUsage, QStringLiteral("erase asks before it erases: run it on a terminal, or give --yes"));
    return runOnChosenLogger(options, [&options](Dorvat& dorvat) {
        TerminalQuestion question(options.yes);
        // The count is taken before the erase, while the table can still be read. A table that
        // cannot be read counts as zero and does not stop the erase.
        const std::size_t sessions = dorvat.readSessionTable() == IoStatus::Ok ? dorvat.effectiveSessionCount() : 0;
        // The logger object asks the dictionary's question and then carries out the erase;
        // declining leaves the logger untouched.
        switch (dorvat.eraseLogger(question, cliDictionary().alldata_del)) {
        case Dorvat::EraseResult::Declined:
            return fail(ExitFailure, QStringLiteral("not erased"));
        case Dorvat::EraseResult::Failed:
            return fail(ExitNoAnswer, QStringLiteral("the logger stopped answering: the erase did not finish; erase again"));
        case Dorvat::EraseResult::Erased:
            break;
        }
        printOut(QStringLiteral("%1: erased %2").arg(dorvat.serialNumber).arg(counted(qint64(sessions), "session", "sessions")));
        return int(ExitOk);
    });
}
