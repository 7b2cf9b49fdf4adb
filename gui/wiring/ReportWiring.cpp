/*
 * Creates the report page and connects it to newly loaded sessions and to each identified logger.
 */
#include "gui/wiring/ReportWiring.h"

#include "gui/monitor/ConnectionMonitor.h"
#include "gui/reports/ReportPage.h"
#include "gui/wiring/AppController.h"

namespace reports {

ReportPage& attachReportPage(AppController& app)
{
    auto* page = new ReportPage(app.window(), app.device(), app.sessions());
    // The views were connected to sessionsLoaded in the controller's constructor, so dataArrived
    // runs after they have rebuilt.
    QObject::connect(&app, &AppController::sessionsLoaded, page, &ReportPage::dataArrived);
    QObject::connect(&app.monitor(), &ConnectionMonitor::loggerIdentified, page, &ReportPage::loggerChanged);
    return *page;
}

} // namespace reports
