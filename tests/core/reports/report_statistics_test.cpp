#include "core/reports/ReportStatistics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace reports;

TEST(ReportStatistics, MeanKineticTemperatureAgainstHandValues)
{
    // 10000 / -ln((e^(-10000/293.15) + e^(-10000/303.15)) / 2) - 273.15
    const double twoValues[] = {20.0, 30.0};
    EXPECT_NEAR(*meanKineticTemperature(twoValues), 26.2599, 1e-3);
    const double skewed[] = {25.0, 25.0, 25.0, 40.0};
    EXPECT_NEAR(*meanKineticTemperature(skewed), 31.2751, 1e-3);
    const double constant[] = {-18.0, -18.0};
    EXPECT_NEAR(*meanKineticTemperature(constant), -18.0, 1e-9);
    EXPECT_FALSE(meanKineticTemperature({}).has_value());
    const double impossible[] = {20.0, -300.0};
    EXPECT_FALSE(meanKineticTemperature(impossible).has_value());
}

TEST(ReportStatistics, PerChannelFiguresInsideTheWindow)
{
    ReportSeries s;
    s.channels = 2;
    s.times = {0, 600, 1200, 1800, 2400};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    s.values[0] = {20, 30, 35, 5, 99};
    s.values[1] = {50, nan, 70, 40, 99};
    ReportLimits l;
    l.limits[Upper1] = 25.0;
    l.limits[Lower1] = 10.0;
    l.limits[Lower2] = 45.0;
    l.window = true;
    l.from = 0;
    l.to = 1800; // the last record is outside
    const bool temperature[] = {true, false};
    const auto stats = channelStatistics(s, l, 600, temperature);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0].count, 4u);
    EXPECT_DOUBLE_EQ(stats[0].minimum, 5.0);
    EXPECT_DOUBLE_EQ(stats[0].maximum, 35.0);
    EXPECT_DOUBLE_EQ(stats[0].mean, 22.5);
    EXPECT_EQ(stats[0].secondsAbove, 2 * 600);
    EXPECT_EQ(stats[0].secondsBelow, 600);
    ASSERT_TRUE(stats[0].meanKinetic.has_value());
    EXPECT_GT(*stats[0].meanKinetic, stats[0].mean) << "MKT weighs the warm values more";

    EXPECT_EQ(stats[1].count, 3u) << "a missing reading is no sample";
    EXPECT_DOUBLE_EQ(stats[1].mean, 160.0 / 3.0);
    EXPECT_EQ(stats[1].secondsBelow, 600);
    EXPECT_EQ(stats[1].secondsAbove, 0);
    EXPECT_FALSE(stats[1].meanKinetic.has_value()) << "not a temperature channel";
}

// What the listing shows beyond a limit is time beyond it: an infinite value lies beyond every
// limit on its side. A value without a reading is in no figure, and is counted as such.
TEST(ReportStatistics, InfiniteValuesCountBeyondTheirLimitAndNaNIsCounted)
{
    ReportSeries s;
    s.channels = 2;
    s.times = {0, 60, 120, 180};
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    s.values[0] = {inf, inf, -inf, 20};
    s.values[1] = {nan, nan, nan, nan};
    ReportLimits l;
    l.limits[Upper1] = 25.0;
    l.limits[Lower1] = 10.0;
    l.limits[Upper2] = 50.0;
    const bool temperature[] = {true, false};
    const auto stats = channelStatistics(s, l, 60, temperature);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0].count, 1u);
    EXPECT_EQ(stats[0].notFinite, 3u);
    EXPECT_EQ(stats[0].secondsAbove, 2 * 60);
    EXPECT_EQ(stats[0].secondsBelow, 60);
    EXPECT_DOUBLE_EQ(stats[0].maximum, 20.0) << "an infinite value is in no figure";
    EXPECT_EQ(stats[1].count, 0u);
    EXPECT_EQ(stats[1].noReading, 4u);
    EXPECT_EQ(stats[1].secondsAbove, 0);
}
