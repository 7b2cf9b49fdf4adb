/*
 * Filters mouse and wheel events for each chart of a TimeCharts and turns them into cursor
 * readouts, zooms and scrolling. Wheel deltas add up into whole notches, and moves pass through a
 * single-shot throttle timer that keeps only the latest pending position. A right-button press
 * starts a rectangle, which is drawn as an item on the chart's overlay layer; its release picks
 * between the context menu, a zoom and one step back. Every release and every leave refreshes the
 * side panel.
 */
#include "gui/views/ChartMouse.h"

#include "gui/views/CursorReadout.h"
#include "gui/views/TimeCharts.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <qcustomplot.h>

namespace {

// A right-button drag shorter than this is a click.
constexpr int kClickSlop = 4;
// angleDelta units in one standard wheel step (15 degrees).
constexpr int kNotch = 120;

} // namespace

// Filters go only on the charts present now; a chart added later gets none.
ChartMouse::ChartMouse(TimeCharts& charts, CursorReadout& readout, QTimer& throttle, QObject* parent)
    : QObject(parent), charts_(charts), readout_(readout), throttle_(throttle)
{
    throttle_.setSingleShot(true);
    connect(&throttle_, &QTimer::timeout, this, &ChartMouse::throttleTick);
    for (int id = 0; id < charts_.chartCount(); ++id)
        charts_.chart(id)->installEventFilter(this);
}

// -1 for any object that is not one of the charts, so the filter lets its events through.
int ChartMouse::chartId(QObject* watched) const
{
    for (int id = 0; id < charts_.chartCount(); ++id) {
        if (watched == charts_.chart(id))
            return id;
    }
    return -1;
}

void ChartMouse::handleMove(int id, const QPoint& pos)
{
    ++movesHandled_;
    // Any chart id gives the same time, because the charts share a time axis.
    Q_UNUSED(id) // the time is read on the first chart's axis at the same pixel column
    const double time = charts_.chart(0)->xAxis->pixelToCoord(pos.x());
    readout_.showCursorValues(time);
    charts_.drawCursorLines(pos.x());
    // Runs before replotLines, so whatever it changes is drawn in the same replot.
    if (afterMove)
        afterMove();
    charts_.replotLines();
}

// With nothing pending, the mouse stays idle and the next move is handled at once; otherwise the
// latest pending move is handled and the timer restarts, so busy_ stays true.
void ChartMouse::throttleTick()
{
    busy_ = false;
    if (!pending_)
        return;
    pending_ = false;
    busy_ = true;
    handleMove(pendingChart_, pendingPos_);
    throttle_.start();
}

void ChartMouse::wheelNotch(bool up)
{
    // The side panel, limit lines and charts are refreshed only when the charts report a change.
    if (charts_.wheelNotch(up)) {
        readout_.refreshSidePanel();
        charts_.refreshLimitLines();
        charts_.replotCharts();
    }
}

void ChartMouse::showZoomRect(QCustomPlot* plot, const QRect& rect)
{
    // The rectangle is recreated when the drag moves to another plot; it uses absolute pixel
    // coordinates, so it matches mouse positions directly.
    if (!zoomRect_ || zoomRect_->parentPlot() != plot) {
        hideZoomRect();
        zoomRect_ = new QCPItemRect(plot);
        zoomRect_->setLayer(QStringLiteral("overlay"));
        zoomRect_->setPen(QPen(Qt::black, 2, Qt::DashLine));
        zoomRect_->setBrush(Qt::NoBrush);
        zoomRect_->topLeft->setType(QCPItemPosition::ptAbsolute);
        zoomRect_->bottomRight->setType(QCPItemPosition::ptAbsolute);
    }
    const QRect r = rect.normalized();
    zoomRect_->topLeft->setCoords(r.left(), r.top());
    zoomRect_->bottomRight->setCoords(r.right(), r.bottom());
    // Only the overlay layer is replotted, which keeps the chart's data layers from being redrawn
    // on every move.
    plot->layer(QStringLiteral("overlay"))->replot();
}

void ChartMouse::hideZoomRect()
{
    // zoomRect_ is a QPointer, so it reads null if the item was already deleted elsewhere.
    if (zoomRect_) {
        QCustomPlot* plot = zoomRect_->parentPlot();
        plot->removeItem(zoomRect_);
        plot->layer(QStringLiteral("overlay"))->replot();
    }
    zoomRect_ = nullptr;
}

bool ChartMouse::eventFilter(QObject* watched, QEvent* event)
{
    const int id = chartId(watched);
    if (id < 0)
        return false;
    QCustomPlot* plot = charts_.chart(id);
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Example: a delta of 240 gives two upward notches; a delta of 60 is kept, and the next 60
        // completes a notch. Wheel events never reach the chart.
        wheelRemainder_ += wheel->angleDelta().y();
        while (std::abs(wheelRemainder_) >= kNotch) {
            const bool up = wheelRemainder_ > 0;
            wheelRemainder_ -= up ? kNotch : -kNotch;
            wheelNotch(up);
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        if (zoomChart_ == id)
            showZoomRect(plot, QRect(zoomStart_, pos));
        if (busy_) {
            pending_ = true;
            pendingChart_ = id;
            pendingPos_ = pos;
        } else {
            busy_ = true;
            handleMove(id, pos);
            throttle_.start();
        }
        // The move is consumed only during a right-button drag on this chart; other moves,
        // including left drags, still reach the chart.
        return zoomChart_ == id;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        zoomChart_ = id;
        zoomStart_ = mouse->position().toPoint();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        bool handled = false;
        if (mouse->button() == Qt::RightButton && zoomChart_ == id) {
            zoomChart_ = -1;
            hideZoomRect();
            const QRect rect(zoomStart_, pos);
            const QRect normal = rect.normalized();
            // A drag within 4 px both ways counts as a click; otherwise a drag to the right zooms,
            // and any other drag, including a purely vertical one, steps back one zoom.
            if (normal.width() <= kClickSlop && normal.height() <= kClickSlop) {
                if (contextMenu)
                    contextMenu(plot, mouse->globalPosition().toPoint());
            } else if (pos.x() > zoomStart_.x()) {
                charts_.zoomToRect(id, rect);
            } else {
                charts_.undoZoom(id);
            }
            charts_.refreshLimitLines();
            charts_.replotCharts();
            handled = true;
        } else if (mouse->button() == Qt::LeftButton) {
            charts_.shareTimeRangeOf(id);
            charts_.chooseTimeLabels();
            charts_.drawCursorLines(pos.x());
            charts_.refreshLimitLines();
            charts_.replotCharts();
        }
        readout_.refreshSidePanel();
        return handled;
    }
    case QEvent::Leave:
        readout_.refreshSidePanel();
        return false;
    default:
        return false;
    }
}
