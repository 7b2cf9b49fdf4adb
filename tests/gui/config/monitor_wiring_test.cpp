// The settings page with the real connection monitor: fill on connection, state row every tick,
// reconnection after Save.
#include "core/config/CellFormat.h"
#include "core/text/Cp1251.h"
#include "gui/wiring/SettingsWiring.h"
#include "tests/gui/config/CellEditing.h"
#include "tests/gui/monitor/WindowRig.h"

#include <QLineEdit>
#include <QTimeEdit>
#include <gtest/gtest.h>

TEST(SettingsWiring, MonitorFillsTheTablesAndReconnectsAfterSave)
{
    VirtualLoggerSetup setup;
    setup.typeCode = 2;
    WindowRig rig(setup);
    SettingsPage& page = attachSettingsPage(rig.controller);
    SettingsGrid& grid = page.grid();

    rig.tick();
    ASSERT_TRUE(rig.controller.monitor().isConnected());
    EXPECT_EQ(grid.text("nm"), "Dorvat");
    EXPECT_EQ(grid.text("st"), "Выключен");
    EXPECT_EQ(page.infoTable().item(1, 2)->text(), "Dorvat-M-RHT");

    rig.logger->setState(Dorvat::StateOn);
    rig.tick();
    EXPECT_EQ(grid.text("st"), "Включен");

    CellEditing edit(page);
    ASSERT_TRUE(edit.type<QLineEdit>("nm", [](QLineEdit& e) { e.setText("Камера 2"); }));
    ASSERT_TRUE(edit.type<QTimeEdit>("pr", [](QTimeEdit& e) { e.setTime(QTime(0, 0, 30)); }));
    rig.messages.answers = {true};
    page.runRowButton(SettingsGrid::kValueColumn, page.rows().row("save"));

    EXPECT_EQ(rig.messages.texts().back(), "Сохранено");
    EXPECT_FALSE(rig.controller.monitor().isConnected());
    EXPECT_EQ(rig.window.timer1()->interval(), 100);
    EXPECT_EQ(rig.logTime(), "Переподключение");
    EXPECT_EQ(rig.logger->config().name(), Cp1251::encode(u"Камера 2"));
    EXPECT_EQ(rig.logger->config().period(), 30u);
    EXPECT_EQ(rig.logger->state(), Dorvat::StateOff);

    // Someone else's name on the logger now: the monitor's next tick shows what it holds.
    rig.logger->config().setName("Renamed");
    rig.tick();
    ASSERT_TRUE(rig.controller.monitor().isConnected());
    EXPECT_EQ(grid.text("nm"), "Renamed");
    EXPECT_EQ(grid.text("pr"), cellformat::timeOfDay(30));
}

// A data file opened without a logger (as "dorvat FILE.dvt" does) fills the settings and the info
// table; a new language lays them out anew and fills them again, as it does with a logger.
TEST(SettingsWiring, LanguageChangeRefillsTheTablesOfAnOpenedFile)
{
    WindowRig rig({}, false);
    SettingsPage& page = attachSettingsPage(rig.controller);
    rig.tick();
    ASSERT_TRUE(rig.controller.openDataFileAt(QStringLiteral(DORVAT_FIXTURES_DIR "/dvt/RHT.dvt")));
    const QString name = page.grid().text("nm");
    const QString model = page.infoTable().item(1, 2)->text();
    ASSERT_FALSE(name.isEmpty());
    ASSERT_FALSE(model.isEmpty());

    rig.window.afterTranslation();
    EXPECT_EQ(page.grid().text("nm"), name);
    EXPECT_EQ(page.grid().text("pr"), cellformat::timeOfDay(rig.controller.device().period));
    ASSERT_NE(page.infoTable().item(1, 2), nullptr);
    EXPECT_EQ(page.infoTable().item(1, 2)->text(), model);
}

// A logger found with a configuration block that fails its checksum: once the connection's tick is
// over, the window says so and asks whether to write the settings again (No writes nothing).
TEST(SettingsWiring, ADamagedConfigurationFoundOnConnectionIsOfferedForRewrite)
{
    WindowRig rig;
    attachSettingsPage(rig.controller);
    rig.logger->config().rawBytes()[30] ^= 0x01;
    const std::vector<std::uint8_t> damaged = rig.logger->config().bytes();
    rig.messages.answers = {false};
    rig.tick();
    ASSERT_TRUE(rig.controller.monitor().isConnected());
    QCoreApplication::processEvents();
    const Dictionary& d = rig.window.dictionary();
    EXPECT_EQ(rig.messages.texts(), QStringList{d.config_damaged + QLatin1Char('\n') + d.config_rewrite_question});
    EXPECT_EQ(rig.logger->config().bytes(), damaged);

    // A sound block raises nothing.
    rig.logger->config().seal();
    rig.messages.shown.clear();
    rig.controller.monitor().dropConnection();
    rig.tick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.messages.shown.isEmpty());
}
