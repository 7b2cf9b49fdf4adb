#include "gui/app/AppSettings.h"
#include "gui/app/AppWindows.h"
#include "gui/app/DorvatApplication.h"
#include "gui/config/SettingsWiring.h"
#include "gui/monitor/AppController.h"

#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    DorvatApplication app(argc, argv);
    // Qt has taken its own options out of the list by now.
    QString error;
    const std::optional<AppSettings> settings = AppSettings::fromArguments(app.arguments().mid(1), &error);
    if (!settings) {
        std::fprintf(stderr, "dorvat: %s\n%s\n", qPrintable(error), qPrintable(AppSettings::usage()));
        return 2;
    }
    AppWindows windows(*settings);
    // Declared after the windows: it lets go of the main window before the window goes.
    AppController controller(windows.mainForm(), *settings);
    attachSettingsPage(controller);
    if (!settings->dataFile.isEmpty())
        QTimer::singleShot(0, &controller, [&controller, &settings] { controller.openDataFileAt(settings->dataFile); });
    return app.exec();
}
