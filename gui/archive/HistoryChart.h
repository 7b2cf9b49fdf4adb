#pragma once
// The archive's history chart: one plot on which each chosen logger's readings of one channel are
// a line of its own colour, broken where a session ends or the archive has no readings. Runs beyond
// a bound are drawn over the lines, wide and pale in the logger's colour, the bound as a dashed
// line. Zoom, scroll and the cursor line are the main charts' (TimeCharts, driven by ChartMouse);
// the label under the plot reads each line's value at the cursor.
#include "core/archive/HistoryTypes.h"
#include "gui/views/CursorReadout.h"
#include "gui/views/Graph.h"
#include "gui/views/TimeCharts.h"

#include <memory>
#include <optional>
#include <vector>

class QLabel;

class HistoryChart : public TimeCharts, public CursorReadout
{
    Q_OBJECT
public:
    HistoryChart(QCustomPlot* plot, QLabel* readout, QObject* parent = nullptr);
    ~HistoryChart() override;

    QCustomPlot* plot() const { return chart(0); }
    // Channel `channel` of every history, in the order given, `units` beside them (one per
    // history, may be empty); the axes fitted to all of them.
    void showHistories(const QList<LoggerHistory>& histories, int channel, const QStringList& units,
                       const QString& valueAxisLabel);
    // The runs of the histories shown, and the bound they went beyond (nothing: no search).
    void markExcursions(const QList<Excursion>& excursions, std::optional<double> bound);
    void clear();

    int lineCount() const { return int(lines_.size()); }
    const Graph& line(int index) const { return *lines_[std::size_t(index)].graph; }
    // The points drawn over the line for the runs beyond the bound (a NaN after each run).
    QSharedPointer<QCPGraphDataContainer> runsOf(int index) const;

    void showCursorValues(double time) override;
    void refreshSidePanel() override {}

private:
    struct Line
    {
        std::uint32_t serialNumber = 0;
        QString unit;
        std::unique_ptr<Graph> graph;
        QPointer<QCPGraph> runs;
    };
    void clearRuns();
    void fit(std::optional<double> bound);

    QLabel* readout_;
    std::vector<Line> lines_;
    QPointer<QCPItemStraightLine> boundLine_;
};
