#pragma once
// Numbers as the report's page writes them: in the given locale's decimal point and minus sign,
// never with a group separator, and no wider than the room they get. A value too wide for it (an
// adjustment that overflows the sensor's range, say) is written in scientific notation that fits.
#include <QLocale>
#include <QString>

namespace reports {

// Characters a number may take on the page: a listing column holds this many digits with room
// to spare, and a statistics figure reads as well as a listed one.
constexpr int kNumberChars = 14;

// A listed value rounded once: two decimals, fewer when more than `significant` digits would show.
// Integer digits are never replaced by zeros (a raw value of 60053 stays 60053). Empty for a value
// that is not a finite number.
QString reportNumber(float value, int significant, const QLocale& locale = QLocale());

// A figure with `decimals` decimals (statistics, limits, extremes). Empty when not finite.
QString fixedNumber(double value, int decimals, const QLocale& locale = QLocale());

// A raw value of a model shown unconverted, as the whole number the logger recorded.
QString rawNumber(double value, const QLocale& locale = QLocale());

} // namespace reports
