#pragma once
// A date or a date and time typed on the command line, read strictly as ISO 8601: 2026-12-15,
// 2026-12-15T08:30, 2026-12-15T08:30:15[.250], each time optionally followed by Z or an offset
// (+03:00, -0500). Without an offset the time is the PC's local time. Anything else is refused
// rather than read in part.
#include <QDateTime>
#include <QString>
#include <optional>

namespace isomoment {

// A bare date is the whole day: its first moment, or with `endOfDay` its last.
std::optional<QDateTime> parse(const QString& text, bool endOfDay);

// A moment as local time with its offset from UTC, e.g. 2026-03-02T12:30:00+03:00.
QString withOffset(const QDateTime& moment);

} // namespace isomoment
