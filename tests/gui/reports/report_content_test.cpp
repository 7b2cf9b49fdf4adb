/*
 * Tests buildReportContent on sessions that ReportRig makes by hand or loads from a fixture file.
 * SetUp sets a Russian default locale, which gives decimal commas, and TearDown restores C. Each
 * test builds settings, most through withLimit, builds the content, and checks the outcome, the
 * title lines, the listed rows, the value texts and the statistics. The alarm tests trace runs
 * above an upper limit against the permitted number of periods, with and without a time window.
 */
#include "ReportRig.h"

#include "core/reports/ReportLabels.h"
#include "core/text/Dictionary.h"
#include "report/ReportContent.h"
#include "report/ReportDocument.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace reports;

namespace {

class ReportContentTest : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    BuildResult build(ReportSettings settings)
    {
        ReportInput in{rig.dorvat, rig.store, dict, settings, limitRowLabels(rig.dorvat.typeCode, dict, {})};
        // A fixed today keeps the document-date line predictable.
        in.today = QDate(2024, 5, 1);
        return buildReportContent(in);
    }

    // Sets one slot's limit text and ticks its check, leaving every other slot at the defaults.
    static ReportSettings withLimit(LimitSlot slot, const QString& text)
    {
        ReportSettings s = ReportSettings::defaults();
        s.limits[slot] = text;
        s.checks[slot] = true;
        return s;
    }

    ReportRig rig;
    Dictionary dict;
};

} // namespace

// Period 600 s puts the records 10 minutes apart. Records 2 to 8 are above 30, so the run starts
// at 00:20 and spans 6 periods, one hour, which is more than the 5 periods (0:50:00) permitted.
TEST_F(ReportContentTest, AlarmRunLongerThanPermittedIsReportedWithStartAndDuration)
{
    // Records every 10 minutes; 7 above 30 °C from record 2 on, permitted 5 periods.
    rig.makeT({20, 20, 35, 35, 35, 35, 35, 35, 35, 20, 20});
    // Upper limit 30 °C with 5 permitted periods.
    rig.makeAlarmT(30.0f, 5, 0x08);
    const BuildResult r = build(withLimit(Upper1, QStringLiteral("30")));
    ASSERT_EQ(r.outcome, BuildOutcome::Built);
    const QStringList& up = r.content.upperTitle;
    EXPECT_TRUE(up.contains(QStringLiteral("Нарушение верхней границы: ДА"))) << up.join(u'\n').toStdString();
    EXPECT_TRUE(up.contains(QStringLiteral("Начало 01.12.2014 00:20:00 в течение 1:00:00"))) << up.join(u'\n').toStdString();
    EXPECT_TRUE(up.contains(QStringLiteral("Нарушение нижней границы: НЕТ")));
    EXPECT_TRUE(up.contains(QStringLiteral("Верхняя граница,°C: 30")));
    EXPECT_TRUE(up.contains(QStringLiteral("Макс. допустимое время: 0:50:00")));
    // The recording time covers 11 records, which is 10 periods: 1:40:00.
    EXPECT_TRUE(up.contains(QStringLiteral("Время записи: 1:40:00")));
    EXPECT_TRUE(up.contains(QStringLiteral("Количество измерений: 11")));
    EXPECT_TRUE(up.contains(QStringLiteral("Максимальное значение : 35.00°С")));
    EXPECT_TRUE(up.contains(QStringLiteral("Минимальное значение : 20.00°С")));
    // Only the seven records above 30 are listed.
    EXPECT_EQ(r.content.rows.size(), 7u);
}

TEST_F(ReportContentTest, ShortRunIsNotAViolationAndTheSearchGoesOn)
{
    // The first run, records 0 to 3, spans 3 periods and is too short. The second run, records 6
    // to 12, starts at 01:00 and spans 6 periods, one hour.
    rig.makeT({35, 35, 35, 35, 20, 20, 35, 35, 35, 35, 35, 35, 35, 20});
    rig.makeAlarmT(30.0f, 5, 0x08);
    const BuildResult r = build(withLimit(Upper1, QStringLiteral("30")));
    EXPECT_TRUE(r.content.upperTitle.contains(QStringLiteral("Начало 01.12.2014 01:00:00 в течение 1:00:00")))
        << r.content.upperTitle.join(u'\n').toStdString();

    // Flagged by the logger, but no run long enough in the data: no start to show.
    rig.makeT({35, 35, 35, 35, 20, 20});
    const BuildResult shortOnly = build(withLimit(Upper1, QStringLiteral("30")));
    EXPECT_TRUE(shortOnly.content.upperTitle.contains(QStringLiteral("Нарушение верхней границы: ДА")));
    for (const QString& line : shortOnly.content.upperTitle)
        EXPECT_FALSE(line.startsWith(QStringLiteral("Начало "))) << line.toStdString();
}

TEST_F(ReportContentTest, ChecksBeforeBuilding)
{
    // No session has been made yet, so building stops with NoData.
    EXPECT_EQ(build(ReportSettings::defaults()).outcome, BuildOutcome::NoData);
    rig.makeT({20, 21});
    const BuildResult few = build(ReportSettings::defaults());
    EXPECT_EQ(few.outcome, BuildOutcome::Built);
    // Two records still build, but the result is flagged as having few points.
    EXPECT_TRUE(few.fewPoints);
    EXPECT_EQ(ReportDocument(few.content).chartPictures(), 0u) << "fewer than 3 points: no picture";
    // A limit text that is not a number fails as BadLimits.
    const BuildResult bad = build(withLimit(Lower1, QStringLiteral("холодно")));
    EXPECT_EQ(bad.outcome, BuildOutcome::BadLimits);
}

TEST_F(ReportContentTest, TitleLinesWithoutAlarmLimits)
{
    // With upper limit 30 over 20, 25, 31, 40, 10, only records 2 and 3 lie above it.
    rig.makeT({20, 25, 31, 40, 10});
    ReportSettings s = withLimit(Upper1, QStringLiteral("30"));
    s.object = QStringLiteral("Камера 3");
    const BuildResult r = build(s);
    const ReportContent& c = r.content;
    const QStringList expectedStart{QStringLiteral("Дата и время записи:"), QStringLiteral("Начало: 01.12.2014"),
                                    QStringLiteral("Окончание: 01.12.2014 00:40:00"),
                                    QStringLiteral("Период записи: 0:10:00"), QString(),
                                    QStringLiteral("Фильтры значений: "), QStringLiteral("Температура,°C, верх: 30"),
                                    QString()};
    EXPECT_EQ(c.upperTitle, expectedStart);
    EXPECT_EQ(c.rightTitle.first(), QStringLiteral("Объект контроля: Камера 3"));
    EXPECT_TRUE(c.rightTitle.contains(QStringLiteral("Серийный номер: 4242")));
    EXPECT_TRUE(c.rightTitle.contains(QStringLiteral("Тип прибора: Dorvat-M")));
    EXPECT_EQ(c.docDate, QStringLiteral("Дата составления документа: 01.05.2024"));
    EXPECT_EQ(c.valueColumns, 1) << "the T model has one value column";
    EXPECT_EQ(c.columnHeaders[0], QStringLiteral("Температура,°C"));
    // rows holds record indexes, and valueText(1, 0) is the second listed row, record 3.
    EXPECT_EQ(c.rows, (std::vector<std::uint32_t>{2, 3}));
    EXPECT_EQ(c.valueText(1, 0), QStringLiteral("40,00"));
    // Record 2 lies two periods, 20 minutes, after the start.
    EXPECT_EQ(c.dateTimeText(0), QStringLiteral("01.12.2014 00:20:00"));
    EXPECT_TRUE(c.statistics.join(u'\n').contains(QStringLiteral("средняя кинетическая температура")));

    // No limit: the time limits of the chart end the title; with the window on they match it.
    ReportSettings none = ReportSettings::defaults();
    // Past the first six lines, a report with no limit ticked ends its title with the chart's time
    // bounds.
    EXPECT_EQ(build(none).content.upperTitle.mid(6),
              (QStringList{QString(), QStringLiteral("Границы времени на графике: "), QStringLiteral("Минимум: 01.12.2014"),
                           QStringLiteral("Максимум: 01.12.2014 00:40:00")}));
    // The check at index kLimitSlots, just past the limit slots, switches the time window on.
    none.checks[kLimitSlots] = true;
    const ReportContent windowed = build(none).content;
    EXPECT_TRUE(windowed.upperTitle.contains(QStringLiteral("(Совпадают с фильтром времени)")));
    EXPECT_TRUE(windowed.upperTitle.contains(QStringLiteral("Минимум: 01.12.2014")));
    EXPECT_TRUE(windowed.rows.empty()) << "a time window alone lists nothing";
}

TEST_F(ReportContentTest, NumbersInTheTable)
{
    // Rounded once: -3.91475 is -3.91, not -3.915 and then -3.92. Never more than the significant
    // digits, never zeros in place of integer digits, never a group separator.
    const std::tuple<float, int, const char*> cases[] = {
        {-3.91475f, 4, "-3,91"}, {3.91475f, 4, "3,91"},   {25.371f, 4, "25,37"},  {-3.14159f, 4, "-3,14"},
        {0.0f, 4, "0,00"},       {-0.001f, 4, "0,00"},    {9.995f, 4, "9,99"},    {99.995f, 4, "100,0"},
        {123.456f, 4, "123,5"},  {999.96f, 4, "1000"},    {1234.567f, 4, "1235"}, {760.123f, 5, "760,12"},
        {1234.567f, 5, "1234,6"}, {60053.0f, 4, "60053"}, {-60053.0f, 4, "-60053"},
    };
    for (const auto& [value, digits, text] : cases)
        EXPECT_EQ(reportNumber(value, digits), QString::fromUtf8(text)) << value;
    EXPECT_TRUE(reportNumber(std::numeric_limits<float>::quiet_NaN(), 4).isEmpty());
    EXPECT_TRUE(reportNumber(std::numeric_limits<float>::infinity(), 4).isEmpty());
    // With the C locale the decimal separator becomes a point.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(reportNumber(-3.91475f, 4), QStringLiteral("-3.91"));
    EXPECT_EQ(reportNumber(60053.0f, 4), QStringLiteral("60053"));
}

TEST_F(ReportContentTest, ModelsListTheirChannels)
{
    ASSERT_TRUE(rig.loadFixture("RHTP"));
    // Pressure lower limit 100000 lies above every recorded pressure, so every record is listed.
    ReportSettings s = withLimit(Lower3, QStringLiteral("100000"));
    const BuildResult r = build(s);
    ASSERT_EQ(r.outcome, BuildOutcome::Built);
    EXPECT_EQ(r.content.design, ReportDesign::RHTP);
    EXPECT_EQ(r.content.valueColumns, 3);
    EXPECT_EQ(r.content.columnHeaders[2], QStringLiteral("Давление,мм.рт.ст."));
    EXPECT_EQ(r.content.rows.size(), r.content.series.size()) << "every pressure lies below the limit";
    EXPECT_FALSE(r.content.valueText(0, 2).isEmpty());
    EXPECT_TRUE(r.content.upperTitle.contains(QStringLiteral("Давление,мм.рт.ст., низ: 100000")));
    EXPECT_EQ(ReportDocument(r.content).chartPictures(), 3u);
}

// The alarm analysis judges the records the listing and the statistics judge: those inside the
// time window. The run above the limit starts before the window and is counted from its start.
TEST_F(ReportContentTest, AlarmAnalysisFollowsTheTimeWindow)
{
    // Same data as the first alarm test: the run above 30 spans records 2 to 8.
    rig.makeT({20, 20, 35, 35, 35, 35, 35, 35, 35, 20, 20});
    rig.makeAlarmT(30.0f, 5, 0x08);
    ReportSettings s = withLimit(Upper1, QStringLiteral("30"));
    s.checks[kLimitSlots] = true;
    s.timeFrom = QStringLiteral("01.12.2014 00:30:00");
    s.timeTo = QStringLiteral("01.12.2014 02:00:00");
    const BuildResult r = build(s);
    ASSERT_EQ(r.outcome, BuildOutcome::Built);
    const QStringList& up = r.content.upperTitle;
    // Clipped to the window from 00:30, the run covers records 3 to 8, which is 5 periods
    // (0:50:00). That equals the permitted time and is still reported, and those six records are
    // the six rows.
    EXPECT_TRUE(up.contains(QStringLiteral("Начало 01.12.2014 00:30:00 в течение 0:50:00"))) << up.join(u'\n').toStdString();
    EXPECT_EQ(r.content.rows.size(), 6u);
    // Shorter than permitted inside the window: no start to give, though the logger flagged it.
    s.timeFrom = QStringLiteral("01.12.2014 00:50:00");
    const QStringList shortRun = build(s).content.upperTitle;
    EXPECT_TRUE(shortRun.contains(QStringLiteral("Нарушение верхней границы: ДА")));
    EXPECT_FALSE(shortRun.join(u'\n').contains(QStringLiteral("Начало "))) << shortRun.join(u'\n').toStdString();
}

// Every number on the page fits its place: a model shown unconverted lists and sums up the whole
// numbers the logger recorded, a value too wide for its column is written in scientific notation
// that fits, its statistics likewise, and no number carries a group separator. A channel without a
// single reading says so.
TEST_F(ReportContentTest, EveryNumberFitsItsPlace)
{
    struct Case
    {
        const char* fixture;
        float userSlope; // 0: as the file has it
        // When set, it overrides the channel count after loading.
        int channels;    // for the models shown unconverted: more than the records hold
        const char* firstListed;
        const char* statistics;
    };
    const Case cases[] = {
        {"MA", 0.0f, 3, "15270", "1: измерений 35; мин. 15"},
        {"2Pt", 1e30f, 0, "E+31", "E+31"},
    };
    // Matches each number in the statistics text, scientific notation included, so its length can
    // be checked.
    static const QRegularExpression number(QStringLiteral("-?\\d[\\d,.eE+-]*"));
    // Matches a digit, a plain, no-break or narrow no-break space, and then three digits: a
    // thousands group.
    static const QRegularExpression grouped(QStringLiteral("\\d[\\s\\x{00A0}\\x{202F}]\\d{3}\\b"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ReportRig model;
        ASSERT_TRUE(model.loadFixture(c.fixture));
        if (c.userSlope != 0.0f)
            setUserSlopes(model.dorvat, c.userSlope);
        if (c.channels > 0)
            model.dorvat.channelCount = static_cast<std::uint8_t>(c.channels);
        // An upper limit of -100 lies below the values of both fixtures, so rows are listed to
        // check.
        ReportInput in{model.dorvat, model.store, dict, withLimit(Upper1, QStringLiteral("-100")),
                       limitRowLabels(model.dorvat.typeCode, dict, {})};
        const BuildResult r = buildReportContent(in);
        ASSERT_EQ(r.outcome, BuildOutcome::Built);
        const ReportContent& content = r.content;
        ASSERT_FALSE(content.rows.empty());
        EXPECT_TRUE(content.valueText(0, 0).contains(QString::fromUtf8(c.firstListed))) << content.valueText(0, 0).toStdString();
        for (std::size_t row = 0; row < content.rows.size(); ++row) {
            for (int column = 0; column < content.valueColumns; ++column) {
                const QString text = content.valueText(row, column);
                // Every listed value fits within kNumberChars characters.
                EXPECT_LE(text.size(), kNumberChars) << text.toStdString();
                if (content.rawValues && !text.isEmpty()) {
                    // A model shown unconverted lists whole numbers only.
                    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+$")).match(text).hasMatch()) << text.toStdString();
                }
            }
        }
        const QString statistics = content.statistics.join(u'\n');
        EXPECT_TRUE(statistics.contains(QString::fromUtf8(c.statistics))) << statistics.toStdString();
        EXPECT_FALSE(grouped.match(statistics).hasMatch()) << statistics.toStdString();
        for (auto it = number.globalMatch(statistics); it.hasNext();)
            EXPECT_LE(it.next().capturedLength(), kNumberChars) << statistics.toStdString();
        if (c.channels == 3) {
            // MultilineOption lets ^ match at the start of each channel's line in the joined text.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^1: измерений 35; мин\\. \\d+; макс\\. \\d+; "),
                                           QRegularExpression::MultilineOption)
                            .match(statistics)
                            .hasMatch())
                << "raw extremes are whole numbers: " << statistics.toStdString();
            // Channel 3, forced beyond the records, has no reading, and the text says so instead
            // of giving numbers.
            EXPECT_TRUE(statistics.contains(QStringLiteral("3: измерений 0; 35 без показаний (не учтены)")))
                << statistics.toStdString();
        }
    }
}
