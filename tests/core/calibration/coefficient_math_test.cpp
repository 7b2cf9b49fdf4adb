#include "core/calibration/CoefficientMath.h"
#include "core/calibration/NumberText.h"

#include <gtest/gtest.h>
#include <limits>

TEST(CoefficientMath, OnlyFiniteSinglePrecisionValuesBecomeCoefficients)
{
    EXPECT_EQ(calib::coefficient(1.5), 1.5f);
    EXPECT_FALSE(calib::coefficient(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(calib::coefficient(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(calib::coefficient(1e39)); // finite as a double, infinite as a float
    EXPECT_EQ(calib::ratio(200, 0.5), 400.0f);
    EXPECT_FALSE(calib::ratio(200, 0.0));
    EXPECT_FALSE(calib::ratio(1e30, 1e-30));
}

TEST(CoefficientMath, PressureLineThroughTwoReferencePoints)
{
    const auto line = calib::pressureLine(1, 20, 2, 21);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->slopeN, 1.0f);
    EXPECT_EQ(line->offsetA, -100.0f);
    EXPECT_EQ(calib::fixedText(line->offsetA / 100.0, 4), QStringLiteral("-1,0000"));

    // A uses N as stored (single precision), not the exact quotient.
    const auto third = calib::pressureLine(0, 1, 0, 3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->slopeN, static_cast<float>(1.0 / 3.0));

    EXPECT_FALSE(calib::pressureLine(1, 20, 5, 5)); // M1 = M2
}

TEST(NumberText, UserSeparatorNoGroupingNoTrailingZeros)
{
    EXPECT_EQ(calib::plainText(33850), QStringLiteral("33850"));
    EXPECT_EQ(calib::plainText(0.5), QStringLiteral("0,5"));
    EXPECT_EQ(calib::plainText(-40), QStringLiteral("-40"));
    EXPECT_EQ(calib::fixedText(42519, 0), QStringLiteral("42519"));
    EXPECT_EQ(calib::fixedText(70, 2), QStringLiteral("70,00"));
    EXPECT_EQ(calib::checksumText(0x1A), QStringLiteral("001A"));
    EXPECT_EQ(calib::checksumText(0xBEEF), QStringLiteral("BEEF"));
    EXPECT_EQ(calib::parseNumber(QStringLiteral(" -0,3 ")), -0.3);
    EXPECT_FALSE(calib::parseNumber(QStringLiteral("1 000")));
    EXPECT_FALSE(calib::parseNumber(QStringLiteral("inf")));
    EXPECT_FALSE(calib::parseNumber(QString()));
}
