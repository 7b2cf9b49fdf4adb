#include "core/config/SettingSupport.h"

#include <QStringList>

namespace settingsupport {

Missing missingFor(const QString& rowKey, const SaveValidator::Logger& logger)
{
    static const QStringList limitRows{QStringLiteral("lhi"), QStringLiteral("thi"), QStringLiteral("tmhi"),
                                       QStringLiteral("llo"), QStringLiteral("tlo"), QStringLiteral("tmlo")};
    static const QStringList humidityRows{QStringLiteral("rhhi"), QStringLiteral("rhlo")};
    if (limitRows.contains(rowKey))
        return logger.alarm == AlarmKind::None ? Missing::Limits : Missing::None;
    if (humidityRows.contains(rowKey)) {
        if (logger.alarm == AlarmKind::None)
            return Missing::Limits;
        return logger.alarm == AlarmKind::RHT ? Missing::None : Missing::HumidityLimits;
    }
    if (rowKey == QLatin1String("stdelay"))
        return logger.delayVariant ? Missing::None : Missing::StartDelay;
    return Missing::None;
}

} // namespace settingsupport
