// Exporting a full logger memory to a workbook (524 288 "T" records, 262 144 "RHT" records), timed
// against bare workbook library calls writing the same cells in the same run. Counters: bare_s
// (the library alone), ratio (export / bare) and peak_MB (the process's peak resident memory).
#include "bench/FullMemory.h"
#include "bench/PeakMemory.h"
#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/files/WorkbookTexts.h"
#include "core/files/XlsxWriter.h"
#include "core/measure/SessionRecords.h"
#include "core/measure/SessionStore.h"
#include "core/text/Dictionary.h"
#include "sim/VirtualHidBackend.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>
#include <xlsxwriter.h>

namespace {

// The same cells through the library alone, their values computed beforehand.
void writeBare(const char* path, const WorkbookTexts& texts, const std::vector<double>& times,
               const std::vector<double>& values, std::size_t channels)
{
    // Constant-memory mode flushes each row to disk once a later row is begun, so cells have to
    // arrive in row order. The loop below writes them that way: headers in row 0, then one row per
    // record.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path, &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* timeFormat = workbook_add_format(workbook);
    lxw_format* valueFormat = workbook_add_format(workbook);
    format_set_num_format(timeFormat, XlsxWriter::kTimeFormat);
    format_set_num_format(valueFormat, XlsxWriter::kValueFormat);
    // The column layout is the title in column 0, the time in column 1 and the channels from
    // column 2 on. With 2 channels, the value format covers columns 2 to 1 + 2 = 3.
    worksheet_set_column(sheet, 0, 0, XlsxWriter::kTitleWidth, nullptr);
    worksheet_set_column(sheet, 1, 1, XlsxWriter::kTimeWidth, timeFormat);
    worksheet_set_column(sheet, 2, lxw_col_t(1 + channels), XlsxWriter::kValueWidth, valueFormat);
    worksheet_write_string(sheet, 0, 0, texts.titles[0].toUtf8().constData(), nullptr);
    worksheet_write_string(sheet, 0, 1, texts.timeHeader.toUtf8().constData(), nullptr);
    for (std::size_t c = 0; c < channels; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(2 + c), texts.channelHeaders[qsizetype(c)].toUtf8().constData(), nullptr);
    for (std::size_t n = 0; n < times.size(); ++n) {
        const lxw_row_t row = lxw_row_t(n + 1);
        // Only rows 1 to 5 get a title cell in column 0 here. Together with titles[0] in row 0,
        // that is the first six title lines, one per row.
        if (row < 6)
            worksheet_write_string(sheet, row, 0, texts.titles[row].toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, row, 1, times[n], timeFormat);
        for (std::size_t c = 0; c < channels; ++c)
            worksheet_write_number(sheet, row, lxw_col_t(2 + c), values[n * channels + c], valueFormat);
    }
    // Closing writes the workbook out and frees it, so the file's final write is counted in the
    // bare time.
    workbook_close(workbook);
}

void BM_ExportFullMemory(benchmark::State& state)
{
    // The benchmark argument is the model code, either model::kT or model::kRHT, and it picks
    // which full memory is built.
    const FullMemory data(std::uint8_t(state.range(0)));
    const Dictionary dict;
    const WorkbookTexts texts = workbookTexts(data.dorvat, dict, {QStringLiteral("Документ 1")}, QStringLiteral("P"));
    const measure::SessionRecords records(data.dorvat, data.store);
    // Only session 0 is exported. The times and values are computed here, outside the timed loop,
    // so the bare writer measures library calls alone.
    const std::size_t rows = records.recordCount(0);
    const std::size_t channels = records.channelCount();
    std::vector<double> times(rows);
    // The values are flattened record by record. With 2 channels, record 3's channels land at
    // indices 6 and 7.
    std::vector<double> values(rows * channels);
    std::vector<float> record(channels);
    for (std::size_t n = 0; n < rows; ++n) {
        times[n] = XlsxWriter::serialDate(records.clockTime(0, n));
        records.values(0, n, record);
        for (std::size_t c = 0; c < channels; ++c)
            values[n * channels + c] = record[c];
    }

    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("export.xlsx"));
    const QByteArray bare = QFile::encodeName(dir.filePath(QStringLiteral("bare.xlsx")));
    double bareSeconds = 0;
    double ourSeconds = 0;
    // Each iteration times the bare write and then the export. Only the export's time is reported
    // as the iteration time under UseManualTime, while the bare time is summed separately for the
    // counters.
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        writeBare(bare.constData(), texts, times, values, channels);
        const auto t1 = std::chrono::steady_clock::now();
        XlsxWriter writer;
        if (writer.write(ours, texts, records) != XlsxWriter::Result::Written)
            state.SkipWithError("export failed");
        const auto t2 = std::chrono::steady_clock::now();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        ourSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    // These are averages over the 3 iterations. For example, bare totals of 1.5 s and export
    // totals of 3.0 s give bare_s 0.5 and ratio 2.0.
    state.counters["bare_s"] = bareSeconds / double(state.iterations());
    state.counters["ratio"] = ourSeconds / bareSeconds;
    state.counters["peak_MB"] = peakRssMB();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ExportFullMemory)
    ->Arg(model::kT)
    ->Arg(model::kRHT)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
