/*
 * Exercises the user-adjustment grid and its menu items against simulated loggers of type codes 3,
 * 4, 6 and 1 through CalibrationRig. The tests check how many grid rows and which menu items each
 * type gets. They trace the automatic two-point offset and slope through to the stored floats, the
 * shown cells and a later download. They also cover manual mode, where typed coefficients are
 * saved, and the refusals: out-of-range versus malformed numbers, a zero reading, a recording
 * logger and a damaged block. useradjTableButtonClick takes the column first, then the row, while
 * userCell and buttonCaption take the row first.
 */
#include "core/calibration/CoefficientMath.h"
#include "core/calibration/NumberText.h"
#include "core/device/AdjustmentLayout.h"
#include "core/measure/Conversions.h"
#include "sim/RawCodes.h"
#include "gui/calibration/GridCells.h"
#include "tests/gui/calibration/CalibrationRig.h"

#include <gtest/gtest.h>

namespace {

// The leading space is part of the text, and both labels are compared to it exactly.
const QString kDamagedBlock = QStringLiteral(" Ошибка. Юстировочные данные повреждены!");

} // namespace

TEST(UserAdjustment, GridAndMenuItemsFollowTheLogger)
{
    struct Case
    {
        std::uint8_t typeCode;
        bool n6;
        bool n2;
        int rows;
    };
    // Type 3 gets N6 and a grid of 7 rows, type 4 gets N6 and 5 rows, type 6 gets only N2 and no
    // grid, and type 1 gets neither. Cells use a comma and four decimals, so the neutral offset
    // shows "0,0000" and the neutral slope "1,0000". The last row, CRC, shows the same text as the
    // factory grid's row 5.
    const Case cases[] = {{3, true, false, 7}, {4, true, false, 5}, {6, false, true, 0}, {1, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.typeCode));
        CalibrationRig rig(c.typeCode);
        EXPECT_EQ(rig.action("N6")->isVisible(), c.n6);
        EXPECT_EQ(rig.action("N2")->isVisible(), c.n2);
        if (c.rows) {
            QTableWidget* grid = rig.w<QTableWidget>("useradjTable");
            EXPECT_EQ(grid->rowCount(), c.rows);
            EXPECT_EQ(grid->columnCount(), 4);
            EXPECT_EQ(rig.userCell(0, 0), QStringLiteral("ЮСТИРОВКА"));
            EXPECT_EQ(rig.userCell(0, 1), QStringLiteral("Режим:авто"));
            EXPECT_EQ(rig.userCell(0, 2), QStringLiteral("Т Юст.,°C"));
            EXPECT_EQ(rig.userCell(1, 1), QStringLiteral("0,0000"));
            EXPECT_EQ(rig.userCell(2, 1), QStringLiteral("1,0000"));
            EXPECT_EQ(rig.userCell(c.rows - 1, 0), QStringLiteral("CRC"));
            EXPECT_EQ(rig.userCell(c.rows - 1, 1), rig.factoryCell(5, 1));
            rig.action("N6")->trigger();
            EXPECT_TRUE(rig.action("N6")->isChecked());
            EXPECT_FALSE(grid->isHidden());
        }
        // Gone: grid and items hidden, marks cleared.
        rig.logger->unplug();
        // Ticks after the unplug let the monitor notice that the logger is gone. The items then
        // hide, and N6 loses its check mark.
        rig.tick();
        rig.tick();
        EXPECT_FALSE(rig.action("N6")->isVisible());
        EXPECT_FALSE(rig.action("N6")->isChecked());
        EXPECT_FALSE(rig.action("N2")->isVisible());
        EXPECT_TRUE(rig.w<QTableWidget>("useradjTable")->isHidden());
    }
}

TEST(UserAdjustment, TwoPtAutomaticOffsetThenSlope)
{
    CalibrationRig rig(3);
    // Factory offsets make the probe at 0 °C read about 0.3 °C.
    const std::uint16_t zero = sim::rawcodes::platinumCode(0);
    // The factory offset is chosen so the factory reading at the code for 0 °C is exactly 0.3.
    const float factoryOffset = 0.3f - calib::rtdReading(zero);
    rig.setBlockFloat(adj::twoPt::factoryOffset1.offset, factoryOffset);
    rig.tick(); // a monitor tick does not re-read the block
    rig.w<QPushButton>("ReadADJ")->click();
    measure::RtdChannelCoefficients factory;
    factory.factoryOffset = factoryOffset;
    const float atZero = calib::rtdFactoryReading(zero, factory);
    ASSERT_NEAR(atZero, 0.3f, 1e-6);

    // Clicking the offset button at the 0 reference stores reference minus reading: 0 - 0.3 =
    // -0.3, shown as "-0,3000".
    rig.logger->setProbe({{0.0, 0.0}, {}, {}, {}});
    rig.user().useradjTableButtonClick(3, 1);
    const float offset = 0.0f - atZero;
    EXPECT_EQ(rig.blockFloat(adj::twoPt::userOffset1.offset), offset);
    EXPECT_EQ(rig.userCell(1, 1), QStringLiteral("-0,3000"));

    // Reading 200.5 at the reference 200.
    const double probe = 200.5 - factoryOffset;
    rig.logger->setProbe({{probe, probe}, {}, {}, {}});
    rig.user().useradjTableButtonClick(3, 2);
    const float reading = calib::rtdFactoryReading(sim::rawcodes::platinumCode(probe), factory);
    ASSERT_NEAR(reading, 200.5f, 0.05f);
    const float slope = static_cast<float>(200.0 / (reading + offset));
    EXPECT_EQ(rig.blockFloat(adj::twoPt::userSlope1.offset), slope);
    EXPECT_EQ(rig.userCell(2, 1), calib::fixedText(slope, 4));
    EXPECT_TRUE(rig.logger->adjustment().checksumValid());
    // The CRC is bytes 36 and 37 taken little-endian. The user grid and the factory grid must show
    // the same text.
    const QString crc = calib::checksumText(rig.logger->adjustment().bytes()[36] | rig.logger->adjustment().bytes()[37] << 8);
    EXPECT_EQ(rig.userCell(6, 1), crc);
    EXPECT_EQ(rig.factoryCell(5, 1), crc);
    EXPECT_EQ(rig.w<QLabel>("labcheckadj")->text(), QStringLiteral("Внимание. Используется пользовательская юстировка!"));

    // The next download converts with the user coefficients too.
    rig.logger->addSession(1705000000, 3);
    rig.controller.downloadSessions();
    Dorvat& device = rig.controller.device();
    const std::uint16_t raw = rig.controller.sessions().sessions.at(0).rawValue(0, device.valueCount, 0);
    const std::uint16_t record[2] = {raw, raw};
    float values[2] = {};
    // The downloaded record converts as (factory reading + user offset) * slope, so the download
    // uses the new coefficients.
    measure::convertRecord(measure::makeModelContext(3, 0, 2, 2, device.adjustmentImage()), record, values);
    EXPECT_FLOAT_EQ(values[0], (calib::rtdFactoryReading(raw, factory) + offset) * slope);

    // Reset: neutral again.
    rig.user().useradjTableButtonClick(0, 5);
    EXPECT_EQ(rig.blockFloat(adj::twoPt::userOffset1.offset), 0.0f);
    EXPECT_EQ(rig.blockFloat(adj::twoPt::userSlope1.offset), 1.0f);
    EXPECT_EQ(rig.w<QLabel>("labcheckadj")->text(), QString());
}

TEST(UserAdjustment, ManualModeAndBack)
{
    CalibrationRig rig(3);
    QTableWidget* grid = rig.w<QTableWidget>("useradjTable");
    // The reference 150 is typed first so the test can later see it replaced by the default.
    rig.setUserCell(2, 2, QStringLiteral("150"));
    rig.user().useradjTableComboChange(UserAdjustmentPage::Manual);
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(rig.userCell(0, 1), QStringLiteral("Режим:ручной"));
    EXPECT_EQ(gridcells::buttonCaption(*grid, 5, 1), QStringLiteral("Save"));

    // Typed coefficients, one of them no number.
    const QStringList typed{QStringLiteral("0,5"), QStringLiteral("1,01"), QStringLiteral("-0,25"), QStringLiteral("x")};
    for (int r = 1; r <= 4; ++r)
        rig.setUserCell(r, 1, typed[r - 1]);
    rig.watchRequests();
    // Column 1, row 5 is the Save button in manual mode. With "x" in row 4 it shows a format
    // message, and no request with code 24 goes out.
    rig.user().useradjTableButtonClick(1, 5);
    EXPECT_EQ(rig.messages.shown.back().text, QStringLiteral("Неверный формат коэффициентов"));
    EXPECT_FALSE(rig.sent(24));
    rig.setUserCell(4, 1, QStringLiteral("0,99"));
    rig.user().useradjTableButtonClick(1, 5);
    const std::pair<field::F32, float> stored[] = {{adj::twoPt::userOffset1, 0.5f}, {adj::twoPt::userSlope1, 1.01f},
                                                   {adj::twoPt::userOffset2, -0.25f}, {adj::twoPt::userSlope2, 0.99f}};
    for (const auto& [f, v] : stored)
        EXPECT_EQ(rig.blockFloat(f.offset), v);
    EXPECT_EQ(rig.userCell(2, 1), QStringLiteral("1,0100"));

    // A Save ends manual mode, as a rebuild of the grid does.
    const auto expectAutomatic = [&] {
        EXPECT_EQ(rig.user().mode(), UserAdjustmentPage::Automatic);
        EXPECT_EQ(rig.userCell(0, 1), QStringLiteral("Режим:авто"));
        EXPECT_EQ(grid->columnCount(), 4);
        EXPECT_EQ(grid->columnWidth(2), 60);
        EXPECT_EQ(grid->columnWidth(3), 50);
        EXPECT_EQ(rig.userCell(0, 2), QStringLiteral("Т Юст.,°C"));
        EXPECT_EQ((QStringList{rig.userCell(1, 2), rig.userCell(2, 2), rig.userCell(3, 2), rig.userCell(4, 2)}),
                  (QStringList{"0", "200", "0", "200"}));
        EXPECT_TRUE(gridcells::buttonCaption(*grid, 5, 1).isEmpty());
        EXPECT_EQ(gridcells::buttonCaption(*grid, 4, 3), QStringLiteral("Юстир"));
    };
    expectAutomatic();
    // Leaving manual mode keeps the saved slope.
    EXPECT_EQ(rig.userCell(2, 1), QStringLiteral("1,0100"));

    // Switching to manual and back restores the default references too.
    rig.setUserCell(2, 2, QStringLiteral("150"));
    rig.user().useradjTableComboChange(UserAdjustmentPage::Manual);
    EXPECT_EQ(grid->columnCount(), 2);
    rig.user().useradjTableComboChange(UserAdjustmentPage::Automatic);
    expectAutomatic();
}

TEST(UserAdjustment, NumbersBeyondACoefficientAreOutOfRangeNotMalformed)
{
    CalibrationRig rig(4);
    const Dictionary& d = rig.window.dictionary();
    rig.watchRequests();
    // References whose offset or slope no coefficient can hold: no zero reading.
    rig.setUserCell(2, 2, QStringLiteral("1e300"));
    rig.user().useradjTableButtonClick(3, 2);
    ASSERT_FALSE(rig.messages.shown.isEmpty());
    EXPECT_EQ(rig.messages.shown.back().text, d.adj_koef_range);
    rig.setUserCell(1, 2, QStringLiteral("1e39"));
    rig.user().useradjTableButtonClick(3, 1);
    EXPECT_EQ(rig.messages.shown.back().text, d.adj_koef_range);

    rig.user().useradjTableComboChange(UserAdjustmentPage::Manual);
    rig.setUserCell(1, 1, QStringLiteral("0"));
    rig.setUserCell(2, 1, QStringLiteral("1e39"));
    // For type 4 the manual Save sits in row 3. The typed 1e39 slope is out of range.
    rig.user().useradjTableButtonClick(1, 3);
    EXPECT_EQ(rig.messages.shown.back().text, d.adj_koef_range);
    // The Cyrillic letter makes the text no number at all, so the format message is shown instead
    // of the range one.
    rig.setUserCell(2, 1, QStringLiteral("1е3")); // a Cyrillic е
    rig.user().useradjTableButtonClick(1, 3);
    EXPECT_EQ(rig.messages.shown.back().text, d.adj_incor_koef);
    EXPECT_FALSE(rig.sent(24));
}

TEST(UserAdjustment, KSlopeRightAfterResetWithZeroReadingIsRefused)
{
    CalibrationRig rig(4);
    EXPECT_EQ(rig.userCell(2, 2), QStringLiteral("500"));
    // Factory adjustment at 0 °C: the working junction then reads exactly 0.
    rig.logger->setProbe({{}, 0.0, 25.0, {}});
    rig.factory().adjustTableButtonClick(2, 1);
    // The factory adjustment makes the reading exactly 0, and the user reset clears any user
    // coefficients. The slope click that follows must then refuse, leave the block unchanged and
    // send nothing.
    rig.user().useradjTableButtonClick(0, 3);
    rig.watchRequests();
    const auto before = rig.logger->adjustment().bytes();
    rig.user().useradjTableButtonClick(3, 2);
    EXPECT_EQ(rig.messages.shown.back().text, QStringLiteral("ВНИМАНИЕ! Показания равны нулю. Юстировка невозможна"));
    EXPECT_FALSE(rig.sent(24));
    EXPECT_EQ(rig.logger->adjustment().bytes(), before);

    // An offset from the reference typed in column 2.
    rig.setUserCell(1, 2, QStringLiteral("0,5"));
    // The offset is the typed reference minus the zero reading, 0.5 - 0 = 0.5. A word in that cell
    // gives the field-format message instead.
    rig.user().useradjTableButtonClick(3, 1);
    EXPECT_EQ(rig.blockFloat(adj::k::userOffset.offset), 0.5f);
    rig.setUserCell(1, 2, QStringLiteral("нуль"));
    rig.user().useradjTableButtonClick(3, 1);
    EXPECT_EQ(rig.messages.shown.back().text, QStringLiteral("Неверный формат поля <Т Юст.,°С>"));
}

TEST(UserAdjustment, RecordingLoggerIsRefused)
{
    CalibrationRig rig(4, false);
    rig.logger->setState(Dorvat::StateOn);
    rig.tick();
    rig.watchRequests();
    // Even the reset is refused while the logger records: it shows one message and sends no
    // request.
    rig.user().useradjTableButtonClick(0, 3);
    ASSERT_EQ(rig.messages.shown.size(), 1);
    EXPECT_EQ(rig.messages.shown[0].text, QStringLiteral("Юстировка невозможна в режиме <включен>"));
    EXPECT_TRUE(rig.logger->requests().empty());
}

TEST(UserAdjustment, DamagedBlockWarnsOnBothLabels)
{
    CalibrationRig rig(4, false);
    // Flipping one bit in byte 2 breaks the block's checksum. After the tick, both the user and
    // the factory label show the damaged-block message.
    rig.logger->adjustment().rawBytes()[2] ^= 0x10;
    rig.tick();
    EXPECT_EQ(rig.w<QLabel>("labcheckadj")->text(), kDamagedBlock);
    EXPECT_EQ(rig.w<QLabel>("labfactcheck")->text(), kDamagedBlock);
}
