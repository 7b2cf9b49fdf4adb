// A full 1 MiB memory downloaded from the virtual logger through the window's GetData handler,
// with the main window shown offscreen: Timer1 stopped and restarted around every exchange, events
// processed before every chunk, the gauge and the session list updated. Beside it the headless
// download of the same memory, so the window's cost per exchange can be read against the core's.
#include "bench/GuiBenchMain.h"
#include "core/device/Dorvat.h"
#include "core/device/PauseSeam.h"
#include "core/measure/SessionDownload.h"
#include "gui/app/AppSettings.h"
#include "gui/app/TMainForm.h"
#include "gui/wiring/AppController.h"
#include "gui/monitor/ConnectionMonitor.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr std::uint32_t kStart = 1700000000;
constexpr std::uint32_t kRingBytes = 0x100000;
// A "T" logger's records are 2 bytes: one session fills the ring.
constexpr std::uint32_t kRecords = kRingBytes / 2;
// Session table (5 chunks), record counter, 18 725 memory chunks.
constexpr double kExchanges = 5 + 1 + 18725;

class NoPause : public PauseSeam
{
public:
    int pause(int milliseconds) override { return milliseconds; }
    void processEvents() override {}
};

// One logger holding a single session over the whole ring.
struct FullLogger
{
    FullLogger() : logger(std::make_shared<VirtualLogger>()), backend(false)
    {
        logger->setRequestLogging(false);
        logger->addSessionAt(0, kStart, kRecords);
        backend.addLogger(logger);
    }

    QTemporaryDir lockDir;
    std::shared_ptr<VirtualLogger> logger;
    VirtualHidBackend backend;
};

bool fullSession(const SessionStore& store)
{
    return store.size() == 1 && store.sessions[0].bytes.size() == qsizetype(kRingBytes);
}

void setCounters(benchmark::State& state)
{
    state.counters["per_exchange"] =
        benchmark::Counter(kExchanges, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WindowGetData(benchmark::State& state)
{
    FullLogger rig;
    TMainForm window{AppSettings{}};
    AnswerYes answers;
    window.setMessages(&answers);
    AppController controller(window, rig.backend, rig.lockDir.path());
    window.show();
    controller.monitor().monitorTick();
    if (!controller.monitor().isConnected()) {
        state.SkipWithError("virtual logger not found");
        return;
    }
    for (auto _ : state) {
        controller.sessions().clear();
        controller.downloadSessions();
        if (!fullSession(controller.sessions())) {
            state.SkipWithError("download incomplete");
            return;
        }
    }
    setCounters(state);
}

// The same download without any window: the core's own figure on this machine.
void BM_CoreDownload(benchmark::State& state)
{
    FullLogger rig;
    Dorvat dorvat(rig.backend, rig.lockDir.path());
    NoPause noPause;
    if (state.range(0) == 0)
        dorvat.setPauseSeam(noPause);
    dorvat.connected = dorvat.openLink() == 0 && dorvat.identificationSequence() == IoStatus::Ok;
    if (!dorvat.connected) {
        state.SkipWithError("virtual logger not found");
        return;
    }
    SessionStore store;
    for (auto _ : state) {
        store.clear();
        if (measure::downloadSessions(dorvat, store) != measure::DownloadResult::Done || !fullSession(store)) {
            state.SkipWithError("download incomplete");
            return;
        }
    }
    setCounters(state);
}

} // namespace

BENCHMARK(BM_WindowGetData)->Unit(benchmark::kMillisecond);
// 0: no event processing, 1: events processed before every chunk as the window does.
BENCHMARK(BM_CoreDownload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
