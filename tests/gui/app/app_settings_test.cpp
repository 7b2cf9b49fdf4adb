#include "gui/app/AppSettings.h"

#include <gtest/gtest.h>

TEST(AppSettings, ArgumentsSelectTheDemoModeOrAreRefused)
{
    struct Case
    {
        QStringList arguments;
        bool accepted;
        bool demo;
        QString model;
    };
    const Case cases[] = {
        {{}, true, false, {}},
        {{"--demo"}, true, true, {}},
        {{"--demo=RHTP"}, true, true, "RHTP"},
        {{"--demo=2pt"}, true, true, "2Pt"},
        {{"--demo=rht-a"}, true, true, "RHT-A"},
        {{"--demo=T-D-C"}, true, true, "T-D-C"},
        {{"--demo=T-1"}, true, true, "T-D"}, // the suffix the program shows for the delay variant
        {{"--demo=2mv-1-a"}, true, true, "2MV-D-A"},
        {{"--demo=RHT-X"}, false, false, {}},
        {{"--demo="}, false, false, {}},
        {{"--demo=XYZ"}, false, false, {}},
        {{"--demo", "--demo"}, false, false, {}},
        {{"--demo=T,RHT-A"}, true, true, "T"},
        {{"--demo", "--demo-fault=silent@3"}, true, true, {}},
        {{"--demo-fault=unplug", "--demo=T"}, true, true, "T"},
        {{"--demo", "--demo-state", "dir"}, true, true, {}},
        {{"--demo", "--demo-state=dir"}, true, true, {}},
        {{"--demo-state", "dir"}, false, false, {}},       // without --demo
        {{"--demo", "--demo-state"}, false, false, {}},    // without its folder
        {{"--demo", "--demo-fault=smoke"}, false, false, {}},
        {{"--demo", "--demo-fault=absent@2"}, false, false, {}},
        {{"--demo", "--demo-fault=interrupt"}, false, false, {}}, // the command line's Ctrl-C
        {{"--demo", "--demo-fault=late", "--demo-fault=late"}, false, false, {}},
        {{"file.dvt", "other.dvt"}, false, false, {}}, // one data file at most
    };
    for (const Case& c : cases) {
        QString error;
        const auto settings = AppSettings::fromArguments(c.arguments, &error);
        ASSERT_EQ(settings.has_value(), c.accepted) << c.arguments.join(' ').toStdString();
        if (!settings) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(settings->demo, c.demo);
        EXPECT_EQ(settings->demoModel, c.model);
    }
}

// --help and --version are answered before any window exists; the bare --demo plays the same model
// as the command line's.
TEST(AppSettings, HelpAndVersionNeedNoWindow)
{
    const QString help = AppSettings::answerWithoutWindow({QStringLiteral("--help")});
    EXPECT_TRUE(help.contains(QLatin1String("--demo"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QLatin1String("default RHT"))) << help.toStdString();
    EXPECT_EQ(AppSettings::answerWithoutWindow({QStringLiteral("-h")}), help);
    EXPECT_EQ(AppSettings::answerWithoutWindow({QStringLiteral("--demo"), QStringLiteral("--version")}),
              QStringLiteral("dorvat " DORVAT_VERSION "\n"));
    EXPECT_TRUE(AppSettings::answerWithoutWindow({QStringLiteral("--demo")}).isEmpty());

    QString error;
    EXPECT_FALSE(AppSettings::fromArguments({QStringLiteral("--demo=")}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("needs a model"))) << error.toStdString();
    EXPECT_TRUE(AppSettings::usage().contains(QLatin1String("2MV")));
}

// The window takes the demo options as dorvat-cli does: several loggers, a state folder, a fault.
TEST(AppSettings, DemoOptionsOfTheCommandLine)
{
    const auto settings = AppSettings::fromArguments(
        {QStringLiteral("--demo=T,RHT-A"), QStringLiteral("--demo-state"), QStringLiteral("/tmp/s"),
         QStringLiteral("--demo-fault=garbled@7"), QStringLiteral("x.dvt")});
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->demoModels, (QStringList{QStringLiteral("T"), QStringLiteral("RHT-A")}));
    EXPECT_EQ(settings->demoState, QStringLiteral("/tmp/s"));
    EXPECT_EQ(settings->demoFault, QStringLiteral("garbled@7"));
    EXPECT_EQ(settings->dataFile, QStringLiteral("x.dvt"));
    QString error;
    EXPECT_FALSE(AppSettings::fromArguments({QStringLiteral("--demo"), QStringLiteral("--demo-fault=x")}, &error));
    EXPECT_EQ(error, QStringLiteral("unknown demo fault x"));
}
