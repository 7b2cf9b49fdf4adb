/*
 * Tests the monitor's online mode through OnlineRig, which connects a recording logger, switches
 * the mode on and keeps every chart call in its sink. Each test moves the logger's clock with
 * second(), or with advance() and tick(). It then reads the online table, the channel labels, the
 * info table or the recorded sink calls. The parametrised suites cover when samples are taken (by
 * period and under tick jitter), the gaps inserted after a downloaded curve, and a logger falling
 * silent in the middle of a sample. The plain tests cover captions, value text, column widths, and
 * what switching off, losing the recording or downloading do to the table.
 */
#include "core/config/DateTimeText.h"
#include "core/text/Dictionary.h"
#include "gui/monitor/OnlineCaptions.h"
#include "sim/RawCodes.h"
#include "tests/gui/online/OnlineRig.h"

#include <QHeaderView>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The period defaults to 10, so ten calls of second() give exactly one sample in the tests that
// step that way.
VirtualLoggerSetup setupOf(std::uint8_t typeCode, std::uint32_t period = 10)
{
    VirtualLoggerSetup s;
    s.typeCode = typeCode;
    s.period = period;
    return s;
}

double labelValue(const QString& text)
{
    // "T = 21,50 °C" -> 21.5
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Takes the third space-separated word as a number in the default locale, which needs the
    // "name = value unit" form. Fewer than three words gives NaN, and an EXPECT_NEAR on NaN fails.
    return parts.size() >= 3 ? QLocale().toDouble(parts[2]) : qQNaN();
}

} // namespace

// Samples fall on lastStart + k·period only; a tick on any other second takes none.
struct SamplingCase
{
    std::uint32_t period;
    // Counted in whole seconds after the start, as the loop in the test numbers them 1..25.
    std::vector<int> sampleSeconds; // within the first 25 s after the start
};

class OnlineSampling : public ::testing::TestWithParam<SamplingCase>
{
};

TEST_P(OnlineSampling, SamplesOnlyAtTheLoggersMeasuringInstants)
{
    const SamplingCase c = GetParam();
    OnlineRig rig(setupOf(1, c.period));
    const std::uint32_t start = rig.logger->clock();
    std::vector<int> sampled;
    // Records each second s after which a tick added a row. With period 10 this gives 10 and 20.
    for (int s = 1; s <= 25; ++s) {
        const int before = rig.controller.online().rowCount();
        rig.second();
        if (rig.controller.online().rowCount() != before)
            sampled.push_back(s);
    }
    EXPECT_EQ(sampled, c.sampleSeconds);
    // The extra row is the caption row at index 0, so sample i sits in row i + 1.
    ASSERT_EQ(rig.table()->rowCount(), static_cast<int>(c.sampleSeconds.size()) + 1);
    for (std::size_t i = 0; i < c.sampleSeconds.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        // The time column shows the logger's instant start + s, the moment the logger measured.
        EXPECT_EQ(rig.cell(row, 0), dateTimeText(start + static_cast<std::uint32_t>(c.sampleSeconds[i])));
        EXPECT_FALSE(rig.cell(row, 1).isEmpty());
        // Model 1 has one value column, so column 2 stays empty.
        EXPECT_TRUE(rig.cell(row, 2).isEmpty());
    }
    if (!c.sampleSeconds.empty()) {
        // The newest row is made the current one.
        EXPECT_EQ(rig.table()->currentRow(), rig.table()->rowCount() - 1);
        EXPECT_TRUE(rig.label(1)->text().startsWith(QStringLiteral("T = ")));
    }
}

// The monitor's one-second tick drifts against the logger's second: ticks 0.5 s and 1.5 s apart
// read one logger second twice and skip the next. Each instant read is sampled once; one that no
// tick read is missing, never filled by a copy.
struct JitterCase
{
    std::uint32_t period;
    // With 4 quarters per logger second, 1 means the first tick lands a quarter second into a
    // logger second.
    int startQuarters; // the first tick's time after the logger's second, in quarter seconds
    // Applied cyclically, index i modulo its size, for all 60 ticks.
    std::vector<int> intervalQuarters; // repeated
};

class OnlineJitter : public ::testing::TestWithParam<JitterCase>
{
};

TEST_P(OnlineJitter, EachInstantIsSampledOnce)
{
    const JitterCase c = GetParam();
    OnlineRig rig(setupOf(1, c.period));
    const std::uint32_t start = rig.logger->clock();
    int quarters = c.startQuarters;
    std::vector<std::uint32_t> dueSeen; // instants some tick read, in order, once each
    for (int i = 0; i < 60; ++i) {
        const int before = quarters / 4;
        // The logger advances by the whole seconds the quarter count crosses. For {1, 1, {2, 6}}
        // the quarters run 1→3→9→11→17, giving advances 0, 2, 0, 2. The seconds +1 and +3 are
        // never read, and +2 is read twice.
        quarters += c.intervalQuarters[std::size_t(i) % c.intervalQuarters.size()];
        rig.logger->advance(std::uint32_t(quarters / 4 - before));
        rig.tick();
        const std::uint32_t clock = rig.logger->clock();
        // An instant that two ticks read is recorded once, because a repeated read must not make a
        // second row.
        if ((clock - start) % c.period == 0 && (dueSeen.empty() || dueSeen.back() != clock))
            dueSeen.push_back(clock);
    }
    ASSERT_GT(dueSeen.size(), 3u);
    // The first tick reads the start instant again without advancing, so the start itself counts
    // as a sample here.
    ASSERT_EQ(rig.controller.online().rowCount(), int(dueSeen.size()));
    std::vector<double> points;
    for (const ChartCall& call : rig.sink.calls) {
        if (call.kind == 'p')
            points.push_back(call.x);
    }
    ASSERT_EQ(points.size(), dueSeen.size());
    for (std::size_t i = 0; i < dueSeen.size(); ++i) {
        EXPECT_EQ(rig.cell(int(i) + 1, 0), dateTimeText(dueSeen[i])) << i;
        // Each point's x is the instant the logger measured, in clock seconds, not the time of the
        // tick.
        EXPECT_EQ(points[i], double(dueSeen[i])) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Ticks, OnlineJitter,
                         ::testing::Values(JitterCase{1, 1, {2, 6}}, JitterCase{1, 3, {6, 2}},
                                           JitterCase{2, 1, {2, 6}}, JitterCase{10, 1, {2, 6, 4, 4}}));

// Period 0 yields no sample in the 25 seconds, and period 1 samples every second.
INSTANTIATE_TEST_SUITE_P(Periods, OnlineSampling,
                         ::testing::Values(SamplingCase{10, {10, 20}}, SamplingCase{7, {7, 14, 21}},
                                           SamplingCase{1, [] {
                                                            // Builds the expected seconds 1 through 25 for
                                                            // period 1.
                                                            std::vector<int> all;
                                                            for (int s = 1; s <= 25; ++s)
                                                                all.push_back(s);
                                                            return all;
                                                        }()},
                                           SamplingCase{0, {}}));

// The values shown are the logger's reading converted: a steady 21.5 °C and 60 %.
TEST(OnlineMode, RowAndLabelsShowTheConvertedReading)
{
    // Model 2 has two channels, temperature and humidity, as its captions below show.
    OnlineRig rig(setupOf(2));
    rig.logger->signal().channel(0) = {21.5, 0, 0, 0};
    rig.logger->signal().channel(1) = {60, 0, 0, 0};
    // Period 10, so ten seconds give exactly one sample.
    for (int s = 0; s < 10; ++s)
        rig.second();
    ASSERT_EQ(rig.controller.online().rowCount(), 1);
    // Row 0 holds the captions, and the sample sits in row 1.
    EXPECT_EQ(rig.cell(0, 0), QStringLiteral("Время"));
    EXPECT_EQ(rig.cell(0, 1), QStringLiteral("T,°C"));
    EXPECT_EQ(rig.cell(0, 2), QStringLiteral("RH,%"));
    EXPECT_TRUE(rig.cell(0, 3).isEmpty());
    EXPECT_NEAR(QLocale().toDouble(rig.cell(1, 1)), 21.5, 0.1);
    EXPECT_NEAR(QLocale().toDouble(rig.cell(1, 2)), 60, 0.5);
    EXPECT_TRUE(rig.cell(1, 1).contains(QLatin1Char(','))); // the locale's decimal separator
    EXPECT_NEAR(labelValue(rig.label(1)->text()), 21.5, 0.1);
    EXPECT_TRUE(rig.label(1)->text().endsWith(QStringLiteral(" °C")));
    EXPECT_TRUE(rig.label(2)->text().startsWith(QStringLiteral("RH = ")));
    EXPECT_TRUE(rig.label(2)->text().endsWith(QStringLiteral(" %")));
    EXPECT_TRUE(rig.label(3)->text().isEmpty());
    // RecordingSink colours channel c as (10 + c, 20, 30). Label 1 shows channel 0 and gets red
    // 10, and label 2 gets red 11.
    EXPECT_EQ(rig.label(1)->palette().color(QPalette::WindowText), QColor(10, 20, 30));
    EXPECT_EQ(rig.label(2)->palette().color(QPalette::WindowText), QColor(11, 20, 30));

    // One point per channel at the logger's clock, then the rescale (AZonline is on).
    const double x = rig.logger->clock();
    // Each channel gets one point at the same x, in channel order, followed by one afterSample
    // call.
    EXPECT_EQ(rig.sink.calls, (std::vector<ChartCall>{{'p', 0, x}, {'p', 1, x}, {'s', -1, 0}}));
    EXPECT_NEAR(rig.sink.values[0], 21.5, 0.1);
    EXPECT_EQ(rig.sink.autoScales, std::vector<bool>{true});
}

// Switching on with a curve shown breaks the line of every channel the model draws before the
// first live point; without a curve nothing is inserted.
struct GapCase
{
    std::uint8_t typeCode;
    bool curveShown;
    std::vector<int> gapChannels;
};

class OnlineGap : public ::testing::TestWithParam<GapCase>
{
};

TEST_P(OnlineGap, BreaksTheLinesBetweenTheCurveAndTheLivePoints)
{
    const GapCase c = GetParam();
    OnlineRig rig(setupOf(c.typeCode), c.curveShown);
    std::vector<ChartCall> expected;
    for (int channel : c.gapChannels)
        expected.push_back({'g', channel, static_cast<double>(rig.logger->clock())});
    EXPECT_EQ(rig.sink.calls, expected);
}

// With a curve shown, type 1 breaks channel 0 and type 9 breaks channels 0 to 2. Without a curve
// no gap is inserted.
INSTANTIATE_TEST_SUITE_P(Models, OnlineGap,
                         ::testing::Values(GapCase{1, true, {0}}, GapCase{2, true, {0, 1}},
                                           GapCase{5, true, {0, 1}}, GapCase{6, true, {0, 1}},
                                           GapCase{7, true, {0, 1}}, GapCase{9, true, {0, 1, 2}},
                                           GapCase{9, false, {}}));

TEST(OnlineMode, SwitchingOffEmptiesTheLabelsAtTheNextTickAndKeepsTheRows)
{
    OnlineRig rig;
    for (int s = 0; s < 10; ++s)
        rig.second();
    ASSERT_EQ(rig.controller.online().rowCount(), 1);
    ASSERT_FALSE(rig.label(1)->text().isEmpty());

    // Triggering the checked action a second time switches the mode off.
    rig.action("m_online")->trigger();
    EXPECT_FALSE(rig.action("m_online")->isChecked());
    EXPECT_FALSE(rig.label(1)->text().isEmpty()); // until the next tick
    rig.second();
    // The labels are emptied by the first tick after switching off, not by the trigger itself.
    EXPECT_TRUE(rig.label(1)->text().isEmpty());
    for (int s = 0; s < 10; ++s)
        rig.second();
    // The table keeps its caption row and the one sample row, and the ten seconds after the
    // switch-off add nothing.
    EXPECT_EQ(rig.table()->rowCount(), 2);
    EXPECT_EQ(rig.controller.online().rowCount(), 1);
}

TEST(OnlineMode, LoggerThatStopsRecordingEndsTheMode)
{
    OnlineRig rig;
    // The logger stops before any tick in the mode, so no sample is ever taken.
    rig.logger->setState(Dorvat::StateOff);
    for (int s = 0; s < 10; ++s)
        rig.second();
    EXPECT_FALSE(rig.action("m_online")->isChecked());
    // The mode is both unchecked and disabled once the logger no longer records.
    EXPECT_FALSE(rig.action("m_online")->isEnabled());
    EXPECT_EQ(rig.controller.online().rowCount(), 0);
}

// The logger raises its humidity upper-limit flag while the mode runs: the next sample shows it.
TEST(OnlineMode, AlarmVariantShowsTheFlagsTheLoggerRaised)
{
    VirtualLoggerSetup s = setupOf(2);
    // These flags make the logger the alarm variant, the same pairing the OnlineLost cases use.
    s.idFlags = 0x08;
    s.extFlags = 0x01;
    OnlineRig rig(s);
    EXPECT_TRUE(rig.info(8, 1).isEmpty());
    rig.logger->signal().channel(1) = {70, 0, 0, 0};
    // The humidity upper limit is the code for 50, below the 70 set just above, so the next sample
    // finds it exceeded.
    rig.logger->config().setRhtLimitCodes(0x8000, 0x8000, 0x8000, sim::rawcodes::rhtHumLimitCode(50), 0, 0);
    for (int second = 0; second < 10; ++second)
        rig.second();
    ASSERT_EQ(rig.controller.online().rowCount(), 1);
    EXPECT_EQ(rig.info(8, 1), QStringLiteral("Нарушение верхней границы RH"));
    EXPECT_EQ(rig.info(8, 2), QStringLiteral("ДА"));
    // The other flag rows of the info table stay empty in both columns.
    for (int row : {6, 7, 9}) {
        EXPECT_TRUE(rig.info(row, 1).isEmpty()) << row;
        EXPECT_TRUE(rig.info(row, 2).isEmpty()) << row;
    }
}

// A logger that stops answering inside a sample: nothing of it is shown, the configuration held
// stays as it was, and the logger is taken as lost (the mode ends with the next tick).
struct LostCase
{
    // A nonzero value also sets idFlags in the test.
    std::uint8_t extFlags; // 1: alarm variant, whose sample reads the configuration first
    // Counted after the state and clock requests that every sample starts with.
    std::uint64_t answeredRequests; // of the sample, before the logger goes silent
};

class OnlineLost : public ::testing::TestWithParam<LostCase>
{
};

TEST_P(OnlineLost, NothingHalfReadIsShown)
{
    const LostCase c = GetParam();
    VirtualLoggerSetup s = setupOf(1);
    s.idFlags = c.extFlags ? 0x08 : 0;
    s.extFlags = c.extFlags;
    OnlineRig rig(s);
    for (int second = 1; second < 10; ++second)
        rig.second();
    Dorvat& dorvat = rig.controller.device();
    const auto configBefore = dorvat.config;
    const auto configTBefore = dorvat.configT;
    const std::uint32_t periodBefore = dorvat.period;

    rig.logger->advance(1);
    // The fault begins after 2 + answeredRequests answers. Case {1, 2} lets the state, the clock
    // and two more requests of the sample through, then the logger stays silent.
    rig.logger->scheduleFault(Fault::Silent, 2 + c.answeredRequests, 1000); // after state, clock
    rig.tick();
    // The half-read sample is dropped whole: no row, no label, no chart call. The held
    // configuration and period equal the copies taken before.
    EXPECT_EQ(rig.controller.online().rowCount(), 0);
    EXPECT_EQ(rig.table()->rowCount(), 1);
    EXPECT_TRUE(rig.label(1)->text().isEmpty());
    EXPECT_TRUE(rig.sink.calls.empty());
    EXPECT_EQ(dorvat.config, configBefore);
    EXPECT_EQ(dorvat.configT, configTBefore);
    EXPECT_EQ(dorvat.period, periodBefore);
    // The connection is marked lost within the failing tick, and the mode ends on the tick after.
    EXPECT_FALSE(rig.controller.monitor().isConnected());
    rig.tick();
    EXPECT_FALSE(rig.action("m_online")->isChecked());
}

// {0, 0} is the plain model. The alarm cases let 0, 1 or 2 requests of the sample answer first.
INSTANTIATE_TEST_SUITE_P(Failures, OnlineLost,
                         ::testing::Values(LostCase{0, 0}, LostCase{1, 0}, LostCase{1, 1}, LostCase{1, 2}));

TEST(OnlineMode, DownloadRestartsTheTableAtRowOne)
{
    OnlineRig rig;
    for (int s = 0; s < 20; ++s)
        rig.second();
    ASSERT_EQ(rig.controller.online().rowCount(), 2);
    // Downloading sessions empties the online row count back to zero.
    rig.controller.downloadSessions();
    EXPECT_EQ(rig.controller.online().rowCount(), 0);
    for (int s = 0; s < 10; ++s)
        rig.second();
    EXPECT_EQ(rig.controller.online().rowCount(), 1);
    // Caption row plus the one new sample: the rows from before the download are gone.
    EXPECT_EQ(rig.table()->rowCount(), 2);
    // The new row carries the current logger clock, because second() ticks right after advancing.
    EXPECT_EQ(rig.cell(1, 0), dateTimeText(rig.logger->clock()));
}

// Captions and label texts per model.
struct CaptionCase
{
    std::uint8_t typeCode;
    QStringList columns;
    QStringList labels; // of the value 1.5
};

TEST(OnlineCaptions, PerModel)
{
    const Dictionary d;
    const CaptionCase cases[] = {
        {1, {"T,°C"}, {"T = 1,50 °C"}},
        {2, {"T,°C", "RH,%"}, {"T = 1,50 °C", "RH = 1,50 %"}},
        {3, {"T1,°C", "T2,°C"}, {"T1 = 1,50 °C", "T2 = 1,50 °C"}},
        {4, {"Т раб.,°C", "Т хол.,°C"}, {"Т раб. = 1,50 °C", "Т хол. = 1,50 °C"}},
        {6, {"T,°C", "Q,кПа"}, {"T = 1,50 °C", "Q = 1,50 кПа"}},
        {9, {"T,°C", "RH,%", "P,мм.рт.ст."}, {"T = 1,50 °C", "RH = 1,50 %", "P = 1,50 мм.рт.ст."}},
        {5, {}, {}},
        {7, {}, {}},
    };
    for (const CaptionCase& c : cases) {
        // The last two arguments supply the caption and unit that model 6 uses for its second
        // column.
        const QList<OnlineCaption> captions = onlineCaptions(c.typeCode, d, QStringLiteral("Q"), QStringLiteral("кПа"));
        QStringList columns, labels;
        for (const OnlineCaption& caption : captions) {
            columns << caption.column;
            // A label is labelBefore, then the value text, then labelAfter. For model 1 this gives
            // "T = " + "1,50" + " °C".
            labels << caption.labelBefore + onlineValueText(1.5) + caption.labelAfter;
        }
        EXPECT_EQ(columns, c.columns) << int(c.typeCode);
        EXPECT_EQ(labels, c.labels) << int(c.typeCode);
    }
}

TEST(OnlineCaptions, ValueText)
{
    // Two decimals with a comma and no group separator: 1234.567 becomes 1234,57, and -0.004 keeps
    // its minus sign as -0,00.
    EXPECT_EQ(onlineValueText(1234.567), QStringLiteral("1234,57"));
    EXPECT_EQ(onlineValueText(-0.004), QStringLiteral("-0,00"));
    EXPECT_TRUE(onlineValueText(qQNaN()).isEmpty());
}

// Many samples later the captions are still in sight: the header row stays above the rows that
// scroll, and it shows what row 0 holds.
TEST(OnlineMode, HeaderRowStaysInSight)
{
    // Period 1, so forty seconds give forty samples.
    OnlineRig rig(setupOf(2, 1));
    for (int s = 0; s < 40; ++s)
        rig.second();
    QTableWidget* table = rig.table();
    ASSERT_EQ(rig.controller.online().rowCount(), 40);
    // With the caption row at 0, sample 40 is table row 40, the last row and the current one.
    EXPECT_EQ(table->currentRow(), 40);
    // Row 0 is hidden while the horizontal header shows the same captions, so the captions stay in
    // view as rows scroll.
    EXPECT_TRUE(table->isRowHidden(0));
    EXPECT_TRUE(table->horizontalHeader()->isVisibleTo(table));
    EXPECT_FALSE(table->isRowHidden(1));
    const QStringList expected{QStringLiteral("Время"), QStringLiteral("T,°C"), QStringLiteral("RH,%"), QString()};
    for (int column = 0; column < 4; ++column) {
        const QTableWidgetItem* caption = table->horizontalHeaderItem(column);
        EXPECT_EQ(caption ? caption->text() : QString(), expected[column]) << column;
        EXPECT_EQ(rig.cell(0, column), expected[column]) << column;
    }
}

// Values and captions longer than a temperature ("RHTP"'s pressure unit, the raw values of "MA")
// widen their columns instead of being cut.
TEST(OnlineMode, ValueColumnsFitTheirValuesAndCaptions)
{
    for (std::uint8_t typeCode : {std::uint8_t(9), std::uint8_t(5)}) {
        SCOPED_TRACE(int(typeCode));
        OnlineRig rig(setupOf(typeCode, 1));
        if (typeCode == 5) {
            // Large readings for type 5 make its values wider than a temperature.
            rig.logger->signal().channel(0) = {40000, 0, 0, 0};
            rig.logger->signal().channel(1) = {40000, 0, 0, 0};
        }
        rig.second();
        ASSERT_EQ(rig.controller.online().rowCount(), 1);
        QTableWidget* table = rig.table();
        for (int column = 1; column < 4; ++column) {
            const int value = table->fontMetrics().horizontalAdvance(rig.cell(1, column));
            const int caption = table->horizontalHeader()->fontMetrics().horizontalAdvance(rig.cell(0, column));
            // Each column must be strictly wider than the wider of its value text and its caption.
            EXPECT_GT(table->columnWidth(column), std::max(value, caption)) << column;
        }
    }
}

TEST(OnlineMode, TimeColumnWidensToItsText)
{
    OnlineRig rig;
    QFont font = rig.table()->font();
    // The font is enlarged before sampling, so the time column has to follow the new font's width.
    font.setPointSize(20);
    rig.table()->setFont(font);
    for (int s = 0; s < 10; ++s)
        rig.second();
    ASSERT_EQ(rig.controller.online().rowCount(), 1);
    EXPECT_GE(rig.table()->columnWidth(0), rig.table()->fontMetrics().horizontalAdvance(rig.cell(1, 0)));
    EXPECT_GE(rig.table()->columnWidth(0), 109);
}
