#include "cli/CliDictionary.h"
#include "cli/Commands.h"
#include "cli/ConfigureCells.h"
#include "cli/LoggerConnection.h"
#include "cli/TerminalQuestion.h"
#include "core/config/ConfigurationSave.h"
#include "core/config/SaveValidator.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Dictionary.h"

namespace {

QString profilePath(const CliOptions& options)
{
    return options.profileFile.isEmpty() ? QStringLiteral("profiles.ini") : options.profileFile;
}

// One logger, as the window's Save does it, then read back. Messages name the logger.
int configureOne(const CliOptions& options, LoggerConnection& connection, const ListedDevice& device)
{
    const Dictionary& dict = cliDictionary();
    if (const int code = connection.connect(device.path); code != ExitOk)
        return code;
    Dorvat& dorvat = connection.dorvat();
    const QString who = QString::number(dorvat.serialNumber);
    const auto refuse = [&who](int code, const QString& message) {
        return fail(code, QStringLiteral("%1: %2").arg(who, message));
    };

    SaveValidator::Input input = configurecells::fromLogger(dorvat, dict);
    QString error;
    const bool profileGiven = !options.profile.isEmpty() || !options.profileFile.isEmpty();
    if (profileGiven && !configurecells::applyProfile(input, profilePath(options), options.profile, dorvat, dict, &error))
        return refuse(ExitFailure, error);
    if (!configurecells::applyOptions(input, options.settings, dict, &error))
        return refuse(ExitUsage, error);

    const std::uint32_t now = clockseconds::now();
    const SaveValidator::Result result = SaveValidator(dict, now).validate(input, configsave::loggerOf(dorvat));
    configsave::store(dorvat, result.settings);
    if (!result.ok())
        return refuse(ExitFailure, result.failure->text());

    switch (configsave::writeSequence(dorvat, result.settings, clockseconds::now())) {
    case configsave::WriteResult::Written:
        break;
    case configsave::WriteResult::Failed:
        return refuse(ExitNoAnswer, dict.write_failed);
    case configsave::WriteResult::Incomplete:
        return refuse(ExitNoAnswer, dict.config_incomplete);
    }
    // The restarted logger is found and identified again, as the window's monitor does.
    if (const int code = connection.connect(device.path); code != ExitOk)
        return code;
    if (!configsave::holdsSettings(connection.dorvat(), result.settings))
        return refuse(ExitFailure, QStringLiteral("the configuration read back differs from the one written"));
    printOut(QStringLiteral("%1\t%2\t%3\t%4")
                 .arg(who, QString::fromStdString(device.path), connection.dorvat().modelText(), dict.saved));
    return ExitOk;
}

int configure(const CliOptions& options, LoggerConnection& connection)
{
    std::vector<ListedDevice> chosen;
    if (const int code = connection.choose(&chosen, options.all); code != ExitOk)
        return code;
    // Asked once, before any logger is touched; a script is not asked.
    if (TerminalQuestion::stdinIsTerminal()) {
        TerminalQuestion question(options.yes);
        const QString count = chosen.size() > 1 ? QStringLiteral("%1 loggers: ").arg(chosen.size()) : QString();
        if (!question.confirm(count + cliDictionary().alldata_del))
            return fail(ExitFailure, QStringLiteral("nothing written"));
    }
    int first = ExitOk;
    for (const ListedDevice& device : chosen) {
        const int code = configureOne(options, connection, device);
        if (first == ExitOk)
            first = code;
    }
    return first;
}

} // namespace

int runConfigure(const CliOptions& options)
{
    QString error;
    const std::unique_ptr<LoggerConnection> connection = LoggerConnection::create(options, &error);
    if (!connection)
        return fail(ExitUsage, error);
    return connection->finish(configure(options, *connection));
}
