/*
 * Creates the calibration pages as a child of the controller and, when a settings page is given,
 * points its loggerReread hook at them.
 */
#include "gui/wiring/CalibrationWiring.h"

#include "gui/calibration/CalibrationPages.h"
#include "gui/config/SettingsPage.h"
#include "gui/wiring/AppController.h"

#include <QPointer>

CalibrationPages& attachCalibrationPages(AppController& app, SettingsPage* settings)
{
    auto* pages = new CalibrationPages(app.window(), app.device(), app.activity(), app.monitor(), app.views(), &app);
    if (settings) {
        // The hook holds a QPointer, so after the pages are deleted a later Read does nothing.
        settings->loggerReread = [pages = QPointer<CalibrationPages>(pages)] {
            if (pages)
                pages->rereadLogger();
        };
    }
    return *pages;
}
