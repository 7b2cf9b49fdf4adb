#pragma once
// Where the online mode puts its live points: the channel series of the main charts. Channels are
// counted from 0 (channel 1 of the window is 0); X is clock seconds, as everywhere on the charts.
// The default does nothing, so the table and the labels work without charts.
#include <QColor>

struct LiveChartSink
{
    virtual ~LiveChartSink() = default;

    // The colour of the channel's series; the large-type labels take it when the mode starts.
    virtual QColor seriesColor(int channel) const
    {
        static const QColor defaults[] = {Qt::red, Qt::blue, Qt::darkGreen};
        return channel >= 0 && channel < 3 ? defaults[channel] : QColor(Qt::black);
    }

    // Whether channel 1's series holds more than one point (a download or a file is shown).
    virtual bool hasDownloadedCurve() const { return false; }

    // Breaks the channel's line so the next live point does not join the curve shown: a null
    // point at the X of the series' last point and one at `clockSeconds`, both with the Y of the
    // minimum of the left axis the series is drawn against.
    virtual void appendGap(int channel, double clockSeconds)
    {
        (void)channel;
        (void)clockSeconds;
    }

    // One live point on the channel's series. `value` is NaN for a reading that cannot be
    // converted: the line breaks there.
    virtual void appendPoint(int channel, double clockSeconds, double value)
    {
        (void)channel;
        (void)clockSeconds;
        (void)value;
    }

    // After all points of one sample: rescale every chart in use to its data when `autoScale`
    // (the AZonline check box), then redraw the limit lines over the new ranges and replot.
    virtual void afterSample(bool autoScale) { (void)autoScale; }
};
