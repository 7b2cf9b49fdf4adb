#include "core/config/SettingsModel.h"

#include "core/config/CellFormat.h"
#include "core/config/LoggerAlarm.h"
#include "core/config/LoggerLimits.h"
#include "core/config/SettingsRows.h"
#include "core/config/SettingsTexts.h"
#include "core/device/Dorvat.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Cp1251.h"

#include <tuple>

namespace settingsmodel {

SaveValidator::Input fromLogger(const Dorvat& d, const Dictionary& dict)
{
    SaveValidator::Input input;
    ProfileCells& c = input.cells;
    const auto& config = d.config;
    c.pr = cellformat::timeOfDay(d.period);
    c.nm = Cp1251::decodeField(cfg::name(config), cfg::kNameLength);
    c.tw = settingstexts::recordTypeText(dict, field::get(config, cfg::recordType));
    const std::uint8_t startType = field::get(config, cfg::startType);
    c.ts = settingstexts::startTypeText(dict, startType);
    input.startTypeChoice = startType == 0 ? 0 : 1;
    if (startType == 0) {
        c.tbeg = cellformat::date(clockseconds::toDateTime(field::get(config, cfg::startTime)).date());
        c.tend = cellformat::date(clockseconds::toDateTime(field::get(config, cfg::endTime)).date());
        c.ttbeg = cellformat::timeOfDay(field::get(config, cfg::startTime));
        c.ttend = cellformat::timeOfDay(field::get(config, cfg::endTime));
    }
    c.sch = field::get(config, cfg::dailyCycles) != 0;
    c.ind = field::get(config, cfg::indication) != 0;
    if (d.delayVariant)
        input.stdelay = QString::number(field::get(d.configDelay, cfg::d::startDelay));
    const loggerlimits::View view = loggerlimits::view(d);
    for (const auto& [side, on, temperature, humidity, time] :
         {std::tuple{&view.high, &c.lhi, &c.thi, &c.rhhi, &c.tmhi}, std::tuple{&view.low, &c.llo, &c.tlo, &c.rhlo, &c.tmlo}}) {
        *on = side->anySet();
        *temperature = side->temperature;
        *humidity = side->humidity;
        if (side->anySet())
            *time = side->allowedTime;
    }
    return input;
}

QStringList hiddenRows(const Dorvat& d)
{
    QStringList hidden;
    const std::uint8_t startType = field::get(d.config, cfg::startType);
    if (!(d.delayVariant && startType == 1))
        hidden.append(QStringLiteral("stdelay"));
    if (startType == 1)
        hidden.append(SettingsRows::scheduleKeys());

    const AlarmKind alarm = loggerlimits::settableLimitsOf(d);
    if (alarm == AlarmKind::None) {
        hidden.append({QStringLiteral("lhi"), QStringLiteral("thi"), QStringLiteral("rhhi"), QStringLiteral("tmhi"),
                       QStringLiteral("llo"), QStringLiteral("tlo"), QStringLiteral("rhlo"), QStringLiteral("tmlo")});
        return hidden;
    }
    const loggerlimits::View view = loggerlimits::view(d);
    for (const auto& [side, temperature, humidity, time] :
         {std::tuple{&view.high, "thi", "rhhi", "tmhi"}, std::tuple{&view.low, "tlo", "rhlo", "tmlo"}}) {
        if (!side->anySet())
            hidden.append({QLatin1String(temperature), QLatin1String(time)});
        if (!side->anySet() || alarm != AlarmKind::RHT)
            hidden.append(QLatin1String(humidity));
    }
    return hidden;
}

} // namespace settingsmodel
