// One glitch of the virtual logger at each request of the identification in turn, for every model
// with an adjustment block the data file carries: the identification overcomes it and holds
// exactly what the logger holds, or it fails and keeps what was held before.
#include "LoggerRig.h"

#include "core/device/AdjustmentLayout.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace {

VirtualLoggerSetup setupOf(std::uint8_t typeCode)
{
    VirtualLoggerSetup setup;
    setup.typeCode = typeCode;
    return setup;
}

// The logger's block with a coefficient set by a user, so that it differs from any default.
void adjust(VirtualLogger& logger, float value)
{
    const std::uint8_t typeCode = logger.setup().typeCode;
    const std::size_t offset = typeCode == 6 ? adj::pt::outputLow.offset
                             : typeCode == 9 ? adj::rhtp::pressureOffset.offset
                                             : adj::k::userOffset.offset; // "2Pt" and "K" alike
    logger.adjustment().setFloat(offset, value);
    logger.adjustment().seal();
}

bool holdsLoggerBlock(Dorvat& dorvat, const VirtualLogger& logger)
{
    const std::span<std::uint8_t> image = dorvat.adjustmentImage();
    const std::vector<std::uint8_t>& block = logger.adjustment().bytes();
    return std::equal(image.begin(), image.end(), block.begin(), block.end());
}

const std::uint8_t kModels[] = {3, 4, 6, 9};

} // namespace

TEST(IdentificationFaultSweep, AGlitchAtAnyRequestIsOvercome)
{
    for (const std::uint8_t typeCode : kModels) {
        LoggerRig clean(setupOf(typeCode));
        ASSERT_TRUE(clean.connect());
        const std::uint64_t requests = clean.logger->requestsSeen();
        for (const Fault fault : {Fault::WrongLengths, Fault::ShortAnswer, Fault::Garbled}) {
            for (std::uint64_t at = 0; at < requests; ++at) {
                SCOPED_TRACE(testing::Message() << "model " << int(typeCode) << ", fault " << int(fault)
                                                << ", request " << at + 1);
                LoggerRig rig(setupOf(typeCode));
                adjust(*rig.logger, 0.25f);
                rig.logger->scheduleFault(fault, at, 1);
                ASSERT_TRUE(rig.connect());
                EXPECT_TRUE(holdsLoggerBlock(*rig.dorvat, *rig.logger));
                EXPECT_EQ(rig.dorvat->config, clean.dorvat->config);
                EXPECT_FALSE(rig.dorvat->adjustmentUnknown);
            }
        }
    }
}

TEST(IdentificationFaultSweep, ABlockNotReadTwiceAlikeFailsAndKeepsWhatWasHeld)
{
    for (const std::uint8_t typeCode : kModels) {
        SCOPED_TRACE(int(typeCode));
        LoggerRig rig(setupOf(typeCode));
        adjust(*rig.logger, 0.25f);
        rig.logger->setRequestLogging(true);
        ASSERT_TRUE(rig.connect());
        const auto& log = rig.logger->requests();
        const auto firstRead = std::find_if(log.begin(), log.end(), [](const auto& r) { return r[1] == 23; });
        ASSERT_NE(firstRead, log.end());
        const std::uint64_t probe = static_cast<std::uint64_t>(firstRead - log.begin());
        const std::uint64_t perRead = static_cast<std::uint64_t>(log.end() - firstRead);
        const std::array<std::uint8_t, adj::kAreaSize> held = rig.dorvat->adjustment;
        const std::uint32_t serial = rig.dorvat->serialNumber;

        // The logger's block changed meanwhile; the re-identification gets a wrong length first, then
        // short answers only (the exchange asks each twice).
        adjust(*rig.logger, 0.5f);
        rig.logger->scheduleFault(Fault::WrongLengths, probe, 1);
        rig.logger->scheduleFault(Fault::ShortAnswer, probe + perRead, 2);
        EXPECT_EQ(rig.dorvat->identificationSequence(), IoStatus::Unexpected);
        EXPECT_EQ(rig.dorvat->adjustment, held);
        EXPECT_EQ(rig.dorvat->serialNumber, serial);

        rig.logger->clearFaults();
        ASSERT_EQ(rig.dorvat->identificationSequence(), IoStatus::Ok);
        EXPECT_TRUE(holdsLoggerBlock(*rig.dorvat, *rig.logger));
    }
}
