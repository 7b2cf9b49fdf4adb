#pragma once
// The clock-drift correction of the configuration block: a signed byte of 5760/32768 s/day steps,
// shown and typed as seconds per day.
#include <QString>
#include <cstdint>

namespace calib {

constexpr double kCorrectionStep = 5760.0 / 32768.0; // seconds per day per step
constexpr double kCorrectionLimit = 22.5;            // seconds per day, either way

// Two decimals with a comma, whatever the locale: "-22,50", "0,18", "22,32".
QString correctionText(std::int8_t code);

struct CorrectionEntry
{
    enum class Error { None, NotANumber, OutOfRange };
    Error error = Error::None;
    std::int8_t code = 0;
};

// The typed seconds per day (user's number format, or the comma form the field shows) as the
// stored step count, truncated toward zero. -22.5..22.5 pass; 22.5 itself would be step 128,
// which a signed byte cannot hold, so the top is limited to 127 (22.32 s/day). A number beyond
// any range ("1e999") is OutOfRange, not NotANumber.
CorrectionEntry parseCorrection(const QString& text);

} // namespace calib
