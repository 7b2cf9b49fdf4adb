#pragma once
// The status text and gauge of the top bar, shared by every long operation. Window messages are
// let through when the whole percentage changes, so a record-by-record loop stays cheap, and at
// most 25 times a second with the gauge drawn: each drawing paints whatever else waits to be
// painted as well, and an operation of a few milliseconds would otherwise spend more on drawing
// its steps than on its work.
#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

class QLabel;
class QProgressBar;

class ProgressDisplay
{
public:
    ProgressDisplay(QLabel* status, QProgressBar* gauge) : status_(status), gauge_(gauge) {}

    // showProgress(min, max, position, text); (0, 100, 0, "") resets the gauge.
    void show(qint64 min, qint64 max, qint64 position, const QString& text);

private:
    void draw(int percent, bool letEventsThrough);

    QLabel* status_;
    QProgressBar* gauge_;
    int lastPercent_ = 0;
    QElapsedTimer lastDrawn_;
};
