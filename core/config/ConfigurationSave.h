#pragma once
// The device side of Save, shared by the settings window and the command line: what the validator
// needs to know about the logger, keeping the values that passed in the device object, the write
// sequence (logger off, session table emptied, configuration written, clock set, restart) and the
// check that a freshly read logger holds what was written.
#include "core/config/ConfigSettings.h"
#include "core/config/SaveValidator.h"

#include <cstdint>
#include <functional>

class Dorvat;

namespace configsave {

// The logger facts the validator checks against, from the device object.
SaveValidator::Logger loggerOf(const Dorvat& dorvat);

// Puts the values that passed into the device object (period, name, working copy, limits).
void store(Dorvat& dorvat, const ConfigSettings& settings);

// The confirmed write, in its fixed order. `tableEmptied` runs right after the session table was
// emptied and read back (the window clears its views of the old data there). The answers are not
// checked one by one; false when any exchange failed. Leaves the device object not connected: the
// restarted logger is found and identified again by the caller.
bool writeSequence(Dorvat& dorvat, const ConfigSettings& settings, std::uint32_t nowClockSeconds,
                   const std::function<void()>& tableEmptied = {});

// After a new identification: true when the images read back already hold every value of
// `settings`, i.e. applying them again would change nothing.
bool holdsSettings(Dorvat& dorvat, const ConfigSettings& settings);

} // namespace configsave
