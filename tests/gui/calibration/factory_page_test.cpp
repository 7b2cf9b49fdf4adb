/*
 * Exercises the factory adjustment grid against virtual loggers of several types. Its buttons,
 * addressed by column and row, read fresh measurements, compute coefficients and write the
 * logger's adjustment block. The grid and two check labels are then rebuilt from what the logger
 * holds. Typed references survive rebuilds and reconnections, while refused values and a recording
 * or busy logger send no write. Types or data files without a block leave the grid alone or empty
 * it. A written block is also followed into a download's conversion and into the grid's layout.
 */
#include "core/calibration/CoefficientMath.h"
#include "core/calibration/NumberText.h"
#include "core/measure/Conversions.h"
#include "core/measure/PressureFormula.h"
#include "core/measure/SensorFormulas.h"
#include "core/device/AdjustmentLayout.h"
#include "sim/RawCodes.h"
#include "tests/gui/calibration/CalibrationRig.h"

#include "gui/monitor/DeviceActivity.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Exact label text, leading space included, shown when the block's length or checksum fails.
const QString kCrcFail = QStringLiteral(" Ошибка. Юстировочные данные повреждены!");
const QString kUserDiff = QStringLiteral("Внимание. Используется пользовательская юстировка!");

QString labcheckadj(const CalibrationRig& rig) { return rig.w<QLabel>("labcheckadj")->text(); }
QString labfactcheck(const CalibrationRig& rig) { return rig.w<QLabel>("labfactcheck")->text(); }

} // namespace

TEST(FactoryPage, DamagedTBlockIsResealedByReset)
{
    CalibrationRig rig(1, false);
    // A reference into the logger's own storage, so the checks below see what the reset wrote.
    auto& block = rig.logger->adjustment().rawBytes();
    // The bytes between the length byte and the two checksum bytes: 1 to 13 of a 16-byte block.
    const std::vector<std::uint8_t> content(block.begin() + 1, block.end() - 2);
    block[0] = 9;   // wrong length
    block[14] ^= 1; // and a wrong checksum
    rig.tick();
    EXPECT_EQ(labcheckadj(rig), kCrcFail);
    EXPECT_EQ(labfactcheck(rig), kCrcFail);
    // The grid shows the damaged length just as it was read.
    EXPECT_EQ(rig.factoryCell(2, 1), QStringLiteral("9"));

    // Reset rewrites length 16 and the checksum while leaving the content bytes as they were.
    rig.factory().adjustTableButtonClick(1, 3);

    EXPECT_TRUE(rig.logger->adjustment().checksumValid());
    EXPECT_EQ(block[0], 16);
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 1, block.end() - 2), content);
    EXPECT_EQ(labcheckadj(rig), QString());
    EXPECT_EQ(labfactcheck(rig), QString());
    EXPECT_EQ(rig.factoryCell(2, 1), QStringLiteral("16"));
    // The checksum cell shows bytes 14 and 15 taken as one little-endian value.
    EXPECT_EQ(rig.factoryCell(1, 1), calib::checksumText(block[14] | block[15] << 8));
}

TEST(FactoryPage, UserCoefficientsWarnOnTheSettingsTabOnly)
{
    CalibrationRig rig(3);
    EXPECT_EQ(labcheckadj(rig), QString());
    EXPECT_EQ(labfactcheck(rig), QString());
    EXPECT_EQ(rig.factoryCell(1, 0), QStringLiteral("Смещение 1, 0°С"));
    EXPECT_EQ(rig.factoryCell(3, 1), QStringLiteral("1,0000"));
    EXPECT_EQ(rig.factoryCell(6, 1), QStringLiteral("38"));

    // A user slope unlike the factory one; the seal keeps the checksum valid, so the user warning
    // shows rather than the damage one.
    rig.setBlockFloat(adj::twoPt::userSlope2.offset, 1.0001f);
    rig.w<QPushButton>("ReadADJ")->click();
    EXPECT_EQ(labcheckadj(rig), kUserDiff);
    EXPECT_EQ(labfactcheck(rig), QString());
}

TEST(FactoryPage, ColdJunctionReferenceSurvivesRebuilds)
{
    CalibrationRig rig(4);
    // Typed in column 0 of row 3, which the read, the reset and the reconnection below must not
    // clear.
    rig.setFactoryCell(3, 0, QStringLiteral("21,5"));
    rig.w<QPushButton>("ReadADJ")->click();
    EXPECT_EQ(rig.factoryCell(3, 0), QStringLiteral("21,5"));
    rig.factory().adjustTableButtonClick(2, 7); // Reset writes and rebuilds
    EXPECT_EQ(rig.factoryCell(3, 0), QStringLiteral("21,5"));
    rig.logger->unplug();
    rig.tick();
    rig.tick();
    rig.logger->plug();
    rig.tick();
    EXPECT_TRUE(rig.controller.device().connected);
    EXPECT_EQ(rig.factoryCell(3, 0), QStringLiteral("21,5"));

    // The cold-junction offset comes from that reference.
    rig.logger->setProbe({{}, {}, 20.0, {}});
    rig.factory().adjustTableButtonClick(2, 2);
    // Expected offset is the typed reference minus the cold junction worked out from the fresh raw
    // reading, compared exactly as a float.
    const float expected = static_cast<float>(21.5 - measure::coldJunction(rig.controller.device().currentRaw[1]));
    EXPECT_EQ(rig.blockFloat(adj::k::coldJunctionOffset.offset), expected);
    EXPECT_EQ(rig.factoryCell(3, 0), QStringLiteral("21,5"));
}

TEST(FactoryPage, RhtpLineFromTwoReferencePoints)
{
    {
        // A logger never adjusted shows zero for both references.
        CalibrationRig fresh(9);
        EXPECT_EQ(fresh.factoryCell(1, 1), QStringLiteral("0"));
        EXPECT_EQ(fresh.factoryCell(2, 1), QStringLiteral("0"));
    }
    CalibrationRig rig(9);
    // The measured fields are filled from a fresh pressure reading.
    rig.logger->setProbe({{}, {}, {}, std::uint16_t{100}});
    // A fresh raw pressure of 100 fills the first measured value as 2.
    rig.factory().adjustTableButtonClick(2, 3);
    EXPECT_EQ(rig.factoryCell(3, 1), QStringLiteral("2"));
    rig.setFactoryCell(1, 1, QStringLiteral("1"));
    rig.setFactoryCell(2, 1, QStringLiteral("20"));
    rig.setFactoryCell(4, 1, QStringLiteral("21"));

    // Line through (2, 1) and (21, 20): slope (20 − 1) / (21 − 2) = 1 and offset 1 − 2 · 1 = −1,
    // shown as −1,0000 in row 5 and 1,0000 in row 6.
    rig.factory().adjustTableButtonClick(2, 10);

    EXPECT_EQ(rig.blockFloat(adj::rhtp::pressureSlope.offset), 1.0f);
    EXPECT_EQ(rig.blockFloat(adj::rhtp::pressureOffset.offset), -100.0f);
    EXPECT_TRUE(rig.logger->adjustment().checksumValid());
    EXPECT_EQ(rig.factoryCell(5, 1), QStringLiteral("-1,0000"));
    EXPECT_EQ(rig.factoryCell(6, 1), QStringLiteral("1,0000"));
    // References stay for the run; the measured values went with the rebuild.
    rig.w<QPushButton>("ReadADJ")->click();
    EXPECT_EQ(rig.factoryCell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(rig.factoryCell(2, 1), QStringLiteral("20"));
    EXPECT_EQ(rig.factoryCell(3, 1), QString());

    // Reset writes offset 0 and slope 1 and sets byte 1 of the block to 1.
    rig.factory().adjustTableButtonClick(0, 10); // Reset
    EXPECT_EQ(rig.logger->adjustment().bytes()[1], 1);
    EXPECT_EQ(rig.blockFloat(adj::rhtp::pressureOffset.offset), 0.0f);
    EXPECT_EQ(rig.blockFloat(adj::rhtp::pressureSlope.offset), 1.0f);
}

TEST(FactoryPage, RefusedValuesWriteNothing)
{
    struct Case
    {
        const char* name;
        std::uint8_t typeCode;
        std::vector<std::tuple<int, int, const char*>> cells; // row, column, text
        int column;
        int row;
        const char* message;
    };
    // 1e39 is beyond a float's range and −1e999 beyond a double's, so both are refused as out of
    // range rather than as not a number.
    const Case cases[] = {
        {"RHTP M1 = M2", 9, {{1, 1, "1"}, {2, 1, "20"}, {3, 1, "5"}, {4, 1, "5"}}, 2, 10,
         "Измеренные значения в точках 1 и 2 совпадают. Юстировка невозможна."},
        {"RHTP reference", 9, {{1, 1, "x"}, {2, 1, "20"}, {3, 1, "5"}, {4, 1, "6"}}, 2, 10,
         "Ошибка в полях эталонных значений"},
        {"RHTP measured", 9, {{1, 1, "1"}, {2, 1, "20"}, {3, 1, ""}, {4, 1, "6"}}, 2, 10, "Ошибка в полях юстировки"},
        {"2Pt save", 3, {{3, 1, "1,0x"}}, 1, 7, "Значение в строке 3 не является числом. Данные не записаны."},
        {"K save", 4, {{4, 1, ""}}, 1, 7, "Значение в строке 4 не является числом. Данные не записаны."},
        {"K save beyond a real", 4, {{1, 1, "1e39"}}, 1, 7,
         "Значение в строке 1 вне допустимого диапазона. Данные не записаны."},
        {"PT reference beyond a double", 6, {{3, 1, "-1e999"}}, 2, 3,
         "Значение в строке 3 вне допустимого диапазона. Данные не записаны."},
        {"K reference", 4, {{3, 0, "abc"}}, 2, 2, "Неверный формат ТХ смещения."},
        {"PT reference", 6, {{2, 1, "семьдесят"}}, 2, 2, "Значение в строке 2 не является числом. Данные не записаны."},
        {"PT type", 6, {{11, 1, "1,5"}}, 2, 11, "Значение в строке 11 не является числом. Данные не записаны."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh logger, its cells typed before the one button is clicked.
        CalibrationRig rig(c.typeCode);
        for (const auto& [row, column, text] : c.cells)
            rig.setFactoryCell(row, column, QString::fromUtf8(text));
        const auto before = rig.logger->adjustment().bytes();
        rig.watchRequests();
        rig.factory().adjustTableButtonClick(c.column, c.row);
        ASSERT_FALSE(rig.messages.shown.isEmpty());
        EXPECT_EQ(rig.messages.shown.back().text, QString::fromUtf8(c.message));
        // No adjustment write (command 24) may go out, and the block keeps every byte.
        EXPECT_FALSE(rig.sent(24));
        EXPECT_EQ(rig.logger->adjustment().bytes(), before);
    }
}

TEST(FactoryPage, PtResetWritesTheFactoryBlock)
{
    CalibrationRig rig(6);
    auto& block = rig.logger->adjustment().rawBytes();
    // A copy of the block the logger started with, taken before it is overwritten.
    const std::vector<std::uint8_t> factory = block;
    // Every byte between the length and the checksum set to 0x11, then resealed and read, so the
    // grid shows something else first.
    std::fill(block.begin() + 1, block.end() - 2, 0x11);
    rig.logger->adjustment().seal();
    rig.w<QPushButton>("ReadADJ")->click();
    ASSERT_NE(rig.factoryCell(5, 1), QStringLiteral("33850"));

    rig.factory().adjustTableButtonClick(2, 10);

    // Reset puts back the starting block byte for byte.
    EXPECT_EQ(block, factory);
    const QStringList codes{QStringLiteral("33850"), QStringLiteral("42519"), QStringLiteral("2444"),
                            QStringLiteral("14217")};
    for (int row = 5; row <= 8; ++row)
        EXPECT_EQ(rig.factoryCell(row, 1), codes[row - 5]);
    EXPECT_EQ(rig.factoryCell(1, 1), QStringLiteral("-40,00"));
    EXPECT_EQ(rig.factoryCell(11, 1), QStringLiteral("0"));
}

TEST(FactoryPage, PtRawCodeAndReferenceButtons)
{
    CalibrationRig rig(6);
    rig.logger->setProbe({{}, {}, {}, std::uint16_t{40000}});
    rig.factory().adjustTableButtonClick(2, 6);
    EXPECT_EQ(rig.blockFloat(adj::pt::rawP2T1.offset), 40000.0f);
    // Row 6 shows the stored raw code once the grid rebuilds from the write.
    EXPECT_EQ(rig.factoryCell(6, 1), QStringLiteral("40000"));
    const Dorvat& device = rig.controller.device();
    const auto c = measure::decodeAdjustment(6, rig.logger->adjustment().bytes()).pressure;
    // The label's pressure is worked out the same way, from the written block's coefficients and
    // the raw readings the device holds.
    const float p = measure::pressurePT(c, device.currentRaw[0], device.currentRaw[1]).pressure;
    EXPECT_EQ(rig.w<QLabel>("lTemp")->text(), calib::plainText(p));

    rig.setFactoryCell(2, 1, QStringLiteral("65,5"));
    rig.watchRequests();
    rig.factory().adjustTableButtonClick(2, 2);
    EXPECT_EQ(rig.blockFloat(adj::pt::referenceTemperature2.offset), 65.5f);
    EXPECT_FALSE(rig.sent(6)) << "reference rows 1 to 3 use the reading held";
    // The second reference pressure takes a fresh measurement, as the raw-code rows do.
    rig.setFactoryCell(4, 1, QStringLiteral("19,5"));
    rig.watchRequests();
    rig.factory().adjustTableButtonClick(2, 4);
    EXPECT_EQ(rig.blockFloat(adj::pt::referencePressure2.offset), 19.5f);
    EXPECT_TRUE(rig.sent(6));
    rig.setFactoryCell(11, 1, QStringLiteral("258"));
    rig.factory().adjustTableButtonClick(2, 11);
    // Row 11 stores only the low byte of the typed value: 258 − 256 = 2.
    EXPECT_EQ(rig.logger->adjustment().bytes()[1], 2); // the low byte
    EXPECT_TRUE(rig.logger->adjustment().checksumValid());
}

TEST(FactoryPage, GridStaysForModelsWithoutABlockAndWithoutALogger)
{
    CalibrationRig rig(3);
    // Text of the type-3 logger's grid, which the unplug, the read and the type 5 and 7 loggers
    // must all leave unchanged.
    const QStringList shown = CalibrationRig::texts(rig.w<QTableWidget>("adjustTable"));
    rig.logger->unplug();
    rig.tick();
    rig.tick();
    rig.w<QPushButton>("ReadADJ")->click();
    EXPECT_EQ(CalibrationRig::texts(rig.w<QTableWidget>("adjustTable")), shown);
    for (std::uint8_t typeCode : {std::uint8_t{5}, std::uint8_t{7}}) {
        // Each further logger comes in after the last is unplugged and is unplugged again at the
        // end of its round.
        auto other = rig.addLogger(loggerOf(typeCode));
        rig.tick();
        ASSERT_TRUE(rig.controller.device().connected);
        EXPECT_EQ(rig.controller.device().typeCode, typeCode);
        EXPECT_EQ(CalibrationRig::texts(rig.w<QTableWidget>("adjustTable")), shown);
        other->unplug();
        rig.tick();
        rig.tick();
    }
}

TEST(FactoryPage, RecordingLoggerIsRefusedWithoutAnyExchange)
{
    for (std::uint8_t typeCode : {std::uint8_t{1}, std::uint8_t{3}, std::uint8_t{6}}) {
        CalibrationRig rig(typeCode, false);
        rig.logger->setState(Dorvat::StateOn);
        rig.tick();
        rig.watchRequests();
        // Type 1's button sits in column 1, the others' in column 2; the test requires no request
        // at all, not even a read.
        rig.factory().adjustTableButtonClick(typeCode == 1 ? 1 : 2, typeCode == 1 ? 3 : 1);
        ASSERT_EQ(rig.messages.shown.size(), 1);
        EXPECT_EQ(rig.messages.shown[0].text, QStringLiteral("Юстировка невозможна в режиме записи"));
        EXPECT_TRUE(rig.logger->requests().empty());
    }
}

TEST(FactoryPage, TwoPointAdjustmentReachesTheNextDownload)
{
    CalibrationRig rig(3);
    // Offsets with the probes at 0 °C, slopes at 200 °C.
    rig.logger->setProbe({{0.0, 0.0}, {}, {}, {}});
    rig.factory().adjustTableButtonClick(2, 1);
    rig.factory().adjustTableButtonClick(2, 2);
    const std::uint16_t zero = sim::rawcodes::platinumCode(0);
    // The offset cancels the reading at 0 °C, so reading plus offset is 0 there.
    const float offset = -calib::rtdReading(zero);
    EXPECT_EQ(rig.blockFloat(adj::twoPt::factoryOffset1.offset), offset);
    EXPECT_EQ(rig.blockFloat(adj::twoPt::factoryOffset2.offset), offset);

    rig.logger->setProbe({{200.0, 200.0}, {}, {}, {}});
    rig.factory().adjustTableButtonClick(2, 3);
    rig.factory().adjustTableButtonClick(2, 4);
    const std::uint16_t top = sim::rawcodes::platinumCode(200);
    // The slope maps the corrected reading at 200 °C to 200.
    const float slope = static_cast<float>(200.0 / (calib::rtdReading(top) + offset));
    EXPECT_EQ(rig.blockFloat(adj::twoPt::factorySlope1.offset), slope);
    EXPECT_EQ(rig.blockFloat(adj::twoPt::factorySlope2.offset), slope);
    EXPECT_EQ(rig.factoryCell(3, 1), calib::fixedText(slope, 4));
    EXPECT_TRUE(rig.logger->adjustment().checksumValid());

    // The probe at 0 °C again now reads 0 after the factory correction: a slope from it fails.
    rig.logger->setProbe({{0.0, 0.0}, {}, {}, {}});
    rig.watchRequests();
    // The corrected 0 °C reading is now 0, the divisor of the slope, so the click is refused and
    // nothing is written.
    rig.factory().adjustTableButtonClick(2, 3);
    EXPECT_EQ(rig.messages.shown.back().text, QStringLiteral("ВНИМАНИЕ!Показания равны нулю.Юстировка невозможна!"));
    EXPECT_FALSE(rig.sent(24));

    // A download converts with what the logger now holds.
    rig.logger->addSession(1705000000, 5);
    rig.controller.downloadSessions();
    ASSERT_EQ(rig.controller.sessions().size(), 1u);
    Dorvat& device = rig.controller.device();
    // First raw value of the downloaded session, fed to both channels.
    const std::uint16_t raw = rig.controller.sessions().sessions[0].rawValue(0, device.valueCount, 0);
    const std::uint16_t record[2] = {raw, raw};
    float values[2] = {};
    measure::convertRecord(measure::makeModelContext(3, 0, 2, 2, device.adjustmentImage()), record, values);
    // The download's conversion applies the written offset and slope: (reading + offset) · slope.
    EXPECT_FLOAT_EQ(values[0], (calib::rtdReading(raw) + offset) * slope);
}

TEST(FactoryPage, EveryModelsGridFitsItsWidget)
{
    for (const std::uint8_t typeCode : {1, 2, 3, 4, 6, 9}) {
        SCOPED_TRACE(int(typeCode));
        CalibrationRig rig(typeCode);
        rig.window.show();
        QTabWidget* tabs = rig.w<QTabWidget>("PageControl1");
        // The window is shown, the adjustment tab made visible and current, and events processed,
        // so the grid is laid out at its real width before it is measured.
        tabs->setTabVisible(tabs->indexOf(rig.w<QWidget>("TabSheet4")), true);
        tabs->setCurrentWidget(rig.w<QWidget>("TabSheet4"));
        QTableWidget* grid = rig.w<QTableWidget>("adjustTable");
        QApplication::processEvents();
        EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    }
}

TEST(FactoryPage, ClicksWhileTheLoggerIsBusyAreAnswered)
{
    const QString busy = QStringLiteral("Прибор занят другой операцией. Повторите, когда она завершится.");
    CalibrationRig rig(4);
    rig.setFactoryCell(3, 0, QStringLiteral("20"));
    // An operation held on the device activity keeps the logger busy for the rest of the test.
    const DeviceActivity::Operation download(rig.controller.activity());
    ASSERT_TRUE(download.granted());
    rig.watchRequests();
    const std::vector<std::function<void()>> clicks = {
        [&] { rig.factory().adjustTableButtonClick(2, 2); },
        [&] { rig.w<QPushButton>("ReadADJ")->click(); },
        [&] { rig.w<QPushButton>("Button15")->click(); },
        [&] { rig.w<QPushButton>("Button16")->click(); },
    };
    for (const auto& click : clicks) {
        rig.messages.shown.clear();
        click();
        ASSERT_EQ(rig.messages.shown.size(), 1);
        // Each factory-side click is answered with the same busy text, and none of them sends a
        // request.
        EXPECT_EQ(rig.messages.shown[0].text, busy);
    }
    rig.messages.shown.clear();
    // The user page answers with its own dictionary text instead.
    rig.user().useradjTableButtonClick(0, 3);
    ASSERT_EQ(rig.messages.shown.size(), 1);
    EXPECT_EQ(rig.messages.shown[0].text, rig.window.dictionary().adj_logger_busy);
    EXPECT_TRUE(rig.logger->requests().empty());

    CalibrationRig pt(6);
    // A second rig held busy the same way; its Reset button is refused as well.
    const DeviceActivity::Operation erase(pt.controller.activity());
    pt.watchRequests();
    pt.w<QPushButton>("Reset")->click();
    ASSERT_EQ(pt.messages.shown.size(), 1);
    EXPECT_EQ(pt.messages.shown[0].text, pt.window.dictionary().adj_logger_busy);
    EXPECT_TRUE(pt.logger->requests().empty());
}

// A data file of a "T" or "RHT" logger carries no adjustment block: nothing was read, so there is
// nothing damaged to report (the warning of a logger seen before goes too).
TEST(FactoryPage, DataFileWithoutABlockRaisesNoAlarm)
{
    for (const char* file : {"T.dvt", "RHT.dvt", "T-A.dvt"}) {
        SCOPED_TRACE(file);
        CalibrationRig rig(1, false);
        // One flipped checksum bit raises the damage warning while the logger is still connected.
        rig.logger->adjustment().rawBytes()[14] ^= 1;
        rig.tick();
        ASSERT_EQ(labfactcheck(rig), kCrcFail);
        rig.logger->unplug();
        rig.tick();
        rig.tick();
        ASSERT_FALSE(rig.controller.device().connected);

        // Opened with no logger connected; a file without a block clears both labels.
        ASSERT_TRUE(rig.controller.openDataFileAt(QStringLiteral(DORVAT_FIXTURES_DIR "/dvt/") + QLatin1String(file)));
        EXPECT_EQ(labcheckadj(rig), QString());
        EXPECT_EQ(labfactcheck(rig), QString());
    }
}

// The grid shows the block of what is open: a file that carries none empties it, and a write from
// the output-parameters window shows at once, its checksum included.
TEST(FactoryPage, GridFollowsTheOpenedFileAndTheLastWrite)
{
    {
        CalibrationRig rig(3);
        ASSERT_GT(rig.w<QTableWidget>("adjustTable")->rowCount(), 0);
        rig.logger->unplug();
        rig.tick();
        rig.tick();
        for (const char* file : {"T.dvt", "RHT.dvt"}) {
            ASSERT_TRUE(rig.controller.openDataFileAt(QStringLiteral(DORVAT_FIXTURES_DIR "/dvt/") + QLatin1String(file)));
            // A file with no block leaves the grid with no rows.
            EXPECT_EQ(rig.w<QTableWidget>("adjustTable")->rowCount(), 0) << file;
        }
        // A 2Pt file fills the grid again.
        ASSERT_TRUE(rig.controller.openDataFileAt(QStringLiteral(DORVAT_FIXTURES_DIR "/dvt/2Pt.dvt")));
        EXPECT_GT(rig.w<QTableWidget>("adjustTable")->rowCount(), 0);
    }
    CalibrationRig rig(6);
    const QStringList before = CalibrationRig::texts(rig.w<QTableWidget>("adjustTable"));
    rig.output().showCurrentValues();
    rig.w<QLineEdit>("umax")->setText(QStringLiteral("150"));
    // The output-parameters Save writes the block, and the grid changes at once.
    rig.w<QPushButton>("SaveChanges")->click();
    const QStringList shown = CalibrationRig::texts(rig.w<QTableWidget>("adjustTable"));
    EXPECT_NE(shown, before);
    // Reading the block again gives the same text, so the grid already held the written block,
    // checksum included.
    rig.w<QPushButton>("ReadADJ")->click();
    EXPECT_EQ(CalibrationRig::texts(rig.w<QTableWidget>("adjustTable")), shown) << "what the logger holds";
}
