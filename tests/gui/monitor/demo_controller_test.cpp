#include "gui/app/AppSettings.h"
#include "tests/gui/monitor/WindowRig.h"

#include <QDir>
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

// The window's demo as dorvat-cli's: several loggers, each its own serial number, their state kept
// in a folder both programs share, and a fault switch.
TEST(DemoController, SeveralLoggersTheirStateAndAFault)
{
    CurrentDirectory cwd;
    QTemporaryDir lockDir;
    QTemporaryDir state;
    {
        const auto settings = AppSettings::fromArguments({QStringLiteral("--demo=T,RHT-A"), QStringLiteral("--demo-state"), state.path()});
        ASSERT_TRUE(settings);
        TMainForm window{*settings};
        window.timer1()->stop();
        AppController controller(window, *settings, lockDir.path());
        ASSERT_NE(controller.demoLogger(), nullptr);
        controller.monitor().monitorTick();
        ASSERT_TRUE(controller.monitor().isConnected());
        EXPECT_EQ(controller.device().serialNumber, 9217u); // the first one plugged in
    }
    const QStringList kept = QDir(state.path()).entryList(QDir::Files);
    EXPECT_EQ(kept.size(), 2) << kept.join(QLatin1Char(' ')).toStdString();

    const auto absent = AppSettings::fromArguments({QStringLiteral("--demo"), QStringLiteral("--demo-fault=absent")});
    ASSERT_TRUE(absent);
    TMainForm window{*absent};
    window.timer1()->stop();
    AppController controller(window, *absent, lockDir.path());
    EXPECT_EQ(controller.demoLogger(), nullptr);
    controller.monitor().monitorTick();
    EXPECT_FALSE(controller.monitor().isConnected());
}
