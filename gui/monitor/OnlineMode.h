#pragma once
// The online mode: while the logger records, every one of its own measuring instants becomes a row
// of the online table, large-type values in the top panel and a point on each channel's series.
// The monitor's tick drives it (it already holds the device); the menu item m_online switches it.
#include <QObject>
#include <cstdint>
#include <optional>

class Dorvat;
class TMainForm;
struct LiveChartSink;

class OnlineMode : public QObject
{
    Q_OBJECT
public:
    OnlineMode(Dorvat& dorvat, TMainForm& window, QObject* parent = nullptr);

    // The charts' side of the mode; null restores the one that draws nothing. Not owned.
    void setChartSink(LiveChartSink* sink);

    // True on the logger's own measuring instants of a running recording: recording, a period,
    // and the logger's clock a whole number of periods after the recording's reference start.
    // The monitor's tick drifts against the logger's second, so two ticks may read the same
    // clock: an instant already sampled (`lastSampled`) is not due again.
    static bool sampleDue(const Dorvat& dorvat, std::optional<std::uint32_t> lastSampled = std::nullopt);

    // Rows written since the start or the last download.
    int rowCount() const { return rows_; }

public slots:
    // The menu item's new check state: switching on takes the series colours for the labels and
    // breaks the charts' lines between the curve shown and the live points.
    void switchOnline(bool on);
    // A connected tick with the mode on: samples when the logger measures now.
    void sampleIfDue();
    // One sample. Inside a tick only: the tick holds the device. A logger that stops answering
    // shows nothing of the sample and is taken as lost, as the monitor does.
    void takeOnlineSample();
    // A download: the next sample is row 1 again.
    void restartRows();

private:
    void writeRow(const float* values, int channels);
    void writeLabels(const float* values, int channels);
    void fitColumn(int column, const QString& text);

    Dorvat& dorvat_;
    TMainForm& window_;
    LiveChartSink* sink_;
    int rows_ = 0;
    // The logger clock of the last sample taken: an instant is sampled once, a missed one is
    // left out.
    std::optional<std::uint32_t> lastSampled_;
};
