/*
 * Keeps a set of time charts together: one time range for all, tick labels chosen from that range,
 * a zoom history per chart, and a cursor mark per chart on a separately buffered layer. The
 * constructor sets up each plot, watches its events and creates its mark, so plots_, stale_,
 * zooms_ and marks_ share one chart id. Replots skip hidden charts and mark them stale, and the
 * Show filter draws a stale chart when it appears. Range changes from the wheel, zoom and undo end
 * with chooseTimeLabels and rangesChanged.
 */
#include "gui/views/TimeCharts.h"

#include "core/text/TimeLabels.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A date-time ticker whose ticks are never closer than the step the time-label choice allows.
class TimeTicker : public QCPAxisTickerDateTime
{
public:
    // In seconds, set from the time-label choice by chooseTimeLabels.
    double minStep = 1;

protected:
    double getTickStep(const QCPRange& range) override
    {
        return std::max(QCPAxisTickerDateTime::getTickStep(range), minStep);
    }
};

} // namespace

TimeCharts::TimeCharts(std::vector<QCustomPlot*> plots, QObject* parent)
    : QObject(parent), plots_(std::move(plots)), stale_(plots_.size()), zooms_(plots_.size())
{
    for (QCustomPlot* plot : plots_) {
        setupChart(plot);
        plot->installEventFilter(this);
        // One mark per plot, in plots_ order; lineCurve needs the lines layer that setupChart has
        // just added.
        marks_.emplace_back(lineCurve(plot, plot->yAxis, QStringLiteral("Mark"), Qt::black));
    }
}

const QString& TimeCharts::linesLayer()
{
    static const QString name = QStringLiteral("lines");
    return name;
}

QCPCurve* TimeCharts::lineCurve(QCustomPlot* plot, QCPAxis* valueAxis, const QString& name, const QColor& color)
{
    auto* curve = new QCPCurve(plot->xAxis, valueAxis);
    curve->setName(name);
    curve->setPen(QPen(color, 1));
    curve->setLayer(linesLayer());
    curve->setVisible(false);
    return curve;
}

void TimeCharts::setupChart(QCustomPlot* plot)
{
    plot->setBackground(Qt::white);
    // Month names and decimal separators as everywhere else in the program; axis numbers without
    // group separators ("15000.0", not "15,000.0"), as the side panel writes them.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    plot->setLocale(locale);
    plot->legend->setVisible(false);
    plot->setMouseTracking(true);
    plot->setNoAntialiasingOnDrag(true);
    // Only dragging, and wheel zoom is switched off; wheelNotch and zoomToRect change the ranges
    // instead.
    plot->setInteractions(QCP::iRangeDrag);
    plot->axisRect()->setRangeDragAxes({plot->xAxis}, {plot->yAxis, plot->yAxis2});
    plot->axisRect()->setRangeZoom(Qt::Orientations());

    auto ticker = QSharedPointer<TimeTicker>::create();
    // UTC keeps the labels on the stored clock seconds, with no local offset added.
    ticker->setTimeZone(QTimeZone::utc());
    ticker->setDateTimeFormat(QStringLiteral("hh:mm:ss"));
    plot->xAxis->setTicker(ticker);
    for (QCPAxis* axis : {plot->yAxis, plot->yAxis2}) {
        axis->setNumberFormat(QStringLiteral("f"));
        axis->setNumberPrecision(1);
    }
    plot->yAxis2->setVisible(false);

    // Cursor and limit lines repaint alone over the buffered curves.
    plot->addLayer(linesLayer(), plot->layer(QStringLiteral("main")), QCustomPlot::limAbove);
    // A buffered layer has its own buffer, so replotLines can repaint cursor and limit lines
    // without redrawing the curves.
    plot->layer(linesLayer())->setMode(QCPLayer::lmBuffered);
}

bool TimeCharts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        for (std::size_t id = 0; id < plots_.size(); ++id) {
            if (watched == plots_[id] && stale_[id]) {
                stale_[id] = false;
                prepareTicks();
                // Drawn now, before the first paint of the shown chart.
                plots_[id]->replot(QCustomPlot::rpQueuedRefresh);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void TimeCharts::setRange(QCPAxis* axis, double min, double max)
{
    // Refuses a missing axis, NaN ends or reversed ends, and leaves the range unchanged.
    if (!axis || std::isnan(min) || std::isnan(max) || max < min)
        return;
    // Equal ends make a range of zero height; the plot needs the smallest step between them.
    if (max == min)
        max = std::nextafter(min, std::numeric_limits<double>::infinity());
    axis->setRange(min, max);
}

void TimeCharts::setTimeRange(double min, double max)
{
    for (QCustomPlot* plot : plots_)
        setRange(plot->xAxis, min, max);
}

TimeCharts::Range TimeCharts::timeRange() const
{
    // Reads the first chart, so at least one plot must have been given.
    const QCPRange r = plots_.front()->xAxis->range();
    return {r.lower, r.upper};
}

void TimeCharts::chooseTimeLabels()
{
    for (QCustomPlot* plot : plots_) {
        const QCPRange r = plot->xAxis->range();
        const timelabels::Choice choice = timelabels::choose(r.lower, r.upper, hourSuffix_);
        if (auto ticker = plot->xAxis->ticker().dynamicCast<TimeTicker>()) {
            ticker->setDateTimeFormat(choice.format);
            ticker->minStep = choice.stepSeconds;
        }
    }
}

bool TimeCharts::wheelNotch(bool narrow)
{
    const Range r = timeRange();
    // Each notch moves both ends by one kWheelDivisor-th of the width: with 100..1100 and d = 100,
    // narrowing gives 200..1000 and widening gives 0..1200.
    const double d = (r.max - r.min) / kWheelDivisor;
    // Also false for a NaN width.
    if (!(d > 0))
        return false;
    if (narrow) {
        setTimeRange(r.min + d, r.max - d);
    } else {
        // Widening is refused when the start would go below zero.
        if (r.min - d < 0)
            return false;
        setTimeRange(r.min - d, r.max + d);
    }
    chooseTimeLabels();
    emit rangesChanged();
    return true;
}

void TimeCharts::zoomToRect(int id, const QRect& pixels)
{
    QCustomPlot* plot = chart(id);
    const QRect rect = pixels.normalized();
    if (rect.width() < 1 || rect.height() < 1)
        return;
    // All three ranges are saved before zooming so undoZoom can restore them.
    zooms_[std::size_t(id)].push_back({plot->xAxis->range(), plot->yAxis->range(), plot->yAxis2->range()});
    setRange(plot->xAxis, plot->xAxis->pixelToCoord(rect.left()), plot->xAxis->pixelToCoord(rect.right()));
    for (QCPAxis* axis : {plot->yAxis, plot->yAxis2})
        setRange(axis, axis->pixelToCoord(rect.bottom()), axis->pixelToCoord(rect.top()));
    // Only the time range is copied to the other charts; their value ranges stay as they were.
    shareTimeRangeOf(id);
    chooseTimeLabels();
    emit rangesChanged();
}

bool TimeCharts::undoZoom(int id)
{
    auto& history = zooms_[std::size_t(id)];
    if (history.empty())
        return false;
    const ZoomStep step = history.back();
    history.pop_back();
    QCustomPlot* plot = chart(id);
    // Restored directly, without setRange's checks, since these ranges were read from the axes.
    plot->xAxis->setRange(step.x);
    plot->yAxis->setRange(step.y);
    plot->yAxis2->setRange(step.y2);
    shareTimeRangeOf(id);
    chooseTimeLabels();
    emit rangesChanged();
    return true;
}

void TimeCharts::shareTimeRangeOf(int id)
{
    const QCPRange r = chart(id)->xAxis->range();
    for (QCustomPlot* plot : plots_) {
        // Charts already at that range are left alone.
        if (plot->xAxis->range() != r)
            plot->xAxis->setRange(r);
    }
}

void TimeCharts::forgetZooms()
{
    for (auto& z : zooms_)
        z.clear();
}

void TimeCharts::setCursorVisible(bool visible)
{
    cursorVisible_ = visible;
    for (auto& m : marks_)
        m->setVisible(visible);
}

void TimeCharts::hideCursorLinesWhile(const std::function<void()>& fit)
{
    // The marks are hidden only while fit runs, and shown again only if the cursor is visible.
    if (cursorVisible_) {
        for (auto& m : marks_)
            m->setVisible(false);
    }
    fit();
    if (cursorVisible_) {
        for (auto& m : marks_)
            m->setVisible(true);
    }
}

void TimeCharts::clearCursorLines()
{
    for (auto& m : marks_)
        m->data()->clear();
}

void TimeCharts::drawCursorLines(int x)
{
    if (!cursorVisible_)
        return;
    for (std::size_t id = 0; id < plots_.size(); ++id) {
        QCustomPlot* plot = plots_[id];
        QCPCurve* mark = marks_[id];
        // The time axes are shared, so the same pixel column maps to one time on every chart.
        const double t = plot->xAxis->pixelToCoord(x);
        const QCPRange y = plot->yAxis->range();
        mark->data()->clear();
        // The mark spans the left axis's current range; stretchCursorLines redoes this after that
        // range changes.
        mark->addData(t, y.lower);
        mark->addData(t, y.upper);
    }
}

void TimeCharts::stretchCursorLines()
{
    for (std::size_t id = 0; id < plots_.size(); ++id) {
        QCPCurve* mark = marks_[id];
        if (mark->data()->isEmpty())
            continue;
        // The first point's key is the mark's time.
        const double t = mark->data()->constBegin()->key;
        const QCPRange y = plots_[id]->yAxis->range();
        mark->data()->clear();
        mark->addData(t, y.lower);
        mark->addData(t, y.upper);
    }
}

void TimeCharts::prepareTicks()
{
    // Charts that share their left and right margins take the others' from their tick labels as
    // last drawn: all labels are made current before any chart is drawn, or the chart drawn first
    // keeps a margin of the old labels and the plot areas no longer line up.
    for (QCustomPlot* plot : plots_)
        if (!plot->isHidden())
            plot->axisRect()->update(QCPLayoutElement::upPreparation);
}

void TimeCharts::replotCharts()
{
    // Queued: the charts are drawn on the next pass of the event loop.
    replotShown(QCustomPlot::rpQueuedReplot);
}

void TimeCharts::replotChartsNow()
{
    // Draws at once and only queues the repaint of the widgets.
    replotShown(QCustomPlot::rpQueuedRefresh);
}

void TimeCharts::replotShown(QCustomPlot::RefreshPriority priority)
{
    prepareTicks();
    for (std::size_t id = 0; id < plots_.size(); ++id) {
        QCustomPlot* plot = plots_[id];
        if (plot->isVisible())
            plot->replot(priority);
        else
            stale_[id] = true;
    }
}

void TimeCharts::replotLines()
{
    for (std::size_t id = 0; id < plots_.size(); ++id) {
        QCustomPlot* plot = plots_[id];
        if (plot->isVisible())
            plot->layer(linesLayer())->replot();
        else
            stale_[id] = true;
    }
}
