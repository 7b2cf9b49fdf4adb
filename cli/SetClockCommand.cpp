/*
 * Sets each chosen logger's clock to the PC's clock seconds and reads it back. It then prints the
 * new time and how far the old clock was from the PC's.
 */
#include "cli/Commands.h"
#include "cli/LoggerConnection.h"
#include "cli/LoggerTexts.h"
#include "core/device/JournaledCommands.h"
#include "core/text/ClockSeconds.h"

int runSetClock(const CliOptions& options)
{
    return runOnChosenLogger(options, [](Dorvat& dorvat) {
        // Uses the clock value held before setting: a logger at 1000 with the PC at 1030 gives
        // -30, printed as "30 s behind". A zero difference is printed as "ahead of".
        const std::int64_t before = std::int64_t{dorvat.loggerClock} - clockseconds::now();
        if (setLoggerClock(dorvat, clockseconds::now()) != IoStatus::Ok || dorvat.readClock() != IoStatus::Ok)
            return fail(ExitNoAnswer, QStringLiteral("the logger stopped answering"));
        printOut(QStringLiteral("%1: clock set to %2 (it was %3 s %4 the PC clock)")
                     .arg(dorvat.serialNumber)
                     .arg(clitext::isoText(dorvat.loggerClock))
                     .arg(before < 0 ? -before : before)
                     .arg(before < 0 ? QStringLiteral("behind") : QStringLiteral("ahead of")));
        return int(ExitOk);
    });
}
