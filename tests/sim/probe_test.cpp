/*
 * Checks three behaviours of the virtual logger. A probe reading overrides chosen current values
 * in the read-current answer and leaves recording alone. A written adjustment block is stored and
 * read back as sent. The clock-correction byte, together with a crystal drift, moves the simulated
 * clock by a predictable number of seconds per day. readCurrent and model are shared helpers; each
 * case builds its own logger, so no state carries between cases.
 */
#include "sim/RawCodes.h"
#include "tests/sim/SimWire.h"

#include <gtest/gtest.h>

namespace {

// Sends command 6, then decodes the answer to command 9 as little-endian 16-bit values starting at
// byte 3, two bytes per value. For example, a[3] = 0x10 and a[4] = 0x27 give 0x2710 = 10000. The
// caller must pass the model's value count, because the answer carries nothing else that would
// stop the loop.
std::vector<std::uint16_t> readCurrent(VirtualLogger& logger, int values)
{
    ask(logger, 6);
    const Report a = ask(logger, 9);
    std::vector<std::uint16_t> raw;
    for (int i = 0; i < values; ++i)
        raw.push_back(static_cast<std::uint16_t>(a[3 + 2 * i] | a[4 + 2 * i] << 8));
    return raw;
}

// Builds a setup that differs from the default only in the type code.
VirtualLoggerSetup model(std::uint8_t typeCode)
{
    VirtualLoggerSetup s;
    s.typeCode = typeCode;
    return s;
}

} // namespace

TEST(SimProbe, FreshMeasurementsAnswerWithTheProbe)
{
    struct Case
    {
        const char* name;
        std::uint8_t typeCode;
        int values;
        // Going by the cases: the first field is a pair for the 2Pt type, the second and third are
        // the K hot and cold temperatures, and the fourth is a raw code for the PT and RHTP types.
        // Any field left empty means that value stays as measured.
        sim::ProbeReading probe;
        std::vector<int> expected; // -1: from the signal model, left as measured
    };
    // Holds the raw codes the K case expects for a 1200 hot end and a 20 cold end.
    const auto [hot, cold] = sim::rawcodes::thermocouplePair(1200, 20);
    const Case cases[] = {
        {"2Pt both", 3, 2, {{0.0, 200.0}, {}, {}, {}}, {sim::rawcodes::platinumCode(0), sim::rawcodes::platinumCode(200)}},
        {"2Pt one", 3, 2, {{std::nullopt, 0.0}, {}, {}, {}}, {-1, sim::rawcodes::platinumCode(0)}},
        {"K", 4, 2, {{}, 1200.0, 20.0, {}}, {hot, cold}},
        {"PT", 6, 2, {{}, {}, {}, std::uint16_t{40000}}, {-1, 40000}},
        {"RHTP", 9, 4, {{}, {}, {}, std::uint16_t{37500}}, {-1, -1, -1, 37500}},
    };
    // For each case, the values are read before the probe, with the probe and after clearing it.
    // The clock is never advanced in between, so unprobed values must repeat exactly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualLogger logger(model(c.typeCode));
        const std::vector<std::uint16_t> before = readCurrent(logger, c.values);
        logger.setProbe(c.probe);
        const std::vector<std::uint16_t> probed = readCurrent(logger, c.values);
        for (int i = 0; i < c.values; ++i)
            EXPECT_EQ(probed[i], c.expected[i] < 0 ? before[i] : c.expected[i]) << i;
        logger.clearProbe();
        // Clearing the probe must bring back exactly the readings taken before it was set.
        EXPECT_EQ(readCurrent(logger, c.values), before);
    }
}

TEST(SimProbe, ProbeLeavesRecordsAlone)
{
    // The twin gets the same model, state and advance but no probe. Equal counters and equal ring
    // bytes show that the probe reaches only the current-value answer, never the stored records.
    VirtualLogger logger(model(3));
    VirtualLogger twin(model(3));
    logger.setProbe({{0.0, 0.0}, {}, {}, {}});
    for (VirtualLogger* l : {&logger, &twin}) {
        l->setState(2);
        l->advance(100);
    }
    EXPECT_EQ(logger.recordCounter(), twin.recordCounter());
    for (std::uint32_t a = 0; a < 40; ++a)
        EXPECT_EQ(logger.ring().at(a), twin.ring().at(a));
}

TEST(SimAdjustment, WrittenBlockIsKeptAndReturned)
{
    // Type 6 has a 79-byte adjustment block. The edited block is written back without resealing,
    // and the logger still keeps it byte for byte.
    VirtualLogger logger(model(6));
    std::vector<std::uint8_t> block = readBlock(logger, 23, 79);
    block[5] = 'X';
    block[70] = 0x42;
    writeBlock(logger, 24, block);
    EXPECT_EQ(logger.adjustment().bytes(), block);
    EXPECT_EQ(readBlock(logger, 23, 79), block);
}

TEST(SimClockDrift, CorrectionByteDriftsTheClock)
{
    struct Case
    {
        std::int8_t correction;
        double crystal;
        std::uint32_t days;
        // The seconds the clock should gain over the whole run beyond days·86400; negative means
        // lost.
        std::int64_t gained;
    };
    const Case cases[] = {
        {0, 0, 3, 0},
        {127, 0, 1, 22},     // 22.32 s/day
        {-128, 0, 2, -45},   // -22.5 s/day
        {28, -5, 10, 0},     // 4.92 s/day corrects a crystal losing 5 s/day: -0.78 s in 10 days
        {0, -6, 10, -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.correction);
        VirtualLogger logger;
        // The signed correction is stored as its two's-complement byte, so -128 becomes 0x80.
        logger.config().setByte(sim::ConfigImage::kClockCorrection, static_cast<std::uint8_t>(c.correction));
        // The crystal drift is in seconds per day: -6 over 10 days alone loses the 60 s of the
        // last case.
        logger.setCrystalDrift(c.crystal);
        const std::uint32_t start = logger.clock();
        // In hour steps: fractions of a second are carried over.
        for (std::uint32_t h = 0; h < c.days * 24; ++h)
            logger.advance(3600);
        // Worked example: correction -128 over 2 days must read 172800 - 45 = 172755 s after the
        // start.
        EXPECT_EQ(static_cast<std::int64_t>(logger.clock()) - start, std::int64_t{c.days} * 86400 + c.gained);
    }
}
