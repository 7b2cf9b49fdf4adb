#pragma once
// Where the user's own settings files live: the platform's per-user configuration folder
// (~/.config/dorvat on Linux, %LOCALAPPDATA%/dorvat on Windows), shared by the window program and
// dorvat-cli. The current folder changes with how the program was started (a build folder, the home
// folder of a desktop launcher), so files kept there were lost from one run to the next; a file
// still found only there is taken over once.
#include <QString>

namespace userfiles {

// The folder itself; it may not exist yet.
QString configFolder();

// `name` in the configuration folder, which is created when missing. When the file is missing there but the current folder has
// one, its bytes are copied there first, so settings kept by an earlier version are not lost. When
// the copy cannot be made, the current folder's file is returned and used where it is.
QString settingsFile(const QString& name);

} // namespace userfiles
