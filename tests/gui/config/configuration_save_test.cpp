#include "core/measure/LimitCodes.h"
#include "core/config/CellFormat.h"
#include "core/text/Cp1251.h"
#include "tests/gui/config/CellEditing.h"
#include "tests/gui/config/SettingsFixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using measure::LimitKind;
using measure::encodeLimit;

constexpr std::uint32_t kNow = 1705320000; // 2024-01-15 12:00:00

std::uint32_t clockOf(int y, int mo, int d, int h, int mi)
{
    return clockseconds::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()));
}

VirtualLoggerSetup setupAtNow(std::uint8_t type, std::uint8_t extFlags)
{
    VirtualLoggerSetup s;
    s.typeCode = type;
    s.idFlags = extFlags ? 0x08 : 0x00;
    s.extFlags = extFlags;
    s.clock = kNow;
    s.startType = 1;
    return s;
}

void typeText(CellEditing& edit, const char* key, const QString& text)
{
    ASSERT_TRUE(edit.type<QLineEdit>(key, [&](QLineEdit& e) { e.setText(text); })) << key;
}

void typeTime(CellEditing& edit, const char* key, QTime time)
{
    ASSERT_TRUE(edit.type<QTimeEdit>(key, [&](QTimeEdit& e) { e.setTime(time); })) << key;
}

// Start by time, 16.01.2024 08:00 to 20.01.2024 18:30, daily cycles on.
void startByTime(CellEditing& edit)
{
    ASSERT_TRUE(edit.choose("ts", "По времени"));
    edit.tick("sch", true);
    ASSERT_TRUE(edit.type<QDateEdit>("tbeg", [](QDateEdit& e) { e.setDate(QDate(2024, 1, 16)); }));
    ASSERT_TRUE(edit.type<QDateEdit>("tend", [](QDateEdit& e) { e.setDate(QDate(2024, 1, 20)); }));
    typeTime(edit, "ttbeg", QTime(8, 0));
    typeTime(edit, "ttend", QTime(18, 30));
}

void expectStartByTime(sim::ConfigImage& e)
{
    e.setByte(sim::ConfigImage::kStartType, 0);
    e.setByte(sim::ConfigImage::kDailyCycles, 1);
    e.setU32(sim::ConfigImage::kStartTime, clockOf(2024, 1, 16, 8, 0));
    e.setU32(sim::ConfigImage::kEndTime, clockOf(2024, 1, 20, 18, 30));
}

struct SaveCase
{
    const char* name;
    VirtualLoggerSetup setup;
    std::function<void(VirtualLogger&)> prepare;
    std::function<void(CellEditing&)> edit;
    std::function<void(sim::ConfigImage&)> expect;
};

} // namespace

TEST(ConfigurationSave, YesWritesExactlyTheEditedConfigurationAndReconnects)
{
    const SaveCase cases[] = {
        {"T alarm: name, period, start by time, both limits", setupAtNow(1, 0x01),
         [](VirtualLogger& l) {
             l.config().setLimitCodes(7024, 7024, 0, 0);
             l.config().setAlarmFlags(0x0C); // both limits crossed, indication off
             l.config().setU32(sim::ConfigImage::kBatteryDischarge, kNow - 86400);
         },
         [](CellEditing& edit) {
             typeText(edit, "nm", "Склад 7");
             ASSERT_TRUE(edit.choose("tw", "До заполнения"));
             typeTime(edit, "pr", QTime(0, 1, 0));
             startByTime(edit);
             edit.tick("ind", true);
             edit.tick("lhi", true);
             typeText(edit, "thi", QLocale().toString(30.5));
             typeTime(edit, "tmhi", QTime(0, 10, 0));
             edit.tick("llo", true);
             typeText(edit, "tlo", "-5");
             typeTime(edit, "tmlo", QTime(0, 5, 0));
         },
         [](sim::ConfigImage& e) {
             e.setName(Cp1251::encode(u"Склад 7"));
             e.setByte(sim::ConfigImage::kRecordType, 1);
             e.setPeriod(60);
             expectStartByTime(e);
             e.setAlarmFlags(0x01);
             e.setLimitCodes(encodeLimit(LimitKind::T, -5), encodeLimit(LimitKind::T, 30.5f), 5, 10);
             e.setU32(sim::ConfigImage::kBatteryDischarge, 0);
         }},
        {"RHT alarm: temperature and humidity high, low off", setupAtNow(2, 0x01),
         [](VirtualLogger& l) { l.config().setRhtLimitCodes(100, 200, 300, 400, 7, 8); },
         [](CellEditing& edit) {
             typeTime(edit, "pr", QTime(0, 1, 0));
             typeText(edit, "thi", "25");
             typeText(edit, "rhhi", "80");
             typeTime(edit, "tmhi", QTime(0, 30, 0));
             edit.tick("llo", false);
         },
         [](sim::ConfigImage& e) {
             e.setPeriod(60);
             e.setAlarmFlags(e.alarmFlags() & 0x01);
             e.setRhtLimitCodes(0x8000, encodeLimit(LimitKind::RhtTemperature, 25), 0x8000,
                                encodeLimit(LimitKind::RhtHumidity, 80), 0, 30);
         }},
        {"2Pt alarm: limits of both thermometers", setupAtNow(3, 0x01),
         [](VirtualLogger& l) { l.config().setLimitCodes(0, 0, 0, 0); },
         [](CellEditing& edit) {
             edit.tick("lhi", true);
             typeText(edit, "thi", "150");
             typeTime(edit, "tmhi", QTime(0, 1, 0));
             edit.tick("llo", true);
             typeText(edit, "tlo", QLocale().toString(-20.25));
             typeTime(edit, "tmlo", QTime(0, 0, 0));
         },
         [](sim::ConfigImage& e) {
             e.setLimitCodes(encodeLimit(LimitKind::TwoPt, -20.25f), encodeLimit(LimitKind::TwoPt, 150), 0, 6);
         }},
        {"delay variant: start delay and name", setupAtNow(1, 0x04), {},
         [](CellEditing& edit) {
             typeText(edit, "nm", "Cold room");
             typeText(edit, "stdelay", "15");
             edit.tick("ind", false);
         },
         [](sim::ConfigImage& e) {
             e.setName("Cold room");
             e.setByte(sim::ConfigImage::kStartDelay, 15);
             e.setByte(sim::ConfigImage::kFlags, 0);
         }},
        {"plain RHT: record type, indication off", setupAtNow(2, 0), {},
         [](CellEditing& edit) {
             ASSERT_TRUE(edit.choose("tw", "До заполнения"));
             edit.tick("ind", false);
         },
         [](sim::ConfigImage& e) {
             e.setByte(sim::ConfigImage::kRecordType, 1);
             e.setByte(sim::ConfigImage::kFlags, 0);
         }},
    };

    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f(SettingsFixture::makeLogger(c.setup));
        if (c.prepare)
            c.prepare(*f.logger);
        f.logger->fillSessions(2, 20, kNow - 10 * 86400, 3600);
        f.logger->setState(Dorvat::StateOn);
        ASSERT_TRUE(f.connect());
        ASSERT_EQ(f.logger->sessionTable().count(), 3); // two finished, one running

        sim::ConfigImage expected = f.logger->config();
        CellEditing edit(*f.page);
        c.edit(edit);
        c.expect(expected);
        const std::uint32_t pcNow = kNow + 42;
        f.clock.now = pcNow;

        f.messages.answers = {true};
        f.clickButton("save");

        ASSERT_EQ(f.messages.texts(),
                  QStringList({"Все накопленные данные будут удалены. Хотите продолжить?", "Сохранено"}));
        EXPECT_EQ(f.logger->config().bytes(), expected.bytes());
        EXPECT_TRUE(f.logger->config().checksumValid());
        EXPECT_EQ(f.logger->sessionTable().count(), 0);
        EXPECT_EQ(f.logger->clock(), pcNow);
        EXPECT_EQ(f.pause.pauses, 500);
        EXPECT_EQ(f.drops, 1);
        EXPECT_EQ(f.viewClears, 1);
        EXPECT_FALSE(f.dorvat.connected);
        EXPECT_EQ(f.form.findChild<QLabel*>("LogTime")->text(), "Переподключение");
        EXPECT_TRUE(QFile::exists(CurrentDirectory::settingsPath("profiles.ini")));

        // The monitor finds the logger again and shows what it now holds.
        const QString name = f.text("nm");
        const QString period = f.text("pr");
        ASSERT_TRUE(f.connect());
        EXPECT_EQ(f.text("nm"), name);
        EXPECT_EQ(f.text("pr"), period);
        EXPECT_EQ(f.dorvat.loggerState, f.logger->state());
    }
}

TEST(ConfigurationSave, NoLeavesTheLoggerUntouchedAndShowsItsValues)
{
    SettingsFixture f(SettingsFixture::makeLogger(setupAtNow(1, 0x01)));
    f.logger->fillSessions(1, 10, kNow - 86400, 0);
    ASSERT_TRUE(f.connect());
    const std::vector<std::uint8_t> before = f.logger->config().bytes();
    CellEditing edit(*f.page);
    typeText(edit, "nm", "Другое имя");
    typeTime(edit, "pr", QTime(0, 0, 30));

    f.logger->clearRequests();
    f.messages.answers = {false};
    f.clickButton("save");

    EXPECT_EQ(f.messages.texts(), QStringList({"Все накопленные данные будут удалены. Хотите продолжить?"}));
    EXPECT_EQ(f.logger->config().bytes(), before);
    EXPECT_EQ(f.logger->sessionTable().count(), 1);
    for (const auto& request : f.logger->requests()) {
        EXPECT_NE(request[1], Dorvat::CmdWriteConfigChunk);
        EXPECT_NE(request[1], Dorvat::CmdWriteSessionTableChunk);
        EXPECT_NE(request[1], Dorvat::CmdSetState);
    }
    EXPECT_EQ(f.text("nm"), "Dorvat");
    EXPECT_EQ(f.text("pr"), cellformat::timeOfDay(10));
    EXPECT_EQ(f.dorvat.period, 10u);
    EXPECT_TRUE(f.dorvat.connected);
    EXPECT_FALSE(QFile::exists(CurrentDirectory::settingsPath("profiles.ini")));
}

TEST(ConfigurationSave, RefusedValuesEndSaveBeforeAnythingIsSent)
{
    struct Case
    {
        const char* name;
        std::function<void(SettingsFixture&)> edit;
        QString message;
        bool refilled;
    };
    const Case cases[] = {
        {"period that is no time of day", [](SettingsFixture& f) { f.setText("pr", "12 o'clock"); },
         {}, false},
        {"allowed time that is no time of day",
         [](SettingsFixture& f) {
             CellEditing(*f.page).tick("lhi", true);
             f.setText("thi", "20");
             f.setText("tmhi", "25:00:00");
         },
         {}, false},
        {"temperature out of range, after a new period",
         [](SettingsFixture& f) {
             f.setText("pr", cellformat::timeOfDay(20));
             CellEditing(*f.page).tick("lhi", true);
             f.setText("thi", "85");
             f.setText("tmhi", cellformat::timeOfDay(0));
         },
         "Допустимый диапазон температуры:-40°C...+80°C", true},
        {"start in the past",
         [](SettingsFixture& f) {
             f.setText("ts", "По времени");
             f.setText("tbeg", cellformat::date(QDate(2024, 1, 14)));
             f.setText("ttbeg", cellformat::timeOfDay(0));
             f.setText("tend", cellformat::date(QDate(2024, 1, 20)));
             f.setText("ttend", cellformat::timeOfDay(0));
         },
         "Неверно задано время (Дата старта, Время старта)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f(SettingsFixture::makeLogger(setupAtNow(1, 0x01)));
        ASSERT_TRUE(f.connect());
        const std::vector<std::uint8_t> before = f.logger->config().bytes();
        c.edit(f);
        f.logger->clearRequests();
        f.clickButton("save");

        ASSERT_EQ(f.messages.shown.size(), 1);
        EXPECT_EQ(f.messages.shown[0].kind, ScriptedMessages::Kind::Information);
        if (!c.message.isEmpty())
            EXPECT_EQ(f.messages.shown[0].text, c.message);
        else
            EXPECT_FALSE(f.messages.shown[0].text.isEmpty());
        EXPECT_TRUE(f.logger->requests().empty());
        EXPECT_EQ(f.logger->config().bytes(), before);
        EXPECT_EQ(f.drops, 0);
        // A refill hides the rows that do not apply again; otherwise every row stays shown.
        EXPECT_EQ(f.hidden("tbeg"), c.refilled);
    }

    // A period that passed stays in the device object when a later value is refused.
    SettingsFixture f(SettingsFixture::makeLogger(setupAtNow(1, 0x01)));
    ASSERT_TRUE(f.connect());
    f.setText("pr", cellformat::timeOfDay(20));
    CellEditing(*f.page).tick("lhi", true);
    f.setText("thi", "abc");
    f.clickButton("save");
    EXPECT_EQ(f.messages.texts(),
              QStringList({"Неверно задана температура.Примеры формата: <23,56>,<23,5>,<23>"}));
    EXPECT_EQ(f.dorvat.period, 20u);
    EXPECT_EQ(f.text("pr"), cellformat::timeOfDay(20));
}

TEST(ConfigurationSave, ReadButtonShowsTheLoggerAgain)
{
    SettingsFixture f(SettingsFixture::makeLogger(setupAtNow(1, 0)));
    ASSERT_TRUE(f.connect());
    f.setText("nm", "edited");
    f.logger->config().setName("Renamed");
    f.clickButton("read");
    EXPECT_EQ(f.text("nm"), "Renamed");
}
