#pragma once
// The device side of Save, shared by the settings window and the command line: what the validator
// needs to know about the logger, keeping the values that passed in the device object, the write
// sequence (logger off, session table emptied, configuration written, clock set, restart) and the
// check that a freshly read logger holds what was written.
#include "core/config/ConfigSettings.h"
#include "core/config/SaveValidator.h"

#include <QString>
#include <cstdint>
#include <functional>

class Dorvat;

namespace configsave {

// The logger facts the validator checks against, from the device object.
SaveValidator::Logger loggerOf(const Dorvat& dorvat);

// Puts the values that passed into the device object (period, name, working copy, limits).
void store(Dorvat& dorvat, const ConfigSettings& settings);

// How a write to the logger ended.
enum class WriteResult {
    Written,    // every block written and read back, the rest of the sequence answered
    Failed,     // an exchange outside the blocks failed: each block is the old or the new one
    Incomplete, // a block could not be written and verified: the logger's may be part old, part new
};

// The confirmed write, in its fixed order. `tableEmptied` runs right after the session table was
// emptied and read back (the window clears its views of the old data there). Stops at the first
// failure: nothing follows a block that was not verified. Leaves the device object not connected:
// the restarted logger is found and identified again by the caller.
WriteResult writeSequence(Dorvat& dorvat, const ConfigSettings& settings, std::uint32_t nowClockSeconds,
                          const std::function<void()>& tableEmptied = {});

// The working copy alone (manufacture date, clock correction): logger off, configuration block,
// restart. Leaves the device object not connected. `kind`: the write as the journal names it.
WriteResult writeConfiguration(Dorvat& dorvat, const QString& kind);

// After a new identification: true when the images read back already hold every value of
// `settings`, i.e. applying them again would change nothing.
bool holdsSettings(Dorvat& dorvat, const ConfigSettings& settings);

} // namespace configsave
