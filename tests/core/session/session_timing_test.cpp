#include "core/device/Dorvat.h"
#include "core/measure/SessionSummary.h"
#include "core/measure/SessionTiming.h"
#include "sim/VirtualHidBackend.h"

#include <gtest/gtest.h>

namespace {

struct EndCase
{
    const char* name;
    SessionInfo info;
    std::uint32_t period;
    std::uint32_t valueCount;
    std::uint32_t expectedEnd;
};

} // namespace

TEST(SessionTiming, EndTimeFollowsTheAddressSpan)
{
    const EndCase cases[] = {
        // 100 two-channel records at 0..399: 10 × 399 / 4, truncated.
        {"plain", {1000, 0, 0, 399}, 10, 2, 1000 + 997},
        // Wrapped: 0xFF + 0x100000 − 0xFFF00 = 511 bytes.
        {"wrapped", {1000, 0, 0xFFF00, 0xFF}, 10, 2, 1000 + 10 * 511 / 4},
        {"rhtp 8-byte records", {1000, 0, 0, 799}, 10, 4, 1000 + 998},
        {"one-value records", {1000, 0, 100, 299}, 1, 1, 1000 + 99},
        // 17-bit period over a whole ring: far beyond 32 bits, saturates.
        {"saturates", {4000000000u, 0, 0, 0xFFFFF}, 131071, 1, 0xFFFFFFFFu},
        // A damaged table's addresses stay inside the ring's bounds.
        {"damaged addresses", {1000, 0, 0xFFFFFFFFu, 0}, 10, 2, 1000},
        {"no record size", {1000, 0, 0, 399}, 10, 0, 1000},
    };
    for (const EndCase& c : cases)
        EXPECT_EQ(measure::sessionEndTime(c.info, c.period, c.valueCount), c.expectedEnd) << c.name;
}

TEST(SessionTiming, RecordTimeAndCount)
{
    const SessionInfo info{4294967000u, 0, 0, 0};
    // Beyond 32 bits nothing wraps round to 1970.
    EXPECT_EQ(measure::recordTime(info, 131071, 3), 4294967000ll + 3ll * 131071);
    EXPECT_EQ(measure::clockDateTime(measure::recordTime(info, 131071, 3)).toSecsSinceEpoch(),
              4294967000ll + 3ll * 131071);
    EXPECT_EQ(measure::clockDateTime(0x100000000ll).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
              QStringLiteral("2106-02-07T06:28:16"));

    SessionStore store;
    store.sessions.emplace_back(QByteArray(401, '\x01')); // trailing byte ignored
    store.sessions.emplace_back(QByteArray(16, '\x02'));
    EXPECT_EQ(measure::recordCountOf(store, 2, 0), 100u);
    EXPECT_EQ(measure::recordCountOf(store, 4, 1), 2u); // "RHTP": 8-byte records
    EXPECT_EQ(measure::recordCountOf(store, 2, 2), 0u); // no such session
    EXPECT_EQ(measure::recordCountOf(store, 0, 0), 0u);
}

TEST(SessionTiming, RhtpPressureIsTheFourthValue)
{
    QByteArray bytes;
    for (std::uint16_t v : {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888})
        bytes.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8));
    const SESSION s(bytes);
    EXPECT_EQ(s.recordCount(4), 2u);
    EXPECT_EQ(s.rawValue(1, 4, 3), 0x8888);
    EXPECT_EQ(s.rawValue(0, 4, 3), 0x4444);
}

TEST(SessionTiming, RangeLengthMatchesTheMemoryRead)
{
    EXPECT_EQ(measure::rangeLength(0x100, 0x13F), 64u);
    EXPECT_EQ(measure::rangeLength(0xFFFC0, 0x1F), 96u);
    EXPECT_EQ(measure::rangeLength(5, 5), 0u);
}

TEST(SessionSummary, RowsEndTimesAndTheActiveSession)
{
    VirtualHidBackend none(false);
    Dorvat dorvat(none);
    dorvat.valueCount = 2;
    dorvat.period = 10;
    dorvat.sessionCount = 2;
    dorvat.sessionInfo[0] = {1000, 0, 0, 399};
    dorvat.sessionInfo[1] = {5000, 77, 400, 403};
    SessionStore store;
    store.sessions.emplace_back(QByteArray(400, 0));
    store.sessions.emplace_back(QByteArray(8 * 4 + 3, 0));

    dorvat.loggerState = Dorvat::StateOff;
    std::vector<measure::SessionSummaryRow> rows = measure::summarizeSessions(dorvat, store);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].records, 100u);
    EXPECT_EQ(rows[0].endTime, 1997u);
    EXPECT_EQ(dorvat.sessionInfo[0].endTime, 1997u);
    EXPECT_FALSE(rows[1].active);
    // The last entry's end address may not be final (a table read while recording, as a data
    // file keeps it): the last session ends where its 35 bytes end.
    EXPECT_EQ(dorvat.sessionInfo[1].endTime, 5000u + 10 * 34 / 4);

    // While recording, the last session has no end yet and keeps the stored one.
    dorvat.loggerState = Dorvat::StateOn;
    dorvat.sessionInfo[1].endTime = 77;
    rows = measure::summarizeSessions(dorvat, store);
    EXPECT_TRUE(rows[1].active);
    EXPECT_FALSE(rows[0].active);
    EXPECT_EQ(rows[1].records, 8u);
    EXPECT_EQ(dorvat.sessionInfo[1].endTime, 77u);

    // A table counting more sessions than are held gives rows for those held only.
    dorvat.sessionCount = 30;
    EXPECT_EQ(measure::summarizeSessions(dorvat, store).size(), 2u);
}
