#include "gui/app/AppSettings.h"

#include "sim/DemoLogger.h"

namespace {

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
            const QString model = argument.mid(demoWithModel.size());
            settings.demoModel = canonicalDemoModel(model);
            if (settings.demoModel.isEmpty()) {
                setError(error, model.isEmpty()
                                    ? QStringLiteral("--demo= needs a model name")
                                    : QStringLiteral("unknown demo model: %1").arg(model));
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
    return QStringLiteral("usage: dorvat [--demo[=MODEL[-A][-D][-C]]] [FILE.dvt]   %1").arg(demoModelsText());
}

QString AppSettings::answerWithoutWindow(const QStringList& arguments)
{
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        return QStringLiteral("Usage: dorvat [OPTIONS] [FILE.dvt]\n"
                              "The configurator and data viewer of the Dorvat loggers.\n"
                              "\n"
                              "Options:\n"
                              "  --demo[=MODEL]  use a virtual logger instead of USB (default %1)\n"
                              "                  %2\n"
                              "  -h, --help      this text\n"
                              "  --version       the program's version\n")
            .arg(QLatin1String(kDefaultDemoModel), demoModelsText());
    }
    if (arguments.contains(QLatin1String("--version")))
        return QStringLiteral("dorvat %1\n").arg(QLatin1String(DORVAT_VERSION));
    return {};
}
