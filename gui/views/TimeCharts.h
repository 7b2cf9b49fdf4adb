#pragma once
// Charts that share one time axis counting clock seconds (wall clock read as UTC, so no zone
// shifts the labels): their set-up, the time range all of them show, the labels for its span,
// the wheel, the right-button zoom with its steps back, the cursor line and repaints that skip
// hidden charts. The three charts of "График" (ChartPanel) and the archive's history chart are
// both made of it, and ChartMouse drives either the same way.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <vector>
#include <qcustomplot.h>

class TimeCharts : public QObject
{
    Q_OBJECT
public:
    // The wheel moves each end of the time range by this share of it per notch.
    static constexpr double kWheelDivisor = 42;

    struct Range
    {
        double min = 0;
        double max = 0;
    };

    explicit TimeCharts(std::vector<QCustomPlot*> plots, QObject* parent = nullptr);

    int chartCount() const { return int(plots_.size()); }
    QCustomPlot* chart(int id) const { return plots_[std::size_t(id)]; }

    void setTimeRange(double min, double max);
    Range timeRange() const;
    // The time labels of every chart for its visible span.
    void chooseTimeLabels();
    // The word after the hour in the time labels, in the program's language.
    void setHourSuffix(const QString& suffix) { hourSuffix_ = suffix; }
    // One wheel notch on the charts: `narrow` (wheel up) or widen; a widening that would start
    // before the time origin does nothing. True when the range changed.
    bool wheelNotch(bool narrow);
    // A right-button rectangle on `id` in pixels: the chart takes its ranges, the others its time
    // range. Undo steps back through that chart's zooms.
    void zoomToRect(int id, const QRect& pixels);
    bool undoZoom(int id);
    // After a left-button drag of `id`: the others take its time range.
    void shareTimeRangeOf(int id);
    // Lines that follow the visible time range (the main charts' limit lines); none by default.
    virtual void refreshLimitLines() {}

    void setCursorVisible(bool visible);
    bool cursorVisible() const { return cursorVisible_; }
    // Vertical cursor line at pixel column `x` of every chart.
    void drawCursorLines(int x);

    // Queues one repaint of the charts that are shown; a chart that is hidden now repaints when
    // it is shown, never with its old picture.
    void replotCharts();
    // As replotCharts(), but a chart that is shown is drawn at once, before its next paint: for
    // charts filled just as their page comes up.
    void replotChartsNow();
    // Repaints only the cursor and limit lines (cheap: the curves stay in their buffer).
    void replotLines();

signals:
    // The time range or a value axis was changed here (side panels copy them).
    void rangesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The layer of lines repainted alone over the buffered curves.
    static const QString& linesLayer();
    // A line on the lines layer, hidden until shown.
    static QCPCurve* lineCurve(QCustomPlot* plot, QCPAxis* valueAxis, const QString& name, const QColor& color);
    static void setRange(QCPAxis* axis, double min, double max);
    // The cursor lines keep their time and take the vertical ranges the axes have now.
    void stretchCursorLines();
    // Hidden while the axes are fitted: they span the range before the fit and would widen it.
    void hideCursorLinesWhile(const std::function<void()>& fit);
    void clearCursorLines();
    void forgetZooms();

private:
    struct ZoomStep
    {
        QCPRange x, y, y2;
    };
    void setupChart(QCustomPlot* plot);
    void prepareTicks();
    void replotShown(QCustomPlot::RefreshPriority priority);

    std::vector<QCustomPlot*> plots_;
    // Charts changed while hidden: their buffer still holds the old picture.
    std::vector<bool> stale_;
    std::vector<std::vector<ZoomStep>> zooms_;
    std::vector<QPointer<QCPCurve>> marks_;
    QString hourSuffix_ = QStringLiteral("ч");
    bool cursorVisible_ = false;
};
