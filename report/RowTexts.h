#pragma once
// The listing's row texts exactly as ReportContent gives them, each distinct one made once: a long
// listing repeats the same values, days and times over and over, and making every one anew
// through the locale was most of a long PDF's time. Pages may be laid out on several threads at
// once, sharing one or each with its own.
#include "core/config/DateTimeText.h"

#include <QHash>
#include <QString>
#include <mutex>

namespace reports {

struct ReportContent;

class RowTexts
{
public:
    // The texts made anew when the default locale changed since the last call: once a page.
    void followLocale();
    // Of `content`, which stays the same for one RowTexts.
    QString dateTime(const ReportContent& content, std::size_t row);
    QString value(const ReportContent& content, std::size_t row, int column);

private:
    std::mutex mutex_;
    DateTimeTexts dateTimes_;
    QHash<quint64, QString> values_; // by the value's bits and column
};

} // namespace reports
