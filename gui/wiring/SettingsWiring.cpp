#include "gui/wiring/SettingsWiring.h"

#include "gui/config/SettingsPage.h"
#include "gui/monitor/ConnectionMonitor.h"
#include "gui/views/DataViews.h"
#include "gui/wiring/AppController.h"

#include <QPointer>

SettingsPage& attachSettingsPage(AppController& app)
{
    auto* page = new SettingsPage(app.window(), app.device(), app.activity());
    QPointer<ConnectionMonitor> monitor(&app.monitor());
    QObject::connect(monitor, &ConnectionMonitor::loggerIdentified, page, &SettingsPage::fillSettingsTables);
    QObject::connect(monitor, &ConnectionMonitor::stateRead, page, &SettingsPage::updateStateRow);
    // Asked once the identification's tick has let go of the logger, so Save can take it.
    QObject::connect(monitor, &ConnectionMonitor::loggerIdentified, page, &SettingsPage::offerRewrite,
                     Qt::QueuedConnection);
    QObject::connect(page, &SettingsPage::limitFiltersApplied, &app.views(), &DataViews::limitFiltersApplied);
    page->dropConnection = [monitor] {
        if (monitor)
            monitor->dropConnection();
    };
    // The logger's recordings are gone: so are the sessions and views that showed them.
    page->clearViews = [monitor] {
        if (monitor)
            monitor->clearHeldSessions();
    };
    return *page;
}
