/*
 * Links the model views to the report page through a hook, and changes to the output parameters to
 * the views' per-model set-up.
 */
#include "gui/wiring/PageLinks.h"

#include "gui/calibration/CalibrationPages.h"
#include "gui/calibration/OutputParameters.h"
#include "gui/reports/ReportPage.h"
#include "gui/views/DataViews.h"
#include "gui/views/ModelViews.h"
#include "gui/wiring/AppController.h"

#include <QPointer>

void linkPages(AppController& app, CalibrationPages& calibration, reports::ReportPage& report)
{
    DataViews& views = app.views();
    // A QPointer guards the hook: once the report page is gone, the set-up skips it.
    views.modelViews().updateReportLimitRows = [page = QPointer<reports::ReportPage>(&report)] {
        if (page)
            page->loggerChanged();
    };
    // With no output parameters page, no connection is made.
    if (OutputParameters* output = calibration.outputParameters())
        QObject::connect(output, &OutputParameters::outputParametersChanged, &views, &DataViews::setupModelViews);
}
