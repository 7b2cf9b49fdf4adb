// The report of a full logger memory (524 288 records of a "T" logger): ready in the preview with
// about 1 000 records listed, and the worst case with every record listed, opened in the preview
// and written to PDF. Peak memory of the process is reported as "peak_MB".
#include "bench/GuiBenchMain.h"
#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/measure/SessionStore.h"
#include "core/reports/ReportLabels.h"
#include "core/text/Dictionary.h"
#include "report/ReportContent.h"
#include "report/ReportDocument.h"
#include "report/ReportOutput.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr std::size_t kRecords = 524288;

class NoHid : public HidBackend
{
public:
    std::vector<std::string> enumerate() override { return {}; }
    std::unique_ptr<HidDevice> open(const std::string&) override { return nullptr; }
};

struct FullMemory
{
    NoHid hid;
    Dorvat dorvat{hid};
    SessionStore store;

    FullMemory()
    {
        dorvat.typeCode = 1;
        dorvat.channelCount = model::channelCount(1);
        dorvat.valueCount = model::valueCount(1, dorvat.channelCount);
        dorvat.period = 60;
        const std::size_t recordBytes = 2 * dorvat.valueCount;
        const std::size_t perSession = kRecords / 4;
        for (std::uint32_t s = 0; s < 4; ++s) {
            QByteArray bytes(static_cast<qsizetype>(perSession * recordBytes), '\0');
            for (std::size_t k = 0; k < perSession; ++k) {
                // 20..30 °C in sixteenths, with one record in 512 at 40 °C.
                const std::uint16_t code = k % 512 == 7 ? 40 * 16 : static_cast<std::uint16_t>(320 + (k * 7) % 160);
                bytes[static_cast<qsizetype>(k * recordBytes)] = static_cast<char>(code & 0xFF);
                bytes[static_cast<qsizetype>(k * recordBytes + 1)] = static_cast<char>(code >> 8);
            }
            store.sessions.emplace_back(bytes);
            dorvat.sessionInfo[s].startTime = 1417392000 + s * static_cast<std::uint32_t>(perSession * 60 + 3600);
        }
        dorvat.sessionCount = 4;
    }
};

FullMemory& memory()
{
    static FullMemory m;
    return m;
}

reports::ReportContent build(const QString& upperLimit)
{
    static const Dictionary dict;
    reports::ReportSettings s = reports::ReportSettings::defaults();
    s.limits[reports::Upper1] = upperLimit;
    s.checks[reports::Upper1] = true;
    reports::ReportInput in{memory().dorvat, memory().store, dict, s, reports::limitRowLabels(1, dict, {})};
    return reports::buildReportContent(in).content;
}

// What the preview does before it is shown: build, lay out, paint the first page on screen.
void openPreview(benchmark::State& state, const QString& upperLimit)
{
    QImage screen(800, 1131, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const reports::ReportDocument document(build(upperLimit));
        QCPPainter painter(&screen); // the page painter draws the charts through it
        painter.scale(800.0 / reports::ReportDocument::kPageWidth, 800.0 / reports::ReportDocument::kPageWidth);
        document.paintPage(painter, 0);
        document.paintPage(painter, document.pageCount() - 1);
        state.counters["pages"] = document.pageCount();
        state.counters["rows"] = static_cast<double>(document.content().rows.size());
    }
}

void reportPeak(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_TypicalReportPreview(benchmark::State& state)
{
    openPreview(state, QStringLiteral("35"));
    reportPeak(state);
}

void BM_WorstCasePreview(benchmark::State& state)
{
    openPreview(state, QStringLiteral("0"));
    reportPeak(state);
}

void BM_WorstCasePdf(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        const reports::ReportDocument document(build(QStringLiteral("0")));
        if (!reports::writeReportPdf(document, dir.filePath(QStringLiteral("worst.pdf"))))
            state.SkipWithError("PDF not written");
        state.counters["pages"] = document.pageCount();
    }
    reportPeak(state);
}

} // namespace

BENCHMARK(BM_TypicalReportPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstCasePreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstCasePdf)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
