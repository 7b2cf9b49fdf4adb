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
