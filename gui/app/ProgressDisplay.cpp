#include "gui/app/ProgressDisplay.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

void ProgressDisplay::show(qint64 min, qint64 max, qint64 position, const QString& text)
{
    position -= min;
    max -= min;
    if (status_->text() != text) {
        status_->setText(text);
        // The line is narrow: a text it cuts off (a message naming a file and why) shows whole
        // under the pointer. Measured only when the text changes, not at every step of a read.
        const bool cut = status_->fontMetrics().horizontalAdvance(text) > status_->contentsRect().width();
        status_->setToolTip(cut ? text : QString());
    }
    if (max == 0)
        return;
    if (max == 100 && position == 0 && text.isEmpty()) {
        gauge_->setValue(0);
        gauge_->repaint();
        // Remembering the reset lets the next operation reach 100 % on the gauge again.
        lastPercent_ = 0;
        return;
    }
    const int percent = int(std::clamp<qint64>(position * 100 / max, 0, 100));
    if (percent == lastPercent_)
        return;
    gauge_->setValue(percent);
    lastPercent_ = percent;
    QCoreApplication::processEvents();
}
