#include "report/RowTexts.h"

#include "report/ReportContent.h"

#include <cmath>
#include <cstring>

namespace reports {

namespace {

// Beyond this many distinct values the texts are made anew each time (a bound on memory).
constexpr qsizetype kMaxValues = 1 << 16;

} // namespace

void RowTexts::followLocale()
{
    std::lock_guard lock(mutex_);
    const QLocale now;
    if (now == dateTimes_.locale())
        return;
    dateTimes_ = DateTimeTexts(now);
    values_.clear();
}

QString RowTexts::dateTime(const ReportContent& content, std::size_t row)
{
    std::lock_guard lock(mutex_);
    return dateTimes_.text(content.clockSeconds(row));
}

QString RowTexts::value(const ReportContent& content, std::size_t row, int column)
{
    if (column < 0 || static_cast<std::size_t>(column) >= content.series.channels)
        return content.valueText(row, column);
    const float v = content.series.values[static_cast<std::size_t>(column)][content.rows[row]];
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const quint64 key = (quint64(column) << 32) | bits;
    std::lock_guard lock(mutex_);
    const auto found = values_.constFind(key);
    if (found != values_.cend())
        return *found;
    const QString text = content.valueText(row, column);
    if (values_.size() < kMaxValues)
        values_.insert(key, text);
    return text;
}

} // namespace reports
