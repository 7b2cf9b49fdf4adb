#pragma once
// What the held data says for a report, worked out the same way for the window (after a download
// or an opened file) and for the command line: the time range of the samples, and for loggers
// with alarm limits the limit rows 6..9 with their check boxes and the ticked time window.
// Both build the report's settings with reportSettingsOver(), so both judge the same data alike.
#include "core/config/AlarmKind.h"
#include "core/reports/ReportSettings.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class Dorvat;
class SessionStore;

namespace loggerlimits {
struct View;
}

namespace reports {

// One limit row as the logger's own limits fill it.
struct LoggerLimitRow
{
    QString text;
    bool on = false;
};

// Rows 6..11 from an alarm logger's limits; a row left alone is empty. A limit set in the logger
// becomes a ticked row; an unset one an empty, unticked row. "2Pt": one pair watches both
// thermometers. "RHT" without a humidity limit: the humidity row repeats the temperature text,
// unticked.
std::array<std::optional<LoggerLimitRow>, kLimitSlots> loggerLimitRows(const loggerlimits::View& view, AlarmKind alarm);

struct DataReportInputs
{
    std::optional<std::int64_t> first; // first and last sample time, nothing without data
    std::optional<std::int64_t> last;
    bool alarmLogger = false;
    bool alarmLimitSet = false; // the logger holds a limit: its whole recording is judged
    std::array<std::optional<LoggerLimitRow>, kLimitSlots> limitRows;
};

DataReportInputs dataReportInputs(const Dorvat& dorvat, const SessionStore& store);

// The settings a report is built with, from `base` (the window's grid, or report.ini on the
// command line) and the data: what the window's grid locks comes from the logger (an alarm
// logger's limit rows; once it holds a limit, its time window, ticked and spanning the data;
// every alarm logger's time window box is ticked); everything else is `base`'s. A time window
// that is not ticked gets the data's ends, as the grid shows them once the data arrived.
ReportSettings reportSettingsOver(ReportSettings base, const DataReportInputs& inputs);

// report.ini's settings and pressure symbol, as the window's grid starts with them: a missing file
// gives the empty grid and "P", a missing key its default. Nothing when the file is there but
// cannot be read.
struct IniReportSettings
{
    ReportSettings settings;
    QString pressureSymbol = QStringLiteral("P");
    bool exists = false;
};
// Nothing when the file is there but cannot be read; `error` then says which file and why.
std::optional<IniReportSettings> readReportIni(const QString& path, QString* error = nullptr);

} // namespace reports
