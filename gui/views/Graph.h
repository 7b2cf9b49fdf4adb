#pragma once
// The holder of one channel's line series on the main charts. Three exist for the whole run (one
// per channel, owned by the chart panel). The points live in a shared QCPGraphDataContainer: the
// series shown on a chart only points at it, so moving a channel to another chart or axis copies
// nothing.
//
// Live points (online mode): append(key, value) adds one point at the end in amortised O(1) when
// its key is not below the last one; then ChartPanel::replotCharts() queues one repaint of the
// charts, which draws only what is visible. A NaN value (appendGap) breaks the line there.
#include <QColor>
#include <QSharedPointer>
#include <limits>
#include <optional>
#include <qcustomplot.h>

class Graph
{
public:
    Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;
    ~Graph();

    // Smallest and largest of values, gaps (NaN) left out.
    struct ValueRange
    {
        double min = std::numeric_limits<double>::infinity();
        double max = -std::numeric_limits<double>::infinity();
        bool found() const { return min <= max; }
        void take(double value)
        {
            if (value < min)
                min = value;
            if (value > max)
                max = value;
        }
    };

    // The points, for reading: they change only through the members below, which keep the
    // value range the axes are fitted to.
    QSharedPointer<QCPGraphDataContainer> data() const { return data_; }
    bool empty() const { return data_->isEmpty(); }
    void clear();
    // Replaces every point; `sorted` tells that the keys never decrease (then their order, gaps
    // included, is kept as given).
    void setPoints(const QVector<QCPGraphData>& points, bool sorted);
    // The same with the value range of `points` already found.
    void setPoints(const QVector<QCPGraphData>& points, bool sorted, const ValueRange& values);
    void append(double key, double value);
    void appendGap(double key);

    // The chart series showing the channel, or null while it is on no chart.
    QCPGraph* series() const { return series_; }
    // Shows the channel on `valueAxis` of `plot` (taking it off any other chart first).
    void showOn(QCustomPlot* plot, QCPAxis* valueAxis);
    void takeOff();

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QString title() const { return title_; }
    void setTitle(const QString& title);

    // Smallest and largest value and key among the points that are not gaps; false when none.
    bool valueRange(double& min, double& max) const;
    bool keyRange(double& min, double& max) const;
    // The first value at or after `time` when the points enclose it; nothing inside a break of
    // the line (a pause between sessions or an unreadable value).
    std::optional<double> valueAt(double time) const;

private:
    QSharedPointer<QCPGraphDataContainer> data_;
    // Found when first asked after the points were replaced; widened by each appended point.
    mutable std::optional<ValueRange> values_;
    QPointer<QCPGraph> series_;
    QColor color_ = Qt::red;
    QString title_;
};
