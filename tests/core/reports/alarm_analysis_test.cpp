#include "core/reports/AlarmAnalysis.h"

#include <gtest/gtest.h>

#include <vector>

using namespace reports;

namespace {

// Values around an upper limit of 30 and a lower limit of 10: H above, L below, n normal.
constexpr float H = 35.0f;
constexpr float L = 5.0f;
constexpr float n = 20.0f;
constexpr float P = kPlaceholderValue;

struct Case
{
    const char* name;
    std::vector<float> values;
    std::uint32_t permitted;
    bool found;
    std::size_t start;
    std::uint32_t periods;
};

} // namespace

TEST(AlarmAnalysis, HighRuns)
{
    const Case cases[] = {
        {"run of 7 over permitted 5", {n, n, H, H, H, H, H, H, H, n}, 5, true, 2, 6},
        {"run of 4 dropped, search goes on", {n, H, H, H, H, n, n, H, H, H, H, H, H, H, n}, 5, true, 7, 6},
        {"run equal to permitted is allowed", {H, H, H, H, H, n}, 5, false, 0, 0},
        {"single point is dropped even with nothing permitted", {n, H, n, n}, 0, false, 0, 0},
        {"two points over nothing permitted", {n, H, H, n}, 0, true, 1, 1},
        {"placeholder 8.0 neither counts nor breaks", {n, H, H, P, H, H, P, H, H, n}, 5, true, 1, 5},
        {"first long run wins", {H, H, H, n, H, H, H, H, H, n}, 2, true, 0, 2},
        {"run still open at the end is judged", {n, H, H, H, H}, 3, true, 1, 3},
        {"short run open at the end is dropped", {n, H, H}, 3, false, 0, 0},
        {"value on the limit is not beyond", {30.0f, 30.0f, 30.0f, n}, 1, false, 0, 0},
        {"no values", {}, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AlarmResult r = analyseAlarm(c.values, {}, {true, 30.0, c.permitted});
        EXPECT_EQ(r.high.found, c.found);
        if (c.found) {
            EXPECT_EQ(r.high.start, c.start);
            EXPECT_EQ(r.high.periods, c.periods);
        }
        EXPECT_FALSE(r.low.found);
    }
}

TEST(AlarmAnalysis, LowAndHighSearchIndependently)
{
    const std::vector<float> values{n, L, L, L, n, H, H, H, H, n, L, n};
    const AlarmResult r = analyseAlarm(values, {true, 10.0, 2}, {true, 30.0, 3});
    ASSERT_TRUE(r.low.found);
    EXPECT_EQ(r.low.start, 1u);
    EXPECT_EQ(r.low.periods, 2u);
    ASSERT_TRUE(r.high.found);
    EXPECT_EQ(r.high.start, 5u);
    EXPECT_EQ(r.high.periods, 3u);
}

TEST(AlarmAnalysis, SearchOnlyWhenFlagged)
{
    const std::vector<float> values{H, H, H, H, L, L, L, L};
    const AlarmResult r = analyseAlarm(values, {false, 10.0, 0}, {false, 30.0, 0});
    EXPECT_FALSE(r.low.found);
    EXPECT_FALSE(r.high.found);
}

TEST(AlarmAnalysis, DurationText)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0:00:00"}, {59, "0:00:59"}, {6 * 600, "1:00:00"}, {86399, "23:59:59"}, {90061, "25:01:01"}, {-5, "0:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(durationText(seconds), QString::fromLatin1(text)) << seconds;
}
