#include "core/reports/ReportInputs.h"

#include "core/device/Dorvat.h"
#include "core/measure/SessionStore.h"
#include "core/measure/SessionTiming.h"
#include "core/reports/ReportLimits.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/config/LoggerLimits.h"

#include <algorithm>

namespace reports {

std::array<std::optional<LoggerLimitRow>, kLimitSlots> loggerLimitRows(const loggerlimits::View& view, AlarmKind alarm)
{
    std::array<std::optional<LoggerLimitRow>, kLimitSlots> rows;
    if (alarm == AlarmKind::None)
        return rows;
    const struct
    {
        const loggerlimits::Side& side;
        LimitSlot channel1;
        LimitSlot channel2;
    } sides[] = {{view.high, Upper1, Upper2}, {view.low, Lower1, Lower2}};
    for (const auto& s : sides) {
        const LoggerLimitRow temperature{s.side.temperatureSet ? s.side.temperature : QString(), s.side.temperatureSet};
        rows[s.channel1] = temperature;
        if (alarm == AlarmKind::TwoPt)
            rows[s.channel2] = temperature;
        else if (alarm == AlarmKind::RHT)
            rows[s.channel2] = s.side.humiditySet ? LoggerLimitRow{s.side.humidity, true}
                                                  : LoggerLimitRow{temperature.text, false};
    }
    return rows;
}

DataReportInputs dataReportInputs(const Dorvat& d, const SessionStore& store)
{
    DataReportInputs in;
    const std::size_t sessions = std::min(store.size(), d.sessionInfo.size());
    for (std::size_t s = 0; s < sessions; ++s) {
        const std::size_t records = measure::recordCountOf(store, d.valueCount, s);
        if (records == 0)
            continue;
        if (!in.first)
            in.first = measure::recordTime(d.sessionInfo[s], d.period, 0);
        in.last = measure::recordTime(d.sessionInfo[s], d.period, records - 1);
    }
    const AlarmKind alarm = loggerlimits::alarmKindOf(d);
    in.alarmLogger = alarm != AlarmKind::None;
    in.alarmLimitSet = in.alarmLogger && loggerlimits::view(d).anySet();
    in.limitRows = loggerLimitRows(loggerlimits::view(d), alarm);
    return in;
}

ReportSettings reportSettingsOver(ReportSettings s, const DataReportInputs& in)
{
    if (!s.timeWindowOn() || in.alarmLimitSet) {
        if (in.first)
            s.timeFrom = windowTimeText(*in.first);
        if (in.last)
            s.timeTo = windowTimeText(*in.last);
    }
    for (std::size_t slot = 0; slot < in.limitRows.size(); ++slot) {
        if (!in.limitRows[slot])
            continue;
        s.limits[slot] = in.limitRows[slot]->text;
        s.checks[slot] = in.limitRows[slot]->on;
    }
    // The window's grid ticks an alarm logger's time window as the data arrives.
    if (in.alarmLogger)
        s.checks[kLimitSlots] = true;
    return s;
}

std::optional<IniReportSettings> readReportIni(const QString& path, QString* error)
{
    const ReportSettingsStore::Loaded loaded = ReportSettingsStore::load(path);
    if (loaded.failed) {
        if (error)
            *error = loaded.error;
        return std::nullopt;
    }
    IniReportSettings out;
    out.exists = loaded.exists;
    if (loaded.exists)
        out.settings = loaded.settings;
    if (loaded.pressureSymbol && !loaded.pressureSymbol->isEmpty())
        out.pressureSymbol = *loaded.pressureSymbol;
    return out;
}

} // namespace reports
