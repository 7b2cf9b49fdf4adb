#include "gui/app/AppSettings.h"

#include "sim/DemoFault.h"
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
    const QString stateWithFolder = QStringLiteral("--demo-state=");
    const QString faultWithKind = QStringLiteral("--demo-fault=");
    bool stateGiven = false;
    bool faultGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1Char('-')) && settings.dataFile.isEmpty()) {
            settings.dataFile = argument;
            continue;
        }
        const bool demoOption = argument == QLatin1String("--demo") || argument.startsWith(demoWithModel);
        const bool stateOption = argument == QLatin1String("--demo-state") || argument.startsWith(stateWithFolder);
        const bool faultOption = argument.startsWith(faultWithKind);
        if ((demoOption && settings.demo) || (stateOption && stateGiven) || (faultOption && faultGiven)) {
            setError(error, QStringLiteral("%1 given more than once").arg(argument.section(QLatin1Char('='), 0, 0)));
            return std::nullopt;
        }
        if (argument == QLatin1String("--demo")) {
            settings.demo = true;
        } else if (argument.startsWith(demoWithModel)) {
            const QString list = argument.mid(demoWithModel.size());
            QString bad;
            settings.demoModels = canonicalDemoModels(list, &bad);
            if (settings.demoModels.isEmpty()) {
                setError(error, bad.isEmpty() ? QStringLiteral("--demo= needs a model name")
                                              : QStringLiteral("unknown demo model: %1").arg(bad));
                return std::nullopt;
            }
            settings.demoModel = settings.demoModels.front();
            settings.demo = true;
        } else if (stateOption) {
            if (argument == QLatin1String("--demo-state") && i + 1 >= arguments.size()) {
                setError(error, QStringLiteral("--demo-state needs a folder"));
                return std::nullopt;
            }
            settings.demoState = argument.startsWith(stateWithFolder) ? argument.mid(stateWithFolder.size()) : arguments[++i];
            stateGiven = true;
        } else if (faultOption) {
            settings.demoFault = argument.mid(faultWithKind.size());
            QString reason;
            const std::optional<DemoFault> fault = DemoFault::parse(settings.demoFault, &reason);
            if (!fault) {
                setError(error, reason);
                return std::nullopt;
            }
            // The command line's Ctrl-C has no counterpart in the window, which has its Cancel button.
            if (fault->kind == DemoFault::Kind::Interrupt) {
                setError(error, QStringLiteral("--demo-fault=interrupt is for dorvat-cli only"));
                return std::nullopt;
            }
            faultGiven = true;
        } else {
            setError(error, QStringLiteral("unknown argument: %1").arg(argument));
            return std::nullopt;
        }
    }
    if ((stateGiven || faultGiven) && !settings.demo) {
        setError(error, QStringLiteral("%1 needs --demo").arg(stateGiven ? QStringLiteral("--demo-state") : QStringLiteral("--demo-fault")));
        return std::nullopt;
    }
    return settings;
}

QString AppSettings::usage()
{
    return QStringLiteral("usage: dorvat [--demo[=MODEL[-A][-D][-C],...] [--demo-state DIR] [--demo-fault=KIND[@N]]] "
                          "[FILE.dvt]   %1")
        .arg(demoModelsText());
}

QString AppSettings::answerWithoutWindow(const QStringList& arguments)
{
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        return QStringLiteral("Usage: dorvat [OPTIONS] [FILE.dvt]\n"
                              "The configurator and data viewer of the Dorvat loggers.\n"
                              "\n"
                              "Options:\n"
                              "  --demo[=MODEL,...]  virtual loggers instead of USB (default %1)\n"
                              "                  %2\n"
                              "  --demo-state DIR  keep the virtual loggers' state in DIR between runs\n"
                              "                  (shared with dorvat-cli --demo-state)\n"
                              "  --demo-fault=KIND[@N]  a fault of the demo: absent, unopenable, or the\n"
                              "                  logger's silent, unplug, short, garbled, late,\n"
                              "                  wrong-length; @N: only at request N\n"
                              "  -h, --help      this text\n"
                              "  --version       the program's version\n")
            .arg(QLatin1String(kDefaultDemoModel), demoModelsText());
    }
    if (arguments.contains(QLatin1String("--version")))
        return QStringLiteral("dorvat %1\n").arg(QLatin1String(DORVAT_VERSION));
    return {};
}
