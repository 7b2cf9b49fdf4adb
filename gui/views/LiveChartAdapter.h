#pragma once
// The online mode's live points on the main charts: appended to the channel series that hold the
// downloaded curve, so both share one line per channel with a break between them.
#include "gui/monitor/LiveChartSink.h"

#include <functional>

class ChartPanel;

class LiveChartAdapter : public LiveChartSink
{
public:
    explicit LiveChartAdapter(ChartPanel& charts) : charts_(charts) {}

    QColor seriesColor(int channel) const override;
    bool hasDownloadedCurve() const override;
    void appendGap(int channel, double clockSeconds) override;
    void appendPoint(int channel, double clockSeconds, double value) override;
    void afterSample(bool autoScale) override;

    // Brings the charts up to date with the held data before live points join that curve (the
    // charts of data that arrived on another page are built when first needed).
    std::function<void()> beforeUse;

private:
    bool known(int channel) const;

    ChartPanel& charts_;
};
