#pragma once
// The settings table as data, for the window's grid and the command line's configure alike: the
// cells a logger's configuration fills and the rows it shows. Both front ends hand the cells,
// changed by the user, a profile or the command line's options, to SaveValidator, and its result
// to ConfigEncoder.
#include "core/config/SaveValidator.h"

#include <QStringList>

class Dictionary;
class Dorvat;

namespace settingsmodel {

// The cells as the device object fills them: texts as the table shows them in the dictionary's
// language and the default locale. The schedule is filled only for a start by time, the allowed
// times only for a side whose limit is set; those cells stay empty otherwise.
SaveValidator::Input fromLogger(const Dorvat& dorvat, const Dictionary& dictionary);

// The rows of the table (keys of SettingsRows) this logger hides: the start delay but for a
// delay logger started by button, the schedule for a start by button, the limits of a logger
// that cannot hold them and the values of a side whose limit is off.
QStringList hiddenRows(const Dorvat& dorvat);

} // namespace settingsmodel
