// A virtual logger kept between runs: its images, memory, recording and clock difference come
// back; bytes of another logger or damaged ones are refused and change nothing.
#include "SimWire.h"
#include "sim/DemoLogger.h"

TEST(SimState, RoundTripKeepsEverythingAndRefusesOthers)
{
    // The name change makes the saved state differ from a freshly built logger's, so the restore
    // must really carry data across.
    const auto original = makeDemoLogger(QStringLiteral("RHT-A"));
    original->config().setName(QByteArray("Kept name"));
    const QByteArray saved = original->saveState();

    const auto fresh = makeDemoLogger(QStringLiteral("RHT-A"));
    ASSERT_TRUE(fresh->restoreState(saved));
    EXPECT_EQ(fresh->config().bytes(), original->config().bytes());
    EXPECT_EQ(fresh->sessionTable().bytes(), original->sessionTable().bytes());
    EXPECT_EQ(fresh->ring().bytes(), original->ring().bytes());
    EXPECT_EQ(fresh->state(), original->state());
    EXPECT_EQ(fresh->recordCounter(), original->recordCounter());
    EXPECT_EQ(fresh->writeAddress(), original->writeAddress());
    // The clock is restored from a kept difference and can move on while the test runs, so it is
    // compared within 2 s.
    EXPECT_NEAR(double(fresh->clock()), double(original->clock()), 2.0);
    // Saving the restored logger must give a state of the same length.
    EXPECT_EQ(fresh->saveState().size(), saved.size());

    const struct
    {
        const char* name;
        std::shared_ptr<VirtualLogger> logger;
        QByteArray bytes;
    } refused[] = {
        {"another model", makeDemoLogger(QStringLiteral("T")), saved},
        {"another serial", makeDemoLogger(QStringLiteral("RHT-A"), 1), saved},
        {"truncated", makeDemoLogger(QStringLiteral("RHT-A")), saved.left(saved.size() - 3)},
        {"longer", makeDemoLogger(QStringLiteral("RHT-A")), saved + QByteArray(1, '\0')},
        {"empty", makeDemoLogger(QStringLiteral("RHT-A")), QByteArray()},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // The configuration is taken before each refused restore to prove that the failed restore
        // changed nothing.
        const auto before = r.logger->config().bytes();
        EXPECT_FALSE(r.logger->restoreState(r.bytes));
        EXPECT_EQ(r.logger->config().bytes(), before);
    }
}
