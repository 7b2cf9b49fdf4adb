// The report of a full logger memory:
// - in the preview through the window's own path: the file opened in the started program, then
//   the report built and its preview shown, timed until the preview is painted and the window
//   idle; typical (about 1 000 records listed) and worst (every one of 524 288 records listed);
// - the worst case of the listing to PDF with exactly 10 000 pages, in a fresh process: the
//   report built and every page written to a file, in seconds of the clock ("cpu_s": of CPU).
// Peak memory of the process is reported as "peak_MB".
#include "bench/FreshProcess.h"
#include "bench/FullMemoryFile.h"
#include "bench/StartedProgram.h"
#include "core/device/ModelCode.h"
#include "core/measure/SessionStore.h"
#include "core/reports/ReportLabels.h"
#include "core/text/Dictionary.h"
#include "report/ReportContent.h"
#include "report/ReportDocument.h"
#include "report/ReportOutput.h"
#include "gui/reports/ReportPage.h"
#include "gui/reports/ReportPreview.h"
#include "gui/reports/ReportSettingsGrid.h"

#include <QAction>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kPdfPages = 10000;

// 20..30 °C in sixteenths, with one record in 512 at 40 °C.
std::uint16_t recordCode(std::size_t k)
{
    return k % 512 == 7 ? 40 * 16 : static_cast<std::uint16_t>(320 + (k * 7) % 160);
}

void fillRecords(QByteArray& bytes)
{
    for (qsizetype k = 0; k + 1 < bytes.size(); k += 2) {
        const std::uint16_t code = recordCode(std::size_t(k / 2));
        bytes[k] = char(code & 0xFF);
        bytes[k + 1] = char(code >> 8);
    }
}

void reportPeak(benchmark::State& state)
{
    state.counters["peak_MB"] = peakRssMB();
}

void openPreview(benchmark::State& state, const QString& upperLimit)
{
    static QTemporaryDir dir;
    static const QString path = fullfile::make(dir.path(), model::kT, fillRecords);
    StartedProgram program(1270, 734, StartedProgram::Settings);
    program.dialogs.path = path;
    program.window().findChild<QAction*>("m_openfile")->trigger();
    if (path.isEmpty() || program.controller.sessions().sessions.empty()) {
        state.SkipWithError("file refused");
        return;
    }
    reports::ReportSettings settings = program.report.grid().settings();
    settings.limits[reports::Upper1] = upperLimit;
    settings.checks[reports::Upper1] = true;
    program.report.grid().setSettings(settings);
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        reports::ReportPreview* preview = program.report.createReport();
        if (!preview) {
            state.SkipWithError("no report");
            return;
        }
        PaintWatch watch(preview);
        if (!runUntilPainted(watch))
            state.SkipWithError("the preview was not painted");
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        state.counters["pages"] = preview->document().pageCount();
        state.counters["rows"] = double(preview->document().content().rows.size());
        preview->close();
    }
    reportPeak(state);
}

void BM_TypicalReportPreview(benchmark::State& state)
{
    openPreview(state, QStringLiteral("35"));
}

void BM_WorstCasePreview(benchmark::State& state)
{
    openPreview(state, QStringLiteral("0"));
}

class NoHid : public HidBackend
{
public:
    std::vector<std::string> enumerate() override { return {}; }
    std::unique_ptr<HidDevice> open(const std::string&) override { return nullptr; }
};

// Four sessions of a "T" logger holding `records` records in all, every one listed.
struct Listing
{
    NoHid hid;
    Dorvat dorvat{hid};
    SessionStore store;
    Dictionary dict;

    explicit Listing(std::size_t records)
    {
        dorvat.typeCode = model::kT;
        dorvat.channelCount = model::channelCount(model::kT);
        dorvat.valueCount = model::valueCount(model::kT, dorvat.channelCount);
        dorvat.period = 60;
        for (std::uint32_t s = 0; s < 4; ++s) {
            const std::size_t count = records / 4 + (s < records % 4 ? 1 : 0);
            QByteArray bytes(qsizetype(count * 2), '\0');
            fillRecords(bytes);
            store.sessions.emplace_back(bytes);
            dorvat.sessionInfo[s].startTime = 1417392000 + s * std::uint32_t(records / 4 * 60 + 3600);
        }
        dorvat.sessionCount = 4;
    }

    reports::ReportDocument document() const
    {
        reports::ReportSettings s = reports::ReportSettings::defaults();
        s.limits[reports::Upper1] = QStringLiteral("0");
        s.checks[reports::Upper1] = true;
        reports::ReportInput in{dorvat, store, dict, s, reports::limitRowLabels(model::kT, dict, {})};
        return reports::ReportDocument(reports::buildReportContent(in).content);
    }
};

// The records that fill exactly kPdfPages pages, from a small report's title pages and rows per page.
std::size_t recordsForPdfPages()
{
    const reports::ReportDocument small = Listing(4000).document();
    return std::size_t(kPdfPages - small.titlePages()) * std::size_t(small.rowsPerPage());
}

// In a fresh process, so that its peak memory is its own: prints "seconds peak_MB pages cpu_seconds".
int writePdfOnce()
{
    QTemporaryDir dir;
    const Listing listing(recordsForPdfPages());
    QElapsedTimer wall;
    const double cpu0 = processCpuMs();
    wall.start();
    const reports::ReportDocument document = listing.document();
    if (!reports::writeReportPdf(document, dir.filePath(QStringLiteral("worst.pdf"))))
        return 1;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double cpuSeconds = (processCpuMs() - cpu0) / 1e3;
    std::printf("%.3f %.1f %d %.3f\n", seconds, peakRssMB(), document.pageCount(), cpuSeconds);
    return 0;
}

void BM_WorstCasePdf(benchmark::State& state)
{
    for (auto _ : state) {
        const auto figures = runFreshProcess({QStringLiteral("pdf")});
        if (!figures || figures->size() != 4) {
            state.SkipWithError("PDF not written");
            break;
        }
        if ((*figures)[2] != kPdfPages)
            state.SkipWithError("not the number of pages asked for");
        state.SetIterationTime((*figures)[0]);
        state.counters["pages"] = (*figures)[2];
        state.counters["peak_MB"] = (*figures)[1];
        state.counters["cpu_s"] = (*figures)[3];
    }
}

} // namespace

BENCHMARK(BM_TypicalReportPreview)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstCasePreview)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstCasePdf)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (argc > 2 && qstrcmp(argv[1], kOnceFlag) == 0 && qstrcmp(argv[2], "pdf") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return writePdfOnce();
    }
    return runGuiBenchmarks(argc, argv);
}
