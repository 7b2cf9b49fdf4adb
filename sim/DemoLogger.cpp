#include "sim/DemoLogger.h"

#include "core/text/ClockSeconds.h"
#include "sim/RawCodes.h"
#include "sim/VirtualLogger.h"

#include <QStandardPaths>
#include <QStringList>

namespace {

constexpr std::uint32_t kDemoPeriod = 10;
constexpr std::uint32_t kHour = 3600;
constexpr std::uint32_t kDay = 86400;
constexpr std::uint32_t kPastSessionRecords = 6 * kHour / kDemoPeriod;

struct DemoModel
{
    const char* name;
    int code;
};

// Spelled as the logger reports them.
constexpr DemoModel kModels[] = {
    {"T", 1}, {"RHT", 2}, {"2Pt", 3}, {"K", 4}, {"MA", 5}, {"PT", 6}, {"2MV", 7}, {"RHTP", 9},
};

const DemoModel* modelOf(const QString& name)
{
    for (const DemoModel& m : kModels)
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

// "A", "C" or "D" for an accepted variant suffix, else nothing.
QString variantOf(const QString& suffix)
{
    const QString upper = suffix.toUpper();
    if (upper == QLatin1String("1"))
        return QStringLiteral("D");
    if (upper == QLatin1String("A") || upper == QLatin1String("C") || upper == QLatin1String("D"))
        return upper;
    return {};
}

void setDemoLimits(VirtualLogger& logger)
{
    sim::ConfigImage& config = logger.config();
    if (config.layout() == sim::ConfigLayout::C) {
        config.setRhtLimitCodes(0x8000, sim::rawcodes::rhtTempLimitCode(23), 0x8000,
                                sim::rawcodes::rhtHumLimitCode(52), 0, 0);
    } else if (config.layout() == sim::ConfigLayout::B) {
        if (logger.model().typeCode() == 3)
            config.setLimitCodes(0, sim::rawcodes::twoPtLimitCode(64), 0, 0);
        else
            config.setLimitCodes(7024, sim::rawcodes::sixteenthLimitCode(23), 0, 0);
    }
}

} // namespace

QString canonicalDemoModel(const QString& model)
{
    const QStringList parts = model.split(QLatin1Char('-'));
    const DemoModel* m = modelOf(parts.front());
    if (!m)
        return {};
    QStringList canonical{QLatin1String(m->name)};
    for (const QString& suffix : parts.mid(1)) {
        const QString variant = variantOf(suffix);
        if (variant.isEmpty())
            return {};
        canonical << variant;
    }
    return canonical.join(QLatin1Char('-'));
}

QString demoModelsText()
{
    QStringList names;
    for (const DemoModel& m : kModels)
        names << QLatin1String(m.name);
    return QStringLiteral("models: %1; variants: -A (alarm limits), -D or -1 (start delay), -C; "
                          "e.g. RHT-A, T-1")
        .arg(names.join(QStringLiteral(", ")));
}

QStringList canonicalDemoModels(const QString& list, QString* bad)
{
    QStringList models;
    for (const QString& name : list.split(QLatin1Char(','))) {
        const QString canonical = canonicalDemoModel(name.trimmed());
        if (canonical.isEmpty()) {
            if (bad)
                *bad = name.trimmed();
            return {};
        }
        models << canonical;
    }
    return models;
}

std::shared_ptr<VirtualLogger> makeDemoLogger(const QString& model, int instance)
{
    const QStringList parts = canonicalDemoModel(model).split(QLatin1Char('-'));
    const DemoModel* m = modelOf(parts.front());
    if (!m)
        return nullptr;
    const int code = m->code;
    VirtualLoggerSetup setup;
    setup.typeCode = static_cast<std::uint8_t>(code);
    for (const QString& variant : parts.mid(1)) {
        if (variant == QLatin1String("A"))
            setup.extFlags |= 0x01;
        else if (variant == QLatin1String("C"))
            setup.extFlags |= 0x02;
        else
            setup.extFlags |= 0x04;
        setup.idFlags |= 0x08;
    }
    if (code == 2 || code == 9)
        setup.idFlags |= 0x60;
    // Variants of one model are different loggers: each has a serial number of its own (the plain
    // model keeps 0x2400 + code, the one scripts and tests know).
    setup.serial = static_cast<std::uint16_t>(0x2400 + code + 0x10 * instance + 0x100 * (setup.extFlags & 0x07));
    setup.seed = 1000 + static_cast<std::uint64_t>(code) + 100 * static_cast<std::uint64_t>(instance);
    setup.name = QStringLiteral("Демо ") + parts.value(0);
    if (instance > 0)
        setup.name += QStringLiteral(" %1").arg(instance + 1);
    setup.period = kDemoPeriod;
    setup.startDelayMinutes = 1;

    const std::uint32_t now = clockseconds::now();
    const std::uint32_t runningStart = now - kHour;
    setup.clock = runningStart;
    auto logger = std::make_shared<VirtualLogger>(setup);
    logger->setRequestLogging(false); // a demo runs for hours
    setDemoLimits(*logger);
    const std::uint32_t firstDay = (now / kHour) * kHour - 3 * kDay;
    logger->fillSessions(3, kPastSessionRecords, firstDay, kDay - kPastSessionRecords * kDemoPeriod);
    logger->setState(2);
    logger->advance(kHour);
    logger->followClock();
    logger->setClock(clockseconds::now());
    return logger;
}

QString demoLockDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}
