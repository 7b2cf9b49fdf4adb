#include "cli/CliDictionary.h"
#include "cli/Commands.h"
#include "cli/ConfigureCells.h"
#include "cli/ConfigureChecks.h"
#include "cli/LoggerConnection.h"
#include "cli/TerminalQuestion.h"
#include "core/config/ConfigurationSave.h"
#include "core/config/SaveValidator.h"
#include "core/config/SettingsModel.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Dictionary.h"

#include <algorithm>

namespace {

// How one logger fared: ExitOk, or the code and the line that says why.
struct Outcome
{
    int code = ExitOk;
    QString message;
};

// The settings for the connected logger, built as the window's table would hold them (the
// logger's own, then the profile, then the options) and checked; nothing is written.
Outcome settingsFor(const CliOptions& options, Dorvat& dorvat, SaveValidator::Result* result)
{
    const Dictionary& dict = cliDictionary();
    const SaveValidator::Logger logger = configsave::loggerOf(dorvat);
    const QString model = dorvat.modelText();
    if (const auto why = configurechecks::unheldOption(options.settings, logger, model, dict))
        return {ExitUsage, *why};

    SaveValidator::Input input = settingsmodel::fromLogger(dorvat, dict);
    const QString ownName = input.cells.nm;
    QString error;
    if (!options.profile.isEmpty() || !options.profileFile.isEmpty()) {
        if (const int code = configurecells::applyProfile(input, options.profileFile, options.profile, dorvat, dict, &error);
            code != ExitOk)
            return {code, error};
        if (const auto why = configurechecks::unheldProfileLimit(input.cells, logger, model, dict))
            return {ExitUsage, *why};
    }
    if (!configurecells::applyOptions(input, options.settings, dict, &error))
        return {ExitUsage, error};
    if (input.cells.nm != ownName) {
        const bool byOption = std::any_of(options.settings.cbegin(), options.settings.cend(),
                                          [](const auto& s) { return s.first == QLatin1String("name"); });
        if (const auto why = configurechecks::nameRefusal(byOption ? QStringLiteral("--name") : QStringLiteral("nm"),
                                                          input.cells.nm, dict))
            return {ExitUsage, *why};
    }
    *result = SaveValidator(dict, clockseconds::now()).validate(input, logger);
    if (!result->ok())
        return {ExitUsage, result->failure->text()};
    return {};
}

// The write, as the window's Save does it after its question, then the logger read back.
Outcome writeTo(LoggerConnection& connection, const std::string& path, const SaveValidator::Result& result)
{
    const Dictionary& dict = cliDictionary();
    Dorvat& dorvat = connection.dorvat();
    configsave::store(dorvat, result.settings);
    switch (configsave::writeSequence(dorvat, result.settings, clockseconds::now())) {
    case configsave::WriteResult::Written:
        break;
    case configsave::WriteResult::Failed:
        return {ExitNoAnswer, dict.write_failed};
    case configsave::WriteResult::Incomplete:
        return {ExitNoAnswer, dict.config_incomplete};
    }
    // The restarted logger is found and identified again, as the window's monitor does.
    if (const int code = connection.connect(path); code != ExitOk)
        return {code, {}};
    if (!configsave::holdsSettings(connection.dorvat(), result.settings))
        return {ExitFailure, QStringLiteral("the configuration read back differs from the one written")};
    return {};
}

// One row of what configure did, for each logger chosen.
struct Row
{
    ListedDevice device;
    QString serial;
    QString model;
    Outcome outcome;
    bool checked = false;       // its settings passed every check
    bool holdsSessions = false; // saving erases recordings
};

void connectAndCheck(const CliOptions& options, LoggerConnection& connection, Row& row)
{
    row.serial = row.device.serial;
    if (const int code = connection.connect(row.device.path); code != ExitOk) {
        row.outcome = {code, {}};
        return;
    }
    Dorvat& dorvat = connection.dorvat();
    row.serial = QString::number(dorvat.serialNumber);
    row.model = dorvat.modelText();
    SaveValidator::Result result;
    row.outcome = settingsFor(options, dorvat, &result);
    row.checked = row.outcome.code == ExitOk;
    // A table that cannot be read may hold anything: ask as if it held sessions.
    row.holdsSessions = dorvat.readSessionTable() != IoStatus::Ok || dorvat.effectiveSessionCount() > 0;
}

void configureRow(const CliOptions& options, LoggerConnection& connection, Row& row)
{
    if (const int code = connection.connect(row.device.path); code != ExitOk) {
        row.outcome = {code, {}};
        return;
    }
    SaveValidator::Result result;
    row.outcome = settingsFor(options, connection.dorvat(), &result);
    if (row.outcome.code == ExitOk)
        row.outcome = writeTo(connection, row.device.path, result);
}

// Saving erases the loggers' sessions: asked on a terminal, and a script says --yes. A logger that
// holds none loses nothing, so nothing is asked for it.
int confirmErasing(const CliOptions& options, const std::vector<Row>& rows)
{
    const Dictionary& dict = cliDictionary();
    const auto toWrite = std::count_if(rows.cbegin(), rows.cend(), [](const Row& r) { return r.checked; });
    const bool erases = std::any_of(rows.cbegin(), rows.cend(), [](const Row& r) { return r.checked && r.holdsSessions; });
    if (!erases || options.yes)
        return ExitOk;
    if (!TerminalQuestion::stdinIsTerminal())
        return fail(ExitUsage, dict.configure_needs_yes);
    TerminalQuestion question(false);
    const QString count = toWrite > 1 ? QStringLiteral("%1 loggers: ").arg(toWrite) : QString();
    if (!question.confirm(count + dict.alldata_del))
        return fail(ExitFailure, dict.nothing_written);
    return ExitOk;
}

int configure(const CliOptions& options, LoggerConnection& connection)
{
    const Dictionary& dict = cliDictionary();
    std::vector<ListedDevice> chosen;
    if (const int code = connection.choose(&chosen, options.all); code != ExitOk)
        return code;
    std::vector<Row> rows;
    for (const ListedDevice& device : chosen) {
        rows.push_back(Row{device, {}, {}, {}});
        connectAndCheck(options, connection, rows.back());
        if (!rows.back().outcome.message.isEmpty())
            fail(rows.back().outcome.code, QStringLiteral("%1: %2").arg(rows.back().serial, rows.back().outcome.message));
    }
    // Nothing is written before every logger was checked and the question answered.
    if (const int code = confirmErasing(options, rows); code != ExitOk)
        return code;
    int first = ExitOk;
    for (Row& row : rows) {
        if (row.checked) {
            configureRow(options, connection, row);
            if (!row.outcome.message.isEmpty())
                fail(row.outcome.code, QStringLiteral("%1: %2").arg(row.serial, row.outcome.message));
        }
        if (first == ExitOk)
            first = row.outcome.code;
        // One logger: its error line says it all. Several: every logger has its row.
        if (row.outcome.code != ExitOk && !options.all)
            continue;
        const QString status = row.outcome.code == ExitOk ? dict.saved
                             : dict.cfg_refused.arg(row.outcome.message.isEmpty()
                                                        ? QStringLiteral("exit %1").arg(row.outcome.code)
                                                        : row.outcome.message);
        printOut(QStringLiteral("%1\t%2\t%3\t%4").arg(row.serial, QString::fromStdString(row.device.path), row.model, status));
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
