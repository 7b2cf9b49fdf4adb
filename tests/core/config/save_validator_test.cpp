#include "core/config/SaveValidator.h"
#include "core/text/ClockSeconds.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using Input = SaveValidator::Input;
using Logger = SaveValidator::Logger;

const Dictionary kSaveDictionary;
const ChoiceTexts kTexts = ChoiceTexts::of(kSaveDictionary);
// Wall clock of "now": 01.06.2025 12:00:00.
const std::uint32_t kNow = clockseconds::fromDateTime(QDateTime(QDate(2025, 6, 1), QTime(12, 0)));

Input validInput()
{
    Input in;
    in.cells.nm = QStringLiteral("Test");
    in.cells.tw = kTexts.recordCyclic;
    in.cells.pr = QStringLiteral("0:01:00");
    in.cells.ts = kTexts.startByButton;
    in.cells.ind = true;
    in.stdelay = QStringLiteral("5");
    in.startTypeChoice = 1;
    return in;
}

Logger newLogger(AlarmKind alarm = AlarmKind::None)
{
    return Logger{alarm, false, 1600000000u, 10};
}

void byTime(Input& in, const char* startDate, const char* startTime, const char* endDate,
            const char* endTime)
{
    in.cells.ts = kTexts.startByTime;
    in.cells.tbeg = QString::fromLatin1(startDate);
    in.cells.ttbeg = QString::fromLatin1(startTime);
    in.cells.tend = QString::fromLatin1(endDate);
    in.cells.ttend = QString::fromLatin1(endTime);
}

void highLimit(Input& in, const char* t, const char* time, const char* h = "")
{
    in.cells.lhi = true;
    in.cells.thi = QString::fromUtf8(t);
    in.cells.tmhi = QString::fromLatin1(time);
    in.cells.rhhi = QString::fromLatin1(h);
}

const QString kWrongTime = QStringLiteral("Неверно задано время");
// Every time message names the rows it is about.
const QString kWrongStart = kWrongTime + QStringLiteral(" (Дата старта, Время старта)");
const QString kWrongEnd = kWrongTime + QStringLiteral(" (Дата окончания, Время окончания)");
const QString kHighLimitTime = QStringLiteral(" (Верхняя граница, Макс. допустимое время)");
const QString kWrongT = QStringLiteral("Неверно задана температура.Примеры формата: <23,56>,<23,5>,<23>");
const QString kDelayError =
    QStringLiteral("Ошибка! Поле <Задержка старта> может принимать только целочисленные значения от 0 до 60.");

struct Case
{
    const char* name;
    std::function<void(Input&, Logger&)> setup;
    QString message;  // empty: accepted
    bool refill;
};

SaveValidator::Result run(const Case& c)
{
    Input in = validInput();
    Logger logger = newLogger();
    c.setup(in, logger);
    return SaveValidator(kSaveDictionary, kNow).validate(in, logger);
}

} // namespace

TEST(SaveValidator, RefusesInOrderWithExactMessages)
{
    const auto oldLogger = [](std::uint32_t made) {
        return [made](Input&, Logger& l) { l.manufactureDate = made; };
    };
    const auto period = [](const char* text, std::uint32_t made) {
        return [=](Input& in, Logger& l) { in.cells.pr = QString::fromLatin1(text); l.manufactureDate = made; };
    };
    const auto delay = [](const char* text) {
        return [=](Input& in, Logger& l) { in.stdelay = QString::fromLatin1(text); l.delayVariant = true; };
    };
    const Case cases[] = {
        {"valid", [](Input&, Logger&) {}, {}, false},
        {"period zero", period("0:00:00", 1600000000u), kWrongTime + QStringLiteral(" (Период записи)"), true},
        {"old logger 18:00:00", period("18:00:00", 1500000000u), {}, false},
        {"old logger 18:00:01", period("18:00:01", 1500000000u),
         QStringLiteral("Период не может быть больше 18ч"), true},
        {"made at the boundary 18:00:01", period("18:00:01", 1530403200u),
         QStringLiteral("Период не может быть больше 18ч"), true},
        {"new logger 23:59:59", period("23:59:59", 1530403201u), {}, false},
        {"period not a time", period("25:00:00", 1600000000u),
         QStringLiteral("«25:00:00» — неверное значение времени (Период записи)"), false},
        {"record type", [](Input& in, Logger&) { in.cells.tw = QStringLiteral("Cyclic"); },
         QStringLiteral("Неверно задан тип записи"), false},
        {"start type", [](Input& in, Logger&) { in.cells.ts = QStringLiteral("bogus"); },
         QStringLiteral("Неверно задан тип старта"), false},
        {"start in the past",
         [](Input& in, Logger&) { byTime(in, "01.06.2025", "11:59:59", "02.06.2025", "12:00:00"); }, kWrongStart, false},
        {"start now", [](Input& in, Logger&) { byTime(in, "01.06.2025", "12:00:00", "02.06.2025", "12:00:00"); },
         kWrongStart, false},
        {"end in the past",
         [](Input& in, Logger&) { byTime(in, "02.06.2025", "12:00:00", "01.06.2025", "11:00:00"); }, kWrongEnd, false},
        {"start equals end",
         [](Input& in, Logger&) { byTime(in, "02.06.2025", "12:00:00", "02.06.2025", "12:00:00"); }, kWrongEnd, false},
        {"date not a date", [](Input& in, Logger&) { byTime(in, "32.13.2025", "12:00:00", "02.06.2025", "13:00"); },
         kWrongStart, false},
        {"end date not a date", [](Input& in, Logger&) { byTime(in, "02.06.2025", "12:00:00", "", "13:00"); },
         kWrongEnd, false},
        {"schedule accepted",
         [](Input& in, Logger&) { byTime(in, "01.06.2025", "12:00:01", "02.06.2025", "13:00"); }, {}, false},
        {"T limit too high", [](Input& in, Logger& l) { l.alarm = AlarmKind::T; highLimit(in, "85", "0:10:00"); },
         QStringLiteral("Допустимый диапазон температуры:-40°C...+80°C"), true},
        {"T limit not a number", [](Input& in, Logger& l) { l.alarm = AlarmKind::T; highLimit(in, "abc", "0:10:00"); },
         kWrongT, true},
        {"T limit nan", [](Input& in, Logger& l) { l.alarm = AlarmKind::T; highLimit(in, "nan", "0:10:00"); },
         kWrongT, true},
        {"2Pt low limit too low",
         [](Input& in, Logger& l) {
             l.alarm = AlarmKind::TwoPt;
             in.cells.llo = true;
             in.cells.tlo = QStringLiteral("-50,5");
             in.cells.tmlo = QStringLiteral("0:00:00");
         },
         QStringLiteral("Допустимый диапазон температуры:-50°C...+200°C"), true},
        {"RHT humidity too high",
         [](Input& in, Logger& l) { l.alarm = AlarmKind::RHT; highLimit(in, "25,5", "0:10:00", "101"); },
         QStringLiteral("Допустимый диапазон влажности:0%...+100%"), true},
        {"RHT humidity not a number",
         [](Input& in, Logger& l) { l.alarm = AlarmKind::RHT; highLimit(in, "25", "0:10:00", "x"); },
         QStringLiteral("Неверно задана влажность.Примеры формата: <23,56>,<23,5>,<23>"), true},
        {"limit time not a time", [](Input& in, Logger& l) { l.alarm = AlarmKind::T; highLimit(in, "20", "later"); },
         QStringLiteral("«later» — неверное значение времени") + kHighLimitTime, false},
        {"64801 periods",
         [](Input& in, Logger& l) {
             l.alarm = AlarmKind::T;
             in.cells.pr = QStringLiteral("0:00:01");
             highLimit(in, "20", "18:00:01");
         },
         QStringLiteral("Разрешенное время не может быть больше 18:0:0"), true},
        {"1439 periods of 60 s",
         [](Input& in, Logger& l) { l.alarm = AlarmKind::T; highLimit(in, "20", "23:59:59"); }, {}, false},
        {"zero period counts no time",
         [](Input& in, Logger& l) {
             l.alarm = AlarmKind::T;
             l.period = 0;
             in.cells.pr.clear();
             highLimit(in, "20", "0:01:00");
         },
         kWrongTime + kHighLimitTime, true},
        {"delay 61", delay("61"), kDelayError, true},
        {"delay -1", delay("-1"), kDelayError, true},
        {"delay 2.5", delay("2.5"), kDelayError, true},
        {"delay 2,5", delay("2,5"), kDelayError, true},
        {"delay empty", delay(""), kDelayError, true},
        {"delay 0", delay("0"), {}, false},
        {"delay 60", delay("60"), {}, false},
        {"old logger without delay cell", oldLogger(1500000000u), {}, false},
    };
    for (const Case& c : cases) {
        const SaveValidator::Result r = run(c);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(r.ok()) << c.name << ": " << r.failure->text().toStdString();
            continue;
        }
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.failure->text(), c.message) << c.name;
        EXPECT_EQ(r.failure->refill(), c.refill) << c.name;
    }
}

TEST(SaveValidator, StoresDeviceValues)
{
    Input in = validInput();
    in.cells.nm = QStringLiteral("Склад №1 холодильник-2");  // 22 characters: cut to 20 bytes
    in.cells.sch = true;  // by-button chosen last: no daily cycles
    byTime(in, "01.06.2025", "12:30:00", "03.06.2025", "08:00:00");
    highLimit(in, "30,5", "23:59:59");
    Logger logger = newLogger(AlarmKind::T);
    logger.delayVariant = true;
    in.stdelay = QStringLiteral(" 60 ");

    const auto r = SaveValidator(kSaveDictionary, kNow).validate(in, logger);
    ASSERT_TRUE(r.ok()) << r.failure->text().toStdString();
    const ConfigSettings& s = r.settings;
    EXPECT_EQ(s.period, 60u);
    EXPECT_EQ(s.recordType, 0);
    EXPECT_EQ(s.startType, 0);
    ASSERT_TRUE(s.name);
    EXPECT_EQ(s.name->size(), 20);
    EXPECT_EQ(s.deviceName, QStringLiteral("Склад №1 холодильник"));
    EXPECT_EQ(s.startTime, kNow + 1800);
    EXPECT_EQ(s.endTime, kNow + 2 * 86400 - 4 * 3600);
    EXPECT_EQ(s.indication, 1);
    EXPECT_EQ(s.dailyCycles, 0);
    EXPECT_EQ(s.high, (LimitSetting{488, 0, 1439}));  // 30.5 °C in sixteenths
    EXPECT_EQ(s.low, (LimitSetting{7024, 0, 0}));
    EXPECT_EQ(s.startDelay, 60);
}

TEST(SaveValidator, UnsetLimitsAndPartialResults)
{
    Input in = validInput();
    in.cells.sch = true;
    in.startTypeChoice = 0;
    auto r = SaveValidator(kSaveDictionary, kNow).validate(in, newLogger(AlarmKind::RHT));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.settings.dailyCycles, 1);
    EXPECT_EQ(r.settings.high, (LimitSetting{0x8000, 0x8000, 0}));
    EXPECT_EQ(r.settings.low, (LimitSetting{0x8000, 0x8000, 0}));
    EXPECT_FALSE(r.settings.startDelay);

    highLimit(in, "20", "0:10:00", "80,5");
    r = SaveValidator(kSaveDictionary, kNow).validate(in, newLogger(AlarmKind::RHT));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.settings.high, (LimitSetting{4001, 8050, 10}));
    in.cells.lhi = false;

    // A refused limit keeps what passed before it: the refill shows the new period.
    in.cells.pr = QStringLiteral("0:00:30");
    in.cells.llo = true;
    in.cells.tlo = QStringLiteral("-41");
    r = SaveValidator(kSaveDictionary, kNow).validate(in, newLogger(AlarmKind::RHT));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.settings.period, 30u);
    EXPECT_EQ(r.settings.high, (LimitSetting{0x8000, 0x8000, 0}));
    EXPECT_FALSE(r.settings.low);
    EXPECT_EQ(r.failure->key(), QStringLiteral("TempAllowed"));
}

TEST(SaveValidator, AnRhtLimitOfOneQuantityLeavesTheOtherEmptyCellUnset)
{
    struct Case
    {
        const char* temperature;
        const char* humidity;
        std::optional<LimitSetting> high; // nullopt: refused as a wrong temperature
    };
    const Case cases[] = {
        {"", "80,5", LimitSetting{0x8000, 8050, 10}},
        {" ", "80,5", LimitSetting{0x8000, 8050, 10}},
        {"20", "", LimitSetting{4001, 0x8000, 10}},
        {"", "", std::nullopt},
        {"abc", "80,5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.temperature << "\" / \"" << c.humidity << '"');
        Input in = validInput();
        highLimit(in, c.temperature, "0:10:00", c.humidity);
        const auto r = SaveValidator(kSaveDictionary, kNow).validate(in, newLogger(AlarmKind::RHT));
        if (!c.high) {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.failure->key(), QStringLiteral("WrongT"));
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.failure->text().toStdString();
        EXPECT_EQ(r.settings.high, c.high);
    }
    // A T logger has one quantity: an empty cell is no limit value.
    Input in = validInput();
    highLimit(in, "", "0:10:00", "80,5");
    EXPECT_FALSE(SaveValidator(kSaveDictionary, kNow).validate(in, newLogger(AlarmKind::T)).ok());
}

TEST(SaveValidator, MessagesFollowTheDictionary)
{
    Dictionary english;
    english.translate(u"WrongT", QStringLiteral("Wrong temperature. "));
    english.translate(u"tw_cycl", QStringLiteral("Cyclic"));
    english.translate(u"TimeAllowed", QStringLiteral("Allowed time is at most "));

    Input in = validInput();
    in.cells.tw = QStringLiteral("Cyclic");
    highLimit(in, "abc", "0:10:00");
    auto r = SaveValidator(english, kNow).validate(in, newLogger(AlarmKind::T));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.settings.recordType, 0);
    EXPECT_EQ(r.failure->key(), QStringLiteral("WrongT"));
    EXPECT_EQ(r.failure->text(), QStringLiteral("Wrong temperature. Примеры формата: <23,56>,<23,5>,<23>"));

    in.cells.pr = QStringLiteral("0:00:01");
    highLimit(in, "20", "18:00:01");
    r = SaveValidator(english, kNow).validate(in, newLogger(AlarmKind::T));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure->text(), QStringLiteral("Allowed time is at most 18:0:0"));

    // The start-delay entry has no key: it stays Russian.
    in.cells.lhi = false;
    in.stdelay = QStringLiteral("x");
    Logger delayLogger = newLogger();
    delayLogger.delayVariant = true;
    r = SaveValidator(english, kNow).validate(in, delayLogger);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.failure->key().isEmpty());
    EXPECT_EQ(r.failure->text(), kDelayError);
}
