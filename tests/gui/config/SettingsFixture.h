#pragma once
// A main window with its settings page against one virtual logger, connected the way the
// monitor connects: open, identification sequence, fill. Runs in an empty current directory
// (profiles.ini) with a fixed PC clock and a pause that never waits.
#include "core/device/Dorvat.h"
#include "core/text/ClockSeconds.h"
#include "gui/app/TMainForm.h"
#include "gui/config/SettingsGrid.h"
#include "gui/config/SettingsPage.h"
#include "gui/monitor/DeviceActivity.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"
#include "tests/gui/app/CurrentDirectory.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessages.h"

#include <QTemporaryDir>
#include <memory>
#include <ostream>

class FixedClock : public Clock
{
public:
    std::uint32_t now = 1705320000; // 2024-01-15 12:00:00, the virtual logger's default clock
    std::uint32_t nowClockSeconds() const override { return now; }
};

class NoWait : public PauseSeam
{
public:
    int pause(int milliseconds) override
    {
        pauses += milliseconds;
        return milliseconds;
    }
    void processEvents() override {}
    int pauses = 0;
};

class SettingsFixture
{
public:
    explicit SettingsFixture(std::shared_ptr<VirtualLogger> virtualLogger)
        : logger(std::move(virtualLogger))
        , dorvat(backend, lockDir.path())
        , form(AppSettings{})
    {
        backend.addLogger(logger);
        dorvat.setPauseSeam(pause);
        form.setMessages(&messages);
        form.resize(1270, 734);
        page = std::make_unique<SettingsPage>(form, dorvat, activity, clock);
        page->dropConnection = [this] { ++drops; };
        page->clearViews = [this] { ++viewClears; };
    }

    static std::shared_ptr<VirtualLogger> makeLogger(const VirtualLoggerSetup& setup)
    {
        return std::make_shared<VirtualLogger>(setup);
    }

    // What the monitor does on finding the logger.
    bool connect()
    {
        if (dorvat.openLink() != 0)
            return false;
        dorvat.connected = true;
        if (dorvat.identificationSequence() != IoStatus::Ok)
            return false;
        page->fillSettingsTables();
        return true;
    }

    SettingsGrid& grid() { return page->grid(); }
    QString text(const char* key) { return grid().text(QLatin1String(key)); }
    void setText(const char* key, const QString& value) { grid().setText(QLatin1String(key), value); }
    bool hidden(const char* key) { return grid().isRowHidden(QLatin1String(key)); }
    void clickButton(const char* key)
    {
        page->runRowButton(SettingsGrid::kValueColumn, page->rows().row(QLatin1String(key)));
    }

    CurrentDirectory cwd;
    QTemporaryDir lockDir;
    VirtualHidBackend backend;
    std::shared_ptr<VirtualLogger> logger;
    Dorvat dorvat;
    NoWait pause;
    FixedClock clock;
    ScriptedMessages messages;
    DeviceActivity activity;
    TMainForm form;
    std::unique_ptr<SettingsPage> page;
    int drops = 0;
    int viewClears = 0;
};
