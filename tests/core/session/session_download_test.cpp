#include "LoggerRig.h"

#include "core/measure/SessionDownload.h"
#include "core/measure/SessionSummary.h"

#include <gtest/gtest.h>

using measure::DownloadResult;

namespace {

class DownloadTest : public ::testing::Test
{
protected:
    DownloadTest() : rig(rhtSetup()) { addTwoSessions(*rig.logger); }

    // The store and table a previous download left behind.
    void holdOldData()
    {
        old.sessions.emplace_back(QByteArray("old session"));
        store = old;
        rig.dorvat->sessionCount = 1;
        rig.dorvat->sessionInfo[0] = {42, 43, 44, 45};
        rig.dorvat->recordCounter = 46;
        oldInfo = rig.dorvat->sessionInfo;
        oldImage = rig.dorvat->sessionTableImage;
    }

    void expectOldDataKept() const
    {
        EXPECT_EQ(store, old);
        EXPECT_EQ(rig.dorvat->sessionCount, 1);
        EXPECT_EQ(rig.dorvat->sessionInfo[0].startTime, oldInfo[0].startTime);
        EXPECT_EQ(rig.dorvat->sessionInfo[1].startTime, oldInfo[1].startTime);
        EXPECT_EQ(rig.dorvat->sessionTableImage, oldImage);
        EXPECT_EQ(rig.dorvat->recordCounter, 46u);
    }

    LoggerRig rig;
    SessionStore store;
    SessionStore old;
    std::array<SessionInfo, sessiontable::kMaxSessions> oldInfo{};
    sessiontable::Image oldImage{};
};

} // namespace

TEST_F(DownloadTest, ReadsEverySessionIncludingAWrappedOne)
{
    ASSERT_TRUE(rig.connect());
    std::vector<measure::DownloadProgress> reports;
    measure::DownloadCallbacks callbacks;
    callbacks.progress = [&](const measure::DownloadProgress& p) { reports.push_back(p); };
    ASSERT_EQ(measure::downloadSessions(*rig.dorvat, store, callbacks), DownloadResult::Done);

    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store.sessions[0].bytes, rig.ringBytes(kWrappedFirst, 400));
    EXPECT_EQ(store.sessions[1].bytes, rig.ringBytes(kWrappedFirst + 400, 200));
    EXPECT_EQ(rig.dorvat->sessionInfo[0].startTime, kFirstStart);
    EXPECT_LT(rig.dorvat->sessionInfo[0].endAddress, rig.dorvat->sessionInfo[0].startAddress);

    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().bytesDone, 600u);
    EXPECT_EQ(reports.back().bytesTotal, 600u);
    EXPECT_EQ(reports.back().sessionCount, 2u);

    const std::vector<measure::SessionSummaryRow> rows = measure::summarizeSessions(*rig.dorvat, store);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].records, 100u);
    // 399 bytes between first and last address of the wrapped session.
    EXPECT_EQ(rows[0].endTime, kFirstStart + 10 * 399 / 4);
}

TEST_F(DownloadTest, ActiveSessionHasRecordCounterRecords)
{
    rig.logger->setState(2);
    rig.logger->advance(10 * 25 + 5);
    ASSERT_TRUE(rig.connect());
    ASSERT_EQ(rig.dorvat->loggerState, Dorvat::StateOn);
    ASSERT_EQ(measure::downloadSessions(*rig.dorvat, store), DownloadResult::Done);

    ASSERT_EQ(store.size(), 3u);
    const std::uint32_t counter = rig.logger->recordCounter();
    EXPECT_GT(counter, 20u);
    EXPECT_EQ(rig.dorvat->recordCounter, counter);
    const std::vector<measure::SessionSummaryRow> rows = measure::summarizeSessions(*rig.dorvat, store);
    EXPECT_TRUE(rows[2].active);
    EXPECT_EQ(rows[2].records, counter);
}

TEST_F(DownloadTest, CancelKeepsTheDataHeld)
{
    ASSERT_TRUE(rig.connect());
    holdOldData();
    int asked = 0;
    measure::DownloadCallbacks callbacks;
    callbacks.cancelled = [&] { return ++asked > 3; };
    EXPECT_EQ(measure::downloadSessions(*rig.dorvat, store, callbacks), DownloadResult::Cancelled);
    EXPECT_EQ(asked, 4);
    expectOldDataKept();
}

TEST_F(DownloadTest, UnplugPartWayFailsAndKeepsTheDataHeld)
{
    ASSERT_TRUE(rig.connect());
    holdOldData();
    int exchanges = 0;
    rig.dorvat->beforeExchange = [&] {
        if (++exchanges == 10) // past the table and the counter, inside the memory read
            rig.logger->unplug();
    };
    EXPECT_EQ(measure::downloadSessions(*rig.dorvat, store), DownloadResult::Failed);
    expectOldDataKept();

    // The table read itself failing changes nothing either.
    exchanges = 0;
    EXPECT_EQ(measure::downloadSessions(*rig.dorvat, store), DownloadResult::Failed);
    expectOldDataKept();
}

TEST_F(DownloadTest, SilentLoggerFailsInsteadOfFillingSessionsWithRequests)
{
    ASSERT_TRUE(rig.connect());
    holdOldData();
    rig.logger->scheduleFault(Fault::Silent, 8, UINT64_MAX);
    EXPECT_EQ(measure::downloadSessions(*rig.dorvat, store), DownloadResult::Failed);
    expectOldDataKept();
}

TEST(Download, EmptyTableAndNoConnectionChangeNothing)
{
    LoggerRig rig(rhtSetup());
    SessionStore store;
    store.sessions.emplace_back(QByteArray("kept"));
    const SessionStore before = store;
    EXPECT_EQ(measure::downloadSessions(*rig.dorvat, store), DownloadResult::NotConnected);

    ASSERT_TRUE(rig.connect());
    rig.dorvat->sessionCount = 1;
    rig.dorvat->sessionInfo[0] = {7, 8, 9, 10};
    EXPECT_EQ(measure::downloadSessions(*rig.dorvat, store), DownloadResult::NoSessions);
    EXPECT_EQ(store, before);
    EXPECT_EQ(rig.dorvat->sessionCount, 1);
    EXPECT_EQ(rig.dorvat->sessionInfo[0].startTime, 7u);
}
