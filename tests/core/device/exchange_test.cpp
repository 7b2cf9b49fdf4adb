#include "DeviceFixture.h"

#include <numeric>

using ExchangeTest = DeviceTest;

TEST_F(ExchangeTest, BlocksAreSplitIntoChunksOfAtMost56)
{
    struct Case
    {
        std::size_t length;
        std::vector<std::array<int, 2>> chunks; // offset, count
    };
    const Case cases[] = {
        {0, {}},
        {56, {{0, 56}}},
        {57, {{0, 56}, {56, 1}}},
        {256, {{0, 56}, {56, 56}, {112, 56}, {168, 56}, {224, 32}}},
    };
    std::vector<std::uint8_t> source(256);
    std::iota(source.begin(), source.end(), std::uint8_t{1});
    logger.blocks[25] = source;
    for (const Case& c : cases) {
        for (const bool write : {false, true}) {
            line().requests.clear();
            std::vector<std::uint8_t> read(256, 0xEE);
            const IoStatus status = write ? dorvat.writeBlock(26, c.length, source.data())
                                          : dorvat.readBlock(25, c.length, read.data());
            EXPECT_EQ(status, IoStatus::Ok);
            ASSERT_EQ(requests().size(), c.chunks.size()) << c.length;
            for (std::size_t i = 0; i < c.chunks.size(); ++i) {
                const Report& r = requests()[i];
                EXPECT_EQ(r[1], write ? 26 : 25);
                EXPECT_EQ(r[3], c.chunks[i][0]);
                EXPECT_EQ(r[4], c.chunks[i][1]);
                if (write) {
                    EXPECT_TRUE(std::equal(r.begin() + 5, r.begin() + 5 + r[4], source.begin() + r[3]));
                }
            }
            if (!write) {
                EXPECT_TRUE(std::equal(read.begin(), read.begin() + c.length, source.begin()));
                EXPECT_TRUE(std::all_of(read.begin() + c.length, read.end(), [](auto b) { return b == 0xEE; }));
            }
        }
    }
    EXPECT_EQ(logger.written[26], source);
}

TEST_F(ExchangeTest, ReadStateValidity)
{
    struct Case
    {
        std::uint8_t echo, marker, state;
        bool valid;
    };
    const Case cases[] = {
        {11, 64, 0, true}, {11, 64, 4, true},  {11, 64, 5, false},
        {11, 63, 2, false}, {11, 0, 255, false},
    };
    for (const Case& c : cases) {
        line().queue({{1, c.echo}, {2, c.marker}, {3, c.state}});
        EXPECT_EQ(dorvat.readState(), c.valid) << int(c.echo) << ' ' << int(c.marker) << ' ' << int(c.state);
        EXPECT_EQ(dorvat.loggerState, c.state);
    }
}

TEST_F(ExchangeTest, SerialAndFirmware)
{
    line().queue({{3, '0'}, {5, '0'}, {7, 'A'}, {9, '1'}, {4, '9'}});
    ASSERT_EQ(dorvat.readSerial(), IoStatus::Ok);
    EXPECT_EQ(dorvat.serialNumber, 161u);
    line().queue({{3, '1'}, {5, '2'}, {7, '3'}, {9, '4'}});
    ASSERT_EQ(dorvat.readSerial(), IoStatus::Ok);
    EXPECT_EQ(dorvat.serialNumber, 4660u);
    line().queue({{3, '3'}, {4, '2'}, {5, 7}, {6, 8}});
    ASSERT_EQ(dorvat.readFirmware(), IoStatus::Ok);
    EXPECT_EQ(dorvat.firmwareText(), QStringLiteral("E2.3"));
    EXPECT_EQ(dorvat.firmwareBytes[3], 8);
}

TEST_F(ExchangeTest, RequestFramingHooksAndDelayedAnswer)
{
    int before = 0;
    int after = 0;
    dorvat.beforeExchange = [&] { ++before; };
    dorvat.afterExchange = [&] { EXPECT_EQ(after + 1, before); ++after; };
    dorvat.report.fill(0x55);
    ASSERT_EQ(dorvat.setClock(0x11223344), IoStatus::Ok);
    ASSERT_EQ(dorvat.setState(2), IoStatus::Ok);
    ASSERT_EQ(dorvat.measureNow(), IoStatus::Ok);
    ASSERT_EQ(dorvat.restart(), IoStatus::Ok);
    EXPECT_EQ(before, 4);
    EXPECT_EQ(after, 4);
    EXPECT_EQ(pause.pauses, std::vector<int>{500}); // only the measurement waits

    const Report& clock = requests()[0];
    EXPECT_EQ(clock[0], 0);
    EXPECT_EQ(clock[1], 5);
    EXPECT_EQ(clock[2], 0x55); // not set by this command
    EXPECT_EQ(le::u32(clock.data() + 3), 0x11223344u);
    EXPECT_EQ(dorvat.loggerClock, 0x11223344u);
    EXPECT_EQ(requests()[1][1], 10);
    EXPECT_EQ(requests()[1][2], 3);
    EXPECT_EQ(requests()[1][3], 2);
    EXPECT_EQ(requests()[2][1], 6);
    EXPECT_EQ(requests()[3][1], 8);
}

TEST_F(ExchangeTest, ReadCurrentTakesValueCountValuesThenCounter)
{
    logger.identity = {2, 0, 0, 0}; // RHT: two values
    ASSERT_EQ(dorvat.identifyLogger(), IoStatus::Ok);
    line().queue({{3, 0x34}, {4, 0x12}, {5, 0xCD}, {6, 0xAB}, {7, 0x04}, {8, 0x03}, {9, 0x02}, {10, 0x01}});
    ASSERT_EQ(dorvat.readCurrent(), IoStatus::Ok);
    EXPECT_EQ(dorvat.currentRaw[0], 0x1234u);
    EXPECT_EQ(dorvat.currentRaw[1], 0xABCDu);
    EXPECT_EQ(dorvat.recordCounter, 0x01020304u);
}

TEST_F(ExchangeTest, FailedExchangesAreNotTakenAsAnswers)
{
    dorvat.loggerClock = 7;
    dorvat.loggerState = 2;
    dorvat.recordCounter = 9;
    struct Case
    {
        IoStatus writeStatus;
        IoStatus readStatus;
    };
    const Case cases[] = {{IoStatus::Ok, IoStatus::Timeout},
                          {IoStatus::Ok, IoStatus::IoError},
                          {IoStatus::IoError, IoStatus::Ok}};
    for (const Case& c : cases) {
        line().writeStatus = c.writeStatus;
        line().queued.clear();
        for (int i = 0; i < 3; ++i)
            line().queue({{1, 11}, {2, 64}, {3, 1}, {4, 1}}, c.readStatus);
        const IoStatus expected = c.writeStatus != IoStatus::Ok ? c.writeStatus : c.readStatus;
        EXPECT_EQ(dorvat.readClock(), expected);
        IoStatus status = IoStatus::Ok;
        EXPECT_FALSE(dorvat.readState(&status));
        EXPECT_EQ(status, expected);
        EXPECT_EQ(dorvat.readCurrent(), expected);
        EXPECT_EQ(dorvat.loggerClock, 7u);
        EXPECT_EQ(dorvat.loggerState, 2);
        EXPECT_EQ(dorvat.recordCounter, 9u);
    }
}

TEST(ExchangeWithoutDevice, FailsWithoutTouchingTheLine)
{
    FakeHidBackend backend;
    backend.entries.clear();
    QTemporaryDir dir;
    Dorvat dorvat(backend, dir.path());
    EXPECT_EQ(dorvat.openLink(), 2);
    EXPECT_EQ(dorvat.exchange(4), IoStatus::IoError);
    EXPECT_TRUE(backend.line.requests.empty());
}

TEST_F(ExchangeTest, WrongAnswersAreAskedOnceMoreThenRefused)
{
    enum class Op { Identify, State, TableChunk, MemoryChunk };
    // Other: bytes 2..3 of a read answer differ from the request's framing; the logger may put
    // anything there, so such an answer is taken at once.
    enum class Damage { Echo, Other, Short };
    struct Case
    {
        const char* what;
        Op op;
        Damage damage;
        int badAnswers; // 1: the repeat is good; 2: both are bad
    };
    const Case cases[] = {
        {"identify, wrong echo", Op::Identify, Damage::Echo, 1},
        {"identify, wrong echo twice", Op::Identify, Damage::Echo, 2},
        {"identify, short", Op::Identify, Damage::Short, 1},
        {"state, wrong echo twice", Op::State, Damage::Echo, 2},
        {"state, short twice", Op::State, Damage::Short, 2},
        {"table chunk, other bytes 2..3", Op::TableChunk, Damage::Other, 2},
        {"table chunk, wrong echo twice", Op::TableChunk, Damage::Echo, 2},
        {"memory chunk, wrong echo", Op::MemoryChunk, Damage::Echo, 1},
        {"memory chunk, other bytes 2..3", Op::MemoryChunk, Damage::Other, 2},
        {"memory chunk, short twice", Op::MemoryChunk, Damage::Short, 2},
    };
    std::vector<std::uint8_t> table(256);
    std::iota(table.begin(), table.end(), std::uint8_t{1});
    logger.blocks[25] = table;
    logger.identity = {6, 0, 0, 0};
    logger.state = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line().requests.clear();
        int answers = 0;
        line().responder = [&](const Report& request, Report& answer) {
            const IoStatus status = logger.respond(request, answer);
            if (++answers > c.badAnswers)
                return status;
            switch (c.damage) {
            case Damage::Echo: answer[1] ^= 0x40; break;
            case Damage::Other: answer[2] ^= 0x5A; answer[3] ^= 0x01; break;
            case Damage::Short: return IoStatus::Unexpected;
            }
            return status;
        };
        dorvat.typeCode = 99;
        dorvat.loggerState = 99;
        std::vector<std::uint8_t> block(56, 0xEE);
        QByteArray memory("held");
        const bool good = c.badAnswers == 1 || c.damage == Damage::Other;
        switch (c.op) {
        case Op::Identify:
            EXPECT_EQ(dorvat.identify(), good ? IoStatus::Ok : IoStatus::Unexpected);
            EXPECT_EQ(dorvat.typeCode, good ? 6 : 99);
            break;
        case Op::State: {
            IoStatus status = IoStatus::Ok;
            EXPECT_EQ(dorvat.readState(&status), good);
            EXPECT_EQ(status, good ? IoStatus::Ok : IoStatus::Unexpected);
            EXPECT_EQ(dorvat.loggerState, good ? 3 : 99);
            break;
        }
        case Op::TableChunk:
            EXPECT_EQ(dorvat.readBlock(25, 56, block.data()), good ? IoStatus::Ok : IoStatus::Unexpected);
            EXPECT_EQ(block, good ? std::vector<std::uint8_t>(table.begin(), table.begin() + 56)
                                  : std::vector<std::uint8_t>(56, 0xEE));
            break;
        case Op::MemoryChunk:
            EXPECT_EQ(dorvat.readMemoryRange(0x100, 0x137, memory),
                      good ? Dorvat::RangeResult::Done : Dorvat::RangeResult::WrongAnswer);
            EXPECT_EQ(memory.size(), good ? 4 + 56 : 4);
            break;
        }
        // A wrong answer: the same request once more, never a third time.
        if (c.damage == Damage::Other) {
            EXPECT_EQ(requests().size(), 1u);
            continue;
        }
        ASSERT_EQ(requests().size(), 2u);
        EXPECT_EQ(requests()[0], requests()[1]);
    }
}

TEST_F(ExchangeTest, AnswerLeftFromATimedOutRequestIsDiscarded)
{
    logger.identity = {6, 0, 0, 0};
    line().queue({}, IoStatus::Timeout);
    // The identification answer arrives after its time-out, before the next request.
    line().queue({{1, 17}, {3, 9}});
    EXPECT_EQ(dorvat.identify(), IoStatus::Timeout);
    ASSERT_EQ(dorvat.identify(), IoStatus::Ok);
    EXPECT_EQ(dorvat.typeCode, 6) << "the late answer was taken as the new one";
    EXPECT_TRUE(line().queued.empty());

    // After a good exchange nothing is read ahead of the request: a queued answer is its answer.
    line().queue({{3, 2}});
    ASSERT_EQ(dorvat.identify(), IoStatus::Ok);
    EXPECT_EQ(dorvat.typeCode, 2);
}
