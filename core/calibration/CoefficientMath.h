#pragma once
// The arithmetic of the factory and user adjustment: probe readings from fresh raw values and the
// offsets and slopes they give. A result that is not a finite single-precision number (a division
// by zero, an overflow, a NaN reading) comes back empty, so it can never be written to a logger.
#include "core/measure/AdjustmentCoefficients.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace calib {

// A value that fits a coefficient field: finite as a float.
std::optional<float> coefficient(double value);

// A coefficient typed in the user's format: its value, or none with the reason.
struct CoefficientEntry
{
    std::optional<float> value;
    bool outOfRange = false; // a number, but beyond what the field can hold ("1e39")
};
CoefficientEntry parseCoefficient(const QString& text);

// numerator / denominator as a coefficient; empty when the denominator is 0.
std::optional<float> ratio(double numerator, double denominator);

// --- probe readings ---

// "2Pt" channel temperature without any correction.
float rtdReading(std::uint16_t raw);
// The same with the factory correction: (t + factory offset) * factory slope.
float rtdFactoryReading(std::uint16_t raw, const measure::RtdChannelCoefficients& c);

// "K" cold junction with its offset.
float coldJunctionReading(std::uint16_t rawCold, const measure::ThermocoupleCoefficients& c);
// "K" working junction without factory or user correction, at the corrected cold junction.
float thermocoupleReading(std::uint16_t rawHot, std::uint16_t rawCold,
                          const measure::ThermocoupleCoefficients& c);
// The same with the factory correction applied.
float thermocoupleFactoryReading(std::uint16_t rawHot, std::uint16_t rawCold,
                                 const measure::ThermocoupleCoefficients& c);

// --- "RHTP" pressure line through two reference points ---

struct PressureLine
{
    float slopeN;
    float offsetA; // hundredths of the pressure unit
};

// N = (r2 - r1) / (m2 - m1) as stored (float), A = (r1 - m1 * N) * 100 with that stored N.
// Empty when m1 = m2 or a result is not finite.
std::optional<PressureLine> pressureLine(double r1, double r2, double m1, double m2);

} // namespace calib
