#include "core/config/LoggerLimits.h"

#include "core/config/CellFormat.h"
#include "core/device/Dorvat.h"
#include "core/measure/LimitCodes.h"

#include <cmath>

namespace {

using measure::LimitKind;

struct Codes
{
    std::uint16_t temperature;
    std::uint16_t humidity;
    std::uint16_t periods;
};

QString limitText(LimitKind kind, std::uint16_t code, AlarmKind alarm)
{
    double value = measure::decodeLimit(kind, code);
    // The RHT codes are not an exact inverse of their values: show one decimal.
    if (alarm == AlarmKind::RHT)
        value = std::floor(10.0 * value + 0.5) / 10.0;
    return cellformat::number(value);
}

loggerlimits::Side side(const Codes& codes, AlarmKind alarm, std::uint32_t period)
{
    loggerlimits::Side s;
    const LimitKind kind = alarm == AlarmKind::T       ? LimitKind::T
                           : alarm == AlarmKind::TwoPt ? LimitKind::TwoPt
                                                       : LimitKind::RhtTemperature;
    s.temperatureSet = measure::isLimitSet(kind, codes.temperature);
    if (s.temperatureSet)
        s.temperature = limitText(kind, codes.temperature, alarm);
    if (alarm == AlarmKind::RHT) {
        s.humiditySet = measure::isLimitSet(LimitKind::RhtHumidity, codes.humidity);
        if (s.humiditySet)
            s.humidity = limitText(LimitKind::RhtHumidity, codes.humidity, alarm);
    }
    s.allowedTime = cellformat::timeOfDay(static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(codes.periods) * period % 86400));
    return s;
}

} // namespace

namespace loggerlimits {

View view(const Dorvat& dorvat)
{
    const AlarmKind alarm = alarmKindOf(dorvat);
    View v;
    if (alarm == AlarmKind::None)
        return v;
    Codes high{};
    Codes low{};
    if (alarm == AlarmKind::RHT) {
        const auto& image = dorvat.configRHT;
        high = {field::get(image, cfg::c::tempHighLimit), field::get(image, cfg::c::humHighLimit),
                field::get(image, cfg::c::highLimitTime)};
        low = {field::get(image, cfg::c::tempLowLimit), field::get(image, cfg::c::humLowLimit),
               field::get(image, cfg::c::lowLimitTime)};
    } else {
        const auto& image = dorvat.configT;
        high = {static_cast<std::uint16_t>(field::get(image, cfg::b::highLimit)), 0,
                field::get(image, cfg::b::highLimitTime)};
        low = {static_cast<std::uint16_t>(field::get(image, cfg::b::lowLimit)), 0,
               field::get(image, cfg::b::lowLimitTime)};
    }
    v.high = side(high, alarm, dorvat.period);
    v.low = side(low, alarm, dorvat.period);
    return v;
}

} // namespace loggerlimits
