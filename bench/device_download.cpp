// Reading the whole 1 MiB ring from the virtual logger: 18 725 exchanges of one chunk each into a
// buffer reserved for the whole range, as the download does. The virtual logger answers at once;
// its share is timed inside the run ("logger_us" per exchange) and the rest is the program's
// ("program_us" per exchange).
#include "bench/TimedHidBackend.h"
#include "core/device/Dorvat.h"
#include "core/device/PauseSeam.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr std::uint32_t kRingLast = 0xFFFFF;
constexpr double kChunks = 18725; // 1 048 576 / 56, rounded up

class NoPause : public PauseSeam
{
public:
    int pause(int milliseconds) override { return milliseconds; }
    void processEvents() override {}
};

void downloadRing(benchmark::State& state, bool processEvents)
{
    QTemporaryDir lockDir;
    VirtualHidBackend virtualBackend(false);
    TimedHidBackend backend(virtualBackend);
    auto logger = std::make_shared<VirtualLogger>();
    logger->setRequestLogging(false);
    virtualBackend.addLogger(logger);
    Dorvat dorvat(backend, lockDir.path());
    NoPause noPause;
    if (!processEvents)
        dorvat.setPauseSeam(noPause);
    if (dorvat.openLink() != 0) {
        state.SkipWithError("virtual logger not found");
        return;
    }
    DownloadShares shares(backend);
    for (auto _ : state) {
        const bool ok = shares.iteration([&] {
            QByteArray data;
            data.reserve(kRingLast + 1);
            const bool done = dorvat.readMemoryRange(0, kRingLast, data) == Dorvat::RangeResult::Done
                           && data.size() == kRingLast + 1;
            benchmark::DoNotOptimize(data.data());
            return done;
        });
        if (!ok) {
            state.SkipWithError("download failed");
            return;
        }
    }
    shares.report(state, kChunks);
}

void BM_DownloadRing(benchmark::State& state)
{
    downloadRing(state, false);
}

// The same with the real event processing between chunks, as the window does it.
void BM_DownloadRingWithEvents(benchmark::State& state)
{
    downloadRing(state, true);
}

} // namespace

BENCHMARK(BM_DownloadRing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadRingWithEvents)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
