#include "gui/app/AppSettings.h"

#include <array>

namespace {

// The model codes the virtual logger can play, spelled as the logger reports them.
constexpr std::array<const char*, 8> kDemoModels = {"T", "RHT", "2Pt", "K", "MA", "PT", "2MV", "RHTP"};

// A model code with optional variant suffixes: -A alarm limits, -D start delay, -C the "-C" model.
QString canonicalModel(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    for (const QString& suffix : parts.mid(1)) {
        if (suffix.size() != 1 || !QStringLiteral("ADC").contains(suffix.toUpper()))
            return {};
    }
    for (const char* model : kDemoModels) {
        if (parts.front().compare(QLatin1String(model), Qt::CaseInsensitive) == 0) {
            QStringList canonical{QLatin1String(model)};
            for (const QString& suffix : parts.mid(1))
                canonical << suffix.toUpper();
            return canonical.join(QLatin1Char('-'));
        }
    }
    return {};
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

std::optional<AppSettings> AppSettings::fromArguments(const QStringList& arguments, QString* error)
{
    AppSettings settings;
    const QString demoWithModel = QStringLiteral("--demo=");
    for (const QString& argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-')) && settings.dataFile.isEmpty()) {
            settings.dataFile = argument;
            continue;
        }
        if (settings.demo) {
            setError(error, QStringLiteral("--demo given more than once"));
            return std::nullopt;
        }
        if (argument == QLatin1String("--demo")) {
            settings.demo = true;
        } else if (argument.startsWith(demoWithModel)) {
            settings.demoModel = canonicalModel(argument.mid(demoWithModel.size()));
            if (settings.demoModel.isEmpty()) {
                setError(error, QStringLiteral("unknown demo model: %1").arg(argument.mid(demoWithModel.size())));
                return std::nullopt;
            }
            settings.demo = true;
        } else {
            setError(error, QStringLiteral("unknown argument: %1").arg(argument));
            return std::nullopt;
        }
    }
    return settings;
}

QString AppSettings::usage()
{
    QStringList models;
    for (const char* model : kDemoModels)
        models << QLatin1String(model);
    return QStringLiteral("usage: dorvat [--demo[=MODEL[-A][-D][-C]]] [FILE.dvt]   MODEL: %1").arg(models.join(QLatin1Char('|')));
}
