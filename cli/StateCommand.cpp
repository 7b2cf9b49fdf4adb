// start and stop: the logger's state as the settings table's state list sets it.
#include "cli/Commands.h"
#include "cli/LoggerConnection.h"
#include "cli/LoggerTexts.h"
#include "core/device/JournaledCommands.h"

namespace {

// For each chosen logger, switches from its current loggerState to `state` through
// switchLoggerState, then reads the state back to check that the change took.
int switchTo(const CliOptions& options, std::uint8_t state)
{
    return runOnChosenLogger(options, [state](Dorvat& dorvat) {
        // The state it has already is not sent again.
        if (dorvat.loggerState == state) {
            printOut(QStringLiteral("%1: %2 already").arg(dorvat.serialNumber).arg(clitext::stateText(state)));
            return int(ExitOk);
        }
        IoStatus status = switchLoggerState(dorvat, dorvat.loggerState, state);
        // The state is read back only after a successful switch; either step failing is reported
        // as no answer.
        if (status == IoStatus::Ok)
            dorvat.readState(&status);
        if (status != IoStatus::Ok)
            return fail(ExitNoAnswer, QStringLiteral("the logger stopped answering"));
        // A logger that answers but keeps its old state gives ExitFailure, naming the state it is
        // in.
        if (dorvat.loggerState != state) {
            return fail(ExitFailure, QStringLiteral("the logger did not change its state: it is %1")
                                         .arg(clitext::stateText(dorvat.loggerState)));
        }
        printOut(QStringLiteral("%1: %2").arg(dorvat.serialNumber).arg(clitext::stateText(state)));
        return int(ExitOk);
    });
}

} // namespace

// start asks for StateOn, and stop (below) asks for StateOff.
int runStart(const CliOptions& options)
{
    return switchTo(options, Dorvat::StateOn);
}

int runStop(const CliOptions& options)
{
    return switchTo(options, Dorvat::StateOff);
}
