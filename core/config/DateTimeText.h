#pragma once
// Clock seconds as the user reads them: the time alone below one day, the date alone at midnight,
// otherwise date and time, in the default locale's short date and long time formats.
#include <QString>
#include <cstdint>

QString dateTimeText(std::uint32_t clockSeconds);
