/*
 * Drives the output-parameters form of the calibration GUI against a simulated logger of type code
 * 6, built by CalibrationRig, and checks what its Save and Reset buttons leave in the logger's
 * adjustment block and in the user's report.ini. Each test types into the form's line edits and
 * presses its buttons. It then reads the block back with calib::readPtOutput and the ini with
 * calib::readPressureSymbol and compares the results. symbolAfterRestart builds a second window
 * and controller on the rig's lock directory, so the saved symbol is also checked as a later start
 * would see it. The refusal and keyboard tests check that bad input changes nothing and that the
 * fields never hold more than the block can.
 */
#include "core/calibration/PressureSymbolIni.h"
#include "core/calibration/PtOutputParameters.h"
#include "core/device/AdjustmentLayout.h"
#include "tests/gui/calibration/CalibrationRig.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The message expected last after a successful Save; it is compared by exact text.
const QString kSaved2 = QStringLiteral(
    "Настройки успешно сохранены. Для наблюдения изменений требуется повторная загрузка данных с регистратора.");

// The symbol a freshly started program takes from the user's report.ini.
QString symbolAfterRestart(const QString& lockDirectory)
{
    TMainForm window{AppSettings{}};
    window.timer1()->stop();
    VirtualHidBackend backend{false};
    AppController controller{window, backend, lockDirectory};
    // The pages are attached before the symbol is read, as in the rig, so the returned symbol is
    // whatever this start-up left in the window.
    attachCalibrationPages(controller);
    return window.pressureSymbol();
}

} // namespace

TEST(OutputParameters, SaveWritesNameUnitOutputRangeAndSymbol)
{
    // The N2 action opens the form non-modal, and on an untouched block it shows the defaults:
    // range 0..20, symbol P.
    CalibrationRig rig(6);
    rig.action("N2")->trigger();
    EXPECT_TRUE(rig.pUserForm.isVisible());
    EXPECT_FALSE(rig.pUserForm.isModal());
    EXPECT_EQ(rig.w<QLineEdit>("measvalue")->text(), QStringLiteral("Давление"));
    EXPECT_EQ(rig.w<QLineEdit>("edunits")->text(), QStringLiteral("кгс/cм^2"));
    EXPECT_EQ(rig.w<QLineEdit>("umin")->text(), QStringLiteral("0"));
    EXPECT_EQ(rig.w<QLineEdit>("umax")->text(), QStringLiteral("20"));
    EXPECT_EQ(rig.w<QLineEdit>("edSymbol")->text(), QStringLiteral("P"));

    // A calibrated logger: type, a reference point and a raw code away from the factory values.
    rig.logger->adjustment().rawBytes()[adj::pt::calibrationType.offset] = 1;
    rig.logger->adjustment().setFloat(adj::pt::referenceTemperature1.offset, -30.0f);
    rig.logger->adjustment().setFloat(adj::pt::rawP1T1.offset, 33001.0f);
    rig.setBlockFloat(adj::pt::inputHigh.offset, 16.0f);
    rig.w<QPushButton>("ReadADJ")->click();
    // The spy starts after the read, so it counts only Save (1 emission) and Reset (2 in all).
    QSignalSpy changed(&rig.output(), &OutputParameters::outputParametersChanged);
    rig.w<QLineEdit>("measvalue")->setText(QStringLiteral("Глубина"));
    rig.w<QLineEdit>("edunits")->setText(QStringLiteral("м"));
    rig.w<QLineEdit>("umin")->setText(QStringLiteral("5"));
    rig.w<QLineEdit>("umax")->setText(QStringLiteral("150"));
    rig.w<QLineEdit>("edSymbol")->setText(QStringLiteral("D"));
    rig.w<QPushButton>("SaveChanges")->click();

    // Decoded from the logger's own bytes, not from the form, so this checks what was really
    // written.
    const calib::PtOutput out = calib::readPtOutput(rig.logger->adjustment().bytes());
    EXPECT_EQ(out.name, QStringLiteral("Глубина"));
    EXPECT_EQ(out.unit, QStringLiteral("м"));
    EXPECT_EQ(out.outputLow, 5.0f);
    EXPECT_EQ(out.outputHigh, 150.0f);
    EXPECT_EQ(rig.blockFloat(adj::pt::inputHigh.offset), 16.0f); // the input range stays
    EXPECT_TRUE(rig.logger->adjustment().checksumValid());
    EXPECT_EQ(calib::readPressureSymbol(OutputParameters::reportIniPath(), QStringLiteral("?")), QStringLiteral("D"));
    EXPECT_EQ(rig.window.pressureSymbol(), QStringLiteral("D"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(rig.messages.shown.back().text, kSaved2);
    // A fresh start on the same lock directory must read D back from report.ini.
    EXPECT_EQ(symbolAfterRestart(rig.lockDir.path()), QStringLiteral("D"));

    // The reset touches the output parameters only: the factory calibration of a PT logger stays.
    const std::vector<std::uint8_t> calibrated = rig.logger->adjustment().bytes();
    rig.w<QPushButton>("Reset")->click();
    // The expected image is the calibrated block passed through resetPtOutput. The compare at 79
    // leaves out the last two bytes, and the checksum is checked on its own at 80.
    const std::vector<std::uint8_t> expected = [&calibrated] {
        std::vector<std::uint8_t> b = calibrated;
        calib::resetPtOutput(b);
        return b;
    }();
    const auto& block = rig.logger->adjustment().bytes();
    EXPECT_TRUE(std::equal(block.begin(), block.end() - 2, expected.begin()));
    EXPECT_TRUE(rig.logger->adjustment().checksumValid());
    const calib::PtOutput reset = calib::readPtOutput(block);
    EXPECT_EQ(reset.name, QStringLiteral("Давление"));
    EXPECT_EQ(reset.unit, QStringLiteral("кгс/cм^2"));
    // The reset moves input high from 16 back to 20, together with output high.
    EXPECT_EQ(rig.blockFloat(adj::pt::inputHigh.offset), 20.0f);
    EXPECT_EQ(rig.blockFloat(adj::pt::outputHigh.offset), 20.0f);
    EXPECT_EQ(calib::readPressureSymbol(OutputParameters::reportIniPath(), QStringLiteral("?")), QStringLiteral("P"));
    EXPECT_EQ(rig.w<QLineEdit>("edSymbol")->text(), QStringLiteral("P"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(symbolAfterRestart(rig.lockDir.path()), QStringLiteral("P"));
}

// There are three refusals: a recording logger, an empty low bound, and a low bound beyond the
// largest float (about 3.4e38). Each refusal must show exactly one message and send no request. It
// must also leave the block as it was, create no report.ini, and keep the symbol P.
TEST(OutputParameters, RefusalsChangeNeitherLoggerNorReportIni)
{
    struct Case
    {
        const char* name;
        bool recording;
        const char* low;
        const char* message;
    };
    const Case cases[] = {
        {"recording", true, "0", "Юстировка невозможна в режиме <включен>"},
        {"empty range", false, "", "Границы диапазона должны быть числами. Ничего не записано."},
        {"range beyond a real", false, "1000000000000000000000000000000000000000",
         "Границы диапазона слишком велики. Ничего не записано."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalibrationRig rig(6, false);
        if (c.recording)
            rig.logger->setState(Dorvat::StateOn);
        // The tick lets the rig see the StateOn before the Save, and showCurrentValues fills the
        // form from the block.
        rig.tick();
        rig.output().showCurrentValues();
            rig.w<QLineEdit>("measvalue")->setText(QStringLiteral("Уровень"));
        rig.w<QLineEdit>("umin")->setText(QString::fromUtf8(c.low));
        const auto before = rig.logger->adjustment().bytes();
        // Requests are recorded only from here on, so an empty list means the Save itself sent
        // nothing.
        rig.watchRequests();
        rig.w<QPushButton>("SaveChanges")->click();
        ASSERT_EQ(rig.messages.shown.size(), 1);
        EXPECT_EQ(rig.messages.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_TRUE(rig.logger->requests().empty());
        EXPECT_EQ(rig.logger->adjustment().bytes(), before);
        // A refused Save must not even create the ini file.
        EXPECT_FALSE(QFileInfo::exists(OutputParameters::reportIniPath()));
        EXPECT_EQ(rig.window.pressureSymbol(), QStringLiteral("P"));
    }
}

// The units field is cleared, then sent key events one character at a time. The 日 is dropped while
// the rest is kept, leaving "ммHg". The maximum lengths 15, 10 and 1 match the name, unit and
// symbol fields of the block.
TEST(OutputParameters, TextsTheCodePageCannotHoldAreRefusedAsTyped)
{
    CalibrationRig rig(6);
    rig.w<QLineEdit>("edunits")->clear();
    // Typed one key at a time, as a keyboard would.
    for (const QChar ch : QStringLiteral("мм日Hg")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(rig.w<QLineEdit>("edunits"), &press);
    }
    EXPECT_EQ(rig.w<QLineEdit>("edunits")->text(), QStringLiteral("ммHg"));
    // The fields hold what the block holds, so a Save never cuts a name or unit.
    EXPECT_EQ(rig.w<QLineEdit>("measvalue")->maxLength(), 15);
    EXPECT_EQ(rig.w<QLineEdit>("edunits")->maxLength(), 10);
    EXPECT_EQ(rig.w<QLineEdit>("edSymbol")->maxLength(), 1);
}

// A name of 15 characters and a unit of 10 fill their fields with no zero byte after them. A Save
// must write both back whole.
TEST(OutputParameters, SaveKeepsANameAndUnitAsLongAsTheirFields)
{
    CalibrationRig rig(6);
    std::vector<std::uint8_t> block = rig.logger->adjustment().bytes();
    calib::PtOutput full = calib::readPtOutput(block);
    full.name = QStringLiteral("ДавлениеВоздуха"); // 15 characters, no zero byte
    full.unit = QStringLiteral("мм.рт.ст.x");      // 10
    calib::writePtOutput(block, full);
    // The edited image replaces the block and is sealed before ReadADJ pulls it into the page.
    rig.logger->adjustment().rawBytes() = block;
    rig.logger->adjustment().seal();
    rig.w<QPushButton>("ReadADJ")->click();
    rig.action("N2")->trigger();
    EXPECT_EQ(rig.w<QLineEdit>("measvalue")->text(), full.name);

    rig.w<QPushButton>("SaveChanges")->click();

    const calib::PtOutput saved = calib::readPtOutput(rig.logger->adjustment().bytes());
    EXPECT_EQ(saved.name, full.name);
    EXPECT_EQ(saved.unit, full.unit);
}
