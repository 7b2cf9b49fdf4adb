#include "gui/app/AppWindows.h"
#include "gui/app/TAboutForm.h"
#include "gui/app/TMainForm.h"
#include "gui/app/TOptionsForm.h"
#include "gui/app/TpUserForm.h"
#include "tests/gui/app/CurrentDirectory.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

TEST(AppStart, CreatesFourWindowsInOrderAndShowsOnlyTheStartWindow)
{
    CurrentDirectory cwd;
    AppWindows app{AppSettings{}};

    QStringList names;
    for (QWidget* window : app.windows())
        names << window->objectName();
    EXPECT_EQ(names, QStringList({"MainForm", "AboutForm", "OptionsForm", "pUserForm"}));
    EXPECT_EQ(app.mainForm().appWindows(), app.windows());

    EXPECT_TRUE(app.aboutForm().isVisible());
    EXPECT_FALSE(app.mainForm().isVisible());
    EXPECT_FALSE(app.optionsForm().isVisible());
    EXPECT_FALSE(app.pUserForm().isVisible());
}

TEST(AppStart, ContinueInRussianShowsTheMainWindowAndHidesTheStartWindow)
{
    CurrentDirectory cwd;
    AppWindows app{AppSettings{}};
    const QString instructions = app.optionsForm().instructions();

    app.aboutForm().findChild<QPushButton*>(QStringLiteral("butt_continue"))->click();

    EXPECT_TRUE(app.mainForm().isVisible());
    EXPECT_FALSE(app.aboutForm().isVisible());
    EXPECT_EQ(app.optionsForm().instructions(), instructions);
    EXPECT_FALSE(instructions.isEmpty());
}

TEST(AppStart, LanguageChoiceSwitchesTheStartWindowTextsAtOnce)
{
    CurrentDirectory cwd;
    AppWindows app{AppSettings{}};
    TAboutForm& about = app.aboutForm();
    const auto text = [&](const char* name) { return about.findChild<QLabel*>(QLatin1String(name))->text(); };
    const auto button = [&](const char* name) { return about.findChild<QPushButton*>(QLatin1String(name))->text(); };

    about.findChild<QRadioButton*>(QStringLiteral("LangEnglish"))->click();
    EXPECT_EQ(text("header"), "Program  Dorvat v2.0");
    EXPECT_EQ(text("info"), "\t       Configuration autonomous dataloggers Dorvat-M and work with data");
    EXPECT_EQ(button("butt_continue"), "Continue");
    EXPECT_EQ(button("butt_exit"), "Exit");
    EXPECT_EQ(about.windowTitle(), "Start window");
    EXPECT_FALSE(app.mainForm().isVisible());

    about.findChild<QRadioButton*>(QStringLiteral("LangRussian"))->click();
    EXPECT_EQ(text("header"), "Программа  Dorvat v2.0");
    EXPECT_EQ(button("butt_continue"), "Продолжить");
    EXPECT_EQ(about.windowTitle(), "Стартовое окно");
}

TEST(AppStart, ContinueInEnglishTranslatesEveryWindowAndTheDictionary)
{
    CurrentDirectory cwd;
    ASSERT_TRUE(cwd.createFile(QStringLiteral("eng.xml"), R"(<?xml version="1.0" encoding="utf-8"?>
<Dorvat>
  <MainForm Caption="Dorvat-2.0 Configurator">
    <StrTranslator><Item Name="not_connected" Value="Not connected"/></StrTranslator>
  </MainForm>
  <OptionsForm Caption="About"><Memo1><Lines><![CDATA[How to use the program]]></Lines></Memo1></OptionsForm>
  <pUserForm Caption="Output parameters"/>
</Dorvat>
)"));
    AppWindows app{AppSettings{}};
    app.aboutForm().findChild<QRadioButton*>(QStringLiteral("LangEnglish"))->click();
    app.aboutForm().findChild<QPushButton*>(QStringLiteral("butt_continue"))->click();

    EXPECT_TRUE(app.mainForm().isVisible());
    EXPECT_FALSE(app.aboutForm().isVisible());
    EXPECT_EQ(app.mainForm().windowTitle(), "Dorvat-2.0 Configurator");
    EXPECT_EQ(app.optionsForm().windowTitle(), "About");
    EXPECT_EQ(app.pUserForm().windowTitle(), "Output parameters");
    EXPECT_EQ(app.optionsForm().instructions(), "How to use the program");
    EXPECT_EQ(app.mainForm().dictionary().not_connected, "Not connected");
    EXPECT_EQ(app.mainForm().dictionary().reconnection, QString::fromUtf8("Переподключение"));
}
