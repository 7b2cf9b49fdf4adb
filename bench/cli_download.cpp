// A whole 1 MiB ring downloaded through the headless download core, as dorvat-cli does it: the
// session table, the record counter and 18 725 memory chunks into a session buffer reserved as the
// download reserves it. The virtual logger answers at once; its share is timed inside the run
// ("logger_us" per exchange) and the rest is the program's ("program_us" per exchange).
#include "tests/core/session/LoggerRig.h"

#include "bench/TimedHidBackend.h"
#include "core/device/EventLoopPause.h"
#include "core/measure/SessionDownload.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr std::uint32_t kRecords = 0x100000 / 4; // "RHT": 4-byte records fill the ring exactly
constexpr double kMemoryChunks = 18725;          // 1 048 576 / 56, rounded up
constexpr double kExchanges = 5 + 1 + kMemoryChunks; // table, counter, memory

// withEvents: pending events run before every chunk, as in dorvat-cli and the window.
void downloadFullRing(benchmark::State& state, bool withEvents)
{
    LoggerRig rig(rhtSetup());
    rig.logger->addSessionAt(0, 1705000000, kRecords);
    TimedHidBackend backend(rig.backend);
    Dorvat dorvat(backend, rig.lockDir.path());
    EventLoopPause events;
    dorvat.setPauseSeam(withEvents ? static_cast<PauseSeam&>(events) : rig.pause);
    dorvat.connected = dorvat.openLink() == VUSB::kOpened && dorvat.identificationSequence() == IoStatus::Ok;
    if (!dorvat.connected) {
        state.SkipWithError("virtual logger not found");
        return;
    }
    measure::DownloadCallbacks callbacks;
    std::uint64_t reports = 0;
    callbacks.progress = [&](const measure::DownloadProgress&) { ++reports; };
    callbacks.cancelled = [] { return false; };
    DownloadShares shares(backend);
    for (auto _ : state) {
        const bool ok = shares.iteration([&] {
            SessionStore store;
            return measure::downloadSessions(dorvat, store, callbacks) == measure::DownloadResult::Done
                && store.sessions.at(0).bytes.size() == 0x100000;
        });
        if (!ok) {
            state.SkipWithError("download failed");
            return;
        }
    }
    shares.report(state, kExchanges);
    benchmark::DoNotOptimize(reports);
}

void BM_DownloadSessionsFullRing(benchmark::State& state)
{
    downloadFullRing(state, false);
}

void BM_DownloadSessionsFullRingWithEvents(benchmark::State& state)
{
    downloadFullRing(state, true);
}

} // namespace

BENCHMARK(BM_DownloadSessionsFullRing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadSessionsFullRingWithEvents)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
