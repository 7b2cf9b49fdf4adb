#pragma once
// Codes of the logger shown as the current dictionary texts, so they follow the language.
#include <QString>
#include <cstdint>

class Dictionary;

namespace settingstexts {

QString stateText(const Dictionary& d, std::uint8_t state);
QString startTypeText(const Dictionary& d, std::uint8_t startType);
QString recordTypeText(const Dictionary& d, std::uint8_t recordType);
// The state a list text stands for (1 off, 2 on, 3 waiting), 0 for any other text.
std::uint8_t stateOfText(const Dictionary& d, const QString& text);

} // namespace settingstexts
