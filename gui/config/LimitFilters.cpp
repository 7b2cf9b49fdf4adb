/*
 * Finds the filter and report widgets by object name once and keeps a null pointer for any that is
 * missing, so every setter checks its widget before use. applyLimits copies each side of the
 * logger's limits into the max or min filters of channel 1 and, depending on the alarm kind,
 * channel 2, then fills the limit rows of the report option table from reports::loggerLimitRows.
 * applyFilterLocks decides what stays editable: no alarm unlocks everything, while any alarm
 * variant locks the value filters and also locks the time filter when the logger holds a limit.
 */
#include "gui/config/LimitFilters.h"

#include "core/reports/ReportInputs.h"
#include "core/reports/ReportSettings.h"
#include "gui/app/GridLook.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Returns nullptr when no child of that type and name exists; the callers keep that null.
template<typename T>
T* find(QWidget& window, const char* name)
{
    return window.findChild<T*>(QLatin1String(name));
}

} // namespace

LimitFilters::LimitFilters(QWidget& window)
    : channel1_{find<QLineEdit>(window, "FilterYMax"), find<QCheckBox>(window, "Filter1Max"),
                find<QLineEdit>(window, "FilterYMin"), find<QCheckBox>(window, "Filter1Min")}
    , channel2_{find<QLineEdit>(window, "FilterYMax2"), find<QCheckBox>(window, "Filter2Max"),
                find<QLineEdit>(window, "FilterYMin2"), find<QCheckBox>(window, "Filter2Min")}
    , timeFilterOn_(find<QCheckBox>(window, "FilterDataCheck"))
    , limitsCheck_(find<QCheckBox>(window, "LimitsCheck"))
    , opttable_(find<QTableWidget>(window, "opttable"))
{
    // Only pickers that were found are added, so timePickers_ holds no nulls and enableTimeFilter
    // needs no check.
    for (const char* name : {"FilterXMinDate", "FilterXMinTime", "FilterXMaxDate", "FilterXMaxTime"}) {
        if (QWidget* picker = find<QWidget>(window, name))
            timePickers_ << picker;
    }
}

// A null value clears the text and unticks the box; a non-null one fills the text and ticks it.
// Either widget may be missing.
void LimitFilters::setFilter(QLineEdit* edit, QCheckBox* on, const QString* value)
{
    if (edit)
        edit->setText(value ? *value : QString());
    if (on)
        on->setChecked(value != nullptr);
}

void LimitFilters::setReportRow(int row, const QString* value)
{
    // A row past the end, or a table without the value column, is skipped without a message.
    if (!opttable_ || row >= opttable_->rowCount() || opttable_->columnCount() <= reports::kValueColumn)
        return;
    gridlook::itemAt(*opttable_, row, reports::kValueColumn)->setText(value ? *value : QString());
    setReportCheck(row, value != nullptr);
}

void LimitFilters::setReportCheck(int row, bool checked)
{
    if (!opttable_ || row >= opttable_->rowCount())
        return;
    gridlook::itemAt(*opttable_, row, reports::kCheckColumn)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// With no alarm, the filters and report rows keep whatever they held.
void LimitFilters::applyLimits(const loggerlimits::View& view, AlarmKind alarm)
{
    if (alarm == AlarmKind::None)
        return;
    // Binds one limit side to the widgets it fills, so high and low run through the same loop.
    struct Side
    {
        const loggerlimits::Side& limits;
        QLineEdit* edit1;
        QCheckBox* on1;
        QLineEdit* edit2;
        QCheckBox* on2;
    };
    const Side sides[] = {
        {view.high, channel1_.max, channel1_.maxOn, channel2_.max, channel2_.maxOn},
        {view.low, channel1_.min, channel1_.minOn, channel2_.min, channel2_.minOn},
    };
    for (const Side& s : sides) {
        // An unset temperature passes null, which clears and unticks that filter.
        const QString* temperature = s.limits.temperatureSet ? &s.limits.temperature : nullptr;
        setFilter(s.edit1, s.on1, temperature);
        // Any other alarm kind leaves the channel 2 filters as they were.
        if (alarm == AlarmKind::TwoPt) {
            // One pair of limits watches both thermometers.
            setFilter(s.edit2, s.on2, temperature);
        } else if (alarm == AlarmKind::RHT) {
            setFilter(s.edit2, s.on2, s.limits.humiditySet ? &s.limits.humidity : nullptr);
        }
    }
    // The report rows the same way the command line fills them from a data file.
    const auto rows = reports::loggerLimitRows(view, alarm);
    for (int slot = 0; slot < reports::kLimitSlots; ++slot) {
        // A slot without a row leaves its report row untouched. setReportRow ticks the row only
        // because the text is set, and the next call then replaces that tick with row->on.
        if (const auto& row = rows[static_cast<std::size_t>(slot)]) {
            setReportRow(reports::limitRow(slot), &row->text);
            setReportCheck(reports::limitRow(slot), row->on);
        }
    }
}

void LimitFilters::enableChannel(const Channel& channel, bool enabled)
{
    // Each pointer is cast to QWidget* so the braced list has a single element type.
    for (QWidget* w : {static_cast<QWidget*>(channel.max), static_cast<QWidget*>(channel.maxOn),
                       static_cast<QWidget*>(channel.min), static_cast<QWidget*>(channel.minOn)}) {
        if (w)
            w->setEnabled(enabled);
    }
}

void LimitFilters::enableTimeFilter(bool enabled)
{
    for (QWidget* picker : timePickers_)
        picker->setEnabled(enabled);
    if (timeFilterOn_)
        timeFilterOn_->setEnabled(enabled);
}

bool LimitFilters::applyFilterLocks(const loggerlimits::View& view, AlarmKind alarm)
{
    // Returning false tells the caller that no chart limit lines need redrawing.
    if (alarm == AlarmKind::None) {
        enableChannel(channel1_, true);
        enableChannel(channel2_, true);
        enableTimeFilter(true);
        if (timeFilterOn_)
            timeFilterOn_->setChecked(false);
        return false;
    }
    enableChannel(channel1_, false);
    enableChannel(channel2_, false);
    // With limits in the logger, the whole recording is judged against them.
    const bool limited = view.anySet();
    enableTimeFilter(!limited);
    if (timeFilterOn_)
        timeFilterOn_->setChecked(limited);
    // Ticked for every alarm variant, whether or not any limit is set.
    setReportCheck(reports::kTimeCheckRow, true);
    if (limitsCheck_)
        limitsCheck_->setChecked(true);
    return true;
}
