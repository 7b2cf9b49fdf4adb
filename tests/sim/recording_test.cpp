// Recording: records at the period into the ring, the session table (the running session's end
// final only when it stops), wrap-around,
// cyclic versus until-full, start by button and by time, alarm flags.
#include "SimWire.h"
#include "sim/Fletcher16.h"
#include "sim/RawCodes.h"

namespace {

// This fixed clock value gives every setup a known start instant.
constexpr std::uint32_t kT0 = 1705320000;

// The period defaults to 10 s, so the records of a started logger fall at kT0, kT0+10, and so on.
VirtualLoggerSetup setupOf(std::uint8_t type, std::uint32_t period = 10)
{
    VirtualLoggerSetup s;
    s.typeCode = type;
    s.period = period;
    s.clock = kT0;
    return s;
}

// Reads one record as the model's valueCount little-endian 16-bit values at consecutive addresses.
// Type 2 has two values, so its records are 4 bytes long.
std::vector<std::uint16_t> recordAt(const VirtualLogger& logger, std::uint32_t address)
{
    std::vector<std::uint16_t> values;
    for (int i = 0; i < logger.model().valueCount(); ++i) {
        const std::uint32_t a = address + 2 * static_cast<std::uint32_t>(i);
        values.push_back(static_cast<std::uint16_t>(logger.ring().at(a) | logger.ring().at(a + 1) << 8));
    }
    return values;
}

// Reads the 256-byte table through command 25. Entries are 12 bytes starting at offset 2 and hold
// first, last and start time as little-endian 32-bit values, so entry 1 begins at offset 14.
sim::SessionEntry tableEntry(VirtualLogger& logger, int index)
{
    const auto table = readBlock(logger, 25, 256);
    // The top byte is widened to uint32 before the shift by 24, which keeps the result out of a
    // signed int's sign bit.
    const auto at = [&](std::size_t o) { return table[o] | table[o + 1] << 8 | table[o + 2] << 16 | std::uint32_t(table[o + 3]) << 24; };
    const std::size_t base = 2 + 12 * static_cast<std::size_t>(index);
    return {at(base), at(base + 4), at(base + 8)};
}

} // namespace

TEST(SimRecording, RecordsFallOnStartPlusPeriods)
{
    VirtualLogger logger(setupOf(2));
    setState(logger, 2);
    // A status of 2 means recording in these tests and 1 means stopped.
    EXPECT_EQ(ask(logger, 11)[3], 2);
    EXPECT_EQ(logger.config().lastStart(), kT0);
    // Record 0 is taken at the start, so 9 s later there is one record and at 10 s two. After 45 s
    // the records at 0, 10, 20, 30 and 40 give five.
    logger.advance(9);
    EXPECT_EQ(logger.recordCounter(), 1u); // record 0 at the start itself
    logger.advance(1);
    EXPECT_EQ(logger.recordCounter(), 2u);
    logger.advance(35);
    EXPECT_EQ(logger.recordCounter(), 5u);

    const auto table = readBlock(logger, 25, 256);
    EXPECT_EQ(table[0], 252);
    // Byte 1 counts the sessions.
    EXPECT_EQ(table[1], 1);
    EXPECT_TRUE(sim::hasValidFletcher16(table.data(), table.size()));
    const sim::SessionEntry e = tableEntry(logger, 0);
    EXPECT_EQ(e.first, 0u);
    EXPECT_EQ(e.last, 0u) << "the running session's end is not final until it stops";
    EXPECT_EQ(e.startTime, kT0);
    for (std::uint32_t k = 0; k < 5; ++k)
        EXPECT_EQ(recordAt(logger, 4 * k), logger.signal().rawAt(kT0 + 10 * k)) << k;

    setState(logger, 1);
    logger.advance(100);
    EXPECT_EQ(logger.recordCounter(), 5u);
    EXPECT_EQ(ask(logger, 11)[3], 1);
    // After the stop, last is the address of the final record byte: 5 records · 4 bytes - 1 = 19.
    EXPECT_EQ(tableEntry(logger, 0).last, 5u * 4 - 1);
}

TEST(SimRecording, WritesWrapAtTheRingEnd)
{
    VirtualLogger logger(setupOf(2));
    // One record fills 0xFFFF8 to 0xFFFFB, and the call reports one record added.
    ASSERT_EQ(logger.addSessionAt(0xFFFF8, kT0 - 1000, 1), 1u);
    setState(logger, 2); // the next session starts at 0xFFFFC
    logger.advance(30);  // 4 records: 0xFFFFC..0xFFFFF, then 0..11
    const sim::SessionEntry e = tableEntry(logger, 1);
    EXPECT_EQ(e.first, 0xFFFFCu);
    EXPECT_EQ(e.last, e.first); // stale while recording: only the counter tells the end
    // Address 0 holds record 1 at kT0+10, since record 0 took the last four bytes of the ring.
    EXPECT_EQ(recordAt(logger, 0), logger.signal().rawAt(kT0 + 10));
    EXPECT_EQ(recordAt(logger, 8), logger.signal().rawAt(kT0 + 30));
    // Byte 7 holds the counter, after the two 16-bit values. Worked example: 0xFFFFC + 4·4 - 1 =
    // 0x10000B, and masking to 20 bits gives 0x00000B.
    const std::uint32_t computed = (e.first + u32At(ask(logger, 9), 7) * 4 - 1) & 0xFFFFF;
    EXPECT_EQ(computed, 0x00000Bu);
    // Once stopped, the table's end agrees with the computed one.
    setState(logger, 1);
    EXPECT_EQ(tableEntry(logger, 1).last, computed);
}

TEST(SimRecording, CyclicRingKeepsTheNewestMegabyte)
{
    // Type 1 records are 2 bytes, so 0x80000 of them fill the ring. Ten records past that, the ten
    // oldest are gone: first moves to 20, last wraps to 19, and the start time moves 10 periods
    // on.
    VirtualLogger logger(setupOf(1, 1));
    EXPECT_EQ(logger.addSession(kT0, 0x80000 + 10), 0x80000u);
    const sim::SessionEntry e = logger.sessionTable().entry(0);
    EXPECT_EQ(e.first, 20u);
    EXPECT_EQ(e.last, 19u);
    EXPECT_EQ(e.startTime, kT0 + 10);
    EXPECT_EQ(recordAt(logger, e.first), logger.signal().rawAt(e.startTime));
}

TEST(SimRecording, OverwrittenOlderSessionsShrinkThenGo)
{
    // Records are 4 bytes here, so 0x10000 records take 0x40000 bytes and 0x30000 records take the
    // remaining 0xC0000.
    VirtualLogger logger(setupOf(2, 1));
    logger.addSession(kT0, 0x10000);                 // 0 .. 0x3FFFF
    logger.addSession(kT0 + 0x20000, 0x30000);       // 0x40000 .. 0xFFFFF, ring full
    // Worked example: 0x100 records take 0x400 bytes, so the oldest session loses its first 0x100
    // records and starts 0x100 s later.
    logger.addSession(kT0 + 0x60000, 0x100);         // overwrites 0 .. 0x3FF
    sim::SessionTable& t = logger.sessionTable();
    ASSERT_EQ(t.count(), 3);
    EXPECT_EQ(t.entry(0).first, 0x400u);
    EXPECT_EQ(t.entry(0).startTime, kT0 + 0x100);
    // 0x40000 more bytes cover 0x400 to 0x403FF. That removes the whole first session and the
    // first 0x400 bytes of the second, so the second now starts at 0x40400.
    logger.addSession(kT0 + 0x70000, 0x10000);       // the first one is gone
    ASSERT_EQ(t.count(), 3);
    EXPECT_EQ(t.entry(0).first, 0x40400u);
    EXPECT_TRUE(t.checksumValid());
}

TEST(SimRecording, UntilFullStopsWhenTheRingIsFull)
{
    // Type 9 has four values and so 8-byte records. Record type 1 is the until-full mode.
    VirtualLoggerSetup s = setupOf(9, 1);
    s.recordType = 1;
    VirtualLogger logger(s);
    EXPECT_EQ(logger.addSession(kT0, 0x20000 + 5), 0x20000u); // 8-byte records fill 1 MiB
    logger.sessionTable().clear();
    // Leaves room for exactly three records before the end of memory.
    logger.addSessionAt(0, kT0, 0x20000 - 3);
    setState(logger, 2);
    logger.advance(100);
    // Three records fill the gap up to 0xFFFFF, and the logger stops on its own.
    EXPECT_EQ(logger.state(), 1); // off again: no room
    EXPECT_EQ(logger.sessionTable().entry(1).last, 0xFFFFFu);
    EXPECT_EQ(logger.recordCounter(), 3u);
}

TEST(SimRecording, TwentyOneSessionsAtMost)
{
    VirtualLogger logger(setupOf(1));
    // Fills the table to its 21-entry limit before a start.
    logger.fillSessions(21, 10, kT0, 50);
    EXPECT_EQ(logger.sessionTable().count(), 21);
    const std::uint32_t second = logger.sessionTable().entry(1).startTime;
    setState(logger, 2); // cyclic: the oldest entry makes room
    EXPECT_EQ(logger.sessionTable().count(), 21);
    EXPECT_EQ(logger.sessionTable().entry(0).startTime, second);
    EXPECT_EQ(logger.sessionTable().entry(20).startTime, logger.clock());

    VirtualLoggerSetup s = setupOf(1);
    s.recordType = 1;
    // The same setup in until-full mode instead of cyclic.
    VirtualLogger full(s);
    full.fillSessions(22, 10, kT0, 50);
    EXPECT_EQ(full.sessionTable().count(), 21);
    setState(full, 2); // until full: no new session
    // With no free entry, the start is refused and the logger stays stopped.
    EXPECT_EQ(full.state(), 1);
}

TEST(SimRecording, StartAndStopByTime)
{
    // A start type of 0 makes the logger wait for the start time, and state 3 is the waiting
    // state.
    VirtualLoggerSetup s = setupOf(1);
    s.startType = 0;
    s.startTime = kT0 + 100;
    s.endTime = kT0 + 200;
    VirtualLogger logger(s);
    setState(logger, 3);
    logger.advance(99);
    EXPECT_EQ(logger.state(), 3);
    logger.advance(1);
    EXPECT_EQ(logger.state(), 2);
    EXPECT_EQ(logger.sessionTable().entry(0).startTime, kT0 + 100);
    logger.advance(150);
    EXPECT_EQ(logger.state(), 1);
    // Records fall at kT0+100 through kT0+190 every 10 s, and the logger stops at kT0+200, before
    // a record there: ten records.
    EXPECT_EQ(logger.recordCounter(), 10u); // kT0+100 .. kT0+190

    // A restart re-arms a logger whose schedule lies ahead; one whose schedule is over stays off.
    logger.config().setU32(sim::ConfigImage::kStartTime, kT0 + 1000);
    logger.config().setU32(sim::ConfigImage::kEndTime, kT0 + 2000);
    // Command 8 is the restart: with the new start time still ahead, the logger waits again.
    ask(logger, 8);
    EXPECT_EQ(logger.state(), 3);
    // The clock now reads kT0+250. This end lies before the kT0+1000 start, and asking for state 3
    // leaves the logger off.
    logger.config().setU32(sim::ConfigImage::kEndTime, kT0 + 300);
    setState(logger, 3);
    EXPECT_EQ(logger.state(), 1);
}

TEST(SimRecording, ButtonStartWaitsForTheDelay)
{
    VirtualLoggerSetup s = setupOf(1);
    // Extended identification with extFlags 0x04 selects the delayed-start layout, as the layout
    // cases in the wire tests show.
    s.idFlags = 0x08;
    s.extFlags = 0x04;
    s.startDelayMinutes = 2;
    VirtualLogger logger(s);
    setState(logger, 3);
    logger.advance(60);
    EXPECT_EQ(logger.state(), 3);
    logger.pressButton();
    logger.advance(119);
    EXPECT_EQ(logger.state(), 3);
    logger.advance(1);
    EXPECT_EQ(logger.state(), 2);
    // The button is pressed at kT0+60, and the 2-minute delay moves the start to kT0+180.
    EXPECT_EQ(logger.config().lastStart(), kT0 + 180);
}

TEST(SimRecording, ProgramEmptyingTheTableLeavesMemoryAlone)
{
    // The session's records are in the ring before the table is emptied, so the ring comparison
    // proves that erasing the table does not clear memory.
    VirtualLogger logger(setupOf(2));
    logger.addSession(kT0 - 1000, 50);
    const auto before = logger.ring().bytes();
    setState(logger, 1);
    std::vector<std::uint8_t> empty(256, 0);
    empty[0] = 252;
    sim::sealWithFletcher16(empty.data(), empty.size());
    // Command 26 writes the table, and the write is stored exactly as sent.
    writeBlock(logger, 26, empty);
    const auto table = readBlock(logger, 25, 256);
    EXPECT_EQ(table, empty);
    EXPECT_EQ(logger.ring().bytes(), before);
}

TEST(SimRecording, AlarmFlagsAfterAllowedPeriods)
{
    // Type 2 with the alarm flag uses the 81-byte layout C.
    VirtualLoggerSetup s = setupOf(2);
    s.idFlags = 0x08;
    s.extFlags = 0x01;
    VirtualLogger logger(s);
    logger.signal().channel(0) = {30, 0, 0, 0};  // always above 25 °C
    logger.signal().channel(1) = {20, 0, 0, 0};  // always below 40 %
    logger.config().setRhtLimitCodes(0x8000, sim::rawcodes::rhtTempLimitCode(25), sim::rawcodes::rhtHumLimitCode(40),
                                     0x8000, 0, 1);
    setState(logger, 2); // record 0
    // The mask 0x3C keeps four alarm bits. The humidity-low bit 0x10 is set by record 0 itself.
    EXPECT_EQ(logger.config().alarmFlags() & 0x3C, 0x10); // humidity low at once
    logger.advance(10);
    // The temperature-high bit 0x08 appears only after one more period, giving 0x18.
    EXPECT_EQ(logger.config().alarmFlags() & 0x3C, 0x18); // temperature high after 1 period
    const auto block = readBlock(logger, 21, 81);
    // The same flags appear at byte 54 of the configuration read back through command 21, and that
    // block is still sealed.
    EXPECT_EQ(block[54] & 0x3C, 0x18);
    EXPECT_TRUE(sim::hasValidFletcher16(block.data(), block.size()));
}

TEST(SimRecording, RawValuesArePlausible)
{
    // One record per model at a fixed instant, decoded roughly as the program would.
    VirtualLogger t(setupOf(1));
    // The type 1 value is in sixteenths and should decode to about 21 degrees.
    EXPECT_NEAR(sim::rawcodes::decodeSixteenth(t.signal().rawAt(kT0)[0]), 21, 4);
    VirtualLoggerSetup rht = setupOf(2);
    rht.idFlags = 0x60;
    const auto r = VirtualLogger(rht).signal().rawAt(kT0);
    // The two RHT channels go through linear formulas and should give roughly 21 degrees and 45
    // percent humidity.
    EXPECT_NEAR(175.72 * r[0] / 65536 - 46.85, 21, 4);
    EXPECT_NEAR(125.0 * r[1] / 65536 - 6, 45, 11);
    VirtualLogger pt(setupOf(3));
    // The expected value is 1000·(1 + 3.9083e-3·60) ≈ 1234.5, and the raw code is scaled by
    // 41000/65536 in 0.1 steps before the comparison.
    EXPECT_NEAR(std::floor(pt.signal().rawAt(kT0)[0] * 41000.0 / 65536) * 0.1, 1000 * (1 + 3.9083e-3 * 60), 25);
}
