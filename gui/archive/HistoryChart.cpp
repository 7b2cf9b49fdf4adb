/*
 * Draws one line per logger history on a single time chart, a wide pale overlay on its own layer
 * for each logger's excursions, an optional dashed bound, and a readout of every line's value at
 * the cursor. showHistories clears everything and builds the lines. markExcursions must follow it,
 * because it picks each run's readings from the lines' points, and it replaces only the overlays
 * and the bound. After each change, fit sets both axes from all lines and the bound.
 */
#include "gui/archive/HistoryChart.h"

#include "gui/archive/ExcursionTableModel.h"

#include <QLabel>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A NaN value breaks a graph's line at that key.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
const char* const kRunsLayer = "runs";

// Far apart in hue and easy to tell on white; loggers past the tenth take them again.
const QColor kLineColors[] = {QColor(31, 119, 180), QColor(214, 39, 40),  QColor(44, 160, 44),
                              QColor(148, 103, 189), QColor(255, 127, 14), QColor(140, 86, 75),
                              QColor(227, 119, 194), QColor(23, 190, 207), QColor(188, 189, 34),
                              QColor(127, 127, 127)};

// Same hue at alpha 90 of 255, so the line and the grid show through the overlay.
QColor paler(QColor color)
{
    color.setAlpha(90);
    return color;
}

} // namespace

HistoryChart::HistoryChart(QCustomPlot* plot, QLabel* readout, QObject* parent)
    : TimeCharts({plot}, parent), readout_(readout)
{
    // The runs lie under the lines, over the grid.
    plot->addLayer(QLatin1String(kRunsLayer), plot->layer(QStringLiteral("main")), QCustomPlot::limBelow);
    // The legend in a row above the plot area, never over the lines.
    plot->plotLayout()->insertRow(0);
    plot->plotLayout()->addElement(0, 0, plot->legend);
    // A tiny stretch factor gives the legend row only the height its items need.
    plot->plotLayout()->setRowStretchFactor(0, 0.001);
    plot->legend->setFillOrder(QCPLegend::foColumnsFirst);
    // Five entries per row, filled across first, so twelve loggers take three rows.
    plot->legend->setWrap(5);
    plot->legend->setBorderPen(Qt::NoPen);
    plot->legend->setMargins(QMargins(0, 2, 0, 0));
    setCursorVisible(true);
    // Starts empty: no lines, hidden legend, no label and a blank readout.
    clear();
}

HistoryChart::~HistoryChart()
{
    // The series belong to the plot, which may go first.
    for (Line& line : lines_)
        line.graph->takeOff();
}

// line.runs is a QPointer, so an overlay the plot has already deleted is skipped instead of being
// removed twice.
void HistoryChart::clearRuns()
{
    for (Line& line : lines_) {
        if (line.runs)
            plot()->removeGraph(line.runs);
        line.runs = nullptr;
    }
    if (boundLine_)
        plot()->removeItem(boundLine_);
    boundLine_ = nullptr;
}

void HistoryChart::clear()
{
    // Overlays go first, while the lines they were built from still exist.
    clearRuns();
    for (Line& line : lines_)
        line.graph->takeOff();
    lines_.clear();
    plot()->legend->clearItems();
    plot()->legend->setVisible(false);
    plot()->yAxis->setLabel({});
    clearCursorLines();
    forgetZooms();
    readout_->clear();
    replotCharts();
}

void HistoryChart::showHistories(const QList<LoggerHistory>& histories, int channel, const QStringList& units,
                                 const QString& valueAxisLabel)
{
    clear();
    QCustomPlot* p = plot();
    for (qsizetype h = 0; h < histories.size(); ++h) {
        const LoggerHistory& history = histories[h];
        QVector<QCPGraphData> points;
        // Room for every reading plus the two breaks each segment can add.
        points.reserve(qsizetype(history.readingCount() + 2 * std::size_t(history.segments.size())));
        for (qsizetype s = 0; s < history.segments.size(); ++s) {
            const HistorySegment& segment = history.segments[s];
            // Out-of-range channels read the nearest one: -1 reads channel 0.
            const std::vector<float>& values = segment.values[std::size_t(std::clamp(channel, 0, HistorySegment::kMaxChannels - 1))];
            if (segment.size() == 0)
                continue;
            // A break before the segment and after it: the line stops at a session's end and at a
            // hole, and the cursor reads nothing in between.
            if (!points.isEmpty())
                points.append(QCPGraphData(double(segment.time(0)), kGap));
            for (std::size_t i = 0; i < segment.size(); ++i)
                points.append(QCPGraphData(double(segment.time(i)), i < values.size() ? double(values[i]) : kGap));
            points.append(QCPGraphData(double(segment.time(segment.size() - 1)), kGap));
        }
        Line line;
        line.serialNumber = history.serialNumber;
        // Units match histories by position; a history without one gets no unit.
        line.unit = h < units.size() ? units[h] : QString();
        line.graph = std::make_unique<Graph>();
        // The eleventh logger (h = 10) gets the first colour again.
        line.graph->setColor(kLineColors[std::size_t(h) % std::size(kLineColors)]);
        line.graph->setTitle(QString::number(history.serialNumber)
                             + (history.loggerName.isEmpty() ? QString() : QLatin1Char(' ') + history.loggerName));
        // Segments come in time order; should keys still go down, each key's points (the breaks
        // beside a segment's ends) keep their order.
        const auto byKey = [](const QCPGraphData& a, const QCPGraphData& b) { return a.key < b.key; };
        if (!std::is_sorted(points.begin(), points.end(), byKey))
            std::stable_sort(points.begin(), points.end(), byKey);
        line.graph->setPoints(points, true);
        line.graph->showOn(p, p->yAxis);
        line.graph->series()->setPen(QPen(line.graph->color(), 1.5));
        lines_.push_back(std::move(line));
    }
    p->legend->clearItems();
    for (const Line& line : lines_)
        line.graph->series()->addToLegend();
    p->legend->setVisible(!lines_.empty());
    p->yAxis->setLabel(valueAxisLabel);
    fit(std::nullopt);
    replotCharts();
}

QSharedPointer<QCPGraphDataContainer> HistoryChart::runsOf(int index) const
{
    // An empty container stands for a logger with no overlay, so callers need no null check.
    const QPointer<QCPGraph>& runs = lines_[std::size_t(index)].runs;
    return runs ? runs->data() : QSharedPointer<QCPGraphDataContainer>::create();
}

void HistoryChart::markExcursions(const QList<Excursion>& excursions, std::optional<double> bound)
{
    clearRuns();
    QCustomPlot* p = plot();
    for (Line& line : lines_) {
        QVector<QCPGraphData> points;
        const QSharedPointer<QCPGraphDataContainer> data = line.graph->data();
        for (const Excursion& e : excursions) {
            if (e.serialNumber != line.serialNumber)
                continue;
            // Takes the line's points from the first key at or after the start up to the end
            // inclusive, skipping the NaN breaks, and ends each run with a break so runs never
            // join.
            for (auto it = data->findBegin(double(e.start), false); it != data->constEnd() && it->key <= double(e.end); ++it)
                if (!std::isnan(it->value))
                    points.append(*it);
            points.append(QCPGraphData(double(e.end), kGap));
        }
        // A logger without excursions gets no overlay, and its runs stays null.
        if (points.isEmpty())
            continue;
        QCPGraph* runs = p->addGraph(p->xAxis, p->yAxis);
        runs->setLayer(QLatin1String(kRunsLayer));
        runs->setData(QSharedPointer<QCPGraphDataContainer>::create());
        runs->data()->set(points, true);
        runs->setPen(QPen(paler(line.graph->color()), 7, Qt::SolidLine, Qt::RoundCap));
        // A run of one reading is a dot.
        runs->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, paler(line.graph->color()), 7));
        runs->setAdaptiveSampling(true);
        runs->removeFromLegend();
        line.runs = runs;
    }
    if (bound) {
        boundLine_ = new QCPItemStraightLine(p);
        boundLine_->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        // A straight line through (0, bound) and (1, bound) is a horizontal line at the bound
        // across the whole chart.
        boundLine_->point1->setCoords(0, *bound);
        boundLine_->point2->setCoords(1, *bound);
    }
    fit(bound);
    replotCharts();
}

void HistoryChart::fit(std::optional<double> bound)
{
    hideCursorLinesWhile([&] {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        double first = lo, last = -lo;
        for (const Line& line : lines_) {
            double a = 0, b = 0;
            if (line.graph->valueRange(a, b)) {
                lo = std::min(lo, a);
                hi = std::max(hi, b);
            }
            if (line.graph->keyRange(a, b)) {
                first = std::min(first, a);
                last = std::max(last, b);
            }
        }
        // The bound widens the value range only when some line has values: values 3.2 to 7.8 with
        // bound 10 give the axis 1 to 12.
        if (bound && lo <= hi) {
            lo = std::min(lo, *bound);
            hi = std::max(hi, *bound);
        }
        // As the main charts fit their values: whole numbers with room above and below.
        if (lo <= hi)
            setRange(plot()->yAxis, std::floor(lo) - 2, std::ceil(hi) + 2);
        // With no keys, the time range is left as it is.
        if (first <= last)
            setTimeRange(first, last);
    });
    stretchCursorLines();
    chooseTimeLabels();
    emit rangesChanged();
}

void HistoryChart::showCursorValues(double time)
{
    // A NaN or infinite time clears the readout.
    if (lines_.empty() || !std::isfinite(time)) {
        readout_->clear();
        return;
    }
    QStringList parts;
    // The heading time is the cursor rounded to whole seconds.
    parts << ExcursionTableModel::timeText(std::llround(time));
    for (const Line& line : lines_) {
        const std::optional<double> value = line.graph->valueAt(time);
        // A line with no value at that time shows a dash in place of a number.
        parts << line.graph->title() + QStringLiteral(": ")
                     + (value ? QLocale().toString(*value, 'f', 2) + line.unit : QStringLiteral("—"));
    }
    readout_->setText(parts.join(QStringLiteral("    ")));
}
