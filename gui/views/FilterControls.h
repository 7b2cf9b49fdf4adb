#pragma once
// Reads the filter panel of "Таблица": the six channel bounds with their check boxes and the time
// window. The state lives in the controls alone.
#include "gui/views/RecordFilter.h"

#include <QDate>
#include <QTime>
#include <optional>

namespace Ui {
class TMainForm;
}

namespace filtercontrols {

// The checked value bounds of `channels` channels; nothing when a checked bound is not a number
// in the locale's format.
std::optional<RecordFilter> readBounds(const Ui::TMainForm& ui, std::size_t channels = 3);
// Bounds and, while FilterDataCheck is checked, the time window.
std::optional<RecordFilter> read(const Ui::TMainForm& ui, std::size_t channels);

// Clock seconds of a date picker's date at a time picker's time of day.
std::int64_t pickerSeconds(const QDate& date, const QTime& time);

// Sets the four window pickers to `first` .. `last` (clock seconds).
void setWindow(Ui::TMainForm& ui, std::int64_t first, std::int64_t last);

} // namespace filtercontrols
