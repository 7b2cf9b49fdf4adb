// A logger that fails part-way through its identification leaves the device object as it was: the
// data held stays paired with the identity, configuration, period and adjustment block it came with.
#include "DeviceFixture.h"

#include "core/device/Checksum.h"

#include <QByteArray>

namespace {

// Everything the identification sequence may write, as bytes to compare.
QByteArray heldBytes(const Dorvat& d)
{
    QByteArray out;
    const auto add = [&out](const void* data, std::size_t size) {
        out.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    };
    const auto addValue = [&add](const auto& value) { add(&value, sizeof value); };
    addValue(d.typeCode);
    addValue(d.idFlags);
    addValue(d.extFlags);
    addValue(d.extByte);
    addValue(d.channelCount);
    addValue(d.valueCount);
    for (bool flag : {d.alarmVariantT, d.alarmVariant2Pt, d.alarmVariantRHT, d.delayVariant})
        addValue(flag);
    add(d.config.data(), d.config.size());
    add(d.configT.data(), d.configT.size());
    add(d.configRHT.data(), d.configRHT.size());
    add(d.configDelay.data(), d.configDelay.size());
    addValue(d.period);
    addValue(d.loggerState);
    addValue(d.loggerClock);
    addValue(d.serialNumber);
    add(d.firmwareBytes.data(), d.firmwareBytes.size());
    add(d.adjustment.data(), d.adjustment.size());
    return out;
}

// What a "T" logger read earlier (or a file opened) left in the device object.
void holdLoggerA(Dorvat& d)
{
    d.typeCode = 1;
    d.channelCount = d.valueCount = 1;
    for (std::size_t i = 0; i < d.config.size(); ++i)
        d.config[i] = static_cast<std::uint8_t>(i + 1);
    d.configT.fill(0x5A);
    d.period = 10;
    d.loggerState = Dorvat::StateOff;
    d.loggerClock = 1700000000;
    d.serialNumber = 4660;
    d.firmwareBytes = {'3', '2', 0, 0};
    d.adjustment.fill(0xA5);
}

} // namespace

class IdentificationTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // Logger B: a "2Pt" alarm variant with an adjustment block, so the sequence takes nine
        // exchanges: identify, two configuration chunks, state, clock, serial, firmware, the
        // adjustment length and the block.
        logger.identity = {3, 0x08, 0x01, 0x44};
        std::vector<std::uint8_t> config(cfg::kLengthB);
        for (std::size_t i = 0; i < config.size(); ++i)
            config[i] = static_cast<std::uint8_t>(200 - i);
        logger.blocks[21] = config;
        std::vector<std::uint8_t> adjustment(38, 0x11);
        adjustment[0] = 38;
        sealWithChecksum(adjustment.data(), adjustment.size());
        logger.blocks[23] = adjustment;
        logger.state = Dorvat::StateOn;
    }

    // Fails the exchange with the given number (from 1); 0 never fails.
    void failExchange(std::size_t number)
    {
        line().responder = [this, number](const Report& request, Report& answer) {
            if (line().requests.size() == number)
                return IoStatus::IoError;
            return logger.respond(request, answer);
        };
    }
};

TEST_F(IdentificationTest, FailingAtAnyExchangeRestoresTheHeldIdentity)
{
    constexpr std::size_t kExchanges = 9;
    for (std::size_t failing = 1; failing <= kExchanges; ++failing) {
        SCOPED_TRACE(failing);
        holdLoggerA(dorvat);
        const QByteArray before = heldBytes(dorvat);
        line().requests.clear();
        failExchange(failing);
        EXPECT_EQ(dorvat.identificationSequence(), IoStatus::IoError);
        EXPECT_EQ(line().requests.size(), failing);
        EXPECT_EQ(heldBytes(dorvat), before);
    }
}

TEST_F(IdentificationTest, ASuccessfulSequenceTakesEverythingOver)
{
    holdLoggerA(dorvat);
    const QByteArray before = heldBytes(dorvat);
    failExchange(0);
    ASSERT_EQ(dorvat.identificationSequence(), IoStatus::Ok);
    EXPECT_EQ(line().requests.size(), 9u);
    EXPECT_NE(heldBytes(dorvat), before);
    EXPECT_EQ(dorvat.typeCode, 3);
    EXPECT_EQ(dorvat.channelCount, 2u);
    EXPECT_EQ(dorvat.loggerState, Dorvat::StateOn);
    EXPECT_EQ(dorvat.adjustmentImage()[1], 0x11);
}
