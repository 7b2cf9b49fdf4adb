#include "core/files/NativePath.h"
#include "core/memory/ProcessHeap.h"
#include "gui/app/AppSettings.h"
#include "gui/app/AppWindows.h"
#include "gui/app/DorvatApplication.h"
#include "gui/archive/ArchiveConnection.h"
#include "gui/archive/ArchivePage.h"
#include "gui/archive/HistoryView.h"
#include "gui/calibration/CalibrationPages.h"
#include "gui/reports/ReportPage.h"
#include "gui/wiring/AppController.h"
#include "gui/wiring/ArchiveWiring.h"
#include "gui/wiring/CalibrationWiring.h"
#include "gui/wiring/PageLinks.h"
#include "gui/wiring/ReportWiring.h"
#include "gui/wiring/SettingsWiring.h"
#include "sim/DemoSet.h"

#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    // --help and --version need no window system.
    if (const QString answer = AppSettings::answerWithoutWindow(argumentsFromNative(argc, argv)); !answer.isEmpty()) {
        std::fputs(answer.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    DorvatApplication app(argc, argv);
    // Qt has taken its own options out of argv by now. A data file's name is kept byte for byte:
    // Qt's own list would replace bytes that are not UTF-8 and so name another file.
    QString error;
    const std::optional<AppSettings> settings = AppSettings::fromArguments(argumentsFromNative(argc, argv), &error);
    if (!settings) {
        std::fprintf(stderr, "dorvat: %s\n%s\n", qPrintable(error), qPrintable(AppSettings::usage()));
        return 2;
    }
    // A demo state folder that cannot be read is said before any window opens.
    if (settings->demo && !DemoSet::make(AppController::demoModelsOf(*settings), settings->demoState, &error)) {
        std::fprintf(stderr, "dorvat: %s\n", qPrintable(error));
        return 2;
    }
    AppWindows windows(*settings);
    // Declared after the windows: it lets go of the main window before the window goes.
    AppController controller(windows.mainForm(), *settings);
    SettingsPage& settingsPage = attachSettingsPage(controller);
    CalibrationPages& calibration = attachCalibrationPages(controller, &settingsPage);
    reports::ReportPage& report = reports::attachReportPage(controller);
    linkPages(controller, calibration, report);
    ArchiveParts archive = attachArchive(controller);
    // The history's "Отчёт" makes the report as the report settings' button does.
    archive.page.history().makeReport = [&report] { report.createReport(); };
    report.archiveSource = [&connection = archive.connection] { return connection.heldEntryLine(); };
    // The windows are built: the heap grown from here on takes the data, without a page fault per 4 KiB.
    heap::prepareForLargeData();
    if (!settings->dataFile.isEmpty())
        QTimer::singleShot(0, &controller, [&controller, &settings] { controller.openDataFileAt(settings->dataFile); });
    return app.exec();
}
