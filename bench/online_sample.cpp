// One online sample with a full memory already on the chart: the readCurrent exchange with the
// virtual logger, the conversion, the new table row and labels, the point appended to a series of
// 524 288 points, the rescale and the replot. The live points must keep up with a 1 s tick.
#include "bench/GuiBenchMain.h"
#include "core/device/Dorvat.h"
#include "gui/app/AppSettings.h"
#include "gui/app/TMainForm.h"
#include "gui/monitor/AppController.h"
#include "gui/monitor/ConnectionMonitor.h"
#include "gui/monitor/LiveChartSink.h"
#include "gui/monitor/OnlineMode.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

namespace {

// A "T" logger's 2-byte records fill the 1 MiB ring with this many points.
constexpr int kFullMemoryPoints = 0x100000 / 2;
constexpr double kStart = 1700000000;

// The charts' side as the main chart does it: one graph per channel, X in clock seconds.
class PlotSink : public LiveChartSink
{
public:
    explicit PlotSink(QCustomPlot& plot) : plot_(plot) {}
    bool hasDownloadedCurve() const override { return plot_.graph(0)->dataCount() > 1; }
    void appendPoint(int channel, double x, double value) override { plot_.graph(channel)->addData(x, value); }
    void afterSample(bool autoScale) override
    {
        if (autoScale)
            plot_.rescaleAxes();
        plot_.replot(QCustomPlot::rpImmediateRefresh);
    }

private:
    QCustomPlot& plot_;
};

void BM_OnlineSampleFullChart(benchmark::State& state)
{
    auto logger = std::make_shared<VirtualLogger>();
    logger->setRequestLogging(false);
    VirtualHidBackend backend(false);
    backend.addLogger(logger);
    QTemporaryDir lockDir;
    TMainForm window{AppSettings{}};
    window.timer1()->stop();
    AppController controller(window, backend, lockDir.path());
    logger->setState(Dorvat::StateOn);
    controller.monitor().monitorTick();

    QCustomPlot plot;
    plot.resize(1200, 500);
    plot.addGraph();
    QVector<double> xs(kFullMemoryPoints), ys(kFullMemoryPoints);
    for (int i = 0; i < kFullMemoryPoints; ++i) {
        xs[i] = kStart + 10.0 * i;
        ys[i] = 20 + 5 * std::sin(i / 8640.0 * 6.2832);
    }
    plot.graph(0)->setData(xs, ys, true);
    plot.show();
    plot.replot(QCustomPlot::rpImmediateRefresh);
    PlotSink sink(plot);
    controller.online().setChartSink(&sink);

    for (auto _ : state) {
        logger->advance(10);
        controller.device().loggerClock = logger->clock();
        controller.online().takeOnlineSample();
    }
    state.counters["rows"] = controller.online().rowCount();
}

} // namespace

BENCHMARK(BM_OnlineSampleFullChart)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
