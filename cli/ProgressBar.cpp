/*
 * Draws one carriage-return line, such as "[#########---...] 30%  text  1:05 left", through an
 * injected sink and clock. The default constructor binds stderr (drawing only when it is a
 * terminal) and the steady clock. The destructor ends a drawn line, so later output starts on a
 * fresh line.
 */
#include "cli/ProgressBar.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kWidth = 30;
// Too early for an estimate worth showing.
constexpr std::int64_t kEstimateAfterMs = 1000;

std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void toStderr(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

QString timeLeft(std::int64_t ms)
{
    // Rounds up, so 1500 ms shows as "0:02 left". From an hour on, the hours get a field of their
    // own: 3725 s gives "1:02:05 left".
    const std::int64_t s = (ms + 999) / 1000;
    return s >= 3600 ? QStringLiteral("%1:%2:%3 left").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'))
                     : QStringLiteral("%1:%2 left").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

ProgressBar::ProgressBar()
    : ProgressBar(isatty(fileno(stderr)) != 0, steadyMs, toStderr)
{
}

ProgressBar::ProgressBar(bool enabled, MillisecondClock clock, Sink sink)
    : enabled_(enabled), clock_(std::move(clock)), sink_(std::move(sink))
{
}

ProgressBar::~ProgressBar()
{
    if (drawn_)
        sink_(QStringLiteral("\n"));
}

void ProgressBar::show(std::uint64_t done, std::uint64_t total, const QString& text)
{
    if (!enabled_)
        return;
    const std::int64_t now = clock_();
    // The first call fixes the start that the time-left estimate is measured from.
    if (startMs_ < 0)
        startMs_ = now;
    // Progress is counted in tenths of a percent, with done clamped to total. A zero total counts
    // as finished, so nothing is divided by zero.
    const int permille = total ? static_cast<int>(std::min<std::uint64_t>(done, total) * 1000 / total) : 1000;
    // The last state is always drawn; anything else at most every kRedrawIntervalMs.
    if (permille == lastPermille_ || (permille < 1000 && drawn_ && now - lastDrawMs_ < kRedrawIntervalMs))
        return;
    lastPermille_ = permille;
    lastDrawMs_ = now;
    const int filled = permille * kWidth / 1000;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(kWidth - filled, QLatin1Char('-'));
    QString line = QStringLiteral("\r[%1] %2%  %3").arg(bar).arg(permille / 10, 3).arg(text);
    const std::int64_t elapsed = now - startMs_;
    // The remaining time scales the elapsed time by the share left. For example, 20 s elapsed at
    // 250 permille gives 20000*750/250 = 60000 ms, shown as "1:00 left".
    if (permille > 0 && permille < 1000 && elapsed >= kEstimateAfterMs)
        line += QStringLiteral("  ") + timeLeft(elapsed * (1000 - permille) / permille);
    // Pads over the end of a longer line before.
    sink_(line.leftJustified(79));
    drawn_ = true;
}
