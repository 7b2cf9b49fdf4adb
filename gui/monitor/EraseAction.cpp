#include "gui/monitor/EraseAction.h"

#include "core/measure/SessionTableSnapshot.h"
#include "gui/app/TMainForm.h"
#include "gui/monitor/ConnectionMonitor.h"
#include "gui/monitor/DeviceActivity.h"

EraseAction::EraseAction(Dorvat& dorvat, TMainForm& window,
                         ConnectionMonitor& monitor, DeviceActivity& activity, QObject* parent)
    : QObject(parent), dorvat_(dorvat), window_(window), monitor_(monitor),
      activity_(activity)
{
}

Dorvat::EraseResult EraseAction::eraseLoggerMemory()
{
    if (!dorvat_.connected)
        return Dorvat::EraseResult::Declined;
    const DeviceActivity::Operation operation(activity_);
    if (!operation)
        return Dorvat::EraseResult::Declined;
    const SessionTableSnapshot held(dorvat_);
    const Dorvat::EraseResult result = dorvat_.eraseLogger(window_.messages(),
                                                           window_.dataLossQuestion(window_.dictionary().erase_question));
    switch (result) {
    case Dorvat::EraseResult::Erased:
        monitor_.clearHeldSessions();
        monitor_.identityReplaced();
        break;
    case Dorvat::EraseResult::Failed:
        held.restore(dorvat_);
        window_.showProgress(0, 0, 0, window_.dictionary().erase_failed);
        break;
    case Dorvat::EraseResult::Declined:
        break;
    }
    return result;
}
