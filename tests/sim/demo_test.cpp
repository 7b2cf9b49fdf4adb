// The demo loggers and the clock that follows the PC.
#include "SimWire.h"
#include "sim/DemoLogger.h"

#include <set>

namespace {

class FixedClock : public Clock
{
public:
    std::uint32_t nowClockSeconds() const override { return now; }
    std::uint32_t now = 1705320000;
};

} // namespace

TEST(SimDemo, AcceptedNames)
{
    const struct { const char* name; std::uint8_t type; sim::ConfigLayout layout; } cases[] = {
        {"T", 1, sim::ConfigLayout::A},     {"RHT-A", 2, sim::ConfigLayout::C}, {"2Pt-A", 3, sim::ConfigLayout::B},
        {"T-A", 1, sim::ConfigLayout::B},   {"K", 4, sim::ConfigLayout::A},     {"PT-D", 6, sim::ConfigLayout::D},
        {"RHTP-C", 9, sim::ConfigLayout::A}, {"MA", 5, sim::ConfigLayout::A},   {"2mv", 7, sim::ConfigLayout::A},
        {"T-1", 1, sim::ConfigLayout::D},   {"t-a-1", 1, sim::ConfigLayout::D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto logger = makeDemoLogger(QString::fromLatin1(c.name));
        ASSERT_NE(logger, nullptr);
        EXPECT_EQ(logger->model().typeCode(), c.type);
        EXPECT_EQ(logger->model().layout(), c.layout);
        EXPECT_EQ(logger->state(), 2);
        EXPECT_EQ(logger->sessionTable().count(), 4);
        EXPECT_TRUE(logger->sessionTable().checksumValid());
    }
    EXPECT_EQ(makeDemoLogger(QStringLiteral("X")), nullptr);
    EXPECT_EQ(makeDemoLogger(QStringLiteral("T-Q")), nullptr);
    EXPECT_EQ(makeDemoLogger(QStringLiteral("T-2")), nullptr);
    EXPECT_EQ(makeDemoLogger(QString()), nullptr);
}

TEST(SimDemo, CanonicalNames)
{
    const struct { const char* given; const char* canonical; } cases[] = {
        {"rht-a", "RHT-A"}, {"T-1", "T-D"}, {"2pt-c-1", "2Pt-C-D"}, {"RHTP", "RHTP"},
        {"", ""}, {"T-", ""}, {"T-AD", ""}, {"Dorvat-M-T-1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(canonicalDemoModel(QString::fromLatin1(c.given)), QLatin1String(c.canonical)) << c.given;
    // Two channels for "MA" and "2MV", as their data file holds.
    for (const char* name : {"MA", "2MV"})
        EXPECT_EQ(makeDemoLogger(QLatin1String(name))->model().valueCount(), 2) << name;
}

TEST(SimDemo, ClockFollowsTheSourceAndRecords)
{
    auto source = std::make_shared<FixedClock>();
    VirtualLoggerSetup s;
    s.clock = 1000;
    VirtualLogger logger(s);
    logger.followClock(source);
    setState(logger, 2);
    source->now += 25;
    EXPECT_EQ(u32At(ask(logger, 4), 3), 1025u);
    EXPECT_EQ(logger.recordCounter(), 3u);
    // setClock moves the logger's clock, not the source; the jump makes up no records.
    ask(logger, request(5, 3, {0x00, 0x10, 0, 0}));
    source->now += 1;
    EXPECT_EQ(logger.clock(), 0x1001u);
    EXPECT_EQ(logger.recordCounter(), 3u);
    source->now += 3;
    EXPECT_EQ(logger.clock(), 0x1004u); // 4100 = 1000 + 310 periods
    EXPECT_EQ(logger.recordCounter(), 4u);
}

// Variants of one model, and several loggers of one variant, are different loggers: a serial
// number each, so --serial and the archive never take one for another. The plain models keep theirs.
TEST(SimDemo, EveryVariantAndInstanceHasItsOwnSerialNumber)
{
    std::set<std::uint16_t> serials;
    int made = 0;
    for (const char* model : {"RHT", "RHT-A", "RHT-C", "RHT-D", "RHT-A-C", "T", "T-A", "T-D", "2Pt-A", "RHTP"}) {
        for (int instance = 0; instance < 3; ++instance) {
            serials.insert(makeDemoLogger(QLatin1String(model), instance)->setup().serial);
            ++made;
        }
    }
    EXPECT_EQ(serials.size(), std::size_t(made));
    EXPECT_EQ(makeDemoLogger(QStringLiteral("T"))->setup().serial, 9217);
    EXPECT_EQ(makeDemoLogger(QStringLiteral("RHT"))->setup().serial, 9218);
}
