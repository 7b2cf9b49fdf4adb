#include "core/measure/PressureFormula.h"

#include "core/measure/SensorFormulas.h"

#include <limits>

namespace measure {

namespace {

constexpr double kNoPressure = std::numeric_limits<double>::quiet_NaN();

// Line through (x1, y1) and (x2, y2) at x. Equal x1 and x2 (a block whose reference points were
// never set apart) give NaN instead of a division by zero.
double interpolate(double x, double x1, double x2, double y1, double y2)
{
    if (x2 == x1)
        return kNoPressure;
    return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

} // namespace

PressureReading pressurePT(const PressureCoefficients& c, std::uint16_t rawT, std::uint16_t rawP)
{
    PressureReading r;
    r.temperature = decodeSensorTemp(rawT);
    const double t = r.temperature;
    const double p = rawP;

    double pressure;
    if (c.calibrationType == 0) {
        // The two pressure points' codes, moved to the current temperature.
        double z1 = kNoPressure;
        double z2 = kNoPressure;
        if (c.t2 != c.t1) {
            z1 = c.x12 + (t - c.t2) * (c.x12 - c.x11) / (c.t2 - c.t1);
            z2 = c.x22 + (t - c.t2) * (c.x22 - c.x21) / (c.t2 - c.t1);
        }
        pressure = interpolate(p, z1, z2, c.y1, c.y2);
    } else {
        pressure = ((t - 25.0) * 0.0014 + 1.0) * interpolate(p, c.x11, c.x21, c.y1, c.y2);
    }
    r.pressure = static_cast<float>(
        interpolate(pressure, c.inputLow, c.inputHigh, c.outputLow, c.outputHigh));
    return r;
}

} // namespace measure
