#include "DeviceFixture.h"

#include "core/device/Checksum.h"

namespace {

std::vector<std::array<int, 2>> memoryChunks(const std::vector<Report>& requests)
{
    std::vector<std::array<int, 2>> out;
    for (const Report& r : requests) {
        if (r[1] == 27)
            out.push_back({static_cast<int>(le::u32(r.data() + 3)), r[7]});
    }
    return out;
}

QByteArray ringBytes(const ScriptedLogger& logger, std::uint32_t from, std::uint32_t count)
{
    QByteArray out;
    for (std::uint32_t i = 0; i < count; ++i)
        out.append(static_cast<char>(logger.ring[(from + i) & 0xFFFFF]));
    return out;
}

} // namespace

using SessionTest = DeviceTest;

TEST_F(SessionTest, ReadTableDecodesAllEntriesAndBoundsTheCount)
{
    std::vector<std::uint8_t> table(256);
    table[0] = 252;
    table[1] = 21;
    for (std::uint32_t i = 0; i < 21; ++i) {
        le::putU32(table.data() + 2 + 12 * i, 0x1000 * i);
        le::putU32(table.data() + 6 + 12 * i, 0x1000 * i + 0xFFF);
        le::putU32(table.data() + 10 + 12 * i, 1600000000 + i);
    }
    logger.blocks[25] = table;
    dorvat.sessionInfo[20].endTime = 1234;
    ASSERT_EQ(dorvat.readSessionTable(), IoStatus::Ok);

    const std::vector<std::array<int, 3>> chunks = {
        {25, 0, 56}, {25, 56, 56}, {25, 112, 56}, {25, 168, 56}, {25, 224, 32}};
    EXPECT_EQ(framing(), chunks);
    EXPECT_EQ(dorvat.sessionCount, 21);
    EXPECT_EQ(dorvat.effectiveSessionCount(), 21u);
    EXPECT_EQ(dorvat.sessionInfo[20].startAddress, 0x14000u);
    EXPECT_EQ(dorvat.sessionInfo[20].endAddress, 0x14FFFu);
    EXPECT_EQ(dorvat.sessionInfo[20].startTime, 1600000020u);
    EXPECT_EQ(dorvat.sessionInfo[20].endTime, 1234u); // left for the session summary
}

TEST_F(SessionTest, ATableWithMoreSessionsThanItHoldsIsAskedAgainThenRefused)
{
    struct Case
    {
        std::uint8_t count;
        int badReads; // reads answering that count before the table comes right
        IoStatus status;
    };
    const Case cases[] = {
        {22, 1, IoStatus::Ok}, {200, 1, IoStatus::Ok}, {22, 2, IoStatus::Unexpected}, {255, 2, IoStatus::Unexpected},
    };
    std::vector<std::uint8_t> good(256);
    good[0] = 252;
    good[1] = 2;
    le::putU32(good.data() + 2 + 12, 0x4000);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.count));
        line().requests.clear();
        dorvat.sessionTableImage.fill(0x77);
        dorvat.sessionCount = 5;
        dorvat.sessionInfo[1].startAddress = 0x1234;
        int firstChunks = 0;
        line().responder = [&](const Report& request, Report& answer) {
            logger.blocks[25] = good;
            if (request[3] == 0 && ++firstChunks <= c.badReads)
                logger.blocks[25][1] = c.count;
            return logger.respond(request, answer);
        };
        EXPECT_EQ(dorvat.readSessionTable(), c.status);
        EXPECT_EQ(requests().size(), 10u);
        if (c.status == IoStatus::Ok) {
            EXPECT_EQ(dorvat.sessionCount, 2);
            EXPECT_EQ(dorvat.sessionInfo[1].startAddress, 0x4000u);
        } else { // the table held stays
            EXPECT_EQ(dorvat.sessionCount, 5);
            EXPECT_EQ(dorvat.sessionInfo[1].startAddress, 0x1234u);
            EXPECT_EQ(dorvat.sessionTableImage[0], 0x77);
        }
    }

    // A chunk answered wrongly twice ends the read there; the table is not read over again.
    line().requests.clear();
    line().responder = [&](const Report& request, Report& answer) {
        const IoStatus status = logger.respond(request, answer);
        answer[1] ^= 0x40;
        return status;
    };
    EXPECT_EQ(dorvat.readSessionTable(), IoStatus::Unexpected);
    EXPECT_EQ(requests().size(), 2u);
    EXPECT_EQ(dorvat.sessionCount, 5);
}

TEST_F(SessionTest, ClearWritesAnEmptySealedTable)
{
    std::vector<bool> writingSeen;
    dorvat.beforeExchange = [&] { writingSeen.push_back(dorvat.tableWriting); };
    ASSERT_EQ(dorvat.clearSessionTable(), IoStatus::Ok);
    EXPECT_FALSE(dorvat.tableWriting);
    EXPECT_EQ(writingSeen, std::vector<bool>(10, true)) << "five chunks written, five read back";

    const std::vector<std::array<int, 3>> chunks = {
        {26, 0, 56}, {26, 56, 56}, {26, 112, 56}, {26, 168, 56}, {26, 224, 32},
        {25, 0, 56}, {25, 56, 56}, {25, 112, 56}, {25, 168, 56}, {25, 224, 32}};
    EXPECT_EQ(framing(), chunks);
    const std::vector<std::uint8_t>& image = logger.written[26];
    ASSERT_EQ(image.size(), 256u);
    EXPECT_EQ(image[0], 252);
    EXPECT_TRUE(std::all_of(image.begin() + 1, image.begin() + 254, [](auto b) { return b == 0; }));
    EXPECT_EQ(le::u16(image.data() + 254), checksum(image.data(), 254));
}

TEST_F(SessionTest, MemoryRangeChunks)
{
    struct Case
    {
        std::uint32_t first, last;
        std::vector<std::array<int, 2>> chunks; // address, length
    };
    const Case cases[] = {
        {0x000100, 0x00013F, {{0x100, 56}, {0x138, 8}}},
        {0x0FFFC0, 0x00001F, {{0xFFFC0, 56}, {0xFFFF8, 8}, {0, 32}}},
        {0x000500, 0x000500, {}},
        {0x200000, 0x300000, {}}, // both clamped to the ring's end
    };
    for (const Case& c : cases) {
        line().requests.clear();
        QByteArray data("old");
        EXPECT_EQ(dorvat.readMemoryRange(c.first, c.last, data), Dorvat::RangeResult::Done);
        EXPECT_EQ(memoryChunks(requests()), c.chunks) << std::hex << c.first;
        QByteArray expected("old");
        for (const auto& [address, length] : c.chunks)
            expected += ringBytes(logger, address, length);
        EXPECT_EQ(data, expected);
    }
}

TEST_F(SessionTest, MemoryRangeProgressAndEvents)
{
    std::vector<int> percents;
    QByteArray data;
    const int rounds = pause.eventRounds;
    ASSERT_EQ(dorvat.readMemoryRange(0, 56 * 4 - 1, data, [&](int p) { percents.push_back(p); }),
              Dorvat::RangeResult::Done);
    EXPECT_EQ(percents, (std::vector<int>{0, 25, 50, 75}));
    EXPECT_EQ(pause.eventRounds - rounds, 4);
}

TEST_F(SessionTest, MemoryRangeStopsWhenTheLoggerStopsAnswering)
{
    struct Case
    {
        const char* what;
        bool unplug; // write fails (device gone) rather than the read timing out
    };
    for (const Case c : {Case{"silent", false}, Case{"unplugged", true}}) {
        int chunks = 0;
        line().writeStatus = IoStatus::Ok;
        line().responder = [&](const Report& request, Report& answer) {
            if (++chunks == 2 && !c.unplug)
                return IoStatus::Timeout;
            const IoStatus status = logger.respond(request, answer);
            if (c.unplug)
                line().writeStatus = IoStatus::IoError;
            return status;
        };
        QByteArray data("old");
        EXPECT_EQ(dorvat.readMemoryRange(0x100, 0x1FF, data), Dorvat::RangeResult::Failed) << c.what;
        EXPECT_EQ(data, QByteArray("old") + ringBytes(logger, 0x100, 56)) << c.what;
    }
}

TEST_F(SessionTest, MemoryRangeCancel)
{
    int chunks = 0;
    QByteArray data;
    EXPECT_EQ(dorvat.readMemoryRange(0, 0x3FF, data, {}, [&] { return ++chunks > 2; }),
              Dorvat::RangeResult::Cancelled);
    EXPECT_EQ(data.size(), 112);
}

TEST(ActiveSession, EndAddress)
{
    struct Case
    {
        std::uint32_t start, counter, values, end;
    };
    const Case cases[] = {
        {0x000100, 32, 1, 0x00013F},
        {0x0FFFC0, 24, 2, 0x00001F},   // wraps past the ring's end
        {0x000500, 0, 2, 0x000500},    // nothing recorded yet: an empty range
        {0x000000, 0xFFFFFFFF, 4, 0x0FFFFF}, // never more than the whole ring
        {0x080000, 0x80000000, 4, 0x07FFFF},
        {0x0FFFFB, 1, 3, 0x000000},    // one byte past 0xFFFFF: address 0, not 0x100000
        {0x0FFFC1, 32, 1, 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ring::activeSessionEnd(c.start, c.counter, c.values), c.end) << std::hex << c.start;
}

TEST_F(SessionTest, ActiveSessionUsesTheLastEntry)
{
    dorvat.sessionCount = 2;
    dorvat.sessionInfo[1].startAddress = 0x100;
    dorvat.recordCounter = 16;
    dorvat.valueCount = 2;
    EXPECT_EQ(dorvat.activeSessionEnd(), 0x13Fu);
}

TEST_F(SessionTest, EraseSwitchesARecordingLoggerOffFirst)
{
    RecordedMessages messages;
    messages.answerYes = false;
    EXPECT_EQ(dorvat.eraseLogger(messages, "question"), Dorvat::EraseResult::Declined);
    EXPECT_TRUE(requests().empty());
    ASSERT_EQ(messages.shown, std::vector<QString>{"question"});

    messages.answerYes = true;
    logger.identity = {6, 0, 0, 0};
    for (const std::uint8_t state : {std::uint8_t{2}, std::uint8_t{1}}) {
        line().requests.clear();
        pause.pauses.clear();
        logger.state = state;
        EXPECT_EQ(dorvat.eraseLogger(messages, "question"), Dorvat::EraseResult::Erased);

        std::vector<int> commands;
        for (const Report& r : requests())
            commands.push_back(r[1]);
        std::vector<int> expected = {11};
        if (state == 2)
            expected.push_back(10);
        expected.insert(expected.end(), 5, 26);
        expected.insert(expected.end(), 5, 25); // read back
        expected.push_back(17);
        expected.insert(expected.end(), 2, 21);
        expected.insert(expected.end(), {11, 4, 19, 18, 23});
        ASSERT_GE(commands.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), commands.begin())) << int(state);
        EXPECT_EQ(pause.pauses, state == 2 ? std::vector<int>{500} : std::vector<int>{});
        if (state == 2) {
            EXPECT_EQ(requests()[1][3], 1); // off
        }
    }
}
