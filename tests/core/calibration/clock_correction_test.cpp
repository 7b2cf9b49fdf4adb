#include "core/calibration/ClockCorrection.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using Error = calib::CorrectionEntry::Error;

struct CorrectionCase
{
    const char* typed;
    Error error;
    int code;
    const char* shown; // what the field shows after the write
};

const CorrectionCase kCases[] = {
    {"0,1", Error::None, 0, "0,00"},       // 0.569 steps, truncated
    {"-1", Error::None, -5, "-0,88"},      // -5.69 toward zero
    {"22,4", Error::None, 127, "22,32"},
    {"22,5", Error::None, 127, "22,32"},   // step 128 does not fit a signed byte
    {"-22,5", Error::None, -128, "-22,50"},
    {"0,18", Error::None, 1, "0,18"},
    {" 5 ", Error::None, 28, "4,92"},
    {"23", Error::OutOfRange, 0, nullptr},
    {"-22,51", Error::OutOfRange, 0, nullptr},
    {"1e39", Error::OutOfRange, 0, nullptr},   // a number, only far too large
    {"-1e999", Error::OutOfRange, 0, nullptr}, // beyond even a double
    {"abc", Error::NotANumber, 0, nullptr},
    {"", Error::NotANumber, 0, nullptr},
    {"1.5", Error::NotANumber, 0, nullptr}, // the user's separator is the comma
};

} // namespace

TEST(ClockCorrection, TypedSecondsBecomeStepsTruncatedTowardZero)
{
    for (const CorrectionCase& c : kCases) {
        SCOPED_TRACE(c.typed);
        const calib::CorrectionEntry entry = calib::parseCorrection(QString::fromUtf8(c.typed));
        EXPECT_EQ(entry.error, c.error);
        if (c.error != Error::None)
            continue;
        EXPECT_EQ(entry.code, c.code);
        EXPECT_EQ(calib::correctionText(entry.code), QString::fromUtf8(c.shown));
    }
}

TEST(ClockCorrection, ShownWithACommaInEveryLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(calib::correctionText(127), QStringLiteral("22,32"));
    EXPECT_EQ(calib::correctionText(-128), QStringLiteral("-22,50"));
    EXPECT_EQ(calib::correctionText(0), QStringLiteral("0,00"));
    // Typed text follows the user's own format there.
    EXPECT_EQ(calib::parseCorrection(QStringLiteral("-1.0")).code, -5);
    QLocale::setDefault(previous);
}

TEST(ClockCorrection, WhatTheFieldShowsIsWrittenBackInEveryLocale)
{
    // The shown text of a code and the code it gives back (truncation may lose a step).
    const std::pair<std::int8_t, int> shownCodes[] = {{-128, -128}, {-5, -5}, {0, 0}, {1, 1}, {127, 126}};
    const QLocale previous;
    for (const char* name : {"C", "en_US", "ru_RU", "hu_HU", "de_CH"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        for (const auto& [code, back] : shownCodes) {
            const calib::CorrectionEntry entry = calib::parseCorrection(calib::correctionText(code));
            EXPECT_EQ(entry.error, Error::None) << int(code);
            EXPECT_EQ(entry.code, back) << int(code);
        }
    }
    QLocale::setDefault(previous);
}
