#include "gui/app/AppSettings.h"
#include "tests/gui/monitor/WindowRig.h"

#include <gtest/gtest.h>

// What `dorvat --demo` shows: the demo logger connects on the first tick and its download fills
// the session list, the running session last.
TEST(DemoController, DemoLoggerConnectsAndDownloads)
{
    for (const char* model : {"", "RHT", "RHTP-A"}) {
        SCOPED_TRACE(model);
        CurrentDirectory cwd;
        QTemporaryDir lockDir;
        AppSettings settings;
        settings.demo = true;
        settings.demoModel = QLatin1String(model);
        TMainForm window{settings};
        window.timer1()->stop();
        AppController controller(window, settings, lockDir.path());
        ASSERT_NE(controller.demoLogger(), nullptr);
        // A bare --demo plays the same model as dorvat-cli's.
        if (!*model) {
            EXPECT_EQ(controller.demoLogger()->model().typeCode(), 2);
        }

        controller.monitor().monitorTick();
        ASSERT_TRUE(controller.monitor().isConnected());
        EXPECT_NE(window.findChild<QLabel*>(QStringLiteral("LogTime"))->text(), QStringLiteral("Не подключено"));

        controller.downloadSessions();
        auto* sessTable = window.findChild<QTableWidget*>(QStringLiteral("sessTable"));
        ASSERT_EQ(controller.sessions().size(), 4u);
        ASSERT_EQ(sessTable->rowCount(), 5);
        EXPECT_EQ(sessTable->item(4, 2)->text(), QStringLiteral("АКТИВНАЯ"));
        EXPECT_EQ(sessTable->item(1, 3)->text(), QStringLiteral("2160"));
    }
}
