// One online sample in the main window with a full memory already downloaded onto the charts
// (524 288 points of a "T" logger): the readCurrent exchange with the virtual logger, the
// conversion, the new table row and labels, the point appended through the window's own live path
// onto Chart1's series, the rescale, the replot and the events that paint it. The live points must
// keep up with a 1 s tick.
#include "bench/GuiBenchMain.h"
#include "core/device/Dorvat.h"
#include "gui/app/AppSettings.h"
#include "gui/app/TMainForm.h"
#include "gui/wiring/AppController.h"
#include "gui/monitor/ConnectionMonitor.h"
#include "gui/monitor/OnlineMode.h"
#include "gui/views/ChartPanel.h"
#include "gui/views/DataViews.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

namespace {

// A "T" logger's 2-byte records fill the 1 MiB ring with this many points.
constexpr std::uint32_t kFullMemoryPoints = 0x100000 / 2;
constexpr std::uint32_t kStart = 1700000000;

void BM_OnlineSampleFullChart(benchmark::State& state)
{
    auto logger = std::make_shared<VirtualLogger>();
    logger->setRequestLogging(false);
    logger->addSessionAt(0, kStart, kFullMemoryPoints);
    VirtualHidBackend backend(false);
    backend.addLogger(logger);
    QTemporaryDir lockDir;
    TMainForm window{AppSettings{}};
    window.resize(1280, 900);
    window.show();
    window.findChild<QTabWidget*>("PageControl1")->setCurrentWidget(window.findChild<QWidget*>("TabSheet3"));
    window.timer1()->stop();
    AppController controller(window, backend, lockDir.path());
    controller.monitor().monitorTick();
    controller.downloadSessions();
    QCustomPlot* chart1 = controller.views().charts().chart(ChartPanel::Top);
    if (!controller.monitor().isConnected() || chart1->graphCount() == 0
        || chart1->graph(0)->dataCount() < int(kFullMemoryPoints)) {
        state.SkipWithError("full memory not on the chart");
        return;
    }
    logger->setState(Dorvat::StateOn);
    controller.monitor().monitorTick();
    controller.online().switchOnline(true);

    for (auto _ : state) {
        logger->advance(10);
        controller.device().loggerClock = logger->clock();
        controller.online().takeOnlineSample();
        QCoreApplication::processEvents(); // the queued replot
    }
    state.counters["rows"] = controller.online().rowCount();
    state.counters["points"] = chart1->graph(0)->dataCount();
}

} // namespace

BENCHMARK(BM_OnlineSampleFullChart)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
