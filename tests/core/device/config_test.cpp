#include "DeviceFixture.h"

#include "core/device/Checksum.h"

#include <numeric>

namespace {

struct Identity
{
    std::uint8_t type, idFlags, extFlags;
    cfg::Layout layout;
    std::size_t length;
};

// Identification answers and the layout each one selects.
const Identity kIdentities[] = {
    {1, 0x00, 0x01, cfg::Layout::A, 69}, // extension flag missing
    {1, 0x08, 0x01, cfg::Layout::B, 77},
    {3, 0x08, 0x01, cfg::Layout::B, 77},
    {2, 0x08, 0x01, cfg::Layout::C, 81},
    {1, 0x08, 0x05, cfg::Layout::D, 69}, // delay wins over the alarm variant
    {4, 0x08, 0x04, cfg::Layout::D, 69},
    {4, 0x08, 0x01, cfg::Layout::A, 69}, // no alarm variant for "K"
    {6, 0x08, 0x02, cfg::Layout::A, 69},
};

std::vector<std::uint8_t> sampleImage(std::size_t length, std::uint32_t manufactureDate)
{
    std::vector<std::uint8_t> image(length);
    for (std::size_t i = 0; i < length; ++i)
        image[i] = static_cast<std::uint8_t>(i * 37 + 11);
    le::putU32(image.data() + cfg::manufactureDate.offset, manufactureDate);
    sealWithChecksum(image.data(), image.size());
    return image;
}

} // namespace

class ConfigTest : public DeviceTest
{
protected:
    void identifyAs(const Identity& id)
    {
        logger.identity = {id.type, id.idFlags, id.extFlags, 0x77};
        ASSERT_EQ(dorvat.identifyLogger(), IoStatus::Ok);
    }
};

TEST_F(ConfigTest, IdentificationSelectsTheLayout)
{
    for (const Identity& id : kIdentities) {
        identifyAs(id);
        EXPECT_EQ(dorvat.layout(), id.layout) << int(id.type) << '/' << int(id.extFlags);
        EXPECT_EQ(dorvat.extByte, id.idFlags & 0x08 ? 0x77 : 0);
        logger.blocks[21] = sampleImage(id.length, 0);
        line().requests.clear();
        ASSERT_EQ(dorvat.readConfig(), IoStatus::Ok);
        std::size_t bytes = 0;
        for (const auto& f : framing())
            bytes += f[2];
        EXPECT_EQ(bytes, id.length);
    }
}

TEST_F(ConfigTest, ModelCountsAndSuffix)
{
    struct Case
    {
        std::uint8_t type, idFlags, extFlags;
        std::uint32_t channels, values;
        const char* name;
    };
    const Case cases[] = {
        {1, 0, 0, 1, 1, "T"},       {9, 0, 0, 3, 4, "RHTP"},
        {42, 0, 0, 3, 3, "UNDEF"},  // unknown: unchanged from the previous logger
        {5, 0, 0, 2, 2, "MA"},      // two whatever came before: the file holds two per record
        {2, 0x08, 0x02, 2, 2, "RHT-C"}, {9, 0, 0, 3, 4, "RHTP"}, {7, 0, 0x02, 2, 2, "2MV"},
        {42, 0, 0, 2, 2, "UNDEF"},
    };
    for (const Case& c : cases) {
        logger.identity = {c.type, c.idFlags, c.extFlags, 0};
        ASSERT_EQ(dorvat.identifyLogger(), IoStatus::Ok);
        EXPECT_EQ(dorvat.channelCount, c.channels) << c.name;
        EXPECT_EQ(dorvat.valueCount, c.values) << c.name;
        EXPECT_EQ(dorvat.modelName(), QString::fromLatin1(c.name));
    }
}

TEST_F(ConfigTest, WriteBackIsByteIdenticalExceptPeriodHigh)
{
    for (const Identity& id : kIdentities) {
        identifyAs(id);
        std::vector<std::uint8_t> image = sampleImage(id.length, 1600000000);
        image[cfg::periodHigh.offset] |= 0x01;
        sealWithChecksum(image.data(), image.size());
        logger.blocks[21] = image;
        logger.written.clear();
        ASSERT_EQ(dorvat.readConfig(), IoStatus::Ok);
        ASSERT_EQ(dorvat.writeConfig(), IoStatus::Ok);

        std::vector<std::uint8_t> expected = image;
        if (id.layout != cfg::Layout::D) // the whole word becomes exactly 1
            le::putU32(expected.data() + cfg::periodHigh.offset, 1);
        sealWithChecksum(expected.data(), expected.size());
        EXPECT_EQ(logger.written[22], expected) << int(id.type) << '/' << int(id.extFlags);
    }
}

TEST_F(ConfigTest, PeriodHighBitOnlyAfterTheCutoff)
{
    struct Case
    {
        std::uint8_t extFlags; // 0: layout A, 4: layout D
        std::uint32_t manufactureDate;
        std::uint8_t byte50;
        std::uint32_t period;
    };
    const Case cases[] = {
        {0, 1530403200, 0x01, 1000}, {0, 1530403201, 0x01, 66536}, {0, 1530403201, 0xFE, 1000},
        {4, 1530403200, 0x01, 1000}, {4, 1530403201, 0x03, 66536}, {4, 1530403201, 0x02, 1000},
    };
    for (const Case& c : cases) {
        identifyAs({1, 0x08, c.extFlags, cfg::Layout::A, 69});
        std::vector<std::uint8_t> image = sampleImage(69, c.manufactureDate);
        le::putU16(image.data() + cfg::periodLow.offset, 1000);
        image[50] = c.byte50;
        logger.blocks[21] = image;
        ASSERT_EQ(dorvat.readConfig(), IoStatus::Ok);
        EXPECT_EQ(dorvat.period, c.period) << c.manufactureDate << ' ' << int(c.byte50);
    }
}

TEST_F(ConfigTest, PeriodBeyond17BitsIsDropped)
{
    identifyAs(kIdentities[0]);
    dorvat.period = 0x3ABCD;
    ASSERT_EQ(dorvat.writeConfig(), IoStatus::Ok);
    EXPECT_EQ(le::u16(logger.written[22].data() + 5), 0xABCD);
    EXPECT_EQ(le::u32(logger.written[22].data() + 50), 1u);
}

TEST_F(ConfigTest, TwentyCharacterNameRoundTrip)
{
    const QByteArray name("ABCDEFGHIJKLMNOPQRST");
    for (const Identity& id : kIdentities) {
        identifyAs(id);
        dorvat.config.fill(0);
        cfg::setName(dorvat.config, name + "XYZ"); // longer texts are cut at 20
        field::set(dorvat.config, cfg::clockCorrection, 0x5A);
        logger.written.clear();
        ASSERT_EQ(dorvat.writeConfig(), IoStatus::Ok);

        logger.blocks[21] = logger.written[22];
        dorvat.config.fill(0xFF);
        ASSERT_EQ(dorvat.readConfig(), IoStatus::Ok);
        EXPECT_EQ(cfg::name(dorvat.config), name);
        EXPECT_EQ(field::get(dorvat.config, cfg::clockCorrection), 0x5A);
    }
}

TEST_F(ConfigTest, VariantFieldsAndIndication)
{
    identifyAs({2, 0x08, 0x01, cfg::Layout::C, 81});
    std::vector<std::uint8_t> image = sampleImage(81, 0);
    image[54] = 0x2D; // indication on, two violation bits
    le::putU16(image.data() + 59, 0x8000);
    logger.blocks[21] = image;
    ASSERT_EQ(dorvat.readConfig(), IoStatus::Ok);
    EXPECT_EQ(field::get(dorvat.config, cfg::indication), 1);
    EXPECT_EQ(field::get(dorvat.configRHT, cfg::c::humLowLimit), std::uint16_t{0x8000} /* no limit */);
    EXPECT_EQ(field::get(dorvat.config, cfg::cfgWord55), le::u32(image.data() + 67));

    field::set(dorvat.config, cfg::indication, 0);
    ASSERT_EQ(dorvat.writeConfig(), IoStatus::Ok);
    EXPECT_EQ(logger.written[22][54], 0x2C); // bit 0 follows indication, the rest stays
}

// A logger with both the alarm and the delay bit has no room for limits in its layout D block: its
// alarm image shows none, and the block moves to the alarm layout and back without loss.
TEST_F(ConfigTest, AlarmAndDelayVariantHoldsNoLimits)
{
    struct Case
    {
        std::uint8_t type;
        cfg::Layout alarm;
        std::uint16_t unsetLow, unsetHigh; // B: low/high; C: temperature, then humidity checked below
    };
    const Case cases[] = {
        {1, cfg::Layout::B, 7024, 7024},
        {3, cfg::Layout::B, 0, 0},
        {2, cfg::Layout::C, 0x8000, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        dorvat.configT.fill(0x33);
        dorvat.configRHT.fill(0x33);
        identifyAs({c.type, 0x08, 0x05, cfg::Layout::D, 69});
        std::vector<std::uint8_t> image = sampleImage(cfg::kLengthD, 1600000000);
        image[cfg::d::periodBits.offset] = 0x01;
        image[cfg::d::startDelay.offset] = 5;
        image[cfg::indication.offset] = 1;
        sealWithChecksum(image.data(), image.size());
        logger.blocks[21] = image;
        ASSERT_EQ(dorvat.readConfig(), IoStatus::Ok);
        ASSERT_EQ(dorvat.alarmLayout(), c.alarm);
        EXPECT_EQ(field::get(dorvat.configDelay, cfg::d::startDelay), 5);
        EXPECT_EQ(dorvat.period, field::get(dorvat.config, cfg::periodLow) + 65536u);

        const std::span<std::uint8_t> alarm = dorvat.layoutImage(c.alarm);
        if (c.alarm == cfg::Layout::B) {
            EXPECT_EQ(std::uint16_t(field::get(alarm, cfg::b::lowLimit)), c.unsetLow);
            EXPECT_EQ(std::uint16_t(field::get(alarm, cfg::b::highLimit)), c.unsetHigh);
            EXPECT_EQ(field::get(alarm, cfg::b::lowLimitTime), 0);
            EXPECT_EQ(field::get(alarm, cfg::b::highLimitTime), 0);
        } else {
            for (const field::U16 f : {cfg::c::tempLowLimit, cfg::c::tempHighLimit, cfg::c::humLowLimit,
                                       cfg::c::humHighLimit})
                EXPECT_EQ(field::get(alarm, f), 0x8000);
            EXPECT_EQ(field::get(alarm, cfg::c::lowLimitTime), 0);
        }
        EXPECT_EQ(field::get(alarm, cfg::b::alarmFlags), cfg::kFlagIndication);
        EXPECT_EQ(checksum(alarm.data(), alarm.size() - 2), le::u16(alarm.data() + alarm.size() - 2));

        cfg::ImageD back{};
        cfg::delayImageFromAlarm(c.alarm, alarm, back);
        EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()), image);
    }
}
