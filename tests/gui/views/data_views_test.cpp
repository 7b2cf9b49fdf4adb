#include "core/text/ClockSeconds.h"
#include "core/config/DateTimeText.h"
#include "gui/monitor/LiveChartSink.h"
#include "gui/views/ChartMouse.h"
#include "gui/views/ChartPanel.h"
#include "gui/views/ChartSidePanel.h"
#include "gui/views/DataTablePage.h"
#include "gui/views/DataViews.h"
#include "tests/gui/monitor/WindowRig.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

constexpr std::uint32_t kSessionStart = 1705000000;

template<class T>
T* findIn(QWidget& window, const char* name)
{
    T* widget = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

VirtualLoggerSetup model(std::uint8_t typeCode, std::uint8_t extFlags = 0)
{
    VirtualLoggerSetup setup;
    setup.typeCode = typeCode;
    setup.extFlags = extFlags;
    setup.period = 10;
    return setup;
}

// A logger with two finished sessions of 30 and 20 records, downloaded into the window.
struct Downloaded
{
    explicit Downloaded(const VirtualLoggerSetup& setup = model(1))
        : rig(setup)
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        rig.logger->fillSessions(1, 30, kSessionStart, 0);
        rig.logger->fillSessions(1, 20, kSessionStart + 3600, 0);
        rig.tick();
        rig.controller.downloadSessions();
    }
    template<class T>
    T* w(const char* name) { return findIn<T>(rig.window, name); }
    DataViews& views() { return rig.controller.views(); }

    WindowRig rig;
};

int pieces(const Graph& graph)
{
    int count = 0;
    bool in = false;
    for (auto it = graph.data()->constBegin(); it != graph.data()->constEnd(); ++it) {
        const bool gap = std::isnan(it->value);
        count += !gap && !in;
        in = !gap;
    }
    return count;
}

} // namespace

TEST(DataViews, DownloadShowsTableAndCurves)
{
    Downloaded d;
    DataTableModel& table = d.views().table().model();
    ASSERT_EQ(table.columnCount(), 2 * 2 + 1);
    EXPECT_EQ(table.rowCount(), 30);
    EXPECT_EQ(d.w<QTableView>("dataTable")->columnWidth(1), DataTableModel::kTimeColumnWidth);
    EXPECT_EQ(d.w<QTableView>("dataTable")->columnWidth(2), 75);
    // The time filter's pickers span the records.
    EXPECT_EQ(d.w<QTimeEdit>("FilterXMinTime")->time(), clockseconds::toDateTime(kSessionStart).time());
    EXPECT_EQ(d.w<QTimeEdit>("FilterXMaxTime")->time(), clockseconds::toDateTime(kSessionStart + 3600 + 190).time());
    // The charts, on their page.
    d.w<QTabWidget>("PageControl1")->setCurrentWidget(d.w<QWidget>("TabSheet3"));
    const Graph& channel1 = d.views().charts().graph(0);
    EXPECT_EQ(pieces(channel1), 2);
    EXPECT_EQ(d.views().charts().chart(ChartPanel::Top)->xAxis->range().lower, kSessionStart);
    ASSERT_TRUE(d.views().channelValueRange(0));
    EXPECT_FALSE(d.views().channelValueRange(1)); // a "T" logger has no channel 2
    // A "T" logger: one channel row, channel 2 and 3 filters hidden and unchecked.
    EXPECT_EQ(d.w<QTableWidget>("gTable")->rowCount(), 2);
    EXPECT_TRUE(d.w<QGroupBox>("GraphY2GroupBox")->isHidden());
    EXPECT_TRUE(d.w<QGroupBox>("GraphY3GroupBox")->isHidden());
    EXPECT_FALSE(d.w<QCheckBox>("Filter2Max")->isChecked());

    // Unchecking a session in the list takes it out of the table and the charts.
    d.rig.sessTable()->item(1, 4)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.rowCount(), 20);
    EXPECT_EQ(pieces(channel1), 1);
}

TEST(DataViews, ApplyAndCancel)
{
    Downloaded d;
    DataTablePage& page = d.views().table();
    EXPECT_EQ(page.applyFilter(), DataTablePage::ApplyResult::Nothing);

    d.w<QCheckBox>("Filter1Max")->setChecked(true);
    d.w<QLineEdit>("FilterYMax")->setText(QStringLiteral("-"));
    EXPECT_EQ(page.applyFilter(), DataTablePage::ApplyResult::Nothing);
    EXPECT_TRUE(d.rig.messages.shown.isEmpty());

    d.w<QLineEdit>("FilterYMax")->setText(QStringLiteral("10"));
    d.w<QCheckBox>("Filter1Min")->setChecked(true);
    d.w<QLineEdit>("FilterYMin")->setText(QStringLiteral("10,5"));
    EXPECT_EQ(page.applyFilter(), DataTablePage::ApplyResult::Refused);
    EXPECT_EQ(d.rig.messages.texts(), QStringList{QStringLiteral("НЕВЕРНО заданы границы фильтра")});
    EXPECT_FALSE(page.model().filtered());

    // A window that holds only the second session's first three records.
    d.w<QCheckBox>("Filter1Max")->setChecked(false);
    d.w<QCheckBox>("Filter1Min")->setChecked(false);
    d.w<QCheckBox>("FilterDataCheck")->setChecked(true);
    const QDateTime from = clockseconds::toDateTime(kSessionStart + 3600);
    const QDateTime to = clockseconds::toDateTime(kSessionStart + 3620);
    d.w<QDateEdit>("FilterXMinDate")->setDate(from.date());
    d.w<QTimeEdit>("FilterXMinTime")->setTime(from.time());
    d.w<QDateEdit>("FilterXMaxDate")->setDate(to.date());
    d.w<QTimeEdit>("FilterXMaxTime")->setTime(to.time());
    ASSERT_EQ(page.applyFilter(), DataTablePage::ApplyResult::Filtered);
    EXPECT_EQ(page.model().rowCount(), 3);
    EXPECT_EQ(page.model().data(page.model().index(0, 2)).toString(), QString());
    EXPECT_EQ(page.model().data(page.model().index(0, 3)).toString(), dateTimeText(kSessionStart + 3600));
    // Filters never accumulate, and Cancel shows everything again.
    d.w<QTimeEdit>("FilterXMaxTime")->setTime(clockseconds::toDateTime(kSessionStart + 3690).time());
    ASSERT_EQ(page.applyFilter(), DataTablePage::ApplyResult::Filtered);
    EXPECT_EQ(page.model().rowCount(), 10);
    page.cancelFilter();
    EXPECT_EQ(page.model().rowCount(), 30);
}

TEST(DataViews, AxisEdits)
{
    Downloaded d(model(2)); // "RHT": channel 2 on Chart1's right axis
    d.w<QTabWidget>("PageControl1")->setCurrentWidget(d.w<QWidget>("TabSheet3"));
    QCustomPlot* top = d.views().charts().chart(ChartPanel::Top);
    ChartSidePanel& side = d.views().sidePanel();
    const QCPRange right = top->yAxis2->range();
    d.w<QLineEdit>("GraphYRMax")->setText(QStringLiteral("40"));
    d.w<QLineEdit>("GraphYRMin")->setText(QStringLiteral("40"));
    side.applyRightAxisEdits();
    EXPECT_EQ(top->yAxis2->range(), right); // equal values are ignored
    d.w<QLineEdit>("GraphYRMin")->setText(QStringLiteral("45"));
    side.applyRightAxisEdits();
    EXPECT_EQ(top->yAxis2->range(), right); // so is a maximum below the minimum

    d.w<QLineEdit>("GraphYLMax")->setText(QStringLiteral("12,5"));
    d.w<QLineEdit>("GraphYLMin")->setText(QStringLiteral("12,5"));
    side.applyLeftAxisEdits();
    EXPECT_EQ(top->yAxis->range().lower, 12.5);
    EXPECT_LT(top->yAxis->range().size(), 1e-9); // a zero-height range

    // The side panel copies the ranges back, rounded to 4 significant digits.
    top->yAxis->setRange(-1.23456, 101.5);
    side.refreshSidePanel();
    EXPECT_EQ(d.w<QLineEdit>("GraphYLMin")->text(), QStringLiteral("-1,23"));
    EXPECT_EQ(d.w<QLineEdit>("GraphYLMax")->text(), QStringLiteral("101,50"));

    // X pickers: an end before the start changes nothing.
    const QCPRange time = top->xAxis->range();
    d.w<QDateEdit>("GraphXMaxDate")->setDate(QDate(2000, 1, 1));
    EXPECT_EQ(top->xAxis->range(), time);
    d.w<QDateEdit>("GraphXMaxDate")->setDate(clockseconds::toDateTime(kSessionStart).date());
    d.w<QTimeEdit>("GraphXMaxTime")->setTime(clockseconds::toDateTime(kSessionStart + 60).time());
    d.w<QTimeEdit>("GraphXMinTime")->setTime(clockseconds::toDateTime(kSessionStart).time());
    d.w<QDateEdit>("GraphXMinDate")->setDate(clockseconds::toDateTime(kSessionStart).date());
    for (int id = 0; id < ChartPanel::kCharts; ++id)
        EXPECT_EQ(d.views().charts().chart(id)->xAxis->range(), QCPRange(kSessionStart, kSessionStart + 60));
}

TEST(DataViews, CursorValuesAndColourPicker)
{
    Downloaded d(model(2));
    d.rig.window.resize(1200, 800);
    d.rig.window.show();
    d.w<QTabWidget>("PageControl1")->setCurrentWidget(d.w<QWidget>("TabSheet3"));
    d.w<QCheckBox>("MarkCheck")->setChecked(true);
    QCustomPlot* top = d.views().charts().chart(ChartPanel::Top);
    top->replot();
    const int x = top->xAxis->coordToPixel(kSessionStart + 95);
    d.views().mouse().handleMove(ChartPanel::Top, QPoint(x, 50));
    // The first record at or after the cursor's time: record 10 (kSessionStart + 100) or the one at 95 s.
    const std::optional<double> value = d.views().charts().valueAt(0, top->xAxis->pixelToCoord(x));
    ASSERT_TRUE(value);
    EXPECT_EQ(d.w<QTableWidget>("gTable")->item(1, ChartSidePanel::MarkColumn)->text(), ChartSidePanel::fixedText(*value, 6, 2));
    EXPECT_FALSE(d.w<QLabel>("labTime")->text().isEmpty());

    d.views().sidePanel().pickColor = [](const QColor&) { return QColor(Qt::magenta); };
    d.views().sidePanel().chooseColor(2);
    EXPECT_EQ(d.views().charts().graph(1).color(), QColor(Qt::magenta));
    EXPECT_EQ(d.views().charts().graph(1).series()->pen().color(), QColor(Qt::magenta));
    EXPECT_EQ(d.w<QTableWidget>("gTable")->item(2, ChartSidePanel::ColorColumn)->background().color(), QColor(Qt::magenta));
}

TEST(DataViews, MouseMovesNeverBacklog)
{
    Downloaded d;
    d.rig.window.show();
    d.w<QTabWidget>("PageControl1")->setCurrentWidget(d.w<QWidget>("TabSheet3"));
    QCustomPlot* top = d.views().charts().chart(ChartPanel::Top);
    QTest::qWait(5); // nothing left from the download
    const int before = d.views().mouse().movesHandled();
    // A burst faster than the throttle: the first move is shown at once, the rest wait as one.
    for (int i = 0; i < 200; ++i) {
        const QPointF at(100 + i, 60);
        QMouseEvent move(QEvent::MouseMove, at, top->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(top, &move);
    }
    EXPECT_EQ(d.views().mouse().movesHandled() - before, 1);
    // The next tick shows the last position, and nothing more follows.
    QTest::qWait(30);
    EXPECT_EQ(d.views().mouse().movesHandled() - before, 2);
    const double shown = d.views().charts().chart(ChartPanel::Top)->xAxis->pixelToCoord(299);
    EXPECT_EQ(d.w<QLabel>("labTime")->text(), DataTableModel::timeText(std::int64_t(std::floor(shown))));
}

TEST(DataViews, PerModelSetUp)
{
    // "T" after "RHT": channel 2's group hidden, its boxes cleared, Chart1 alone.
    Downloaded rht(model(2));
    EXPECT_FALSE(findIn<QGroupBox>(rht.rig.window, "GraphY2GroupBox")->isHidden());
    EXPECT_EQ(findIn<QGroupBox>(rht.rig.window, "GraphY2GroupBox")->title(), QStringLiteral("Фильтр влажности"));
    findIn<QCheckBox>(rht.rig.window, "Filter2Max")->setChecked(true);
    rht.rig.controller.device().typeCode = 1;
    rht.views().setupModelViews();
    EXPECT_TRUE(findIn<QGroupBox>(rht.rig.window, "GraphY2GroupBox")->isHidden());
    EXPECT_FALSE(findIn<QCheckBox>(rht.rig.window, "Filter2Max")->isChecked());
    EXPECT_FALSE(findIn<QCustomPlot>(rht.rig.window, "Chart1")->isHidden());
    EXPECT_TRUE(findIn<QCustomPlot>(rht.rig.window, "Chart3")->isHidden());
    EXPECT_TRUE(findIn<QCustomPlot>(rht.rig.window, "Chart4")->isHidden());
    EXPECT_EQ(findIn<QGroupBox>(rht.rig.window, "GraphYLGroupBox")->title(), QStringLiteral("Ось Y, слева"));

    // "PT" with the symbol D: the right-axis group and Chart3's axis say D.
    rht.rig.controller.device().typeCode = 6;
    rht.rig.window.setPressureSymbol(QStringLiteral("D"));
    rht.views().setupModelViews();
    EXPECT_EQ(findIn<QGroupBox>(rht.rig.window, "GraphYRGroupBox")->title(), QStringLiteral("Ось Y,D"));
    EXPECT_EQ(findIn<QCustomPlot>(rht.rig.window, "Chart3")->yAxis->label(), QStringLiteral("D"));
    EXPECT_FALSE(findIn<QCustomPlot>(rht.rig.window, "Chart3")->isHidden());
    EXPECT_TRUE(findIn<QCustomPlot>(rht.rig.window, "Chart4")->isHidden());
    EXPECT_EQ(findIn<QGroupBox>(rht.rig.window, "GraphYGroupBox")->title(), QStringLiteral("Фильтр температуры"));

    // "MA" and "2MV" leave the titles as the last model set them.
    for (std::uint8_t code : {std::uint8_t(5), std::uint8_t(7)}) {
        rht.rig.controller.device().typeCode = code;
        rht.views().setupModelViews();
        EXPECT_EQ(findIn<QCustomPlot>(rht.rig.window, "Chart3")->yAxis->label(), QStringLiteral("D"));
        EXPECT_EQ(findIn<QGroupBox>(rht.rig.window, "GraphY2GroupBox")->title(), QStringLiteral("Фильтр давления"));
        EXPECT_EQ(findIn<QCustomPlot>(rht.rig.window, "Chart1")->yAxis->label(), QStringLiteral("T"));
    }

    // "RHTP": all three charts and the third filter group.
    rht.rig.controller.device().typeCode = 9;
    rht.views().setupModelViews();
    EXPECT_FALSE(findIn<QCustomPlot>(rht.rig.window, "Chart4")->isHidden());
    EXPECT_FALSE(findIn<QGroupBox>(rht.rig.window, "GraphY3GroupBox")->isHidden());
    EXPECT_FALSE(findIn<QGroupBox>(rht.rig.window, "GraphY3Limits")->isHidden());
    EXPECT_EQ(findIn<QGroupBox>(rht.rig.window, "GraphY3Limits")->title(), QStringLiteral("Ось Y,P"));
}

TEST(DataViews, DataFileNamedOnTheCommandLine)
{
    const auto plain = AppSettings::fromArguments({QStringLiteral("/tmp/a b.dvt")});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->dataFile, QStringLiteral("/tmp/a b.dvt"));
    EXPECT_FALSE(plain->demo);
    const auto demo = AppSettings::fromArguments({QStringLiteral("--demo=RHT"), QStringLiteral("x.dvt")});
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->dataFile, QStringLiteral("x.dvt"));
    EXPECT_EQ(demo->demoModel, QStringLiteral("RHT"));

    // The file opens without a dialog and is shown.
    WindowRig rig(model(1), false);
    const QString path = QStringLiteral(DORVAT_FIXTURES_DIR "/dvt/T.dvt");
    ASSERT_TRUE(rig.controller.openDataFileAt(path));
    EXPECT_GT(rig.controller.views().table().model().rowCount(), 0);
    findIn<QTabWidget>(rig.window, "PageControl1")->setCurrentWidget(findIn<QWidget>(rig.window, "TabSheet3"));
    EXPECT_FALSE(rig.controller.views().charts().graph(0).empty());
    EXPECT_FALSE(rig.controller.openDataFileAt(QStringLiteral(DORVAT_FIXTURES_DIR "/dvt/missing.dvt")));
}

namespace {

// The window shown with "График" in front, as the user has it.
void showChartTab(Downloaded& d)
{
    d.rig.window.resize(1200, 800);
    d.rig.window.show();
    d.w<QTabWidget>("PageControl1")->setCurrentWidget(d.w<QWidget>("TabSheet3"));
    QCoreApplication::processEvents();
}

QImage painted(QCustomPlot* plot)
{
    return plot->grab().toImage();
}

} // namespace

// A chart changed while another tab is in front shows the change when its tab comes back: what it
// paints then is what a fresh replot paints.
TEST(DataViews, ChartsChangedOnAHiddenTabShowTheChange)
{
    struct Case
    {
        const char* name;
        std::uint8_t typeCode;
        int chart;
        std::function<void(Downloaded&)> change;
    };
    const Case cases[] = {
        {"new sessions", 1, ChartPanel::Top,
         [](Downloaded& d) {
             d.rig.logger->signal().channel(0).base += 15;
             d.rig.logger->fillSessions(1, 40, kSessionStart + 7200, 0);
             d.rig.window.setDataUnsaved(false); // kept: the new download asks nothing
             d.rig.controller.downloadSessions();
         }},
        {"data cleared", 1, ChartPanel::Top, [](Downloaded& d) { d.views().clearViews(); }},
        {"pressure symbol", 6, ChartPanel::Middle,
         [](Downloaded& d) {
             d.rig.window.setPressureSymbol(QStringLiteral("Δp"));
             d.views().setupModelViews();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Downloaded d(model(c.typeCode));
        showChartTab(d);
        QCustomPlot* plot = d.views().charts().chart(c.chart);
        QCoreApplication::processEvents(); // the queued replot of the download
        const QImage before = painted(plot);

        d.w<QTabWidget>("PageControl1")->setCurrentWidget(d.w<QWidget>("TabSheet1"));
        c.change(d);
        QCoreApplication::processEvents();
        d.w<QTabWidget>("PageControl1")->setCurrentWidget(d.w<QWidget>("TabSheet3"));
        const QImage shown = painted(plot);
        plot->replot(QCustomPlot::rpImmediateRefresh);
        const QImage fresh = painted(plot);
        EXPECT_NE(before, fresh); // the change is visible at all
        EXPECT_EQ(shown, fresh);
    }
}

// Data that arrive while another page is in front fill the charts when "График" comes up (the
// filters' time window at once); the online mode's first points join the downloaded curve even
// when that page was never shown.
TEST(DataViews, ChartsOfDataArrivedOnAnotherPageAreFilledWhenShown)
{
    {
        Downloaded d;
        QCustomPlot* top = d.views().charts().chart(ChartPanel::Top);
        EXPECT_TRUE(d.views().charts().graph(0).empty());
        EXPECT_EQ(d.w<QTimeEdit>("FilterXMinTime")->time(), clockseconds::toDateTime(kSessionStart).time());
        showChartTab(d);
        EXPECT_EQ(pieces(d.views().charts().graph(0)), 2);
        EXPECT_EQ(top->xAxis->range().lower, kSessionStart);
        // What it first paints is the filled chart.
        const QImage shown = painted(top);
        top->replot(QCustomPlot::rpImmediateRefresh);
        EXPECT_EQ(shown, painted(top));
    }
    Downloaded d;
    LiveChartSink& live = d.views().liveSink();
    EXPECT_TRUE(live.hasDownloadedCurve());
    live.appendGap(0, kSessionStart + 7200);
    live.appendPoint(0, kSessionStart + 7210, 21.5);
    live.afterSample(false);
    showChartTab(d);
    EXPECT_EQ(pieces(d.views().charts().graph(0)), 3);
}

// The stacked charts' plot areas start and end at the same x whatever their labels' widths, so
// a pixel column (the cursor line) is one time on all of them.
TEST(DataViews, StackedChartsShareOnePlotArea)
{
    Downloaded d(model(9)); // "RHTP": "T" labels of two digits, pressure of three
    showChartTab(d);
    // As drawn when the tab is first shown after the download: no replot by the test.
    std::array<QRect, ChartPanel::kCharts> areas;
    for (int id = 0; id < ChartPanel::kCharts; ++id)
        areas[std::size_t(id)] = d.views().charts().chart(id)->axisRect()->rect();
    if (!qEnvironmentVariableIsEmpty("DORVAT_CHARTS_PICTURE"))
        d.rig.window.grab().save(qEnvironmentVariable("DORVAT_CHARTS_PICTURE"));
    EXPECT_EQ(areas[1].left(), areas[0].left());
    EXPECT_EQ(areas[2].left(), areas[0].left());
    EXPECT_EQ(areas[1].right(), areas[0].right());
    EXPECT_EQ(areas[2].right(), areas[0].right());
    const double t = d.views().charts().timeRange().min + 1000;
    const double x = d.views().charts().chart(ChartPanel::Top)->xAxis->coordToPixel(t);
    for (int id = 1; id < ChartPanel::kCharts; ++id)
        EXPECT_NEAR(d.views().charts().chart(id)->xAxis->pixelToCoord(x), t, 1e-6) << id;
    // Channel 3 is drawn in the dark green of its limit line, not the pale pure green.
    EXPECT_EQ(d.views().charts().graph(2).color(), QColor(Qt::darkGreen));
}

// The cursor in the pause between two sessions shows no value, where before it showed the next
// session's first one; back inside a session it shows the value again.
TEST(DataViews, CursorInAPauseShowsNoValue)
{
    Downloaded d(model(2));
    showChartTab(d);
    d.w<QCheckBox>("MarkCheck")->setChecked(true);
    QCustomPlot* top = d.views().charts().chart(ChartPanel::Top);
    top->replot(QCustomPlot::rpImmediateRefresh);
    QTableWidget* table = d.w<QTableWidget>("gTable");
    auto valuesAt = [&](double time) {
        d.views().mouse().handleMove(ChartPanel::Top, QPoint(int(std::lround(top->xAxis->coordToPixel(time))), 50));
        return QStringList{table->item(1, ChartSidePanel::MarkColumn)->text(),
                           table->item(2, ChartSidePanel::MarkColumn)->text()};
    };
    const QStringList inSession = valuesAt(kSessionStart + 100);
    EXPECT_FALSE(inSession[0].isEmpty());
    EXPECT_FALSE(inSession[1].isEmpty());
    EXPECT_EQ(valuesAt(kSessionStart + 1800), (QStringList{QString(), QString()})); // 300 s .. 3600 s: no records
    EXPECT_FALSE(valuesAt(kSessionStart + 3700)[0].isEmpty());
    EXPECT_FALSE(d.views().charts().valueAt(0, kSessionStart + 1800));
}

// "MA" and "2MV" have channel rows too: colour, picker and cursor values, with no parameter name.
TEST(DataViews, UnconvertedModelsHaveChannelRows)
{
    for (std::uint8_t typeCode : {std::uint8_t(5), std::uint8_t(7)}) {
        SCOPED_TRACE(int(typeCode));
        Downloaded d(model(typeCode));
        showChartTab(d);
        QTableWidget* table = d.w<QTableWidget>("gTable");
        ASSERT_EQ(table->rowCount(), 3);
        EXPECT_EQ(table->item(1, ChartSidePanel::ColorColumn)->background().color(), QColor(Qt::red));
        EXPECT_EQ(table->item(2, ChartSidePanel::ColorColumn)->background().color(), QColor(Qt::blue));
        QCustomPlot* top = d.views().charts().chart(ChartPanel::Top);
        top->replot(QCustomPlot::rpImmediateRefresh);
        d.views().mouse().handleMove(ChartPanel::Top, QPoint(int(top->xAxis->coordToPixel(kSessionStart + 100)), 50));
        for (int row : {1, 2}) {
            const QString value = table->item(row, ChartSidePanel::MarkColumn)->text();
            EXPECT_FALSE(value.isEmpty());
            EXPECT_GT(table->columnWidth(ChartSidePanel::MarkColumn), table->fontMetrics().horizontalAdvance(value));
        }
        d.views().sidePanel().pickColor = [](const QColor&) { return QColor(Qt::magenta); };
        d.views().sidePanel().chooseColor(2);
        EXPECT_EQ(d.views().charts().graph(1).color(), QColor(Qt::magenta));
    }
}

// Axis numbers of large raw values carry no group separator ("15000,0", not "15 000,0").
TEST(DataViews, AxisLabelsHaveNoDigitGrouping)
{
    VirtualLoggerSetup setup = model(5);
    WindowRig rig(setup);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    rig.logger->signal().channel(0) = {15000, 0, 0, 0};
    rig.logger->fillSessions(1, 30, kSessionStart, 0);
    rig.tick();
    rig.controller.downloadSessions();
    findIn<QTabWidget>(rig.window, "PageControl1")->setCurrentWidget(findIn<QWidget>(rig.window, "TabSheet3"));
    QCustomPlot* top = rig.controller.views().charts().chart(ChartPanel::Top);
    top->replot(QCustomPlot::rpImmediateRefresh);
    const QVector<QString> labels = top->yAxis->tickVectorLabels();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QString& l) { return l.size() >= 7; }))
        << labels.join(QLatin1Char(' ')).toStdString();
    for (const QString& label : labels)
        EXPECT_FALSE(label.contains(QLocale().groupSeparator())) << label.toStdString();
}
