#include "report/ReportCharts.h"

#include <gtest/gtest.h>

#include <limits>

// The value axis holds every value with room to spare, and its ends stay apart however far from
// zero the values are: the chart library refuses an empty range and would keep 0..5, drawing the
// points far off the page.
TEST(ReportAxis, HoldsTheValuesWithItsEndsApart)
{
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    const struct
    {
        double lo, hi;
        double lower, upper; // NaN: only checked to hold the values with its ends apart
    } cases[] = {
        {20.1, 25.3, 18.0, 28.0},
        {-3.5, -3.5, -6.0, -1.0},
        {0.0, 0.0, -2.0, 2.0},
        {1e20, 1e20, std::nan(""), std::nan("")},
        {-1e12, 5e11, std::nan(""), std::nan("")},
        {-kFloatMax, kFloatMax, std::nan(""), std::nan("")},
        {kFloatMax, kFloatMax, std::nan(""), std::nan("")},
    };
    for (const auto& c : cases) {
        const auto [lower, upper] = reports::axisRange(c.lo, c.hi);
        EXPECT_LT(lower, c.lo) << c.lo;
        EXPECT_GT(upper, c.hi) << c.hi;
        EXPECT_TRUE(std::isfinite(lower) && std::isfinite(upper)) << c.lo;
        if (!std::isnan(c.lower)) {
            EXPECT_EQ(lower, c.lower) << c.lo;
            EXPECT_EQ(upper, c.upper) << c.hi;
        }
    }
}
