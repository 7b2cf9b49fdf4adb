/*
 * Matches the whole text against one anchored pattern. It then builds and checks the date, the
 * time and the offset in turn, returning nullopt at the first invalid part.
 */
#include "cli/IsoMoment.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace isomoment {

std::optional<QDateTime> parse(const QString& text, bool endOfDay)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})"
        "(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?(Z|[+-]\\d{2}(?::?\\d{2})?)?)?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    if (m.captured(4).isEmpty())
        return endOfDay ? date.endOfDay() : date.startOfDay();
    // Missing fraction digits are padded on the right, so .25 is 250 ms and no fraction at all is
    // 0.
    const QString fraction = m.captured(7).leftJustified(3, QLatin1Char('0'));
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), fraction.toInt());
    if (!time.isValid())
        return std::nullopt;
    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        const QDateTime local(date, time);
        // A time skipped by a daylight-saving change does not exist here.
        return local.isValid() && local.time() == time ? std::optional(local) : std::nullopt;
    }
    int offset = 0;
    if (zone != QLatin1String("Z")) {
        const QString digits = zone.mid(1).remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2).toInt() : 0;
        // Offsets up to 14 hours are accepted; +0530 gives the digits 0530, so 5 h 30 min or 19800
        // seconds, negated for a minus sign.
        if (hours > 14 || minutes > 59)
            return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    return QDateTime(date, time, QTimeZone(offset));
}

QString withOffset(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    // The local moment is recast with a fixed offset equal to its own, so the ISO text carries
    // that offset.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace isomoment
