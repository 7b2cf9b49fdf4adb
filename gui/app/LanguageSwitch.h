#pragma once
// The program's language, switched at once for every window: the start window's choice and the
// "Язык" menu both come here. Russian is the windows' own language; English comes from eng.xml.
class TMainForm;

namespace language {

// How the choice is remembered between runs.
constexpr const char* kRussian = "ru";
constexpr const char* kEnglish = "en";

// Gives every window, the dictionary and Qt's own texts the language, then lets the pages
// rebuild what they copied (TMainForm::afterTranslation). Without a readable eng.xml, English
// leaves everything as it is.
void apply(TMainForm& window, bool english);

} // namespace language
