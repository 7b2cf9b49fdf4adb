#include "gui/views/ChartPanel.h"
#include "gui/views/ModelViews.h"
#include "gui/views/ShownSessions.h"
#include "tests/gui/views/ViewData.h"

#include <cmath>
#include <gtest/gtest.h>
#include <qcustomplot.h>

using namespace viewdata;

namespace {

// Three charts stacked in one widget, channels placed as for a model.
class Charts : public ::testing::Test
{
protected:
    Charts()
    {
        auto* layout = new QVBoxLayout(&host);
        for (auto*& plot : plots) {
            plot = new QCustomPlot(&host);
            layout->addWidget(plot);
        }
        host.resize(800, 900);
        panel = std::make_unique<ChartPanel>(plots[0], plots[1], plots[2]);
    }

    void show(const ShownSessions& data, std::uint8_t typeCode)
    {
        for (int c = 0; c < ChartPanel::kChannels; ++c)
            panel->place(c, modelviews::placeOf(typeCode, false, c));
        panel->fill(data);
        panel->fitAxes();
    }

    static QCPRange range(const QCPAxis* axis) { return axis->range(); }

    QWidget host;
    std::array<QCustomPlot*, 3> plots{};
    std::unique_ptr<ChartPanel> panel;
};

// Line pieces of a series: runs of points between NaN values.
int linePieces(const Graph& graph)
{
    int pieces = 0;
    bool inPiece = false;
    for (auto it = graph.data()->constBegin(); it != graph.data()->constEnd(); ++it) {
        const bool gap = std::isnan(it->value);
        if (!gap && !inPiece)
            ++pieces;
        inPiece = !gap;
    }
    return pieces;
}

} // namespace

TEST_F(Charts, TwoSessionsAreTwoLinePieces)
{
    show(tLogger({temperatures({20, 21, 22}), temperatures({23, 24})}), 1);
    EXPECT_EQ(linePieces(panel->graph(0)), 2);
    // Keys stay in time order with the breaks between the sessions.
    const auto data = panel->graph(0).data();
    double last = -1;
    for (auto it = data->constBegin(); it != data->constEnd(); ++it) {
        EXPECT_GE(it->key, last);
        last = it->key;
    }
    ASSERT_TRUE(panel->valueRange(0));
    EXPECT_EQ(panel->valueRange(0)->min, 20);
    EXPECT_EQ(panel->valueRange(0)->max, 24);
}

// The value axis is fitted to what the series holds, also after live points were added to a
// filled series or to one emptied; gaps do not count.
TEST_F(Charts, AxesFollowPointsAddedAfterTheFill)
{
    show(tLogger({temperatures({20, 21, 22})}), 1);
    const QCPAxis* left = plots[0]->yAxis;
    EXPECT_EQ(range(left), QCPRange(18, 24));
    Graph& series = panel->graph(0);
    series.append(kStart + 100, 30.5);
    series.appendGap(kStart + 101);
    panel->fitAxes();
    EXPECT_EQ(range(left), QCPRange(18, 33));
    series.clear();
    series.append(kStart, -5.2);
    panel->fitAxes();
    EXPECT_EQ(range(left), QCPRange(-8, -3));
}

TEST_F(Charts, AxisFitWithAndWithoutLimitLines)
{
    show(twoChannels({{{20, 50}, {31, 70}}}), 2); // "RHT" placement, values shown unconverted
    panel->limitSource = [] {
        RecordFilter f;
        f.channels[0].upper = 40.5;
        f.channels[1].lower = 10;
        return std::optional<RecordFilter>(f);
    };
    const QCPAxis* left = plots[0]->yAxis;
    const QCPAxis* right = plots[0]->yAxis2;
    EXPECT_EQ(range(left), QCPRange(18, 33));
    EXPECT_EQ(range(right), QCPRange(48, 72));
    EXPECT_EQ(range(plots[0]->xAxis), QCPRange(kStart, kStart + 10));
    EXPECT_EQ(range(plots[1]->xAxis), QCPRange(kStart, kStart + 10));

    // Hidden limit lines do not count; shown ones do.
    panel->refreshLimitLines();
    panel->fitAxes();
    EXPECT_EQ(range(left), QCPRange(18, 33));
    panel->setLimitsVisible(true);
    panel->autoScale();
    EXPECT_EQ(range(left), QCPRange(18, 43));
    EXPECT_EQ(range(right), QCPRange(8, 72));
}

TEST_F(Charts, LowerChartsFitByOneUnroundedAndLeaveTheCursorOut)
{
    ShownSessions rhtp;
    rhtp.ctx.typeCode = 9;
    rhtp.ctx.valueCount = 4;
    rhtp.period = 10;
    rhtp.sessions.push_back({0, words({0, 0, 0, 36000, 0, 0, 0, 37025}), SessionInfo{kStart, 0, 0, 0}});
    show(rhtp, 9);
    const QCPRange fitted(720 - 1, 740.5 + 1);
    EXPECT_DOUBLE_EQ(range(plots[2]->yAxis).lower, fitted.lower);
    EXPECT_DOUBLE_EQ(range(plots[2]->yAxis).upper, fitted.upper);

    // A visible cursor line spans the range before the fit; counting it would only ever widen the
    // axes (every fit a little more in the online mode). It keeps its time and takes the new span.
    panel->setCursorVisible(true);
    plots[2]->yAxis->setRange(0, 1000);
    panel->drawCursorLines(100);
    const double cursorTime = plots[2]->xAxis->pixelToCoord(100);
    for (int fit = 0; fit < 3; ++fit) {
        panel->autoScale();
        EXPECT_DOUBLE_EQ(range(plots[2]->yAxis).lower, fitted.lower) << fit;
        EXPECT_DOUBLE_EQ(range(plots[2]->yAxis).upper, fitted.upper) << fit;
    }
    const QCPCurve* mark = nullptr;
    for (int i = 0; i < plots[2]->plottableCount(); ++i) {
        if (auto* curve = qobject_cast<QCPCurve*>(plots[2]->plottable(i)); curve && curve->name() == QLatin1String("Mark"))
            mark = curve;
    }
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->data()->size(), 2);
    EXPECT_DOUBLE_EQ(mark->data()->at(0)->key, cursorTime);
    EXPECT_DOUBLE_EQ(mark->data()->at(0)->value, fitted.lower);
    EXPECT_DOUBLE_EQ(mark->data()->at(1)->value, fitted.upper);
}

TEST_F(Charts, ZoomOnTheMiddleChartIsSharedAndUndone)
{
    show(twoChannels({{{20, 50}, {31, 70}, {25, 60}, {22, 55}}}), 6); // "PT" placement
    host.show();
    plots[1]->replot();
    const QCPRange before = range(plots[1]->xAxis);
    const QRect rect = plots[1]->axisRect()->rect().adjusted(100, 10, -100, -10);
    panel->zoomToRect(ChartPanel::Middle, rect);
    const QCPRange zoomed = range(plots[1]->xAxis);
    EXPECT_GT(zoomed.lower, before.lower);
    EXPECT_LT(zoomed.upper, before.upper);
    for (QCustomPlot* plot : plots)
        EXPECT_EQ(range(plot->xAxis), zoomed);
    EXPECT_TRUE(panel->undoZoom(ChartPanel::Middle));
    for (QCustomPlot* plot : plots)
        EXPECT_EQ(range(plot->xAxis), before);
    EXPECT_FALSE(panel->undoZoom(ChartPanel::Middle));
}

TEST_F(Charts, WheelNotches)
{
    show(tLogger({temperatures({20, 21, 22})}), 1);
    panel->setTimeRange(4200, 4200 + 4200);
    ASSERT_TRUE(panel->wheelNotch(true));
    EXPECT_EQ(range(plots[2]->xAxis), QCPRange(4300, 8300));
    ASSERT_TRUE(panel->wheelNotch(false));
    EXPECT_DOUBLE_EQ(range(plots[0]->xAxis).lower, 4300 - 4000.0 / 42);
    // A widening that would start before the time origin does nothing.
    panel->setTimeRange(50, 4250);
    EXPECT_FALSE(panel->wheelNotch(false));
    EXPECT_EQ(range(plots[0]->xAxis), QCPRange(50, 4250));
}

TEST_F(Charts, LimitLinesPerModel)
{
    RecordFilter f;
    f.channels[0].upper = 30;
    f.channels[0].lower = 10;
    f.channels[1].upper = 60;
    auto pointsOf = [this](const char* name) {
        for (int i = 0; i < plots[0]->plottableCount() + plots[1]->plottableCount(); ++i) {
            QCustomPlot* plot = i < plots[0]->plottableCount() ? plots[0] : plots[1];
            const int index = i < plots[0]->plottableCount() ? i : i - plots[0]->plottableCount();
            if (auto* curve = qobject_cast<QCPCurve*>(plot->plottable(index)); curve && curve->name() == QLatin1String(name))
                return curve->data()->size();
        }
        return -1;
    };
    // "T": one channel, no channel 2 lines; both bounds with a break between them.
    show(tLogger({temperatures({20, 21})}), 1);
    panel->refreshLimitLines(f);
    EXPECT_EQ(pointsOf("Series4"), 5);
    EXPECT_EQ(pointsOf("Series5"), 0);
    // "PT": channel 2's lines on the middle chart.
    show(twoChannels({{{20, 50}, {31, 70}}}), 6);
    panel->refreshLimitLines(f);
    EXPECT_EQ(pointsOf("Series5"), 0);
    EXPECT_EQ(pointsOf("Limit2"), 2);
}
