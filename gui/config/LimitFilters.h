#pragma once
// The data-table filters and the report-settings limit rows that follow the logger's alarm limits:
// each limit set in the logger becomes a ticked value filter and a ticked report limit, and a
// logger with limits locks the filters to them.
#include "core/config/AlarmKind.h"
#include "core/config/LoggerLimits.h"

#include <QList>

class QCheckBox;
class QLineEdit;
class QTableWidget;
class QWidget;

class LimitFilters
{
public:
    // Widgets are found by name below `window`; missing ones are skipped.
    explicit LimitFilters(QWidget& window);

    // Copies the limits into the filters and report rows.
    void applyLimits(const loggerlimits::View& view, AlarmKind alarm);
    // Enables or locks the value and time filters. True when the filter-limit lines of the charts
    // are to be redrawn (alarm variants).
    bool applyFilterLocks(const loggerlimits::View& view, AlarmKind alarm);

private:
    struct Channel
    {
        QLineEdit* max;
        QCheckBox* maxOn;
        QLineEdit* min;
        QCheckBox* minOn;
    };
    void setFilter(QLineEdit* edit, QCheckBox* on, const QString* value);
    void setReportRow(int row, const QString* value);
    void setReportCheck(int row, bool checked);
    void enableChannel(const Channel& channel, bool enabled);
    void enableTimeFilter(bool enabled);

    Channel channel1_;
    Channel channel2_;
    QCheckBox* timeFilterOn_;
    QList<QWidget*> timePickers_;
    QCheckBox* limitsCheck_;
    QTableWidget* opttable_;
};
