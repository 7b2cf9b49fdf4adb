#include "core/config/ConfigurationSave.h"

#include "core/config/ConfigChange.h"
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

namespace {

LoggerWriteResult journalResult(WriteResult result)
{
    switch (result) {
    case WriteResult::Written: return LoggerWriteResult::Done;
    case WriteResult::Failed: return LoggerWriteResult::Failed;
    case WriteResult::Incomplete: break;
    }
    return LoggerWriteResult::Incomplete;
}

// Told to the journal as one write: what it is to change before it, what it changed after it.
WriteResult journaled(Dorvat& dorvat, const QString& kind, QJsonObject alsoChanged,
                      const std::function<WriteResult()>& sequence)
{
    const QByteArray held = dorvat.configHeld;
    QJsonObject pending = pendingConfigChange(dorvat);
    for (auto it = alsoChanged.constBegin(); it != alsoChanged.constEnd(); ++it)
        pending.insert(it.key(), it.value());
    JournaledWrite write(dorvat.writeJournal, {kind, dorvat.serialNumber, pending});
    const WriteResult result = sequence();
    if (result == WriteResult::Written) {
        QJsonObject written = writtenConfigChange(dorvat, held);
        for (auto it = alsoChanged.constBegin(); it != alsoChanged.constEnd(); ++it)
            written.insert(it.key(), it.value());
        write.setChange(written);
    }
    write.finish(journalResult(result));
    return result;
}

} // namespace

WriteResult writeSequence(Dorvat& dorvat, const ConfigSettings& settings, std::uint32_t nowClockSeconds,
                          const std::function<void()>& tableEmptied)
{
    // The session table held may be one never read: what is told is that it is emptied.
    const QJsonObject erased{{QStringLiteral("sessions"), QStringLiteral("erased")}};
    return journaled(dorvat, QStringLiteral("configure"), erased, [&] {
        dorvat.connected = false;
        if (dorvat.loggerState != Dorvat::StateOff && dorvat.setState(Dorvat::StateOff) != IoStatus::Ok)
            return WriteResult::Failed;
        dorvat.pauseSeam().pause(Dorvat::kStateOffPauseMs);
        if (dorvat.clearSessionTable() != IoStatus::Ok)
            return WriteResult::Incomplete;
        if (tableEmptied)
            tableEmptied();

        const AlarmKind alarm = loggerlimits::alarmKindOf(dorvat);
        if (dorvat.delayVariant)
            ConfigEncoder::applyStartDelay(settings, dorvat.configDelay);
        // Clears the battery-discharge time and the limits-crossed marks.
        ConfigEncoder::prepareForWrite(dorvat.config, alarm, loggerlimits::alarmImage(dorvat));
        if (dorvat.writeConfig() != IoStatus::Ok)
            return WriteResult::Incomplete;
        dorvat.configSealBroken = false;
        if (dorvat.setClock(nowClockSeconds) != IoStatus::Ok || dorvat.restart() != IoStatus::Ok)
            return WriteResult::Failed;
        return WriteResult::Written;
    });
}

WriteResult writeConfiguration(Dorvat& dorvat, const QString& kind)
{
    return journaled(dorvat, kind, {}, [&] {
        dorvat.connected = false;
        if (dorvat.loggerState != Dorvat::StateOff && dorvat.setState(Dorvat::StateOff) != IoStatus::Ok)
            return WriteResult::Failed;
        if (dorvat.writeConfig() != IoStatus::Ok)
            return WriteResult::Incomplete;
        dorvat.configSealBroken = false;
        return dorvat.restart() == IoStatus::Ok ? WriteResult::Written : WriteResult::Failed;
    });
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
