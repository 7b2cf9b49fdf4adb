#include "core/config/ConfigurationSave.h"

#include "core/config/ConfigEncoder.h"
#include "core/config/LoggerAlarm.h"
#include "core/device/Dorvat.h"

#include <algorithm>
#include <vector>

namespace configsave {

SaveValidator::Logger loggerOf(const Dorvat& dorvat)
{
    SaveValidator::Logger logger;
    logger.alarm = loggerlimits::settableLimitsOf(dorvat);
    logger.delayVariant = dorvat.delayVariant;
    logger.manufactureDate = field::get(dorvat.config, cfg::manufactureDate);
    logger.period = dorvat.period;
    return logger;
}

void store(Dorvat& dorvat, const ConfigSettings& s)
{
    if (s.period)
        dorvat.period = *s.period;
    if (s.deviceName)
        dorvat.deviceName = *s.deviceName;
    ConfigEncoder::applyToWorkingCopy(s, dorvat.config);
    ConfigEncoder::applyLimits(s, loggerlimits::settableLimitsOf(dorvat), loggerlimits::alarmImage(dorvat));
}

bool writeSequence(Dorvat& dorvat, const ConfigSettings& settings, std::uint32_t nowClockSeconds,
                   const std::function<void()>& tableEmptied)
{
    bool ok = true;
    const auto check = [&ok](IoStatus status) { ok = ok && status == IoStatus::Ok; };
    if (dorvat.loggerState != Dorvat::StateOff)
        check(dorvat.setState(Dorvat::StateOff));
    dorvat.pauseSeam().pause(Dorvat::kStateOffPauseMs);
    check(dorvat.clearSessionTable());
    check(dorvat.readSessionTable());
    if (tableEmptied)
        tableEmptied();

    const AlarmKind alarm = loggerlimits::alarmKindOf(dorvat);
    if (dorvat.delayVariant)
        ConfigEncoder::applyStartDelay(settings, dorvat.configDelay);
    // Clears the battery-discharge time and the limits-crossed marks.
    ConfigEncoder::prepareForWrite(dorvat.config, alarm, loggerlimits::alarmImage(dorvat));
    check(dorvat.writeConfig());
    check(dorvat.setClock(nowClockSeconds));
    check(dorvat.restart());

    dorvat.connected = false;
    return ok;
}

bool holdsSettings(Dorvat& dorvat, const ConfigSettings& settings)
{
    const auto unchanged = [](std::span<std::uint8_t> image, const auto& apply) {
        const std::vector<std::uint8_t> before(image.begin(), image.end());
        apply(image);
        const bool same = std::equal(before.begin(), before.end(), image.begin());
        std::copy(before.begin(), before.end(), image.begin());
        return same;
    };
    bool same = unchanged(dorvat.config, [&](std::span<std::uint8_t> image) {
        ConfigEncoder::applyToWorkingCopy(settings, image);
    });
    const AlarmKind alarm = loggerlimits::settableLimitsOf(dorvat);
    if (alarm != AlarmKind::None) {
        same = same && unchanged(loggerlimits::alarmImage(dorvat), [&](std::span<std::uint8_t> image) {
            ConfigEncoder::applyLimits(settings, alarm, image);
        });
    }
    if (dorvat.delayVariant) {
        same = same && unchanged(dorvat.configDelay, [&](std::span<std::uint8_t> image) {
            ConfigEncoder::applyStartDelay(settings, image);
        });
    }
    return same;
}

} // namespace configsave
