#pragma once
// The settings table configure hands to Save's validation, as the window would hold it: filled
// from the logger, replaced by a profile, then changed by the command line's settings options.
#include "core/config/ProfileCells.h"
#include "core/config/SaveValidator.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class Dictionary;
class Dorvat;

namespace configurecells {

// The cells as the window fills them from the device object.
SaveValidator::Input fromLogger(const Dorvat& dorvat, const Dictionary& dictionary);

// Section `name` of the profiles file `path` (the first section when `name` is empty) over
// `input`; false with `error` set when the file or the section is missing.
bool applyProfile(SaveValidator::Input& input, const QString& path, const QString& name, const Dorvat& dorvat,
                  const Dictionary& dictionary, QString* error);

// The settings options (name without dashes, value) over `input`; false with `error` set for a
// value no cell can take (an unknown record or start type, on/off, a date and time).
bool applyOptions(SaveValidator::Input& input, const QList<QPair<QString, QString>>& settings,
                  const Dictionary& dictionary, QString* error);

} // namespace configurecells
