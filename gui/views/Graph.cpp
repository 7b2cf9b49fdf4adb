/*
 * Holds one channel's points in a shared QCustomPlot data container, with a cached value range
 * kept beside them. Replacing the points drops the cache unless a range is passed in, and
 * appending widens a cache that exists. valueRange rebuilds a missing cache by scanning the points
 * once. showOn attaches a new chart series to the same container, so the series and the Graph read
 * the same points, and takeOff removes that series from whatever plot holds it.
 */
#include "gui/views/Graph.h"

#include <cmath>
#include <limits>
#include <optional>

Graph::Graph() : data_(QSharedPointer<QCPGraphDataContainer>::create())
{
}

Graph::~Graph()
{
    takeOff();
}

void Graph::clear()
{
    data_->clear();
    // The range is reset to empty but present, so the appends after a clear widen it and no rescan
    // is needed.
    values_ = ValueRange{};
}

void Graph::setPoints(const QVector<QCPGraphData>& points, bool sorted)
{
    data_->set(points, sorted);
    values_.reset();
}

void Graph::setPoints(const QVector<QCPGraphData>& points, bool sorted, const ValueRange& values)
{
    data_->set(points, sorted);
    values_ = values;
}

void Graph::append(double key, double value)
{
    data_->add(QCPGraphData(key, value));
    // Without a cache the point waits for the next valueRange scan. NaN fails both comparisons in
    // take, so a gap leaves the range unchanged.
    if (values_)
        values_->take(value);
}

void Graph::appendGap(double key)
{
    append(key, std::numeric_limits<double>::quiet_NaN());
}

void Graph::showOn(QCustomPlot* plot, QCPAxis* valueAxis)
{
    // The old series is removed first, so a Graph is on at most one chart; with a null plot or
    // axis it ends on none.
    takeOff();
    if (!plot || !valueAxis)
        return;
    QCPGraph* series = plot->addGraph(plot->xAxis, valueAxis);
    series->setData(data_);
    series->setPen(QPen(color_, 1));
    series->setName(title_);
    series->setAdaptiveSampling(true);
    series->setLineStyle(QCPGraph::lsLine);
    series_ = series;
}

void Graph::takeOff()
{
    if (series_) {
        // The QPointer is null once the plot has deleted the series, so an already removed series
        // is not removed again.
        if (QCustomPlot* plot = series_->parentPlot())
            plot->removeGraph(series_);
    }
    series_ = nullptr;
}

void Graph::setColor(const QColor& color)
{
    color_ = color;
    if (series_)
        series_->setPen(QPen(color_, 1));
}

void Graph::setTitle(const QString& title)
{
    title_ = title;
    if (series_)
        series_->setName(title);
}

bool Graph::valueRange(double& min, double& max) const
{
    // A container holding only gaps leaves min above max, so found() is false and the outputs stay
    // untouched.
    if (!values_) {
        values_ = ValueRange{};
        for (const QCPGraphData& point : *data_)
            values_->take(point.value);
    }
    if (!values_->found())
        return false;
    min = values_->min;
    max = values_->max;
    return true;
}

bool Graph::keyRange(double& min, double& max) const
{
    bool found = false;
    const QCPRange range = data_->keyRange(found);
    if (found) {
        min = range.lower;
        max = range.upper;
    }
    return found;
}

std::optional<double> Graph::valueAt(double time) const
{
    double first = 0, last = 0;
    // Example: points at keys 10, 20 (NaN) and 30. A time of 15 finds the point at 20, a gap, and
    // gives nothing; a time of 25 gives the value at 30; a time of 35 lies outside the keys.
    if (!keyRange(first, last) || time < first || time > last)
        return std::nullopt;
    // The first point at or after the time: a break of the line there means no value, not the
    // first value after the break.
    const auto it = data_->findBegin(time, false);
    if (it == data_->constEnd() || std::isnan(it->value))
        return std::nullopt;
    return it->value;
}
