#pragma once
// The charts of a report, built with the chart library once when the report is built and drawn
// onto each page's painter in the page's units, so that the screen, a printer and a PDF get the
// same chart at their own resolution.
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QCPPainter;
class QCustomPlot;

namespace reports {

struct ReportContent;

class ReportChart
{
public:
    explicit ReportChart(std::unique_ptr<QCustomPlot> plot);
    ~ReportChart();
    ReportChart(const ReportChart&) = delete;
    ReportChart& operator=(const ReportChart&) = delete;

    // The plot's own size in its units; the page keeps its aspect.
    QSize size() const;
    // Draws the chart in vectors scaled into `box` (painter units). Fonts are sized in the plot's
    // units, so the chart looks the same at any device resolution.
    void draw(QCPPainter& painter, const QRectF& box) const;
    // The chart as built, laid out at its own size.
    const QCustomPlot& plot() const { return *plot_; }

private:
    std::unique_ptr<QCustomPlot> plot_;
};

// "PT" and "RHTP": one chart per channel; every other model one chart of all channels, and none
// for fewer than 3 points.
std::vector<std::unique_ptr<ReportChart>> buildReportCharts(const ReportContent& content);

// The value axis for values from `lo` to `hi` (finite, lo <= hi): whole numbers with room above and
// below, the ends always apart.
std::pair<double, double> axisRange(double lo, double hi);

// Time label format for a visible span of `days`; `hourSuffix` follows the hour ("ч", "h").
QString timeLabelFormat(double days, bool sameDay, const QString& hourSuffix);

} // namespace reports
