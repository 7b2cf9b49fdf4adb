#include "core/calibration/PressureSymbolIni.h"
#include "core/calibration/PtOutputParameters.h"
#include "core/device/AdjustmentLayout.h"
#include "core/device/Checksum.h"
#include "core/text/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<std::uint8_t> ptBlock()
{
    std::vector<std::uint8_t> b(adj::kLengthPT, 0xEE);
    return b;
}

} // namespace

TEST(PtOutput, ResetWritesTheFactoryBlockAndOutputKeepsTheInputRange)
{
    std::vector<std::uint8_t> b = ptBlock();
    ASSERT_TRUE(calib::resetPtBlock(b));
    const std::uint8_t name[] = {0xC4, 0xE0, 0xE2, 0xEB, 0xE5, 0xED, 0xE8, 0xE5, 0, 0, 0, 0, 0, 0, 0};
    const std::uint8_t unit[] = {0xEA, 0xE3, 0xF1, 0x2F, 0x63, 0xEC, 0x5E, 0x32, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(name), std::end(name), b.begin() + 2));
    EXPECT_TRUE(std::equal(std::begin(unit), std::end(unit), b.begin() + 17));
    EXPECT_EQ(field::get(b, adj::pt::calibrationType), 0);
    EXPECT_EQ(field::get(b, adj::pt::mark), 1111);
    const std::pair<field::F32, float> floats[] = {
        {adj::pt::rawP1T1, 33850}, {adj::pt::rawP2T1, 42519}, {adj::pt::rawP1T2, 2444},
        {adj::pt::rawP2T2, 14217}, {adj::pt::referenceTemperature1, -40}, {adj::pt::referenceTemperature2, 70},
        {adj::pt::referencePressure1, 1}, {adj::pt::referencePressure2, 20}, {adj::pt::inputLow, 0},
        {adj::pt::inputHigh, 20}, {adj::pt::outputLow, 0}, {adj::pt::outputHigh, 20}};
    for (const auto& [f, v] : floats)
        EXPECT_EQ(field::get(b, f), v) << f.offset;
    EXPECT_EQ(b[0], 0xEE); // length and checksum are the sealing step's
    EXPECT_EQ(b[77], 0xEE);

    calib::PtOutput out{QStringLiteral("Уровень"), QStringLiteral("м"), -5, 150};
    field::set(b, adj::pt::inputHigh, 16.0f);
    ASSERT_TRUE(calib::writePtOutput(b, out));
    const calib::PtOutput back = calib::readPtOutput(b);
    EXPECT_EQ(back.name, out.name);
    EXPECT_EQ(back.unit, out.unit);
    EXPECT_EQ(back.outputLow, -5.0f);
    EXPECT_EQ(back.outputHigh, 150.0f);
    EXPECT_EQ(field::get(b, adj::pt::inputHigh), 16.0f);
}

TEST(PtOutput, OutputResetLeavesTheFactoryCalibrationAlone)
{
    std::vector<std::uint8_t> b = ptBlock();
    ASSERT_TRUE(calib::resetPtOutput(b));
    std::vector<std::uint8_t> expected = ptBlock();
    ASSERT_TRUE(calib::resetPtBlock(expected));
    // Name, unit and both ranges as after the factory reset; the length byte, calibration type,
    // mark, raw codes, reference points and checksum as they were.
    for (std::size_t i = 0; i < b.size(); ++i) {
        const bool reset = (i >= 2 && i < 27) || (i >= 61 && i < 77);
        EXPECT_EQ(b[i], reset ? expected[i] : 0xEE) << i;
    }
    std::vector<std::uint8_t> tooShort(60, 0);
    EXPECT_FALSE(calib::resetPtOutput(tooShort));
}

TEST(PtOutput, TextsFillTheirFieldsWithoutSpillingOver)
{
    std::vector<std::uint8_t> b = ptBlock();
    calib::resetPtBlock(b);
    // 15 characters and no zero byte: read to the end of the field, the unit untouched.
    calib::PtOutput out = calib::readPtOutput(b);
    out.name = QStringLiteral("ДавлениеВоздуха");
    out.unit = QStringLiteral("0123456789ABC");
    ASSERT_TRUE(calib::writePtOutput(b, out));
    EXPECT_NE(b[16], 0);
    const calib::PtOutput back = calib::readPtOutput(b);
    EXPECT_EQ(back.name, QStringLiteral("ДавлениеВоздуха"));
    EXPECT_EQ(back.unit, QStringLiteral("0123456789"));
    EXPECT_EQ(field::get(b, adj::pt::mark), 1111);

    std::vector<std::uint8_t> tooShort(20, 0);
    EXPECT_FALSE(calib::writePtOutput(tooShort, out));
    EXPECT_FALSE(calib::resetPtBlock(tooShort));
}

TEST(PtOutput, OnlyCharactersOfTheCodePageFit)
{
    EXPECT_TRUE(calib::fitsBlockCodePage(QStringLiteral("кгс/cм^2 ?")));
    EXPECT_TRUE(calib::fitsBlockCodePage(QStringLiteral("№ °")));
    EXPECT_FALSE(calib::fitsBlockCodePage(QStringLiteral("日")));
    EXPECT_FALSE(calib::fitsBlockCodePage(QStringLiteral("ā")));
    EXPECT_FALSE(calib::fitsBlockCodePage(QString::fromUtf8("\xF0\x9F\x98\x80")));
}

TEST(PressureSymbolIni, WritesItsKeyAndKeepsTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.ini"));
    EXPECT_EQ(calib::readPressureSymbol(path), QStringLiteral("P"));

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("; report\n[заголовки]\nзаголовок=Отчёт\nсимвол_давления=Q\n[пределы]\nверх=10\n");
    }
    EXPECT_EQ(calib::readPressureSymbol(path), QStringLiteral("Q"));
    ASSERT_TRUE(calib::writePressureSymbol(path, QStringLiteral("D")));
    EXPECT_EQ(calib::readPressureSymbol(path), QStringLiteral("D"));

    IniFile ini(path);
    ASSERT_EQ(ini.load(), IniFile::LoadResult::Loaded);
    EXPECT_EQ(ini.readString(QStringLiteral("заголовки"), QStringLiteral("заголовок")), QStringLiteral("Отчёт"));
    EXPECT_EQ(ini.readString(QStringLiteral("пределы"), QStringLiteral("верх")), QStringLiteral("10"));
    EXPECT_TRUE(ini.text().startsWith(QStringLiteral("; report")));

    // A new file gets just the key.
    const QString fresh = dir.filePath(QStringLiteral("new.ini"));
    ASSERT_TRUE(calib::writePressureSymbol(fresh, QStringLiteral("P")));
    EXPECT_EQ(calib::readPressureSymbol(fresh, QStringLiteral("X")), QStringLiteral("P"));
}
