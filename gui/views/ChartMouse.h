#pragma once
// The mouse over charts that share a time axis (the three of "График", the archive's history): the wheel narrows or widens the shared time range, a right-
// button rectangle dragged to the right zooms (dragged to the left it steps back one zoom), a
// right click without a drag opens the picture menu, a left drag scrolls the chart it is on (the
// others follow on release), and a move shows the cursor line and the values under it.
//
// Moves are handled at most once per tick of the throttle timer: a move that comes while one is
// being shown is kept (only the latest) and shown on the next tick, so there is never a backlog
// and the last position is never lost.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class CursorReadout;
class QCustomPlot;
class QCPItemRect;
class QTimer;
class TimeCharts;

class ChartMouse : public QObject
{
    Q_OBJECT
public:
    // `throttle`: a single-shot timer (the window's 1 ms Timer2).
    ChartMouse(TimeCharts& charts, CursorReadout& readout, QTimer& throttle, QObject* parent = nullptr);

    // Right click without a drag on `chart` at `globalPos` (the picture menu).
    std::function<void(QCustomPlot* chart, const QPoint& globalPos)> contextMenu;
    // After every move handled (the window refreshes the limit lines from the filter panel here).
    std::function<void()> afterMove;

    // Handles a move at `pos` of chart `id` now (what the throttle lets through).
    void handleMove(int id, const QPoint& pos);
    // One wheel notch; `up` narrows.
    void wheelNotch(bool up);
    int movesHandled() const { return movesHandled_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int chartId(QObject* watched) const;
    void throttleTick();
    void showZoomRect(QCustomPlot* plot, const QRect& rect);
    void hideZoomRect();

    TimeCharts& charts_;
    CursorReadout& readout_;
    QTimer& throttle_;
    bool busy_ = false;
    bool pending_ = false;
    int pendingChart_ = 0;
    QPoint pendingPos_;
    int movesHandled_ = 0;
    int wheelRemainder_ = 0;
    // Right-button rectangle in progress.
    int zoomChart_ = -1;
    QPoint zoomStart_;
    QPointer<QCPItemRect> zoomRect_;
};
