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
