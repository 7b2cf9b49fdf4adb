// readCurrent answers the reading of the logger's latest measuring instant, so a program that asks
// on those instants sees exactly the records the logger stores.
#include "tests/sim/SimWire.h"

namespace {

std::vector<std::uint16_t> answeredValues(VirtualLogger& logger)
{
    const Report a = ask(logger, 9);
    std::vector<std::uint16_t> values;
    for (int i = 0; i < logger.model().valueCount(); ++i)
        values.push_back(static_cast<std::uint16_t>(a[3 + 2 * i] | a[4 + 2 * i] << 8));
    return values;
}

} // namespace

TEST(SimCurrentReading, FollowsTheMeasuringInstants)
{
    for (std::uint8_t type : {1, 2, 9}) {
        VirtualLoggerSetup s;
        s.typeCode = type;
        s.period = 7;
        VirtualLogger logger(s);
        logger.signal().channel(0) = {20, 5, 3, 0}; // noisy: every instant reads differently
        setState(logger, 2);
        const std::uint32_t start = logger.config().lastStart();
        for (std::uint32_t second = 1; second <= 30; ++second) {
            logger.advance(1);
            const std::uint32_t instant = start + (second / 7) * 7;
            EXPECT_EQ(answeredValues(logger), logger.signal().rawAt(instant))
                << int(type) << " at +" << second;
        }
    }
}
