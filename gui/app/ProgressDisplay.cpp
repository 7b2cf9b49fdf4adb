#include "gui/app/ProgressDisplay.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace {

// A long text (a failure with its file and cause) wraps in the narrow panel; a path has no space
// to wrap at, so it may break after each of its separators (a zero-width space). The hint keeps
// the text as it is.
QString wrappable(QString text)
{
    text.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\u200B"));
    return text;
}

// The gauge is drawn at once at most this often (25 times a second).
constexpr qint64 kFrameMs = 40;

} // namespace

void ProgressDisplay::show(qint64 min, qint64 max, qint64 position, const QString& text)
{
    position -= min;
    max -= min;
    // Set only when it changes, not at every step of a read; the whole text also under the pointer,
    // for a panel too small for it even wrapped.
    if (const QString shown = wrappable(text); status_->text() != shown) {
        status_->setText(shown);
        status_->setToolTip(text);
    }
    if (max == 0)
        return;
    if (max == 100 && position == 0 && text.isEmpty()) {
        // Remembering the reset lets the next operation reach 100 % on the gauge again.
        lastPercent_ = 0;
        draw(0, false);
        return;
    }
    const int percent = int(std::clamp<qint64>(position * 100 / max, 0, 100));
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    draw(percent, true);
}

void ProgressDisplay::draw(int percent, bool letEventsThrough)
{
    // The gauge would repaint itself on a new value; it is drawn here, or left for the next paint.
    gauge_->setUpdatesEnabled(false);
    gauge_->setValue(percent);
    gauge_->setUpdatesEnabled(true);
    // A drawing paints whatever else waits to be painted too: within a frame of the last one the
    // new value waits for the next paint.
    if (lastDrawn_.isValid() && lastDrawn_.elapsed() < kFrameMs)
        return;
    gauge_->repaint();
    lastDrawn_.start();
    if (letEventsThrough)
        QCoreApplication::processEvents();
}
