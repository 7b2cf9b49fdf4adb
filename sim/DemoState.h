#pragma once
// The demo loggers' state files: one per virtual logger in a folder the user names, so a script
// tried on the demo sees in one run what it changed in the one before.
#include <QString>

class VirtualLogger;

namespace demostate {

// The file of demo logger `instance` of `model` (canonical name) in `folder`.
QString filePath(const QString& folder, const QString& model, int instance);

// Takes the state of `path` into `logger`; a missing file leaves the fresh logger as it is. False
// (with the reason in `error`) for a file that cannot be read or is not this logger's state.
bool load(VirtualLogger& logger, const QString& path, QString* error);
// Writes the logger's state to `path` atomically; false with the reason in `error`.
bool save(VirtualLogger& logger, const QString& path, QString* error);

} // namespace demostate
