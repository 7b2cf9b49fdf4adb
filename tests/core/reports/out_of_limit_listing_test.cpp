#include "core/reports/OutOfLimitListing.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

ReportSeries series(std::vector<std::vector<float>> channels, std::int64_t start = 1000, std::int64_t period = 60)
{
    ReportSeries s;
    s.channels = channels.size();
    const std::size_t n = channels.front().size();
    for (std::size_t i = 0; i < n; ++i)
        s.times.push_back(start + static_cast<std::int64_t>(i) * period);
    for (std::size_t c = 0; c < channels.size(); ++c)
        s.values[c] = std::move(channels[c]);
    s.sessionStarts = {0};
    return s;
}

ReportLimits limits(std::initializer_list<std::pair<LimitSlot, double>> on)
{
    ReportLimits l;
    for (const auto& [slot, value] : on)
        l.limits[slot] = value;
    return l;
}

} // namespace

TEST(OutOfLimitListing, NothingWithoutALimit)
{
    const ReportSeries s = series({{1, 50, 100}, {1, 2, 3}});
    EXPECT_TRUE(listOutOfLimits(s, 2, ReportLimits{}).empty());
    ReportLimits windowOnly;
    windowOnly.window = true;
    windowOnly.from = 0;
    windowOnly.to = 1'000'000;
    EXPECT_TRUE(listOutOfLimits(s, 2, windowOnly).empty());
}

TEST(OutOfLimitListing, ChannelsAndLimits)
{
    // Channel values per record; the expected listed indexes.
    struct Case
    {
        const char* name;
        std::uint8_t typeCode;
        ReportLimits limits;
        std::vector<std::uint32_t> listed;
    };
    const ReportSeries twoChannels = series({{10, 25, 31, 20, -5}, {50, 50, 50, 95, 50}});
    const ReportSeries rhtp = series({{20, 20, 20, 20}, {40, 40, 40, 40}, {760, 2.5f, 3.0f, 1.0f}});
    const Case cases[] = {
        {"upper 1", 2, limits({{Upper1, 30}}), {2}},
        {"lower 1", 2, limits({{Lower1, 0}}), {4}},
        {"upper and lower 1", 2, limits({{Upper1, 30}, {Lower1, 0}}), {2, 4}},
        {"upper 2 of RHT", 2, limits({{Upper2, 90}}), {3}},
        {"channel 2 limit ignored for T", 1, limits({{Upper2, 90}}), {}},
        {"value on the limit is inside", 2, limits({{Upper1, 31}}), {}},
        {"record beyond on two channels listed once", 2, limits({{Upper1, 30}, {Upper2, 40}}), {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listOutOfLimits(twoChannels, c.typeCode, c.limits), c.listed);
    }
    SCOPED_TRACE("RHTP lower limit 3 lists pressure");
    EXPECT_EQ(listOutOfLimits(rhtp, 9, limits({{Lower3, 3.0}})), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_TRUE(listOutOfLimits(rhtp, 2, limits({{Lower3, 3.0}})).empty()) << "channel 3 counts for RHTP only";
}

TEST(OutOfLimitListing, TimeWindowSkipsRecordsOutside)
{
    const ReportSeries s = series({{40, 40, 40, 40, 40}}, 1000, 60); // times 1000, 1060, ... 1240
    ReportLimits l = limits({{Upper1, 30}});
    l.window = true;
    l.from = 1060;
    l.to = 1180;
    EXPECT_EQ(listOutOfLimits(s, 1, l), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(OutOfLimitListing, MissingReadingsAreNotListed)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ReportSeries s = series({{nan, 40, nan}});
    EXPECT_EQ(listOutOfLimits(s, 1, limits({{Upper1, 30}, {Lower1, 0}})), (std::vector<std::uint32_t>{1}));
}
