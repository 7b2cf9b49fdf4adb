#include "core/text/ClockSeconds.h"
#include "gui/monitor/DateTimeText.h"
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
#include <cmath>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

constexpr std::uint32_t kStart = 1705000000;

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
        rig.logger->fillSessions(1, 30, kStart, 0);
        rig.logger->fillSessions(1, 20, kStart + 3600, 0);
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
    const Graph& channel1 = d.views().charts().graph(0);
    EXPECT_EQ(pieces(channel1), 2);
    EXPECT_EQ(d.views().charts().chart(ChartPanel::Top)->xAxis->range().lower, kStart);
    // The time filter's pickers span channel 1's series.
    EXPECT_EQ(d.w<QTimeEdit>("FilterXMinTime")->time(), clockseconds::toDateTime(kStart).time());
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
    const QDateTime from = clockseconds::toDateTime(kStart + 3600);
    const QDateTime to = clockseconds::toDateTime(kStart + 3620);
    d.w<QDateEdit>("FilterXMinDate")->setDate(from.date());
    d.w<QTimeEdit>("FilterXMinTime")->setTime(from.time());
    d.w<QDateEdit>("FilterXMaxDate")->setDate(to.date());
    d.w<QTimeEdit>("FilterXMaxTime")->setTime(to.time());
    ASSERT_EQ(page.applyFilter(), DataTablePage::ApplyResult::Filtered);
    EXPECT_EQ(page.model().rowCount(), 3);
    EXPECT_EQ(page.model().data(page.model().index(0, 2)).toString(), QString());
    EXPECT_EQ(page.model().data(page.model().index(0, 3)).toString(), dateTimeText(kStart + 3600));
    // Filters never accumulate, and Cancel shows everything again.
    d.w<QTimeEdit>("FilterXMaxTime")->setTime(clockseconds::toDateTime(kStart + 3690).time());
    ASSERT_EQ(page.applyFilter(), DataTablePage::ApplyResult::Filtered);
    EXPECT_EQ(page.model().rowCount(), 10);
    page.cancelFilter();
    EXPECT_EQ(page.model().rowCount(), 30);
}

TEST(DataViews, AxisEdits)
{
    Downloaded d(model(2)); // "RHT": channel 2 on Chart1's right axis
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
    d.w<QDateEdit>("GraphXMaxDate")->setDate(clockseconds::toDateTime(kStart).date());
    d.w<QTimeEdit>("GraphXMaxTime")->setTime(clockseconds::toDateTime(kStart + 60).time());
    d.w<QTimeEdit>("GraphXMinTime")->setTime(clockseconds::toDateTime(kStart).time());
    d.w<QDateEdit>("GraphXMinDate")->setDate(clockseconds::toDateTime(kStart).date());
    for (int id = 0; id < ChartPanel::kCharts; ++id)
        EXPECT_EQ(d.views().charts().chart(id)->xAxis->range(), QCPRange(kStart, kStart + 60));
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
    const int x = top->xAxis->coordToPixel(kStart + 95);
    d.views().mouse().handleMove(ChartPanel::Top, QPoint(x, 50));
    // The first record at or after the cursor's time: record 10 (kStart + 100) or the one at 95 s.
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
    EXPECT_FALSE(rig.controller.views().charts().graph(0).empty());
    EXPECT_FALSE(rig.controller.openDataFileAt(QStringLiteral(DORVAT_FIXTURES_DIR "/dvt/missing.dvt")));
}
