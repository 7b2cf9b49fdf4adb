#pragma once
// The three stacked charts of "График" (Chart1, Chart3, Chart4) with the channel series, the
// cursor lines ("Риска") and the filter-limit lines. All three always show the same time range;
// the bottom axes count clock seconds (wall clock read as UTC, so no zone shifts the labels).
//
// The per-model set-up decides where each channel sits (place()); this class fills the series,
// fits the axes and draws the limit lines; the shared time range, zoom and cursor lines are
// TimeCharts'. The mouse (ChartMouse) and the side panel (ChartSidePanel) drive it.
#include "gui/views/Graph.h"
#include "gui/views/RecordFilter.h"
#include "gui/views/TimeCharts.h"

#include <QPointer>
#include <array>
#include <functional>
#include <optional>

class QCustomPlot;
class QCPCurve;
class QCPAxis;
class QCPMarginGroup;
struct ShownSessions;

class ChartPanel : public TimeCharts
{
    Q_OBJECT
public:
    enum ChartId { Top = 0, Middle = 1, Bottom = 2 }; // Chart1, Chart3, Chart4
    static constexpr int kCharts = 3;
    static constexpr int kChannels = 3;

    struct Place
    {
        int chart = -1;     // ChartId, or -1: not drawn
        bool right = false; // on the chart's right axis
    };

    ChartPanel(QCustomPlot* chart1, QCustomPlot* chart3, QCustomPlot* chart4, QObject* parent = nullptr);
    ~ChartPanel() override;

    // Shows the first `used` charts (the others hidden); the plot areas of those shown start and
    // end at the same x, so one pixel column is one time on all of them.
    void showCharts(int used);
    Graph& graph(int channel) { return graphs_[std::size_t(channel)]; }
    const Graph& graph(int channel) const { return graphs_[std::size_t(channel)]; }
    int channelCount() const { return channels_; }

    // --- set by the per-model set-up ---
    void place(int channel, Place where);
    Place placeOf(int channel) const { return places_[std::size_t(channel)]; }
    QCPAxis* axisOf(int channel) const;
    // The 2Pt alarm variant draws both thermometers and one set of limits on the left axis.
    void setSharedLimits(bool shared) { sharedLimits_ = shared; }

    // --- data ---
    // Refills the channel series from `data`, with a break in the line between sessions.
    // `progress(shown session, done, total)` runs now and then.
    void fill(const ShownSessions& data, const std::function<void(std::size_t, std::size_t, std::size_t)>& progress = {});
    void clear();
    bool hasData() const;
    // Smallest and largest value of a channel, as kept after the last build (for the report).
    std::optional<Range> valueRange(int channel) const;

    // --- axes ---
    // The fit itself: Chart1's vertical axes to floor − 2 .. ceil + 2 of what they show (limit
    // lines included), the time range to channel 1's, Chart3 and Chart4 to ±1. The cursor lines
    // never count: they span the range before the fit and would only ever widen it.
    void fitAxes();
    // "Автомасштаб": fit, limit lines, fit, time labels.
    void autoScale();

    // --- lines ---
    // The checked filter bounds, or nothing when one of them is not a number.
    std::function<std::optional<RecordFilter>()> limitSource;
    // Limit lines from the bounds of limitSource; an unusable bound keeps the old lines.
    void refreshLimitLines() override;
    // Limit lines from `filter`'s bounds (nothing new without data). Shown while limits are on.
    void refreshLimitLines(const RecordFilter& filter);
    void setLimitsVisible(bool visible);
    bool limitsVisible() const { return limitsVisible_; }
    // The first value at or after `time` of a channel whose points enclose it; nothing inside a
    // break of the line (a pause between sessions or an unreadable value).
    std::optional<double> valueAt(int channel, double time) const;

private:
    // Smallest and largest of what the value axis shows: channel series and `extra` curves.
    std::optional<Range> shownValues(const QCPAxis* axis, std::initializer_list<const QCPCurve*> extra) const;
    void drawLimit(QCPCurve* curve, const RecordFilter::Bounds& bounds, const QCustomPlot* plot, const QColor& color);

    std::array<QCustomPlot*, kCharts> charts_{};
    QPointer<QCPMarginGroup> margins_;
    std::array<Graph, kChannels> graphs_;
    std::array<Place, kChannels> places_{};
    std::array<std::optional<Range>, kChannels> kept_{};
    // Limit lines: Series4 (Chart1 left), Series5 (Chart1 right), Limit2 (Chart3), Limit3 (Chart4).
    QPointer<QCPCurve> series4_, series5_, limit2_, limit3_;
    int channels_ = 0;
    bool sharedLimits_ = false;
    bool limitsVisible_ = false;
};
