/*
 * Drives the connection monitor through WindowRig, one hand-made tick at a time, and reads the
 * results off the window: the LogTime label, the enabled state of four menu actions, Timer1's
 * interval and the session table. Each test builds a fresh rig and then plugs, unplugs or swaps
 * virtual loggers, so every visible change is tied to an exact count of ticks. Signal spies on the
 * monitor count identification, state reads, online ticks and clearing of held data. A second
 * AppController sharing the rig's backend checks the busy case, and a lock path that does not
 * exist checks a lock that cannot be opened.
 */
#include "core/config/DateTimeText.h"
#include "tests/gui/monitor/WindowRig.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Session start in clock seconds. Tests that add a session compare it against sessionInfo and the
// session table.
constexpr std::uint32_t kSessionStart = 1705000000;

// Snapshot of the four menu actions the monitor switches on and off. The defaulted == lets
// EXPECT_EQ compare a whole snapshot at once.
struct Menus
{
    bool getData, erase, openFile, online;
    bool operator==(const Menus&) const = default;
};

// Looks each action up by object name and dereferences the result without a check, so the names
// must exist in the window.
Menus menus(const WindowRig& rig)
{
    return {rig.action("GetData")->isEnabled(), rig.action("Erase")->isEnabled(),
            rig.action("m_openfile")->isEnabled(), rig.action("m_online")->isEnabled()};
}

// Menu state while no logger is connected: only opening a file stays enabled.
constexpr Menus kSearching{false, false, true, false};

} // namespace

TEST(ConnectionMonitor, PluggedLoggerIsIdentifiedWithinOneTickAndItsClockAdvances)
{
    // Starts unplugged, so the first tick finds nothing and shows the searching state with the 100
    // ms interval.
    WindowRig rig({}, false);
    QSignalSpy identified(&rig.controller.monitor(), &ConnectionMonitor::loggerIdentified);
    QSignalSpy stateRead(&rig.controller.monitor(), &ConnectionMonitor::stateRead);

    rig.tick();
    EXPECT_EQ(rig.logTime(), QStringLiteral("Не подключено"));
    EXPECT_EQ(menus(rig), kSearching);
    EXPECT_EQ(rig.window.timer1()->interval(), 100);

    rig.logger->plug();
    rig.logger->setState(Dorvat::StateOn);
    // A single tick after plugging is enough to identify the logger. It emits loggerIdentified
    // once, moves Timer1 to 1000 ms and puts the logger's own clock in the label.
    rig.tick();
    EXPECT_TRUE(rig.controller.monitor().isConnected());
    EXPECT_EQ(identified.count(), 1);
    EXPECT_EQ(rig.window.timer1()->interval(), 1000);
    EXPECT_EQ(menus(rig), (Menus{true, true, false, true}));
    EXPECT_EQ(rig.controller.device().deviceName, QStringLiteral("Dorvat"));
    EXPECT_EQ(rig.logTime(), dateTimeText(rig.logger->clock()));

    // Each second the logger's clock advances by one and one tick follows, so the label must
    // change on every pass.
    for (int second = 1; second <= 3; ++second) {
        rig.logger->advance(1);
        const QString before = rig.logTime();
        rig.tick();
        EXPECT_EQ(rig.logTime(), dateTimeText(rig.logger->clock()));
        EXPECT_NE(rig.logTime(), before);
    }
    // Three stateRead emissions over five ticks: neither the unplugged tick nor the identifying
    // tick emits it, only the three ticks of the loop do. Identification is also not repeated for
    // a logger that stays connected.
    EXPECT_EQ(stateRead.count(), 3);
    EXPECT_EQ(identified.count(), 1);
}

TEST(ConnectionMonitor, OnlineItemFollowsTheRecordingState)
{
    WindowRig rig;
    rig.logger->setState(Dorvat::StateOn);
    rig.tick();
    QAction* online = rig.action("m_online");
    // The online item is checked by hand once the recording logger is connected. The next tick
    // must then emit onlineTick.
    online->setChecked(true);
    QSignalSpy onlineTicks(&rig.controller.monitor(), &ConnectionMonitor::onlineTick);
    rig.tick();
    EXPECT_EQ(onlineTicks.count(), 1);

    // Stopping the recording disables and unchecks the online item within one tick, and no further
    // onlineTick follows.
    rig.logger->setState(Dorvat::StateOff);
    rig.tick();
    EXPECT_FALSE(online->isEnabled());
    EXPECT_FALSE(online->isChecked());
    EXPECT_EQ(onlineTicks.count(), 1);
}

TEST(ConnectionMonitor, LossIsSeenOneTickLaterAndTheDataStays)
{
    WindowRig rig;
    rig.logger->addSession(kSessionStart, 100);
    rig.tick();
    rig.controller.downloadSessions();
    const QStringList rows = rig.sessTexts();
    ASSERT_EQ(rig.controller.sessions().size(), 1u);

    rig.logger->unplug();
    // The first tick after unplugging only marks the monitor disconnected, so the label still
    // shows the last clock text.
    rig.tick();
    EXPECT_FALSE(rig.controller.monitor().isConnected());
    EXPECT_NE(rig.logTime(), QStringLiteral("Не подключено"));

    // The second tick switches to the not-connected text, the searching menus and 100 ms, while
    // the downloaded session and its table rows stay.
    rig.tick();
    EXPECT_EQ(rig.logTime(), QStringLiteral("Не подключено"));
    EXPECT_EQ(menus(rig), kSearching);
    EXPECT_EQ(rig.window.timer1()->interval(), 100);
    EXPECT_EQ(rig.controller.sessions().size(), 1u);
    EXPECT_EQ(rig.sessTexts(), rows);
}

TEST(ConnectionMonitor, OnlyADifferentLoggerDiscardsTheDataHeld)
{
    struct Case
    {
        const char* what;
        std::function<void(VirtualLoggerSetup&)> change;
        bool discarded;
    };
    // Each case changes one field of an otherwise default setup. Only the unchanged setup counts
    // as the same logger and keeps the held data.
    const Case cases[] = {
        {"same logger", [](VirtualLoggerSetup&) {}, false},
        {"other model", [](VirtualLoggerSetup& s) { s.typeCode = 2; s.idFlags = 0x60; }, true},
        {"other serial", [](VirtualLoggerSetup& s) { s.serial = 0x4321; }, true},
        {"other name", [](VirtualLoggerSetup& s) { s.name = QStringLiteral("Склад"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRig rig;
        rig.logger->addSession(kSessionStart, 100);
        rig.tick();
        rig.controller.downloadSessions();
        ASSERT_EQ(rig.controller.sessions().size(), 1u);
        QSignalSpy cleared(&rig.controller.monitor(), &ConnectionMonitor::dataCleared);

        rig.logger->unplug();
        rig.tick();
        rig.tick();
        // Default-constructed, like the rig's first logger, so the "same logger" case adds an
        // identical setup.
        VirtualLoggerSetup next;
        c.change(next);
        // The new logger is added next to the old one, which stays unplugged in the backend.
        rig.addLogger(next);
        rig.tick();
        ASSERT_TRUE(rig.controller.monitor().isConnected());

        EXPECT_EQ(rig.controller.sessions().empty(), c.discarded);
        // Row 0 holds the headings, so 1 row means the session row is gone and 2 rows mean it is
        // kept.
        EXPECT_EQ(rig.sessTable()->rowCount(), c.discarded ? 1 : 2);
        EXPECT_EQ(cleared.count(), c.discarded ? 1 : 0);
        // Discarding also resets the device's session info; start time 0 marks the cleared entry.
        EXPECT_EQ(rig.controller.device().sessionInfo[0].startTime, c.discarded ? 0u : kSessionStart);
    }
}

TEST(ConnectionMonitor, SecondInstanceStaysNotConnectedAndSaysBusy)
{
    WindowRig rig;
    rig.tick();
    ASSERT_TRUE(rig.controller.monitor().isConnected());

    TMainForm otherWindow{AppSettings{}};
    otherWindow.timer1()->stop();
    // A second controller on the same backend and lock directory. The first controller holds the
    // lock, so this one stays disconnected on every tick, shows the busy text and keeps GetData
    // disabled.
    AppController other(otherWindow, rig.backend, rig.lockDir.path());
    for (int i = 0; i < 3; ++i) {
        other.monitor().monitorTick();
        EXPECT_FALSE(other.monitor().isConnected());
        EXPECT_EQ(otherWindow.findChild<QLabel*>(QStringLiteral("LogTime"))->text(),
                  QStringLiteral("Прибор занят другой программой"));
        EXPECT_FALSE(otherWindow.findChild<QAction*>(QStringLiteral("GetData"))->isEnabled());
    }
    // The first one keeps working.
    rig.tick();
    EXPECT_TRUE(rig.controller.monitor().isConnected());

    // The text is wider than the clock panel at the clock's type: a smaller type, not cut.
    otherWindow.resize(1280, 860);
    // Once the window is shown at a real size, the busy text must fit inside the label's contents
    // rectangle as measured by its font metrics.
    otherWindow.show();
    auto* logTime = otherWindow.findChild<QLabel*>(QStringLiteral("LogTime"));
    other.monitor().monitorTick();
    EXPECT_EQ(logTime->text(), QStringLiteral("Прибор занят другой программой"));
    EXPECT_LE(logTime->fontMetrics().horizontalAdvance(logTime->text()), logTime->contentsRect().width());
}

TEST(ConnectionMonitor, ALockFileThatCannotBeOpenedIsShownAsSuch)
{
    WindowRig rig;
    TMainForm otherWindow{AppSettings{}};
    otherWindow.timer1()->stop();
    // A lock path inside a directory that does not exist: the label must start with the lock-file
    // failure text and name the path.
    AppController other(otherWindow, rig.backend, rig.lockDir.filePath(QStringLiteral("missing")));
    other.monitor().monitorTick();
    EXPECT_FALSE(other.monitor().isConnected());
    const QString text = otherWindow.findChild<QLabel*>(QStringLiteral("LogTime"))->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Не удалось открыть файл блокировки прибора:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("missing"))) << text.toStdString();
}

// A logger present without the permission to open it (no udev rule) is no absent logger: the
// window says what is missing and how to install the rule, and forgets it once the logger opens.
TEST(ConnectionMonitor, LoggerWithoutPermissionSaysHowToInstallTheRule)
{
    WindowRig rig({}, false);
    // A device the backend reports under the given name but that cannot be opened. The returned
    // string must appear in the hint.
    const std::string denied = rig.backend.addOtherDevice(u"Dorvat 2.0", false);
    rig.tick();
    EXPECT_FALSE(rig.controller.monitor().isConnected());
    EXPECT_EQ(rig.logTime(), QStringLiteral("Нет доступа к прибору"));
    // Nothing pops up before the main window is there (the start window asks for the language).
    EXPECT_TRUE(rig.messages.shown.isEmpty());
    // Showing the window lets the hint appear. It pops up once even though two searching ticks
    // follow.
    rig.window.show();
    rig.tick();
    rig.tick();
    ASSERT_EQ(rig.messages.texts().size(), 1); // told once, not at every search
    const QString hint = rig.messages.shown.front().text;
    // The installed rule, by its full path: the command works from any folder.
    for (const char* part : {"udev", "/lib/udev/rules.d/70-dorvat.rules", "sudo udevadm control --reload",
                             "sudo udevadm trigger"})
        EXPECT_TRUE(hint.contains(QLatin1String(part))) << part << " in " << hint.toStdString();
    // The hint names the denied device and gives no source-tree path. The same text is also set as
    // the LogTime tooltip.
    EXPECT_TRUE(hint.contains(QString::fromStdString(denied))) << hint.toStdString();
    EXPECT_FALSE(hint.contains(QLatin1String("packaging/"))) << hint.toStdString();
    EXPECT_EQ(rig.window.findChild<QLabel*>(QStringLiteral("LogTime"))->toolTip(), hint);

    // Once the real logger plugs in and connects, the tooltip is cleared.
    rig.logger->plug();
    rig.tick();
    ASSERT_TRUE(rig.controller.monitor().isConnected());
    EXPECT_TRUE(rig.window.findChild<QLabel*>(QStringLiteral("LogTime"))->toolTip().isEmpty());
}

TEST(ConnectionMonitor, DroppedConnectionShowsReconnectionAndComesBack)
{
    WindowRig rig;
    rig.tick();
    // Dropping the connection acts at once: the monitor is disconnected, the label shows the
    // reconnecting text and the fast 100 ms search resumes. The next tick reconnects.
    rig.controller.monitor().dropConnection();
    EXPECT_FALSE(rig.controller.monitor().isConnected());
    EXPECT_EQ(rig.logTime(), QStringLiteral("Переподключение"));
    EXPECT_EQ(rig.window.timer1()->interval(), 100);

    rig.tick();
    EXPECT_TRUE(rig.controller.monitor().isConnected());
    EXPECT_EQ(rig.logTime(), dateTimeText(rig.logger->clock()));
}

TEST(ConnectionMonitor, TicksWaitWhileTheSessionTableIsWritten)
{
    WindowRig rig;
    rig.tick();
    rig.logger->setRequestLogging(true);
    // While the device reports that the table is being written, a tick sends nothing to the
    // logger. Once the flag clears, one tick sends exactly two requests.
    rig.controller.device().tableWriting = true;
    rig.tick();
    EXPECT_TRUE(rig.logger->requests().empty());
    rig.controller.device().tableWriting = false;
    rig.tick();
    EXPECT_EQ(rig.logger->requests().size(), 2u); // state and clock
}

TEST(ConnectionMonitor, ExchangesHoldTimer1Off)
{
    WindowRig rig;
    QTimer* timer = rig.window.timer1();
    timer->start();
    int exchanges = 0;
    bool activeDuringExchange = false;
    Dorvat& device = rig.controller.device();
    // Chains the hook already installed, then counts exchanges and records whether Timer1 was
    // running during any of them.
    device.beforeExchange = [previous = device.beforeExchange, timer, &exchanges, &activeDuringExchange] {
        previous();
        ++exchanges;
        activeDuringExchange = activeDuringExchange || timer->isActive();
    };
    rig.tick();
    // The identifying tick makes more than five exchanges with Timer1 stopped for each one, and
    // the timer is running again after the tick.
    EXPECT_GT(exchanges, 5);
    EXPECT_FALSE(activeDuringExchange);
    EXPECT_TRUE(timer->isActive());
    timer->stop();
}

// Logger A downloaded and unplugged; logger B fails part-way through its identification. The
// window stays searching and a save still writes A's data under A's model and period.
TEST(ConnectionMonitor, FailedIdentificationLeavesTheHeldDataWithItsLogger)
{
    QTemporaryDir files;
    VirtualLoggerSetup setupA;
    setupA.period = 10;
    // Logger A records at period 10. Its data is downloaded and saved to before.dvt while A is
    // still held.
    WindowRig rig(setupA);
    rig.logger->addSession(kSessionStart, 100);
    rig.tick();
    rig.controller.downloadSessions();
    const QString before = files.filePath(QStringLiteral("before.dvt"));
    rig.dialogs.saveAnswers = {before};
    rig.controller.saveDataFile();
    rig.logger->unplug();
    rig.tick();
    rig.tick();

    VirtualLoggerSetup setupB;
    setupB.typeCode = 2;
    setupB.idFlags = 0x60;
    setupB.period = 60;
    setupB.serial = 0x4321;
    // B is given an IoError fault, so its identification tick fails and the monitor stays
    // searching with no loggerIdentified.
    rig.addLogger(setupB)->scheduleFault(Fault::IoError, 2, 1000000);
    QSignalSpy identified(&rig.controller.monitor(), &ConnectionMonitor::loggerIdentified);
    rig.tick();
    EXPECT_FALSE(rig.controller.monitor().isConnected());
    EXPECT_EQ(menus(rig), kSearching);
    EXPECT_EQ(rig.logTime(), QStringLiteral("Не подключено"));
    EXPECT_EQ(identified.count(), 0);
    // The device still carries A's type code 1 and period 10, not B's 2 and 60.
    EXPECT_EQ(rig.controller.device().typeCode, 1);
    EXPECT_EQ(rig.controller.device().period, 10u);

    const QString after = files.filePath(QStringLiteral("after.dvt"));
    rig.dialogs.saveAnswers = {after};
    rig.controller.saveDataFile();
    EXPECT_TRUE(rig.messages.shown.isEmpty());
    QFile a(before), b(after);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // Saving again with no messages shown writes a file byte-identical to the one saved while A
    // was connected.
    EXPECT_EQ(b.readAll(), a.readAll());
}
