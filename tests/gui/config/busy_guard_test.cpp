// The one busy guard between the settings page and the other operations that talk to the logger:
// whatever the user does while one of them lets events through is refused, and the monitor waits.
#include "gui/config/SettingsGrid.h"
#include "gui/config/SettingsPage.h"
#include "gui/monitor/DeviceActivity.h"
#include "gui/wiring/SettingsWiring.h"
#include "tests/gui/monitor/WindowRig.h"

#include <QAction>
#include <QTableWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

int countOf(const VirtualLogger& logger, std::uint8_t command)
{
    const auto& requests = logger.requests();
    return int(std::count_if(requests.begin(), requests.end(),
                             [command](const VirtualLogger::Report& r) { return r[1] == command; }));
}

struct GuardRig
{
    GuardRig()
    {
        rig.logger->addSession(1705000000, 200);
        rig.logger->addSession(1705100000, 300);
        rig.tick();
        page.grid().setText(QStringLiteral("pr"), QStringLiteral("0:00:20"));
    }
    void clickSave() { page.runRowButton(SettingsGrid::kValueColumn, page.rows().row(QStringLiteral("save"))); }
    void clickRead() { page.runRowButton(SettingsGrid::kValueColumn, page.rows().row(QStringLiteral("read"))); }

    WindowRig rig;
    SettingsPage& page = attachSettingsPage(rig.controller);
};

} // namespace

TEST(BusyGuard, SaveReadAndStateListAreRefusedBetweenDownloadChunks)
{
    GuardRig g;
    bool tableDisabled = true;
    int chunks = 0;
    g.rig.pause.onEvents = [&](int) {
        ++chunks;
        tableDisabled = tableDisabled && !g.page.pTable().isEnabled();
        g.rig.messages.answers = {true, true};
        g.clickSave();
        g.clickRead();
        g.page.applyListChoice(QStringLiteral("st"), 1, QStringLiteral("Включен"));
    };
    g.rig.logger->setRequestLogging(true);
    g.rig.controller.downloadSessions();
    g.rig.pause.onEvents = nullptr;

    ASSERT_GT(chunks, 0);
    EXPECT_TRUE(tableDisabled);
    EXPECT_TRUE(g.page.pTable().isEnabled());
    EXPECT_TRUE(g.rig.messages.shown.isEmpty()) << "Save asked or reported something";
    for (const std::uint8_t command : {Dorvat::CmdWriteSessionTableChunk, Dorvat::CmdWriteConfigChunk,
                                       Dorvat::CmdSetState, Dorvat::CmdIdentify})
        EXPECT_EQ(countOf(*g.rig.logger, command), 0) << int(command);
    EXPECT_EQ(g.rig.logger->sessionTable().count(), 2);
    EXPECT_EQ(g.rig.controller.sessions().size(), 2u);
    EXPECT_EQ(g.rig.logger->state(), Dorvat::StateOff);
    EXPECT_EQ(g.page.grid().text(QStringLiteral("st")), QStringLiteral("Выключен"));
}

TEST(BusyGuard, DownloadEraseAndTickWaitWhileSaveWrites)
{
    GuardRig g;
    bool menusOff = true;
    int pauses = 0;
    g.rig.pause.onPause = [&](int) {
        ++pauses;
        menusOff = menusOff && !g.rig.action("GetData")->isEnabled() && !g.rig.action("Erase")->isEnabled();
        g.rig.logger->clearRequests();
        g.rig.controller.downloadSessions();
        g.rig.messages.answers.push_front(true);
        g.rig.controller.eraseLoggerMemory();
        g.rig.tick();
        EXPECT_TRUE(g.rig.logger->requests().empty()) << "something talked inside Save's pause";
    };
    g.rig.logger->setRequestLogging(true);
    g.rig.messages.answers = {true};
    g.clickSave();
    g.rig.pause.onPause = nullptr;

    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(menusOff);
    EXPECT_EQ(g.rig.messages.texts(), QStringList({QStringLiteral("Все накопленные данные будут удалены. Хотите продолжить?"),
                                                   QStringLiteral("Сохранено")}));
    EXPECT_EQ(g.rig.controller.sessions().size(), 0u);
    EXPECT_EQ(g.rig.logger->config().period(), 20u);
    EXPECT_FALSE(g.rig.controller.activity().busy());
}

TEST(BusyGuard, OperationIsRefusedWhileHeldAndDisabledTargetsGetTheirStateBack)
{
    DeviceActivity activity;
    QAction wasOn(nullptr), wasOff(nullptr);
    wasOff.setEnabled(false);
    activity.disableWhileRunning(&wasOn);
    activity.disableWhileRunning(&wasOff);
    {
        const DeviceActivity::Operation first(activity);
        ASSERT_TRUE(first);
        EXPECT_FALSE(wasOn.isEnabled());
        EXPECT_FALSE(wasOff.isEnabled());
        const DeviceActivity::Operation second(activity);
        EXPECT_FALSE(second);
        EXPECT_TRUE(activity.busy());
    }
    EXPECT_FALSE(activity.busy());
    EXPECT_TRUE(wasOn.isEnabled());
    EXPECT_FALSE(wasOff.isEnabled());
    {
        const DeviceActivity::Tick tick(activity);
        EXPECT_FALSE(DeviceActivity::Operation(activity));
        EXPECT_TRUE(wasOn.isEnabled()) << "a tick greys nothing out";
    }
    EXPECT_TRUE(DeviceActivity::Operation(activity));
}
