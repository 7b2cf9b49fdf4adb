#pragma once
// The held sessions as an .xlsx workbook. Column A carries six title lines; each session s takes
// a time column (dates formatted "dd.mm.yy hh:mm:ss", width 18) followed by one column per channel
// ("0.00", width 10), headers in row 1 and record n in row n + 2. Cells without a record stay
// empty, and so do values that are no number. Rows are streamed to the file one after the other,
// so memory stays small whatever the data.
#include "core/files/FileProblem.h"
#include "core/files/WorkbookTexts.h"
#include "core/measure/SessionRecords.h"

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <functional>

class OutputFile;
class QIODevice;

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

    // Builds the workbook in an unnamed scratch file of the temporary folder, then writes it
    // through OutputFile: a failure or a cancel, up to the moment the target is replaced, leaves an
    // existing target as it was and no file behind. The library's own messages are silenced; its
    // errors become a cause in problem().
    Result write(const QString& target, const WorkbookTexts& texts, const measure::SessionRecords& records,
                 const Callbacks& callbacks = {});
    // The same into an open OutputFile, which the caller commits (or drops).
    Result writeTo(OutputFile& out, const WorkbookTexts& texts, const measure::SessionRecords& records,
                   const Callbacks& callbacks = {});
    // The same onto an open stream (standard output, say), which the caller flushes; failures
    // call it `name`. Nothing is made in any folder on the way.
    Result writeTo(QIODevice& stream, const QString& name, const WorkbookTexts& texts,
                   const measure::SessionRecords& records, const Callbacks& callbacks = {});

    // Why the last write failed: "cannot write NAME: cause" in English, and the cause.
    QString errorString() const { return error_; }
    const FileProblem& problem() const { return problem_; }

    // The spreadsheet's day number of clock seconds (days since 30 December 1899, wall-clock).
    static double serialDate(std::int64_t clockSeconds);

private:
    // Builds the workbook and hands its bytes to `put` in pieces; `putProblem` says why put failed.
    Result buildAndCopy(const std::function<bool(QByteArrayView)>& put, const std::function<FileProblem()>& putProblem,
                        const WorkbookTexts& texts, const measure::SessionRecords& records,
                        const Callbacks& callbacks);
    Result build(const QString& path, const WorkbookTexts& texts, const measure::SessionRecords& records,
                 const Callbacks& callbacks);
    Result failed(FileProblem problem);

    QString error_;
    FileProblem problem_;
};
