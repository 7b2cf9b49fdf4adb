#pragma once
// Which labels the date-time axis of a chart shows for its visible span: seconds under a quarter
// of an hour, minutes up to six hours, hours up to a day or five days, whole days beyond.
#include <QString>

namespace timelabels {

struct Choice
{
    QString format;     // QDateTime format of the tick labels
    double stepSeconds; // smallest distance between two ticks
};

// `minKey`, `maxKey`: the bottom axis range in clock seconds. At a shared boundary the longer
// span's labels win (exactly 15 minutes shows minutes, exactly 5 days shows days).
// `hourSuffix` follows the hour in the hour formats ("ч", or "h" in English), taken literally.
Choice choose(double minKey, double maxKey, const QString& hourSuffix = QStringLiteral("ч"));
// `text` quoted for a date-time format, so that none of its letters is read as a field.
QString quoted(QString text);

} // namespace timelabels
