#include "gui/config/ConfigurationWriter.h"

#include "core/config/ConfigurationSave.h"
#include "core/config/SaveValidator.h"
#include "core/device/Dorvat.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Dictionary.h"
#include "core/text/MessageSeam.h"
#include "gui/config/ProfileRow.h"
#include "gui/config/SettingsGrid.h"
#include "gui/monitor/DeviceActivity.h"

ConfigurationWriter::ConfigurationWriter(Dorvat& dorvat, DeviceActivity& activity,
                                         const Dictionary& dictionary, SettingsGrid& grid,
                                         ProfileRow& profiles, const Clock& clock, Hooks hooks)
    : dorvat_(dorvat)
    , activity_(activity)
    , d_(dictionary)
    , grid_(grid)
    , profiles_(profiles)
    , clock_(clock)
    , hooks_(std::move(hooks))
{
}

void ConfigurationWriter::readLogger()
{
    const DeviceActivity::Operation operation(activity_);
    if (!operation)
        return;
    reread();
}

void ConfigurationWriter::reread()
{
    dorvat_.identificationSequence();
    if (hooks_.refill)
        hooks_.refill();
}

void ConfigurationWriter::store(const ConfigSettings& s)
{
    configsave::store(dorvat_, s);
}

void ConfigurationWriter::saveConfiguration()
{
    // Refused before anything changes: a download or a tick may be between two exchanges.
    if (activity_.busy())
        return;
    MessageSeam& messages = hooks_.messages();
    // What is typed into an open editor counts as the cell's text.
    grid_.commitOpenEditor();
    grid_.showAllRows();

    SaveValidator::Input input;
    input.cells = grid_.profileCells();
    input.stdelay = grid_.text(QStringLiteral("stdelay"));
    input.startTypeChoice = hooks_.startTypeChoice ? hooks_.startTypeChoice() : 0;
    const SaveValidator::Logger logger = configsave::loggerOf(dorvat_);

    const SaveValidator validator(d_, clock_.nowClockSeconds());
    const SaveValidator::Result result = validator.validate(input, logger);
    // Values that passed stay in the device object even when a later one is refused.
    store(result.settings);
    if (!result.ok()) {
        if (result.failure->refill() && hooks_.refill)
            hooks_.refill();
        messages.information(result.failure->text());
        return;
    }

    // Held from the question on: the question and the write's pause let events through, and
    // neither a tick nor a download may run between the write's exchanges.
    const DeviceActivity::Operation operation(activity_);
    if (!operation)
        return;
    if (!messages.confirm(hooks_.dataLossQuestion ? hooks_.dataLossQuestion(d_.alldata_del) : d_.alldata_del)) {
        // The logger's own values replace the ones stored above.
        reread();
        return;
    }
    switch (writeSequence(result.settings)) {
    case configsave::WriteResult::Written:
        messages.information(d_.saved);
        break;
    case configsave::WriteResult::Failed:
        messages.error(d_.write_failed);
        break;
    case configsave::WriteResult::Incomplete:
        messages.error(d_.config_incomplete);
        break;
    }
}

configsave::WriteResult ConfigurationWriter::writeSequence(const ConfigSettings& settings)
{
    profiles_.saveLastProfile();

    const configsave::WriteResult ok =
        configsave::writeSequence(dorvat_, settings, clock_.nowClockSeconds(), hooks_.clearViews);
    if (hooks_.dropConnection)
        hooks_.dropConnection();
    if (hooks_.showLogTime)
        hooks_.showLogTime(d_.reconnection);
    return ok;
}
