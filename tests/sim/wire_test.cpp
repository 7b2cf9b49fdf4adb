// The virtual logger's answers to every command, checked on the raw reports.
#include "SimWire.h"
#include "sim/Fletcher16.h"

#include <cstring>

TEST(SimFletcher16, KnownValues)
{
    const std::uint8_t zero[] = {0};
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    // The checksum of zero bytes and the checksum of a single zero byte are both 0xFFFF, while
    // "abc" gives 0x4C27.
    EXPECT_EQ(sim::fletcher16(abc, 0), 0xFFFF);
    EXPECT_EQ(sim::fletcher16(zero, 1), 0xFFFF);
    EXPECT_EQ(sim::fletcher16(abc, 3), 0x4C27);
}

TEST(SimWire, IdentityStateClockSerialFirmware)
{
    VirtualLoggerSetup s;
    s.typeCode = 2;
    s.idFlags = 0x68;
    s.extFlags = 0x03;
    s.extByte = 0x42;
    s.serial = 0x00A1;
    s.clock = 1700000000;
    VirtualLogger logger(s);

    const Report id = ask(logger, 17);
    // Byte 0 is 0 and byte 1 echoes the command. Bytes 3 to 6 give the type, both flag bytes and
    // the extra byte as configured.
    EXPECT_EQ(id[0], 0);
    EXPECT_EQ(id[1], 17);
    EXPECT_EQ(id[3], 2);
    EXPECT_EQ(id[4], 0x68);
    EXPECT_EQ(id[5], 0x03);
    EXPECT_EQ(id[6], 0x42);

    const Report st = ask(logger, 11);
    EXPECT_EQ(st[1], 11);
    EXPECT_EQ(st[2], 64);
    EXPECT_EQ(st[3], 1);

    const Report serial = ask(logger, 19);
    // The serial's four characters sit in every second byte from byte 3, so 0x00A1 reads "00A1".
    EXPECT_EQ(std::string({char(serial[3]), char(serial[5]), char(serial[7]), char(serial[9])}), "00A1");

    const Report fw = ask(logger, 18);
    EXPECT_EQ(fw[3], '3');
    EXPECT_EQ(fw[4], '2');

    // Command 4 answers the clock as a little-endian 32-bit value from byte 3. Command 5 sets it
    // from the same layout, so bytes 10 20 30 40 read back as 0x40302010.
    EXPECT_EQ(u32At(ask(logger, 4), 3), 1700000000u);
    ask(logger, request(5, 3, {0x10, 0x20, 0x30, 0x40}));
    EXPECT_EQ(u32At(ask(logger, 4), 3), 0x40302010u);

    const Report unknown = ask(logger, 99);
    EXPECT_EQ(unknown[1], 99);
    // An unknown command is echoed with every other byte zero.
    EXPECT_TRUE(std::all_of(unknown.begin() + 2, unknown.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(SimWire, ConfigLayoutFollowsIdentification)
{
    const struct {
        std::uint8_t type, idFlags, extFlags;
        sim::ConfigLayout layout;
        std::size_t length;
    } cases[] = {
        {1, 0x00, 0x01, sim::ConfigLayout::A, 69}, // no extended identification
        {1, 0x08, 0x01, sim::ConfigLayout::B, 77},
        {3, 0x08, 0x01, sim::ConfigLayout::B, 77},
        {2, 0x08, 0x01, sim::ConfigLayout::C, 81},
        {1, 0x08, 0x05, sim::ConfigLayout::D, 69}, // delay wins over alarm
        {6, 0x08, 0x04, sim::ConfigLayout::D, 69},
        {4, 0x08, 0x01, sim::ConfigLayout::A, 69}, // no alarm layout for "K"
        {9, 0x08, 0x02, sim::ConfigLayout::A, 69}, // "-C" alone
    };
    for (const auto& c : cases) {
        // The trace key joins the type and the extended flags: type 2 with flags 1 shows as 2001.
        SCOPED_TRACE(int(c.type) * 1000 + c.extFlags);
        VirtualLoggerSetup s;
        s.typeCode = c.type;
        s.idFlags = c.idFlags;
        s.extFlags = c.extFlags;
        // 70000 needs 17 bits: bytes 5 and 6 hold 70000 - 65536 = 4464, and bit 0 of byte 50 holds
        // the high bit.
        s.period = 70000; // needs the 17th bit
        s.name = QStringLiteral("Склад №1");
        VirtualLogger logger(s);
        EXPECT_EQ(logger.model().layout(), c.layout);

        const auto block = readBlock(logger, 21, c.length);
        ASSERT_EQ(block.size(), c.length);
        EXPECT_EQ(block, logger.config().bytes());
        EXPECT_TRUE(sim::hasValidFletcher16(block.data(), block.size()));
        // The low 16 bits of the period, read little-endian.
        EXPECT_EQ(block[5] | block[6] << 8, 70000 - 65536);
        EXPECT_EQ(block[50] & 1, 1);
        EXPECT_EQ(block[24], 1); // by button
        const std::uint8_t cp1251Name[] = {0xD1, 0xEA, 0xEB, 0xE0, 0xE4, 0x20, 0xB9, 0x31, 0};
        // The name is stored from byte 25 in the single-byte Cyrillic code page, ending with a
        // zero.
        EXPECT_EQ(std::memcmp(&block[25], cp1251Name, sizeof cp1251Name), 0);
    }
}

TEST(SimWire, AlarmLayoutsStartWithoutLimits)
{
    VirtualLoggerSetup s;
    s.idFlags = 0x08;
    s.extFlags = 0x01;
    for (std::uint8_t type : {1, 3, 2}) {
        s.typeCode = type;
        VirtualLogger logger(s);
        const sim::ConfigImage& c = logger.config();
        // The value both limit words start with depends on the type: 7024 for type 1, 0 for type 3
        // and 0x8000 for type 2.
        const std::uint16_t marker = type == 1 ? 7024 : type == 3 ? 0 : 0x8000;
        EXPECT_EQ(c.u16At(55), marker);
        EXPECT_EQ(c.u16At(57), marker);
    }
}

TEST(SimWire, ConfigWriteIsStoredAsSent)
{
    VirtualLogger logger;
    auto block = logger.config().bytes();
    block[5] = 60; // period 60 s
    block[6] = 0;
    block[23] = 1;
    sim::sealWithFletcher16(block.data(), block.size());
    // The log is cleared so that it holds only this write's requests.
    logger.clearRequests();
    writeBlock(logger, 22, block);
    // The 69-byte layout A block goes out as a 56-byte chunk and a 13-byte chunk.
    EXPECT_EQ(logger.requests().size(), 2u); // 56 + 13
    EXPECT_EQ(logger.requests()[1][4], 13);
    EXPECT_EQ(readBlock(logger, 21, 69), block);
    EXPECT_EQ(logger.config().period(), 60u);
    // Byte 23 is read back as the record type.
    EXPECT_EQ(logger.config().recordType(), 1);
}

TEST(SimWire, PeriodHighBitNeedsLaterManufactureDate)
{
    VirtualLoggerSetup s;
    s.period = 65536 + 5;
    s.manufactureDate = 1530403200;
    // With the manufacture timestamp at 1530403200, the 17th period bit is dropped, so 65541 reads
    // as 5. One second later, the full value is kept.
    EXPECT_EQ(VirtualLogger(s).config().period(), 5u);
    s.manufactureDate = 1530403201;
    EXPECT_EQ(VirtualLogger(s).config().period(), 65541u);
}

TEST(SimWire, AdjustmentBlockPerModel)
{
    const struct { std::uint8_t type; std::size_t length; } cases[] = {
        {1, 16}, {2, 4}, {3, 38}, {4, 30}, {6, 79}, {9, 12}, {5, 0}, {7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        VirtualLoggerSetup s;
        s.typeCode = c.type;
        VirtualLogger logger(s);
        // The probe answers the block length in byte 4. Types 5 and 7 have no block, so only
        // non-empty blocks have their seal checked.
        const Report probe = ask(logger, request(23, 3, {0, 1}));
        ASSERT_EQ(probe[4], c.length);
        const auto block = readBlock(logger, 23, c.length);
        EXPECT_EQ(block, logger.adjustment().bytes());
        if (c.length > 0) {
            EXPECT_TRUE(sim::hasValidFletcher16(block.data(), block.size()));
        }
    }
}

TEST(SimWire, PressureBlockHoldsResetValues)
{
    VirtualLoggerSetup s;
    s.typeCode = 6;
    VirtualLogger logger(s);
    const sim::AdjustmentImage& a = logger.adjustment();
    const std::uint8_t name[] = {0xC4, 0xE0, 0xE2, 0xEB, 0xE5, 0xED, 0xE8, 0xE5, 0};
    const std::uint8_t unit[] = {0xEA, 0xE3, 0xF1, '/', 'c', 0xEC, '^', '2', 0};
    // From offset 2 and offset 17, the name and unit are stored as zero-ended single-byte strings,
    // followed by a 16-bit 1111 at byte 27.
    EXPECT_EQ(std::memcmp(&a.bytes()[2], name, sizeof name), 0);
    EXPECT_EQ(std::memcmp(&a.bytes()[17], unit, sizeof unit), 0);
    EXPECT_EQ(a.bytes()[27] | a.bytes()[28] << 8, 1111);
    const float expected[] = {33850, 42519, 2444, 14217, -40, 70, 1, 20, 0, 20, 0, 20};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(a.floatAt(29 + 4 * i), expected[i]);

    VirtualLoggerSetup k;
    k.typeCode = 4;
    VirtualLogger kLogger(k);
    EXPECT_EQ(kLogger.adjustment().floatAt(4), 0.0f);
    EXPECT_EQ(kLogger.adjustment().floatAt(8), 1.0f);
    EXPECT_EQ(kLogger.adjustment().floatAt(24), 1.0f);
}

TEST(SimWire, MemoryReadAnswersRingBytesFromByte4)
{
    VirtualLogger logger;
    auto& ring = logger.ring().bytes();
    for (std::size_t i = 0; i < ring.size(); ++i)
        ring[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));

    const auto chunk = readMemory(logger, 0x000100, 56);
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), ring.begin() + 0x100));

    // The last four bytes can be read because the read ends exactly at 0xFFFFF.
    const auto last = readMemory(logger, 0x0FFFFC, 4);
    EXPECT_TRUE(std::equal(last.begin(), last.end(), ring.begin() + 0xFFFFC));

    // The memory ends at 0xFFFFF: a read reaching past it is never answered, never wrapped to 0.
    struct Past
    {
        std::uint32_t address;
        std::uint8_t count;
    };
    for (const Past p : {Past{0x0FFFFC, 8}, Past{0x0FFFFF, 2}, Past{0x100000, 1}, Past{0x100010, 56}}) {
        const Report r = request(27, 3, {static_cast<std::uint8_t>(p.address), static_cast<std::uint8_t>(p.address >> 8),
                                         static_cast<std::uint8_t>(p.address >> 16), 0, p.count});
        Report a {};
        EXPECT_EQ(logger.receive(r.data(), r.size()), IoStatus::Ok);
        EXPECT_EQ(logger.send(a.data(), a.size()), IoStatus::Timeout) << std::hex << p.address;
    }

    // A count above 56 is cut to 56 (and so answered); nothing is written past the report.
    const Report a = ask(logger, request(27, 3, {0, 0, 0, 0, 200}));
    // Byte 3 echoes the count after it is cut to 56, and the data starts at byte 4. Byte 60, just
    // past the 56 data bytes, stays zero.
    EXPECT_EQ(a[3], 56);
    EXPECT_EQ(a[4 + 55], ring[55]);
    EXPECT_EQ(a[4 + 56], 0);
}

TEST(SimWire, ReadCurrentCarriesValuesThenCounter)
{
    VirtualLoggerSetup s;
    s.typeCode = 9;
    VirtualLogger logger(s);
    setState(logger, 2);
    // The period is 10 s, so records fall at 0, 10 and 20 within 25 s.
    logger.advance(25); // records at 0, 10, 20
    const Report a = ask(logger, 9);
    const auto& raw = logger.currentRaw();
    ASSERT_EQ(raw.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(a[3 + 2 * i] | a[4 + 2 * i] << 8, raw[i]);
    // The record counter follows the four 16-bit values, at byte 11.
    EXPECT_EQ(u32At(a, 11), 3u);
}
