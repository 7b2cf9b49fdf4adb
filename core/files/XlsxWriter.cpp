#include "core/files/XlsxWriter.h"

#include "core/files/TemporaryTarget.h"
#include "core/files/ZipDirectory.h"

#include <QFile>
#include <cmath>
#include <cstdio>
#include <vector>
#include <xlsxwriter.h>

namespace {

constexpr double kSecondsPerDay = 86400;
// Day number of 1 January 1970.
constexpr double kUnixEpochDay = 25569;
// Spreadsheets know no date after 31 December 9999.
constexpr double kLastDay = 2958466;
// Rows 1 to 6 of column A hold the titles.
constexpr lxw_row_t kTitleRows = 6;
// The one sheet's part in the workbook file.
const QString kSheetPart = QStringLiteral("xl/worksheets/sheet1.xml");

// Frees a workbook that is dropped without writing its file.
struct WorkbookGuard
{
    lxw_workbook* workbook;
    ~WorkbookGuard()
    {
        if (workbook)
            lxw_workbook_free(workbook);
    }
    lxw_workbook* release()
    {
        lxw_workbook* w = workbook;
        workbook = nullptr;
        return w;
    }
};

class SheetWriter
{
public:
    explicit SheetWriter(lxw_worksheet* sheet) : sheet_(sheet) {}

    void text(lxw_row_t row, lxw_col_t column, const QString& value)
    {
        if (value.isEmpty() || error_ != LXW_NO_ERROR)
            return;
        keep(worksheet_write_string(sheet_, row, column, value.toUtf8().constData(), nullptr));
    }
    void number(lxw_row_t row, lxw_col_t column, double value, lxw_format* format)
    {
        if (error_ == LXW_NO_ERROR)
            keep(worksheet_write_number(sheet_, row, column, value, format));
    }
    void columns(lxw_col_t first, lxw_col_t last, double width, lxw_format* format)
    {
        if (error_ == LXW_NO_ERROR)
            keep(worksheet_set_column(sheet_, first, last, width, format));
    }
    lxw_error error() const { return error_; }

private:
    void keep(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            error_ = error;
    }

    lxw_worksheet* sheet_;
    lxw_error error_ = LXW_NO_ERROR;
};

} // namespace

double XlsxWriter::serialDate(std::int64_t clockSeconds)
{
    return static_cast<double>(clockSeconds) / kSecondsPerDay + kUnixEpochDay;
}

XlsxWriter::Result XlsxWriter::write(const QString& target, const WorkbookTexts& texts,
                                     const measure::SessionRecords& records, const Callbacks& callbacks)
{
    TemporaryTarget file(target);
    if (!file.create()) {
        error_ = file.errorString();
        return Result::Failed;
    }
    const Result result = writeFile(file.path(), texts, records, callbacks);
    if (result != Result::Written)
        return result;
    if (!file.commit()) {
        error_ = file.errorString();
        return Result::Failed;
    }
    return Result::Written;
}

XlsxWriter::Result XlsxWriter::writeFile(const QString& path, const WorkbookTexts& texts,
                                         const measure::SessionRecords& records, const Callbacks& callbacks)
{
    error_.clear();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    WorkbookGuard guard{workbook_new_opt(name.constData(), &options)};
    lxw_worksheet* sheet = guard.workbook ? workbook_add_worksheet(guard.workbook, nullptr) : nullptr;
    if (!sheet) {
        error_ = QStringLiteral("cannot start the workbook");
        return Result::Failed;
    }
    lxw_format* timeFormat = workbook_add_format(guard.workbook);
    lxw_format* valueFormat = workbook_add_format(guard.workbook);
    format_set_num_format(timeFormat, kTimeFormat);
    format_set_num_format(valueFormat, kValueFormat);

    const std::size_t sessions = records.sessionCount();
    const std::size_t channels = records.channelCount();
    const auto timeColumn = [channels](std::size_t s) { return static_cast<lxw_col_t>(s * (channels + 1) + 1); };

    // Streaming rows: the column layout goes first, then the rows in order.
    SheetWriter out(sheet);
    out.columns(0, 0, kTitleWidth, nullptr);
    for (std::size_t s = 0; s < sessions; ++s) {
        out.columns(timeColumn(s), timeColumn(s), kTimeWidth, timeFormat);
        if (channels > 0)
            out.columns(timeColumn(s) + 1, static_cast<lxw_col_t>(timeColumn(s) + channels), kValueWidth, valueFormat);
    }

    out.text(0, 0, texts.titles[0]);
    for (std::size_t s = 0; s < sessions; ++s) {
        out.text(0, timeColumn(s), texts.timeHeader + QLatin1Char(' ') + QString::number(s));
        for (std::size_t c = 0; c < channels; ++c)
            out.text(0, static_cast<lxw_col_t>(timeColumn(s) + 1 + c),
                     c < static_cast<std::size_t>(texts.channelHeaders.size()) ? texts.channelHeaders[qsizetype(c)]
                                                                              : QString());
    }

    const std::size_t longest = records.longestSession();
    const std::size_t rows = std::max<std::size_t>(longest, kTitleRows - 1);
    std::vector<float> values(channels);
    for (std::size_t n = 0; n < rows; ++n) {
        if (n % kRowsPerStep == 0) {
            if (callbacks.cancelled && callbacks.cancelled())
                return Result::Cancelled;
            if (callbacks.progress)
                callbacks.progress(std::min(n, longest), longest);
        }
        const auto row = static_cast<lxw_row_t>(n + 1);
        if (row < kTitleRows)
            out.text(row, 0, texts.titles[row]);
        for (std::size_t s = 0; s < sessions; ++s) {
            if (n >= records.recordCount(s))
                continue;
            const double day = serialDate(records.clockTime(s, n));
            if (day < kLastDay)
                out.number(row, timeColumn(s), day, timeFormat);
            records.values(s, n, values);
            for (std::size_t c = 0; c < channels; ++c) {
                if (std::isfinite(values[c]))
                    out.number(row, static_cast<lxw_col_t>(timeColumn(s) + 1 + c), values[c], valueFormat);
            }
        }
        if (out.error() != LXW_NO_ERROR)
            break;
    }
    if (out.error() != LXW_NO_ERROR) {
        error_ = QString::fromUtf8(lxw_strerror(out.error()));
        return Result::Failed;
    }
    if (callbacks.cancelled && callbacks.cancelled())
        return Result::Cancelled;
    if (callbacks.progress)
        callbacks.progress(longest, longest);

    // The library writes the sheet's rows to a temporary file and ignores failed writes there
    // (a full temporary folder); its error flag tells, and the finished file must hold them all.
    FILE* rowsFile = sheet->optimize_tmpfile;
    const long rowBytes = rowsFile && std::fflush(rowsFile) == 0 && !std::ferror(rowsFile) ? std::ftell(rowsFile) : -1;
    if (rowBytes < 0) {
        error_ = QStringLiteral("cannot write the temporary sheet data");
        return Result::Failed;
    }
    const lxw_error closed = workbook_close(guard.release());
    if (closed != LXW_NO_ERROR) {
        error_ = QString::fromUtf8(lxw_strerror(closed));
        return Result::Failed;
    }
    const std::optional<std::uint64_t> sheetSize = zipMemberSize(path, kSheetPart);
    if (!sheetSize || *sheetSize < std::uint64_t(rowBytes)) {
        error_ = QStringLiteral("the workbook file was not written completely");
        return Result::Failed;
    }
    return Result::Written;
}
