/*
 * Turns raw probe values into corrected readings through the sensor formulas, and typed or
 * computed numbers into coefficients that fit a float. Every coefficient path goes through
 * `coefficient`, so NaN, infinities and values beyond float range become empty.
 */
#include "core/calibration/CoefficientMath.h"

#include "core/calibration/NumberText.h"
#include "core/measure/SensorFormulas.h"
#include "core/measure/Thermocouple.h"

#include <cmath>
#include <limits>

namespace calib {

std::optional<float> coefficient(double value)
{
    // A finite double larger than the float maximum would become infinity as a float, so it is
    // refused here.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

CoefficientEntry parseCoefficient(const QString& text)
{
    const std::optional<double> number = parseNumber(text);
    // A text that is not a number reports out of range only when it overflows even a double.
    if (!number)
        return {std::nullopt, overflows(text)};
    const std::optional<float> value = coefficient(*number);
    // A parsed number that is too large for a float is reported as out of range.
    return {value, !value};
}

std::optional<float> ratio(double numerator, double denominator)
{
    if (denominator == 0.0)
        return std::nullopt;
    return coefficient(numerator / denominator);
}

float rtdReading(std::uint16_t raw)
{
    return measure::rtdTemperature(measure::ptResistance(raw));
}

float rtdFactoryReading(std::uint16_t raw, const measure::RtdChannelCoefficients& c)
{
    // The factory offset is added before the slope multiplies, matching the declared formula.
    return (rtdReading(raw) + c.factoryOffset) * c.factorySlope;
}

float coldJunctionReading(std::uint16_t rawCold, const measure::ThermocoupleCoefficients& c)
{
    return measure::coldJunction(rawCold) + c.coldJunctionOffset;
}

float thermocoupleReading(std::uint16_t rawHot, std::uint16_t rawCold,
                          const measure::ThermocoupleCoefficients& c)
{
    // The thermocouple formula gets the cold junction with its offset already applied.
    return measure::thermocouple(rawHot, coldJunctionReading(rawCold, c));
}

float thermocoupleFactoryReading(std::uint16_t rawHot, std::uint16_t rawCold,
                                 const measure::ThermocoupleCoefficients& c)
{
    return (thermocoupleReading(rawHot, rawCold, c) + c.factoryOffset) * c.factorySlope;
}

std::optional<PressureLine> pressureLine(double r1, double r2, double m1, double m2)
{
    const std::optional<float> n = ratio(r2 - r1, m2 - m1);
    if (!n)
        return std::nullopt;
    // A uses the N rounded to float, as the logger stores it. For example, r1 = 0, r2 = 10, m1 = 1
    // and m2 = 3 give N = 5 and A = (0 − 1×5) × 100 = −500.
    const std::optional<float> a = coefficient((r1 - m1 * static_cast<double>(*n)) * 100.0);
    if (!a)
        return std::nullopt;
    return PressureLine{*n, *a};
}

} // namespace calib
