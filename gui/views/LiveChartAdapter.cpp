/*
 * Lets the online mode write live points into the chart panel's graphs. Every entry point except
 * the colour lookup first runs beforeUse, so outdated charts are built before points are added or
 * counted. Channels outside the panel's range are ignored.
 */
#include "gui/views/LiveChartAdapter.h"

#include "gui/views/ChartPanel.h"

bool LiveChartAdapter::known(int channel) const
{
    return channel >= 0 && channel < ChartPanel::kChannels;
}

QColor LiveChartAdapter::seriesColor(int channel) const
{
    // An unknown channel falls back to the sink's default colour.
    return known(channel) ? charts_.graph(channel).color() : LiveChartSink::seriesColor(channel);
}

bool LiveChartAdapter::hasDownloadedCurve() const
{
    if (beforeUse)
        beforeUse();
    // More than one point on the first graph counts as a curve.
    return charts_.graph(0).data()->size() > 1;
}

void LiveChartAdapter::appendGap(int channel, double clockSeconds)
{
    // A point with no value breaks the line between the curve shown and the first live point.
    if (beforeUse)
        beforeUse();
    if (known(channel))
        charts_.graph(channel).appendGap(clockSeconds);
}

void LiveChartAdapter::appendPoint(int channel, double clockSeconds, double value)
{
    if (beforeUse)
        beforeUse();
    if (known(channel))
        charts_.graph(channel).append(clockSeconds, value);
}

void LiveChartAdapter::afterSample(bool autoScale)
{
    if (beforeUse)
        beforeUse();
    // Autoscale refits the axes; otherwise only the limit lines follow the new point. Both cases
    // end in one replot.
    if (autoScale)
        charts_.autoScale();
    else
        charts_.refreshLimitLines();
    charts_.replotCharts();
}
