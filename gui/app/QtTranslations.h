#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialogs) in the program's
// language: Russian from the start, English once the start window applies the English file.
#include <QLocale>

namespace qttranslations {

// Installs Qt's translation for `language` into the application, replacing an earlier one;
// English removes it. False when no translation of Qt for the language is installed (the texts
// then stay English).
bool use(QLocale::Language language);

} // namespace qttranslations
