/*
 * Drives three stacked charts (top with two value axes, middle, bottom) that share a time axis,
 * with one graph per channel up to kChannels. fill() turns sessions into point arrays, putting NaN
 * gaps between sessions, and records each channel's value range. place() chooses a channel's chart
 * and axis, and refreshLimitLines() draws the filter bounds on the four curves according to those
 * places. fitAxes() and autoScale() set the value and time ranges from whatever is visible.
 */
#include "gui/views/ChartPanel.h"

#include "gui/views/ShownSessions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <qcustomplot.h>

namespace {

// A NaN value breaks the line at that point, leaving a gap instead of a connecting segment.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Null-safe; counts only visible plottables drawn against `axis`.
bool shows(const QCPAbstractPlottable* p, const QCPAxis* axis)
{
    return p && p->visible() && p->valueAxis() == axis;
}

} // namespace

ChartPanel::ChartPanel(QCustomPlot* chart1, QCustomPlot* chart3, QCustomPlot* chart4, QObject* parent)
    : TimeCharts({chart1, chart3, chart4}, parent), charts_{chart1, chart3, chart4}
{
    // Shown charts keep the same left and right margins, so their plot areas line up under the
    // shared time axis.
    margins_ = new QCPMarginGroup(chart1);
    series4_ = lineCurve(chart1, chart1->yAxis, QStringLiteral("Series4"), Qt::red);
    series5_ = lineCurve(chart1, chart1->yAxis2, QStringLiteral("Series5"), Qt::blue);
    limit2_ = lineCurve(chart3, chart3->yAxis, QStringLiteral("Limit2"), Qt::blue);
    limit3_ = lineCurve(chart4, chart4->yAxis, QStringLiteral("Limit3"), Qt::darkGreen);
    const std::array<QColor, kChannels> colors{Qt::red, Qt::blue, Qt::darkGreen};
    for (int c = 0; c < kChannels; ++c)
        graphs_[std::size_t(c)].setColor(colors[std::size_t(c)]);
}

ChartPanel::~ChartPanel()
{
    // The series belong to the charts, which may go first.
    for (Graph& g : graphs_)
        g.takeOff();
}

// The first `used` charts are shown, and the rest are hidden.
void ChartPanel::showCharts(int used)
{
    for (int id = 0; id < kCharts; ++id) {
        QCustomPlot* plot = charts_[std::size_t(id)];
        const bool shown = id < used;
        plot->setVisible(shown);
        // A hidden chart's labels must not widen the margins of those shown.
        plot->axisRect()->setMarginGroup(QCP::msLeft | QCP::msRight, shown ? margins_.data() : nullptr);
    }
}

// A negative chart takes the graph off; the place is stored either way, so axisOf and
// refreshLimitLines follow it.
void ChartPanel::place(int channel, Place where)
{
    Graph& g = graphs_[std::size_t(channel)];
    places_[std::size_t(channel)] = where;
    if (where.chart < 0) {
        g.takeOff();
        return;
    }
    QCustomPlot* plot = charts_[std::size_t(where.chart)];
    QCPAxis* axis = where.right ? plot->yAxis2 : plot->yAxis;
    g.showOn(plot, axis);
}

QCPAxis* ChartPanel::axisOf(int channel) const
{
    const Place p = places_[std::size_t(channel)];
    if (p.chart < 0)
        return nullptr;
    QCustomPlot* plot = charts_[std::size_t(p.chart)];
    return p.right ? plot->yAxis2 : plot->yAxis;
}

void ChartPanel::fill(const ShownSessions& data, const std::function<void(std::size_t, std::size_t, std::size_t)>& progress)
{
    // Channels beyond kChannels are not drawn, but they still set the row stride of the converted
    // blocks.
    channels_ = int(std::min<std::size_t>(data.channels(), kChannels));
    std::size_t total = 0;
    for (std::size_t s = 0; s < data.sessions.size(); ++s)
        total += data.recordCount(s);
    // Written in place, the value range found on the way: half a million points leave no room
    // for an append per point or a second pass.
    std::array<QVector<QCPGraphData>, kChannels> points;
    std::array<QCPGraphData*, kChannels> out{};
    std::array<Graph::ValueRange, kChannels> ranges{};
    for (int c = 0; c < channels_; ++c) {
        // Two extra slots per session hold the most gap points a session boundary can add.
        points[std::size_t(c)].resize(qsizetype(total + 2 * data.sessions.size()));
        out[std::size_t(c)] = points[std::size_t(c)].data();
    }
    std::size_t used = 0;

    const std::size_t channels = data.channels();
    const std::size_t shown = std::size_t(channels_);
    bool sorted = true;
    double lastKey = -std::numeric_limits<double>::infinity();
    // Gap points also count towards the sort check, so a next session starting before the previous
    // one ended is noticed.
    const auto addGap = [&](double key) {
        sorted = sorted && key >= lastKey;
        lastKey = key;
        for (std::size_t c = 0; c < shown; ++c)
            out[c][used] = QCPGraphData(key, kNaN);
        ++used;
    };
    for (std::size_t s = 0; s < data.sessions.size(); ++s) {
        data.convertInBlocks(
            s,
            [&](std::size_t first, std::size_t count, const float* values) {
                // A session's records are a period apart: its keys never decrease.
                const std::int64_t firstTime = data.recordTime(s, first);
                const std::int64_t period = data.period;
                for (std::size_t c = 0; c < shown; ++c) {
                    QCPGraphData* point = out[c] + used;
                    Graph::ValueRange range = ranges[c];
                    for (std::size_t r = 0; r < count; ++r) {
                        point[r].key = double(firstTime + std::int64_t(r) * period);
                        // Blocks are row-major over all the data's channels, so record r of
                        // channel c is at r * channels + c.
                        point[r].value = double(values[r * channels + c]);
                        range.take(point[r].value);
                    }
                    ranges[c] = range;
                }
                // Order is checked only where blocks meet, because keys within a block rise by the
                // period.
                sorted = sorted && double(firstTime) >= lastKey;
                lastKey = double(firstTime + std::int64_t(count - 1) * period);
                used += count;
            },
            [&](std::size_t done, std::size_t total) {
                if (progress)
                    progress(s, done, total);
            });
        // A pause between two sessions breaks the line: gaps at this session's end and the next
        // one's start.
        const SessionInfo& info = data.sessions[s].info;
        const bool last = s + 1 == data.sessions.size();
        // No gaps follow the last session, nor a session whose info is all zeros. Example: a
        // session ending at 1000 and the next starting at 1600 add NaN points at 1000 and 1600.
        if (!last && (info.startTime != 0 || info.endTime != 0 || info.startAddress != 0)) {
            addGap(double(info.endTime));
            addGap(double(data.sessions[s + 1].info.startTime));
        }
    }
    for (int c = 0; c < kChannels; ++c) {
        QVector<QCPGraphData>& p = points[std::size_t(c)];
        // Trims to the points written; channels beyond those shown get none.
        p.resize(c < channels_ ? qsizetype(used) : 0);
        // Sessions out of time order (a clock set back): keep each key's points in their order.
        if (!sorted)
            std::stable_sort(p.begin(), p.end(), [](const QCPGraphData& a, const QCPGraphData& b) { return a.key < b.key; });
        graphs_[std::size_t(c)].setPoints(p, true, ranges[std::size_t(c)]);
    }
    // Stores each channel's full value range at fill time for valueRange, which ignores zoom and
    // visibility.
    for (int c = 0; c < kChannels; ++c) {
        Range r;
        kept_[std::size_t(c)] = c < channels_ && graphs_[std::size_t(c)].valueRange(r.min, r.max)
                                    ? std::optional<Range>(r) : std::nullopt;
    }
    // Zoom history from earlier data no longer applies.
    forgetZooms();
}

void ChartPanel::clear()
{
    for (Graph& g : graphs_)
        g.clear();
    for (auto& r : kept_)
        r.reset();
    forgetZooms();
    for (QCPCurve* curve : {series4_.data(), series5_.data(), limit2_.data(), limit3_.data()})
        curve->data()->clear();
    clearCursorLines();
    channels_ = 0;
    replotCharts();
}

bool ChartPanel::hasData() const
{
    return std::any_of(graphs_.begin(), graphs_.end(), [](const Graph& g) { return !g.empty(); });
}

std::optional<ChartPanel::Range> ChartPanel::valueRange(int channel) const
{
    if (channel < 0 || channel >= kChannels)
        return std::nullopt;
    return kept_[std::size_t(channel)];
}

// Merges the visible graphs on `axis` with the visible extra curves on it; nothing when none has a
// value.
std::optional<ChartPanel::Range> ChartPanel::shownValues(const QCPAxis* axis, std::initializer_list<const QCPCurve*> extra) const
{
    std::optional<Range> result;
    auto merge = [&result](double lo, double hi) {
        if (!result)
            result = Range{lo, hi};
        result->min = std::min(result->min, lo);
        result->max = std::max(result->max, hi);
    };
    for (const Graph& g : graphs_) {
        Range r;
        if (shows(g.series(), axis) && g.valueRange(r.min, r.max))
            merge(r.min, r.max);
    }
    for (const QCPCurve* curve : extra) {
        bool found = false;
        if (!shows(curve, axis))
            continue;
        const QCPRange r = curve->getValueRange(found);
        if (found)
            merge(r.lower, r.upper);
    }
    return result;
}

void ChartPanel::fitAxes()
{
    hideCursorLinesWhile([this] {
        QCustomPlot* top = charts_[Top];
        // Top axes get whole-number bounds with 2 added on each side: values 3.4..7.6 give 1..10.
        if (const auto r = shownValues(top->yAxis, {series4_}))
            setRange(top->yAxis, std::floor(r->min) - 2, std::ceil(r->max) + 2);
        if (const auto r = shownValues(top->yAxis2, {series5_}))
            setRange(top->yAxis2, std::floor(r->min) - 2, std::ceil(r->max) + 2);
        Range time;
        // The time range follows channel 0's keys alone; with no points there, it stays unchanged.
        if (graphs_[0].keyRange(time.min, time.max))
            setTimeRange(time.min, time.max);
    });
    const std::array<std::pair<int, const QCPCurve*>, 2> lower{{{Middle, limit2_}, {Bottom, limit3_}}};
    for (const auto& [id, limit] : lower) {
        QCustomPlot* plot = charts_[std::size_t(id)];
        // The lower charts get an unrounded margin of 1 on each side.
        if (const auto r = shownValues(plot->yAxis, {limit}))
            setRange(plot->yAxis, r->min - 1, r->max + 1);
    }
    stretchCursorLines();
    emit rangesChanged();
}

// The first fit sets the time range that the limit lines then span; the second fit includes those
// lines in the value ranges.
void ChartPanel::autoScale()
{
    fitAxes();
    // The limit lines span the fitted time range; the second fit counts them.
    refreshLimitLines();
    fitAxes();
    chooseTimeLabels();
    replotCharts();
}

// Each bound becomes a horizontal segment across the current time range, and a NaN point keeps the
// lower segment from joining the upper one; a missing bound draws nothing.
void ChartPanel::drawLimit(QCPCurve* curve, const RecordFilter::Bounds& bounds, const QCustomPlot* plot, const QColor& color)
{
    curve->setPen(QPen(color, 1));
    const QCPRange x = plot->xAxis->range();
    if (bounds.upper) {
        curve->addData(x.lower, *bounds.upper);
        curve->addData(x.upper, *bounds.upper);
    }
    if (bounds.upper && bounds.lower)
        curve->addData(x.upper, kNaN);
    if (bounds.lower) {
        curve->addData(x.lower, *bounds.lower);
        curve->addData(x.upper, *bounds.lower);
    }
}

void ChartPanel::refreshLimitLines()
{
    if (!limitSource)
        return;
    // With no source set, or no filter from it, the lines stay as they are.
    if (const std::optional<RecordFilter> filter = limitSource())
        refreshLimitLines(*filter);
}

void ChartPanel::refreshLimitLines(const RecordFilter& filter)
{
    // Without data the existing lines are not cleared.
    if (!hasData())
        return;
    for (QCPCurve* curve : {series4_.data(), series5_.data(), limit2_.data(), limit3_.data()})
        curve->data()->clear();
    // Channel 0's bounds always go on the top left curve; with shared limits they are black and
    // stand for every channel, so channel 1 is not drawn on its own.
    drawLimit(series4_, filter.channels[0], charts_[Top], sharedLimits_ ? QColor(Qt::black) : graphs_[0].color());
    if (channels_ >= 2 && !sharedLimits_) {
        const Place p = places_[1];
        if (p.chart == Middle)
            drawLimit(limit2_, filter.channels[1], charts_[Middle], graphs_[1].color());
        else if (p.chart == Top && p.right)
            drawLimit(series5_, filter.channels[1], charts_[Top], graphs_[1].color());
    }
    // Channel 2's bounds are drawn only when it sits on the bottom chart.
    if (channels_ >= 3 && places_[2].chart == Bottom)
        drawLimit(limit3_, filter.channels[2], charts_[Bottom], graphs_[2].color());
}

void ChartPanel::setLimitsVisible(bool visible)
{
    // Stores the flag and applies it to all four curves.
    limitsVisible_ = visible;
    for (QCPCurve* curve : {series4_.data(), series5_.data(), limit2_.data(), limit3_.data()})
        curve->setVisible(visible);
}

std::optional<double> ChartPanel::valueAt(int channel, double time) const
{
    // Channels outside those filled give nothing.
    if (channel < 0 || channel >= channels_)
        return std::nullopt;
    return graphs_[std::size_t(channel)].valueAt(time);
}
