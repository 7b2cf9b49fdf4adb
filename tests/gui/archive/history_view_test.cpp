// The archive tab's history: ticked loggers drawn as lines of their readings over the range, the
// runs beyond a bound listed and drawn, and a logger's range held as a download for its report.
// The archive is filled by downloading two virtual loggers twice each through the window.
#include "tests/gui/monitor/WindowRig.h"

#include "core/archive/ArchiveHistory.h"
#include "core/archive/ArchiveSettings.h"
#include "core/measure/SessionTiming.h"
#include "gui/archive/ArchiveConnection.h"
#include "gui/archive/ArchivePage.h"
#include "gui/wiring/ArchiveWiring.h"
#include "gui/archive/ExcursionTableModel.h"
#include "gui/archive/HistoryChart.h"
#include "gui/archive/HistoryView.h"
#include "gui/reports/ReportPage.h"
#include "gui/wiring/ReportWiring.h"
#include "gui/views/DataTablePage.h"
#include "gui/views/DataViews.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// 2024-01-11 19:06:40; the day ends at 1705017599.
constexpr std::uint32_t kFirstStart = 1705000000;
// 17600 seconds after kFirstStart and the first second outside the range SetUp picks; the report
// test expects its last held time to be 10 seconds before it.
constexpr std::uint32_t kNextMidnight = 1705017600;
// SetUp puts this day at both ends of the range, so the range spans the one day, and kNextMidnight
// lies outside it.
const QDate kHistoryDay(2024, 1, 11);

// A reading as time and value. The defaulted == compares both exactly, so chart points must equal
// archive readings with no tolerance. The report test zeroes value to compare times alone.
struct TimedValue
{
    double time;
    double value;
    bool operator==(const TimedValue&) const = default;
};
using Readings = std::vector<TimedValue>;

// Each test gets a fresh archive in its own temporary directory, filled in SetUp with two loggers
// of two downloads each. serials then holds the archive's logger order, which the tests take as
// the order of chart lines and table rows.
class HistoryViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The archive file is chosen through this variable, so it is set before the rig and the
        // archive wiring are made; TearDown clears it again.
        qputenv("DORVAT_ARCHIVE", QFile::encodeName(dir.filePath(QStringLiteral("archive.sqlite"))));
        VirtualLoggerSetup t;
        t.serial = 0x1001;
        t.name = QStringLiteral("Холод 7");
        rig = std::make_unique<WindowRig>(t);
        ArchiveSettings{}.save();
        parts = std::make_unique<ArchiveParts>(attachArchive(rig->controller));
        // Two downloads a logger: the second holds the first's session again.
        downloadSession(kFirstStart, 400);
        downloadSession(kNextMidnight - 1000, 300); // 100 records on the day, 200 after it
        swapLogger(0x1002, 2, QStringLiteral("Склад"));
        // The second logger: 500 records from 600 s after kFirstStart, the last 4990 s later, all
        // on the day.
        downloadSession(kFirstStart + 600, 500);
        // 8000 s in, 200 records end at 9990 s, still well before midnight, so all of this
        // logger's readings fall in the range.
        downloadSession(kFirstStart + 8000, 200);
        // A serial of 0 only unplugs, so no logger is connected when the tests run.
        swapLogger(0, 0, {});
        // Any message shown during the downloads fails SetUp here, with all their texts joined for
        // the log.
        ASSERT_TRUE(rig->messages.shown.isEmpty()) << rig->messages.texts().join('|').toStdString();

        view().reloadLoggers();
        ArchiveProblem problem;
        const auto loggers = history().loggers(&problem);
        ASSERT_TRUE(loggers) << problem.detail.toStdString();
        for (const ArchivedLogger& logger : *loggers)
            serials.push_back(logger.serialNumber);
        // Two serials, one per virtual logger: the second download of each logger adds no new
        // logger.
        ASSERT_EQ(serials.size(), 2u);
        child<QDateEdit>("historyFrom")->setDate(kHistoryDay);
        child<QDateEdit>("historyTo")->setDate(kHistoryDay);
    }

    void TearDown() override { qunsetenv("DORVAT_ARCHIVE"); }

    void downloadSession(std::uint32_t start, std::uint32_t records)
    {
        rig->logger->addSession(start, records);
        rig->tick();
        rig->controller.downloadSessions();
        ASSERT_FALSE(rig->controller.sessions().empty());
    }

    // The logger plugged in now goes; another (none for a serial of 0) comes.
    void swapLogger(std::uint16_t serial, std::uint8_t typeCode, const QString& name)
    {
        rig->logger->unplug();
        rig->tick();
        rig->tick();
        if (!serial)
            return;
        VirtualLoggerSetup next;
        next.serial = serial;
        next.typeCode = typeCode;
        next.name = name;
        rig->logger = rig->addLogger(next);
        rig->tick();
    }

    HistoryView& view() { return parts->page.history(); }
    ArchiveHistory history() { return ArchiveHistory(*parts->connection.archive(nullptr)); }

    template <typename T>
    T* child(const char* name) const
    {
        return parts->page.findChild<T*>(QLatin1String(name));
    }

    // Reads the serial's readings straight from the archive over the view's current range, as the
    // expected side of the comparisons. A failed read is a test failure and yields an empty
    // history.
    LoggerHistory historyOf(std::uint32_t serial)
    {
        ArchiveProblem problem;
        const auto h = history().history(serial, view().range(), &problem);
        EXPECT_TRUE(h) << problem.detail.toStdString();
        return h.value_or(LoggerHistory{});
    }

    // Channel 1 of each segment with a reading.
    static std::vector<Readings> segmentsOf(const LoggerHistory& h)
    {
        // Empty segments are dropped, as piecesOf drops empty pieces, so a segment with no reading
        // counts as no break.
        std::vector<Readings> runs;
        for (const HistorySegment& s : h.segments) {
            Readings run;
            for (std::size_t i = 0; i < s.size(); ++i)
                run.push_back({double(s.time(i)), double(s.values[0][i])});
            if (!run.empty())
                runs.push_back(run);
        }
        return runs;
    }

    // The points of a line between its breaks.
    static std::vector<Readings> piecesOf(const QCPGraphDataContainer& data)
    {
        // Starts with one piece so readings before any NaN have a place; each NaN opens a new
        // piece. Empties from leading or repeated NaNs are erased: 1, 2, NaN, NaN, 3 gives {1, 2}
        // and {3}.
        std::vector<Readings> pieces(1);
        for (auto p = data.constBegin(); p != data.constEnd(); ++p) {
            if (std::isnan(p->value))
                pieces.emplace_back();
            else
                pieces.back().push_back({p->key, p->value});
        }
        std::erase_if(pieces, [](const Readings& r) { return r.empty(); });
        return pieces;
    }

    // Declared first so it is destroyed last, after rig and parts, and the directory with the
    // archive file goes only once nothing uses it.
    QTemporaryDir dir;
    std::unique_ptr<WindowRig> rig;
    std::unique_ptr<ArchiveParts> parts;
    std::vector<std::uint32_t> serials;
};

} // namespace

TEST_F(HistoryViewTest, TwoTickedLoggersAreTwoLinesOfTheirReadingsBrokenBetweenSegments)
{
    for (const std::uint32_t serial : serials)
        ASSERT_TRUE(view().tickLogger(serial));
    // Enter in a field shows, as the button does.
    QTest::keyClick(child<QDateEdit>("historyTo"), Qt::Key_Return);

    const HistoryChart& chart = view().chart();
    // One line and one legend entry for each ticked logger.
    ASSERT_EQ(chart.lineCount(), 2);
    ASSERT_EQ(chart.plot()->legend->itemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const LoggerHistory expected = historyOf(serials[std::size_t(i)]);
        ASSERT_FALSE(expected.segments.isEmpty());
        // A line's title begins with the logger's serial in decimal and a space; 0x1001 would
        // begin "4097 ".
        EXPECT_TRUE(chart.line(i).title().startsWith(QString::number(serials[std::size_t(i)]) + QLatin1Char(' ')));
        // The line breaks exactly where the archive's segments break: pieces and segments match
        // one for one, point by point.
        EXPECT_EQ(piecesOf(*chart.line(i).data()), segmentsOf(expected));
        for (const QCPGraphData& p : *chart.line(i).data())
            EXPECT_TRUE(view().range().contains(std::int64_t(p.key))) << p.key;
    }
    // Each logger's own: the first one's two sessions (one line broken once), the second one's
    // readings from its own start.
    EXPECT_EQ(piecesOf(*chart.line(0).data()).size(), 2u);
    // Times are drawn as the archive's seconds, unshifted: the first line begins exactly at
    // kFirstStart, the second 600 s later.
    EXPECT_EQ(piecesOf(*chart.line(0).data()).front().front().time, kFirstStart);
    EXPECT_EQ(piecesOf(*chart.line(1).data()).front().front().time, kFirstStart + 600);
    // No bound is typed in this test, and the run-count label stays empty.
    EXPECT_EQ(child<QLabel>("historyLine")->text(), QString());
}

TEST_F(HistoryViewTest, TheListedRunsAreTheBoundsRunsOnEitherSide)
{
    for (const std::uint32_t serial : serials)
        view().tickLogger(serial);
    // A bound inside the readings: runs on both sides.
    std::vector<double> values;
    // The bound comes from the first logger's readings alone; taking their median leaves readings
    // on both sides.
    for (const Readings& r : segmentsOf(historyOf(serials[0])))
        for (const TimedValue& reading : r)
            values.push_back(reading.value);
    std::sort(values.begin(), values.end());
    // Rounded to hundredths so the locale text typed into the field reads back as the same number
    // the expected runs use; a median of 3.14159 gives 3.14.
    const double bound = std::round(values[values.size() / 2] * 100) / 100;

    struct Case
    {
        int side; // as the side list orders them
        bool above;
    };
    // Above first, then below, on the same fixture, so the second case's side and bound replace
    // the first's.
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.above);
        child<QComboBox>("historySide")->setCurrentIndex(c.side);
        child<QLineEdit>("historyBound")->setText(QLocale().toString(bound));
        child<QPushButton>("historyShow")->click();

        // The runs read off the readings: consecutive readings of a segment beyond the bound.
        struct Expected
        {
            std::uint32_t serial;
            Readings run;
        };
        std::vector<Expected> expected;
        for (const std::uint32_t serial : serials)
            for (const Readings& segment : segmentsOf(historyOf(serial))) {
                Readings run;
                for (const TimedValue& r : segment) {
                    // Strict comparisons: a reading equal to the bound belongs to no run on either
                    // side. This can happen, as the bound is a rounded reading.
                    const bool beyond = c.above ? r.value > bound : r.value < bound;
                    if (beyond)
                        run.push_back(r);
                    // A run closes on the first reading not beyond the bound, or at the segment's
                    // last reading, so no run crosses a segment break. With the bound 6 above, 5,
                    // 7, 8, 4, 9 gives runs {7, 8} and {9}.
                    if (!run.empty() && (!beyond || &r == &segment.back())) {
                        expected.push_back({serial, run});
                        run.clear();
                    }
                }
            }
        // More than one run, so the row order checked below means something.
        ASSERT_GT(expected.size(), 1u);

        const ExcursionTableModel& model = view().excursions();
        // Rows are expected in the order built here: by serial in archive order, then by segment,
        // then by time.
        ASSERT_EQ(model.rowCount(), int(expected.size()));
        std::map<std::uint32_t, std::size_t> drawn;
        for (int row = 0; row < model.rowCount(); ++row) {
            SCOPED_TRACE(row);
            const Expected& e = expected[std::size_t(row)];
            const auto cell = [&](int column, int role = Qt::DisplayRole) { return model.data(model.index(row, column), role); };
            EXPECT_EQ(cell(ExcursionTableModel::Serial).toString(), QString::number(e.serial));
            // EditRole cells hold numbers: Start and End are the seconds of the run's first and
            // last readings.
            EXPECT_EQ(cell(ExcursionTableModel::Start, Qt::EditRole).toLongLong(), std::int64_t(e.run.front().time));
            EXPECT_EQ(cell(ExcursionTableModel::End, Qt::EditRole).toLongLong(), std::int64_t(e.run.back().time));
            EXPECT_EQ(cell(ExcursionTableModel::Start).toString(), ExcursionTableModel::timeText(std::int64_t(e.run.front().time)));
            // Duration counts 10 seconds for each reading, not end minus start: a run of three
            // readings is 30, though its end is only 20 after its start.
            EXPECT_EQ(cell(ExcursionTableModel::Duration, Qt::EditRole).toLongLong(), std::int64_t(e.run.size()) * 10);
            const auto extreme = std::minmax_element(e.run.begin(), e.run.end(), [](const TimedValue& a, const TimedValue& b) { return a.value < b.value; });
            // The extreme is the highest reading of a run above the bound and the lowest of a run
            // below it, compared as floats.
            EXPECT_FLOAT_EQ(cell(ExcursionTableModel::Extreme, Qt::EditRole).toFloat(),
                            float(c.above ? extreme.second->value : extreme.first->value));
            // Run readings summed per serial, checked next against the overlay drawn over that
            // logger's line.
            drawn[e.serial] += e.run.size();
        }
        // Drawn over the lines: every reading of every run.
        for (int i = 0; i < 2; ++i) {
            std::size_t points = 0;
            // runsOf(i) overlays line i with the runs, broken by NaN as the lines are, so its
            // pieces add up to every run reading of serials[i].
            for (const Readings& piece : piecesOf(*view().chart().runsOf(i)))
                points += piece.size();
            EXPECT_EQ(points, drawn[serials[std::size_t(i)]]) << i;
        }
        // The label counts runs, not readings.
        EXPECT_EQ(child<QLabel>("historyLine")->text(), QStringLiteral("Выходов за границу: %1").arg(expected.size()));
    }
}

TEST_F(HistoryViewTest, ReportHoldsTheRangesRecordsAsADownload)
{
    reports::ReportPage& report = reports::attachReportPage(rig->controller);
    reports::ReportPreview* preview = nullptr;
    // makeReport is replaced by a call that creates the report and keeps its preview, so the test
    // can see that one was made.
    view().makeReport = [&] { preview = report.createReport(); };
    view().tickLogger(serials[0]);
    QPushButton* button = child<QPushButton>("historyReport");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    // The report is made without any message shown.
    ASSERT_TRUE(rig->messages.shown.isEmpty()) << rig->messages.texts().join('|').toStdString();
    EXPECT_NE(preview, nullptr);

    // The range's readings, each once: the first session whole, the second up to midnight.
    const LoggerHistory expected = historyOf(serials[0]);
    // The range is now held as the controller's downloaded sessions, just as a download from the
    // logger would hold them.
    const SessionStore& held = rig->controller.sessions();
    const Dorvat& device = rig->controller.device();
    // Two sessions: the first session, repeated by the second download, is not held twice.
    ASSERT_EQ(held.size(), 2u);
    std::vector<TimedValue> times, expectedTimes;
    for (std::size_t s = 0; s < held.size(); ++s)
        for (std::size_t k = 0; k < measure::recordCountOf(held, device.valueCount, s); ++k)
            times.push_back({double(measure::recordTime(device.sessionInfo[s], device.period, k)), 0});
    for (const Readings& segment : segmentsOf(expected))
        for (const TimedValue& r : segment)
            expectedTimes.push_back({r.time, 0});
    // 500 = all 400 records of the first session plus the 100 of the second before midnight; its
    // 200 after midnight are left out.
    EXPECT_EQ(times.size(), 500u);
    EXPECT_EQ(times, expectedTimes);
    // The last held reading is one 10-second step before midnight.
    EXPECT_EQ(times.back().time, kNextMidnight - 10);
    // The data table takes it as it takes a download.
    EXPECT_EQ(rig->controller.views().table().model().sessions().sessions.size(), 2u);
}
