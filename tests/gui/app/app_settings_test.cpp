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
