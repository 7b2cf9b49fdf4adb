#pragma once
// What configure changes in the settings model (settingsmodel::fromLogger) before Save's
// validation, as the window's user would: a profile, then the command line's settings options.
#include "core/config/ProfileCells.h"
#include "core/config/SaveValidator.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class Dictionary;
class Dorvat;

namespace configurecells {

// Section `name` of the profiles file `path` over `input`: only the keys the section holds, the
// other cells stay as the logger has them. An empty `path` is the user's own profiles file (the
// window's); an empty `name` the first section of `path`. ExitOk, or the exit code with `error`
// set when the file or the section is missing or a key is unknown.
int applyProfile(SaveValidator::Input& input, const QString& path, const QString& name, const Dorvat& dorvat,
                 const Dictionary& dictionary, QString* error);

// The settings options (name without dashes, value) over `input`; false with `error` set for a
// value no cell can take (an unknown record or start type, on/off, a date and time).
bool applyOptions(SaveValidator::Input& input, const QList<QPair<QString, QString>>& settings,
                  const Dictionary& dictionary, QString* error);

} // namespace configurecells
