// The program's device object against the virtual logger: identification, configuration,
// session table and a wrapped memory range.
#include "SimWire.h"
#include "core/device/Dorvat.h"
#include "sim/VirtualHidBackend.h"

#include <QTemporaryDir>
#include <algorithm>

namespace {

class NoWait : public PauseSeam
{
public:
    int pause(int) override { return 0; }
    void processEvents() override {}
};

} // namespace

TEST(SimWithDorvat, IdentifyConfigSessionTableAndMemory)
{
    VirtualHidBackend backend;
    VirtualLoggerSetup s;
    s.typeCode = 2;
    s.idFlags = 0x68;
    s.extFlags = 0x01;
    s.serial = 0x00A1;
    s.period = 30;
    auto logger = std::make_shared<VirtualLogger>(s);
    backend.addLogger(logger);
    const std::uint32_t start = s.clock - 10000;
    ASSERT_EQ(logger->addSessionAt(0xFFFC0, start, 24), 24u); // 96 bytes, 0xFFFC0 .. 0x1F

    QTemporaryDir lockDir;
    Dorvat dorvat(backend, lockDir.path());
    NoWait pause;
    dorvat.setPauseSeam(pause);
    ASSERT_EQ(dorvat.openLink(), 0);
    ASSERT_EQ(dorvat.identificationSequence(), IoStatus::Ok);
    EXPECT_EQ(dorvat.typeCode, 2);
    EXPECT_TRUE(dorvat.alarmVariantRHT);
    EXPECT_EQ(dorvat.period, 30u);
    EXPECT_EQ(dorvat.serialNumber, 161u);
    EXPECT_EQ(dorvat.loggerState, 1);
    EXPECT_EQ(dorvat.loggerClock, s.clock);
    EXPECT_TRUE(std::equal(dorvat.configRHT.begin(), dorvat.configRHT.end(),
                           logger->config().bytes().begin()));

    ASSERT_EQ(dorvat.readSessionTable(), IoStatus::Ok);
    EXPECT_EQ(dorvat.sessionCount, 1);
    EXPECT_EQ(dorvat.sessionInfo[0].startAddress, 0xFFFC0u);
    EXPECT_EQ(dorvat.sessionInfo[0].endAddress, 0x1Fu);
    EXPECT_EQ(dorvat.sessionInfo[0].startTime, start);

    logger->clearRequests();
    QByteArray bytes;
    ASSERT_EQ(dorvat.readMemoryRange(0xFFFC0, 0x1F, bytes), Dorvat::RangeResult::Done);
    ASSERT_EQ(bytes.size(), 96);
    for (int i = 0; i < 96; ++i)
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[i]), logger->ring().at(0xFFFC0u + static_cast<std::uint32_t>(i)));
    std::vector<int> counts;
    for (const auto& r : logger->requests())
        if (r[1] == 27)
            counts.push_back(r[7]);
    EXPECT_EQ(counts, (std::vector<int> {56, 8, 32}));
}

TEST(SimWithDorvat, TheExchangeAfterALateAnswerGetsItsOwn)
{
    VirtualHidBackend backend;
    auto logger = std::make_shared<VirtualLogger>();
    backend.addLogger(logger);
    QTemporaryDir lockDir;
    Dorvat dorvat(backend, lockDir.path());
    NoWait pause;
    dorvat.setPauseSeam(pause);
    ASSERT_EQ(dorvat.openLink(), 0);

    // The same command twice: the echo cannot tell the late answer from the new one.
    const std::uint32_t before = logger->clock();
    logger->scheduleFault(Fault::Late, 0, 1);
    EXPECT_EQ(dorvat.readClock(), IoStatus::Timeout);
    logger->advance(100);
    ASSERT_EQ(dorvat.readClock(), IoStatus::Ok);
    EXPECT_EQ(dorvat.loggerClock, before + 100) << "took the answer of the timed-out request";
    // And every later exchange is in step.
    EXPECT_TRUE(dorvat.readState());
    ASSERT_EQ(dorvat.readClock(), IoStatus::Ok);
    EXPECT_EQ(dorvat.loggerClock, before + 100);
}
