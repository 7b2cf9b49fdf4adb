/*
 * Tests erasing the logger's memory through the controller. Each test first prepares a logger with
 * one finished session and one running session and downloads both. It then scripts the answer to
 * the single confirmation and checks the logger, the held sessions, the session table, the status
 * and the monitor's signals. A refusal sends no request at all. A logger lost partway through the
 * erase leaves the held sessions as they were, while its own table is already empty.
 */
#include "tests/gui/monitor/WindowRig.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Start of the finished session in the logger's clock seconds. It is used only as input to
// addSession.
constexpr std::uint32_t kStart = 1705000000;

// A recording logger with one finished session and a running one, downloaded.
void prepare(WindowRig& rig)
{
    rig.logger->addSession(kStart, 100);
    rig.logger->setState(Dorvat::StateOn);
    rig.logger->advance(50);
    // The tick comes after the switch-on and before the download, so the monitor has polled the
    // recording logger before its sessions are read.
    rig.tick();
    rig.controller.downloadSessions();
    // An ASSERT inside a void helper returns only from prepare. If it fails, the calling test
    // still goes on, with its own checks failing after it.
    ASSERT_EQ(rig.controller.sessions().size(), 2u);
}

} // namespace

TEST(Erase, RecordingLoggerIsSwitchedOffAndEmptied)
{
    WindowRig rig;
    prepare(rig);
    // answers holds the replies to the questions in the order they are asked. A single true reply
    // accepts the one confirmation checked below.
    rig.messages.answers = {true};
    // The spies are created before the erase, so their counts hold only the signals the erase
    // emits.
    QSignalSpy cleared(&rig.controller.monitor(), &ConnectionMonitor::dataCleared);
    QSignalSpy identified(&rig.controller.monitor(), &ConnectionMonitor::loggerIdentified);

    rig.controller.eraseLoggerMemory();

    ASSERT_EQ(rig.messages.shown.size(), 1);
    EXPECT_EQ(rig.messages.shown[0].kind, ScriptedMessages::Kind::Confirm);
    // The downloaded data is not saved yet: the one question says so, and that recording stops.
    EXPECT_EQ(rig.messages.shown[0].text,
              QStringLiteral("Загруженные данные не сохранены в файл и будут потеряны.\n"
                             "Все накопленные данные будут удалены из прибора, запись будет остановлена. "
                             "Хотите продолжить?"));
    EXPECT_EQ(rig.logger->state(), Dorvat::StateOff);
    EXPECT_EQ(rig.logger->sessionTable().count(), 0);
    EXPECT_EQ(rig.controller.device().sessionCount, 0);
    EXPECT_TRUE(rig.controller.sessions().empty());
    EXPECT_EQ(rig.sessTable()->rowCount(), 1);
    EXPECT_EQ(cleared.count(), 1);
    // One loggerIdentified shows the erase identifies the logger again after clearing it.
    EXPECT_EQ(identified.count(), 1);
    EXPECT_TRUE(rig.action("GetData")->isEnabled());

    // Nothing left to save.
    rig.controller.saveDataFile();
    EXPECT_EQ(rig.messages.shown.back().text, QStringLiteral("Нет данных для сохранения!"));
}

TEST(Erase, NoKeepsEverything)
{
    WindowRig rig;
    prepare(rig);
    // The rows are captured before the refused erase and compared after it, to show the table
    // untouched.
    const QStringList rows = rig.sessTexts();
    rig.messages.answers = {false};
    // Request logging starts only after prepare, so requests() holds nothing but what the erase
    // would send. An empty list means the refusal stopped it before any exchange.
    rig.logger->setRequestLogging(true);
    rig.controller.eraseLoggerMemory();
    EXPECT_TRUE(rig.logger->requests().empty());
    EXPECT_EQ(rig.logger->state(), Dorvat::StateOn);
    EXPECT_EQ(rig.controller.sessions().size(), 2u);
    EXPECT_EQ(rig.sessTexts(), rows);
}

TEST(Erase, UnfinishedEraseKeepsTheDataHeld)
{
    WindowRig rig;
    prepare(rig);
    const QStringList rows = rig.sessTexts();
    const auto info = rig.controller.device().sessionInfo;
    rig.messages.answers = {true};
    // The logger vanishes after its table was emptied and read back, before it is identified
    // again: state, switch-off, 5 chunks written, 5 read, then the identification.
    Dorvat& device = rig.controller.device();
    int exchanges = 0;
    // The hook calls whatever beforeExchange held before and counts every exchange. Per the test's
    // own comment, 1 state + 1 switch-off + 5 writes + 5 reads make 12, so the logger is unplugged
    // just before the 13th, the identification.
    device.beforeExchange = [previous = device.beforeExchange, &exchanges, &rig] {
        previous();
        if (++exchanges == 13)
            rig.logger->unplug();
    };
    rig.controller.eraseLoggerMemory();
    // The controller's sessions, count and session times stay as downloaded, even though the
    // logger's own table, checked last, was emptied.
    EXPECT_EQ(rig.controller.sessions().size(), 2u);
    EXPECT_EQ(rig.sessTexts(), rows);
    EXPECT_EQ(device.sessionCount, 2);
    EXPECT_EQ(device.sessionInfo[1].startTime, info[1].startTime);
    EXPECT_EQ(rig.status(), rig.window.dictionary().erase_failed);
    EXPECT_EQ(rig.logger->sessionTable().count(), 0);
}
