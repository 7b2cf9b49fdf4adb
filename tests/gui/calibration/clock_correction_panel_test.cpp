/*
 * Drives the clock-correction and manufacture-date controls of the calibration pages against a
 * virtual logger and checks what reaches its configuration. A typed correction is stored as a
 * signed step count, and the logger is restarted. After one reconnecting tick, the field shows the
 * stored value; refused text writes nothing and sends no request. Writing a date to a recording
 * logger switches it off first. The date picker keeps a typed value across a reconnection unless
 * it follows the clock, and with no logger connected nothing is written.
 */
#include "core/device/Dorvat.h"
#include "tests/gui/calibration/CalibrationRig.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <gtest/gtest.h>

TEST(ClockCorrectionPanel, CorrectionIsWrittenAndShownAfterTheReconnection)
{
    struct Case
    {
        const char* typed;
        bool written;
        int code;            // stored step count
        const char* shown;   // field after the reconnection, or the message
    };
    // 22,4 and 22,5 both store 127, the top of a signed byte, while 23 is refused as out of range
    // and 0,1 stores no steps at all.
    const Case cases[] = {
        {"0,1", true, 0, "0,00"},
        {"-1", true, -5, "-0,88"},
        {"22,4", true, 127, "22,32"},
        {"22,5", true, 127, "22,32"},
        {"23", false, 0, "Выход за диапазон"},
        {"abc", false, 0, "Неверный формат"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CalibrationRig rig(2);
        // Three stored steps, resealed, so the field starts from 0,53 read back from the logger
        // rather than from an empty value.
        rig.logger->config().setByte(sim::ConfigImage::kClockCorrection, 3);
        rig.logger->config().seal();
        rig.w<QPushButton>("ReadADJ")->click();
        ASSERT_EQ(rig.w<QLineEdit>("TimeCorrection")->text(), QStringLiteral("0,53"));
        rig.watchRequests();
        rig.w<QLineEdit>("TimeCorrection")->setText(QString::fromUtf8(c.typed));
        rig.w<QPushButton>("Button16")->click();

        if (!c.written) {
            ASSERT_EQ(rig.messages.shown.size(), 1);
            EXPECT_EQ(rig.messages.shown[0].text, QString::fromUtf8(c.shown));
            EXPECT_TRUE(rig.logger->requests().empty());
            continue;
        }
        EXPECT_TRUE(rig.messages.shown.isEmpty());
        // Read back as a signed byte so a stored −5 compares as negative.
        EXPECT_EQ(static_cast<std::int8_t>(rig.logger->config().byteAt(sim::ConfigImage::kClockCorrection)), c.code);
        EXPECT_TRUE(rig.logger->config().checksumValid());
        EXPECT_TRUE(rig.sent(8)); // restarted
        EXPECT_FALSE(rig.controller.device().connected);
        EXPECT_EQ(rig.logTime(), QStringLiteral("Переподключение"));
        // One tick reconnects, and the field is rebuilt from the steps now stored.
        rig.tick();
        ASSERT_TRUE(rig.controller.device().connected);
        EXPECT_EQ(rig.w<QLineEdit>("TimeCorrection")->text(), QString::fromUtf8(c.shown));
    }
}

TEST(ClockCorrectionPanel, ManufactureDateOfARecordingLoggerSwitchesItOffFirst)
{
    // Never ticked yet, so the logger is first seen already recording.
    CalibrationRig rig(3, false);
    rig.logger->setState(Dorvat::StateOn);
    rig.tick();
    rig.w<QDateTimeEdit>("DateTimePicker1")->setDateTime(QDateTime(QDate(2025, 3, 1), QTime(10, 20, 30)));
    rig.watchRequests();
    rig.w<QPushButton>("Button15")->click();

    EXPECT_EQ(rig.logger->config().manufactureDate(), 1740824430u);
    EXPECT_TRUE(rig.logger->config().checksumValid());
    const auto& requests = rig.logger->requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests.front()[1], 10); // off ...
    EXPECT_EQ(requests.front()[3], 1);
    EXPECT_EQ(requests[1][1], 22);      // ... before the configuration goes out
    EXPECT_EQ(requests.back()[1], 8);   // then the restart
    EXPECT_EQ(rig.logger->state(), Dorvat::StateOff);
    EXPECT_FALSE(rig.controller.device().connected);
}

TEST(ClockCorrectionPanel, PickerKeepsTypedDateWhenNotFollowingTheClock)
{
    for (const bool follow : {false, true}) {
        SCOPED_TRACE(follow);
        CalibrationRig rig(1);
        rig.w<QCheckBox>("CheckBox1")->setChecked(follow);
        const QDateTime typed(QDate(2020, 1, 2), QTime(3, 4, 5));
        rig.w<QDateTimeEdit>("DateTimePicker1")->setDateTime(typed);
        rig.logger->unplug();
        rig.tick();
        rig.tick();
        rig.logger->plug();
        rig.tick();
        ASSERT_TRUE(rig.controller.device().connected);
        EXPECT_EQ(rig.w<QDateTimeEdit>("DateTimePicker1")->dateTime() == typed, !follow);
    }
}

TEST(ClockCorrectionPanel, NothingIsWrittenWithoutALogger)
{
    // Never ticked, so no logger is ever connected when the buttons are clicked.
    CalibrationRig rig(1, false);
    rig.logger->unplug();
    rig.w<QLineEdit>("TimeCorrection")->setText(QStringLiteral("1"));
    rig.w<QPushButton>("Button16")->click();
    rig.w<QPushButton>("Button15")->click();
    EXPECT_TRUE(rig.messages.shown.isEmpty());
    EXPECT_EQ(rig.logger->config().byteAt(sim::ConfigImage::kClockCorrection), 0);
}
