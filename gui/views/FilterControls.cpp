/*
 * Turns the filter panel's controls into a RecordFilter and writes a time span back into its date
 * and time pickers. Each of the three channels has a max and a min check box, each with its own
 * edit. readBounds reads these into the filter's upper and lower bounds, and read adds the time
 * window when FilterDataCheck is checked. Both read paths fail as a whole on the first checked
 * bound that does not convert.
 */
#include "gui/views/FilterControls.h"

#include "core/measure/SessionTiming.h"
#include "gui/monitor/MainFormUi.h"

#include <QLocale>
#include <QSignalBlocker>
#include <QTimeZone>

namespace filtercontrols {

namespace {

struct ChannelControls
{
    QCheckBox* maxOn;
    QLineEdit* max;
    QCheckBox* minOn;
    QLineEdit* min;
};

std::array<ChannelControls, 3> channelControls(const Ui::TMainForm& ui)
{
    // The rows are channels 0..2; the first channel's edits carry no number in their names.
    return {{{ui.Filter1Max, ui.FilterYMax, ui.Filter1Min, ui.FilterYMin},
             {ui.Filter2Max, ui.FilterYMax2, ui.Filter2Min, ui.FilterYMin2},
             {ui.Filter3Max, ui.FilterYMax3, ui.Filter3Min, ui.FilterYMin3}}};
}

// True when the bound is unchecked or converts.
bool readBound(const QCheckBox* on, const QLineEdit* edit, std::optional<double>& out)
{
    if (!on->isChecked())
        return true;
    bool ok = false;
    // The number is read in the current locale's format after trimming spaces; an empty text fails
    // to convert.
    const double value = QLocale().toDouble(edit->text().trimmed(), &ok);
    if (!ok)
        return false;
    out = value;
    return true;
}

} // namespace

std::optional<RecordFilter> readBounds(const Ui::TMainForm& ui, std::size_t channels)
{
    RecordFilter filter;
    const auto controls = channelControls(ui);
    // Only as many channels as the data have, and at most three, are read; the bounds of the
    // others stay unset.
    for (std::size_t c = 0; c < std::min<std::size_t>(channels, controls.size()); ++c) {
        const ChannelControls& cc = controls[c];
        if (!readBound(cc.maxOn, cc.max, filter.channels[c].upper) || !readBound(cc.minOn, cc.min, filter.channels[c].lower))
            return std::nullopt;
    }
    return filter;
}

std::optional<RecordFilter> read(const Ui::TMainForm& ui, std::size_t channels)
{
    std::optional<RecordFilter> filter = readBounds(ui, channels);
    if (filter && ui.FilterDataCheck->isChecked()) {
        // The window is set only after the bounds were read; with the box unchecked, windowStart
        // and windowEnd keep RecordFilter's defaults.
        filter->windowStart = pickerSeconds(ui.FilterXMinDate->date(), ui.FilterXMinTime->time());
        filter->windowEnd = pickerSeconds(ui.FilterXMaxDate->date(), ui.FilterXMaxTime->time());
    }
    return filter;
}

std::int64_t pickerSeconds(const QDate& date, const QTime& time)
{
    // Wall-clock fields read as UTC: clock seconds, whatever the machine's zone.
    return QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
}

void setWindow(Ui::TMainForm& ui, std::int64_t first, std::int64_t last)
{
    const QDateTime start = measure::clockDateTime(first);
    const QDateTime end = measure::clockDateTime(last);
    // Date and time pickers each take both parts, and each is silenced so that setting it fires
    // none of its change signals.
    for (QDateTimeEdit* picker : {static_cast<QDateTimeEdit*>(ui.FilterXMinDate), static_cast<QDateTimeEdit*>(ui.FilterXMinTime)}) {
        const QSignalBlocker block(picker);
        picker->setDate(start.date());
        picker->setTime(start.time());
    }
    for (QDateTimeEdit* picker : {static_cast<QDateTimeEdit*>(ui.FilterXMaxDate), static_cast<QDateTimeEdit*>(ui.FilterXMaxTime)}) {
        const QSignalBlocker block(picker);
        picker->setDate(end.date());
        picker->setTime(end.time());
    }
}

} // namespace filtercontrols
