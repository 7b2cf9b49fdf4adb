#pragma once
// The held sessions as an .xlsx workbook. Column A carries six title lines; each session s takes
// a time column (dates formatted "dd.mm.yy hh:mm:ss", width 18) followed by one column per channel
// ("0.00", width 10), headers in row 1 and record n in row n + 2. Cells without a record stay
// empty, and so do values that are no number. Rows are streamed to the file one after the other,
// so memory stays small whatever the data.
#include "core/files/WorkbookTexts.h"
#include "core/measure/SessionRecords.h"

#include <QString>
#include <cstddef>
#include <functional>

class XlsxWriter
{
public:
    enum class Result { Written, Cancelled, Failed };

    struct Callbacks
    {
        // Rows of records written so far of all of them, every few thousand rows.
        std::function<void(std::size_t done, std::size_t total)> progress;
        // Asked as often; true stops the export and nothing is kept.
        std::function<bool()> cancelled;
    };

    static constexpr double kTitleWidth = 22;
    static constexpr double kTimeWidth = 18;
    static constexpr double kValueWidth = 10;
    static constexpr const char* kTimeFormat = "dd.mm.yy hh:mm:ss";
    static constexpr const char* kValueFormat = "0.00";
    static constexpr std::size_t kRowsPerStep = 4096;

    // Writes the workbook to a temporary file beside `target`, which it replaces only when the
    // workbook is complete: a failure or a cancel leaves an existing target as it was.
    Result write(const QString& target, const WorkbookTexts& texts, const measure::SessionRecords& records,
                 const Callbacks& callbacks = {});

    // Writes the workbook straight to `path` (which may be left half written on failure).
    Result writeFile(const QString& path, const WorkbookTexts& texts, const measure::SessionRecords& records,
                     const Callbacks& callbacks = {});

    // Why the last write failed.
    QString errorString() const { return error_; }

    // The spreadsheet's day number of clock seconds (days since 30 December 1899, wall-clock).
    static double serialDate(std::int64_t clockSeconds);

private:
    QString error_;
};
