#include "DeviceFixture.h"

#include "core/device/Checksum.h"

#include <functional>

namespace {

std::vector<std::uint8_t> block(std::size_t length, std::uint8_t reportedLength, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 3);
    bytes[0] = reportedLength;
    return bytes;
}

} // namespace

class AdjustmentTest : public DeviceTest
{
protected:
    void identifyAs(std::uint8_t type)
    {
        logger.identity = {type, 0, 0, 0};
        ASSERT_EQ(dorvat.identifyLogger(), IoStatus::Ok);
        line().requests.clear();
    }
};

TEST_F(AdjustmentTest, PtBlockIsProbedThenReadAndWrittenIn56And23)
{
    identifyAs(6);
    std::vector<std::uint8_t> pt = block(79, 79, 5);
    sealWithChecksum(pt.data(), pt.size());
    logger.blocks[23] = pt;
    ASSERT_EQ(dorvat.readAdjustmentBlock(), IoStatus::Ok);
    EXPECT_EQ(framing(), (std::vector<std::array<int, 3>>{{23, 0, 1}, {23, 0, 56}, {23, 56, 23}}));
    const std::span<std::uint8_t> image = dorvat.adjustmentImage();
    ASSERT_EQ(image.size(), 79u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), pt.begin()));

    line().requests.clear();
    ASSERT_EQ(dorvat.writeAdjustmentBlock(), IoStatus::Ok);
    // Written, then read back to be compared.
    EXPECT_EQ(framing(), (std::vector<std::array<int, 3>>{{24, 0, 56}, {24, 56, 23}, {23, 0, 56}, {23, 56, 23}}));
    EXPECT_EQ(logger.written[24], pt);
}

TEST_F(AdjustmentTest, ReadingOneModelLeavesTheOtherImagesAlone)
{
    dorvat.adjustment.fill(0xAA);
    identifyAs(4);
    const std::vector<std::uint8_t> k = block(30, 30, 1);
    logger.blocks[23] = k;
    ASSERT_EQ(dorvat.readAdjustmentBlock(), IoStatus::Ok);
    for (const std::uint8_t other : {3, 1, 2, 6, 9}) {
        const std::span<std::uint8_t> image = dorvat.adjustmentImage(other);
        EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](auto b) { return b == 0xAA; })) << int(other);
    }
    const std::span<std::uint8_t> image = dorvat.adjustmentImage(4);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), k.begin()));
}

TEST_F(AdjustmentTest, WrongAnswersAreAskedOnceMoreAndNeverTaken)
{
    // Damages the answers of the block reads: `attempt` counts the probes (1 = the first read).
    using Damage = std::function<void(int attempt, const Report& request, Report& answer)>;
    const auto probe = [](const Report& r) { return r[3] == 0 && r[4] == 1; };
    const auto chunk = [probe](const Report& r) { return !probe(r); };
    std::vector<std::uint8_t> good = block(30, 30, 1);
    sealWithChecksum(good.data(), good.size());
    std::vector<std::uint8_t> damagedChecksum = good;
    damagedChecksum[28] ^= 0x40;
    std::vector<std::uint8_t> otherLength = good;
    otherLength[0] = 9;

    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> held; // what the logger holds
        Damage damage;
        IoStatus status;
        int probes;
        bool imageIsHeld; // else the image is left as it was
    };
    const Case cases[] = {
        {"sound", good, {}, IoStatus::Ok, 1, true},
        {"probe reports 200 once", good,
         [probe](int a, const Report& q, Report& r) { if (a == 1 && probe(q)) r[4] = 200; }, IoStatus::Ok, 2, true},
        {"length byte 0 once", good,
         [chunk](int a, const Report& q, Report& r) { if (a == 1 && chunk(q)) r[4] = 0; }, IoStatus::Ok, 2, true},
        {"a data byte once", good,
         [chunk](int a, const Report& q, Report& r) { if (a == 1 && chunk(q)) r[4 + 10] ^= 1; }, IoStatus::Ok, 2, true},
        {"wrong twice, not alike", good,
         [chunk](int a, const Report& q, Report& r) { if (chunk(q)) r[4 + 10 + a] ^= 1; }, IoStatus::Unexpected, 2, false},
        // From the second read on no answer echoes its request: the exchange asks its probe twice.
        {"second read answered wrongly", good,
         [chunk](int a, const Report& q, Report& r) { if (a == 1 && chunk(q)) r[4] = 200; if (a >= 2) r[1] = 0; },
         IoStatus::Unexpected, 3, false},
        // Twice alike is what the logger holds: shown, warned about, and re-sealed by the factory page.
        {"logger holds a damaged checksum", damagedChecksum, {}, IoStatus::Ok, 2, true},
        {"logger holds another length byte", otherLength, {}, IoStatus::Ok, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        identifyAs(4);
        dorvat.adjustment.fill(0xAA);
        logger.blocks[23] = c.held;
        int attempt = 0;
        line().responder = [&](const Report& request, Report& answer) {
            const IoStatus status = logger.respond(request, answer);
            if (request[1] == 23 && probe(request))
                ++attempt;
            if (request[1] == 23 && c.damage)
                c.damage(attempt, request, answer);
            return status;
        };
        EXPECT_EQ(dorvat.readAdjustmentBlock(), c.status);
        EXPECT_EQ(attempt, c.probes);
        const std::span<std::uint8_t> image = dorvat.adjustmentImage();
        if (c.imageIsHeld)
            EXPECT_TRUE(std::equal(image.begin(), image.end(), c.held.begin()));
        else
            EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](auto b) { return b == 0xAA; }));
        logger.attach(line());
    }

    // Models without a block read nothing.
    identifyAs(5);
    EXPECT_EQ(dorvat.readAdjustmentBlock(), IoStatus::Ok);
    EXPECT_TRUE(requests().empty());
}

TEST_F(AdjustmentTest, SealingTheTBlock)
{
    identifyAs(1);
    const std::span<std::uint8_t> image = dorvat.adjustmentImage();
    const std::vector<std::uint8_t> original = block(16, 0, 40);
    std::copy(original.begin(), original.end(), image.begin());
    dorvat.sealAdjustmentBlock();
    EXPECT_EQ(image[0], 16);
    EXPECT_TRUE(std::equal(image.begin() + 1, image.begin() + 14, original.begin() + 1));
    EXPECT_EQ(le::u16(image.data() + 14), checksum(image.data(), 14));
}
