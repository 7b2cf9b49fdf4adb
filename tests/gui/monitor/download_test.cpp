/*
 * Tests AppController::downloadSessions against a virtual logger held by WindowRig. StepPause's
 * onEvents hook runs between memory chunks. Through it a test inspects the window mid-download,
 * tries to start a second download or a tick, or stops the download at a chosen chunk. Results are
 * read from the session store bytes, compared with the logger's ring, and from the session table
 * texts, status line, cancel button and menus.
 */
#include "gui/monitor/CancelControl.h"
#include "core/config/DateTimeText.h"
#include "gui/monitor/DeviceActivity.h"
#include "sim/RawCodes.h"
#include "tests/gui/monitor/WindowRig.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kFirstStart = 1705000000;
constexpr std::uint32_t kSecondStart = 1705100000;

// Setup with 4-byte records: 100 records span 400 bytes and 30 records span 30 × 4.
VirtualLoggerSetup rhtSetup()
{
    VirtualLoggerSetup setup;
    setup.typeCode = 2;
    setup.idFlags = 0x60;
    setup.period = 10;
    return setup;
}

} // namespace

TEST(Download, TwoSessionsTheLastOneRecording)
{
    WindowRig rig;
    rig.logger->addSession(kFirstStart, 100); // T: 2-byte records at 0..199
    rig.logger->setState(Dorvat::StateOn);
    // Advancing 95 seconds while recording yields the 10 records of the active second session.
    rig.logger->advance(95);
    rig.tick();
    QSignalSpy loaded(&rig.controller, &AppController::sessionsLoaded);

    bool sawReading = false, sawMenusOff = true, sawCancel = true;
    // Runs between chunks: it records the status, menu and cancel-button state, then tries a
    // nested download and a tick. Because the request log below holds no state read, neither of
    // these reached the logger.
    rig.pause.onEvents = [&](int) {
        sawReading = sawReading || rig.status() == QStringLiteral("Чтение данных...");
        sawMenusOff = sawMenusOff && !rig.action("GetData")->isEnabled() && !rig.action("Erase")->isEnabled()
                   && !rig.action("N12")->isEnabled();
        sawCancel = sawCancel && rig.controller.cancelControl().button()->isVisible();
        rig.controller.downloadSessions(); // cannot start twice
        rig.tick();                    // and no tick runs in between
    };
    rig.window.show();
    rig.logger->setRequestLogging(true);
    rig.controller.downloadSessions();
    rig.pause.onEvents = nullptr;
    const auto& requests = rig.logger->requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const VirtualLogger::Report& r) { return r[1] == Dorvat::CmdReadState; }),
              0);

    EXPECT_TRUE(sawReading);
    EXPECT_TRUE(sawMenusOff);
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(loaded.count(), 1);
    const Dorvat& device = rig.controller.device();
    const std::uint32_t records = device.recordCounter;
    ASSERT_EQ(records, 10u);
    ASSERT_EQ(rig.controller.sessions().size(), 2u);
    // The first session takes bytes 0..199 and the active one continues at 200, two bytes per
    // record.
    EXPECT_EQ(rig.controller.sessions().sessions[0].bytes, rig.ringBytes(0, 200));
    EXPECT_EQ(rig.controller.sessions().sessions[1].bytes, rig.ringBytes(200, records * 2));

    ASSERT_EQ(rig.sessTable()->rowCount(), 3);
    // The finished session ends at kFirstStart + 995 (10 × 199 / 2). The active one shows the
    // active marker instead of an end time.
    const QStringList expected{
        QStringLiteral("№"), QStringLiteral("Начало записи"), QStringLiteral("Окончание записи"), QStringLiteral("Кол-во значений"),
        QStringLiteral("0"), dateTimeText(kFirstStart), dateTimeText(kFirstStart + 995), QStringLiteral("100"),
        QStringLiteral("1"), dateTimeText(device.sessionInfo[1].startTime), QStringLiteral("АКТИВНАЯ"), QStringLiteral("10"),
    };
    EXPECT_EQ(rig.sessTexts(), expected);
    // Column 4 of the session row carries a user-checkable flag.
    EXPECT_EQ(rig.sessTable()->item(1, 4)->flags() & Qt::ItemIsUserCheckable, Qt::ItemIsUserCheckable);
    EXPECT_EQ(rig.status(), QString());
    EXPECT_FALSE(rig.controller.cancelControl().button()->isVisible());
    EXPECT_TRUE(rig.action("GetData")->isEnabled());
    EXPECT_TRUE(rig.action("N12")->isEnabled());
}

TEST(Download, WrappedSessionEndsByTheRingSize)
{
    WindowRig rig(rhtSetup());
    // Starts 30 records before the ring's end at 0x100000, so the 100 records wrap to the ring's
    // start, and ringBytes follows the same wrap.
    const std::uint32_t first = 0x100000 - 30 * 4;
    rig.logger->addSessionAt(first, kFirstStart, 100);
    rig.tick();
    rig.controller.downloadSessions();

    ASSERT_EQ(rig.controller.sessions().size(), 1u);
    EXPECT_EQ(rig.controller.sessions().sessions[0].bytes, rig.ringBytes(first, 400));
    EXPECT_EQ(rig.sessCell(1, 2), dateTimeText(kFirstStart + 997)); // 10 × 399 / 4, truncated
    EXPECT_EQ(rig.sessCell(1, 3), QStringLiteral("100"));
    EXPECT_EQ(rig.controller.device().sessionInfo[0].endTime, kFirstStart + 997);
}

// With no sessions on the logger, the download emits nothing and leaves the table and the store as
// they were.
TEST(Download, EmptyLoggerChangesNothing)
{
    WindowRig rig;
    rig.tick();
    QSignalSpy loaded(&rig.controller, &AppController::sessionsLoaded);
    const QStringList before = rig.sessTexts();
    rig.controller.downloadSessions();
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(rig.sessTexts(), before);
    EXPECT_TRUE(rig.controller.sessions().empty());
}

// A download stopped by the user or by a vanished logger keeps what was held and says so.
TEST(Download, StoppedDownloadKeepsTheDataHeld)
{
    struct Case
    {
        const char* what;
        std::function<void(WindowRig&)> stop;
        QString status;
    };
    const Case cases[] = {
        {"cancel button", [](WindowRig& rig) { rig.controller.cancelControl().button()->click(); },
         QStringLiteral("Загрузка отменена, прежние данные сохранены")},
        {"escape key", [](WindowRig& rig) { QTest::keyClick(&rig.window, Qt::Key_Escape); },
         QStringLiteral("Загрузка отменена, прежние данные сохранены")},
        {"window closed", [](WindowRig& rig) { rig.window.close(); }, QStringLiteral("Загрузка отменена, прежние данные сохранены")},
        {"unplugged", [](WindowRig& rig) { rig.logger->unplug(); }, QStringLiteral("Прибор не отвечает: загрузка прервана, прежние данные сохранены")},
        {"answers garbled", [](WindowRig& rig) { rig.logger->setFault(Fault::Garbled, true); },
         QStringLiteral("Прибор ответил неверно: загрузка прервана, прежние данные сохранены. Проверьте кабель и повторите загрузку")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRig rig;
        rig.window.show();
        rig.window.activateWindow();
        rig.logger->addSession(kFirstStart, 100);
        rig.tick();
        rig.controller.downloadSessions();
        const SessionStore held = rig.controller.sessions();
        const QStringList heldRows = rig.sessTexts();

        rig.logger->addSession(kSecondStart, 2000); // 4000 bytes: 72 chunks
        // Yes to replacing (and closing over) the unsaved first download.
        rig.messages.defaultAnswer = true;
        QSignalSpy loaded(&rig.controller, &AppController::sessionsLoaded);
        // Stops at the 20th chunk of the second download, well before all 72 chunks.
        rig.pause.onEvents = [&](int call) {
            if (call == 20)
                c.stop(rig);
        };
        rig.controller.downloadSessions();
        rig.pause.onEvents = nullptr;

        // Fewer than 40 event calls means the stop ended the download early instead of letting it
        // run on.
        EXPECT_LT(rig.pause.calls, 40);
        EXPECT_EQ(loaded.count(), 0);
        // The store, the table rows and the device's session count all remain those of the first
        // download.
        EXPECT_EQ(rig.controller.sessions(), held);
        EXPECT_EQ(rig.sessTexts(), heldRows);
        EXPECT_EQ(rig.controller.device().sessionCount, 1);
        EXPECT_EQ(rig.status(), c.status);
        EXPECT_FALSE(rig.controller.cancelControl().button()->isVisible());
        EXPECT_FALSE(rig.controller.activity().busy());
    }
}

TEST(Download, UnpluggedMidwayThenMonitorShowsNotConnected)
{
    WindowRig rig;
    rig.logger->addSession(kFirstStart, 2000);
    rig.tick();
    // Unplugging at the 5th chunk of the very first download leaves an empty store and a table
    // with only its heading row.
    rig.pause.onEvents = [&](int call) {
        if (call == 5)
            rig.logger->unplug();
    };
    rig.controller.downloadSessions();
    EXPECT_TRUE(rig.controller.sessions().empty());
    EXPECT_EQ(rig.sessTable()->rowCount(), 1);
    // As with any loss, two ticks are needed before the not-connected text and the searching menus
    // appear.
    rig.tick();
    rig.tick();
    EXPECT_EQ(rig.logTime(), QStringLiteral("Не подключено"));
    EXPECT_FALSE(rig.action("GetData")->isEnabled());
    EXPECT_TRUE(rig.action("m_openfile")->isEnabled());
}

// An alarm logger marks the limit it crossed while recording: the download shows the mark in the
// information table without a new connection or Read.
TEST(Download, AlarmLoggerShowsTheLimitMarksRaisedSinceTheConnection)
{
    VirtualLoggerSetup setup;
    setup.typeCode = 1;
    setup.idFlags = 0x08;
    setup.extFlags = 0x01;
    WindowRig rig(setup);
    // The channel value and the limit codes are set so that recording crosses one limit. The first
    // tick leaves the mark cell of row 6 empty.
    rig.logger->signal().channel(0) = {20, 0, 0, 0};
    rig.logger->config().setLimitCodes(7024, sim::rawcodes::sixteenthLimitCode(10), 0, 0);
    rig.logger->setState(Dorvat::StateOn);
    rig.tick();
    const auto info = [&rig](int row, int column) {
        const QTableWidgetItem* item = rig.window.findChild<QTableWidget*>(QStringLiteral("infoTable"))->item(row, column);
        return item ? item->text() : QString();
    };
    EXPECT_TRUE(info(6, 2).isEmpty());

    // After 35 seconds of recording, the download alone fills row 6 with the crossed-limit mark,
    // with no reconnection. Row 7 stays empty.
    rig.logger->advance(35);
    rig.controller.downloadSessions();
    EXPECT_EQ(info(6, 1), QStringLiteral("Нарушение верхней границы"));
    EXPECT_EQ(info(6, 2), QStringLiteral("ДА"));
    EXPECT_TRUE(info(7, 2).isEmpty());
}
