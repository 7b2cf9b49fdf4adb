#pragma once
// Numbers of the calibration pages as the user reads and types them: always in the default
// locale's decimal separator and never with group separators, since the cells are read back.
#include <QString>
#include <optional>

namespace calib {

// Fixed notation with `decimals` decimals ("0.0000" is 4, "0.00" is 2, "0" is 0).
QString fixedText(double value, int decimals);
// Up to 15 significant digits, no trailing zeros.
QString plainText(double value);
// The number typed in the user's format (blanks around it allowed); nothing for any other text
// and for infinities and NaN, which no coefficient may become.
std::optional<double> parseNumber(const QString& text);
// A number typed in the user's format that is too large even for a double ("1e999"): out of
// range rather than no number.
bool overflows(const QString& text);
// A checksum as at least four upper-case hexadecimal digits.
QString checksumText(unsigned value);

} // namespace calib
