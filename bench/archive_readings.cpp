// The archive's readings on SQLite and on a private PostgreSQL server: archiving a full memory
// with its readings, and an archive of 100 full-memory downloads of 10 loggers (52 M readings):
// an excursion search over all of it, one logger's month of history as the window's chart takes
// it, and the room the archive takes against the data files it keeps.
#include "core/archive/ArchiveHistory.h"
#include "core/archive/ArchiveStore.h"
#include "core/device/ConfigLayout.h"
#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/files/DataFileWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/SessionStore.h"
#include "sim/VirtualHidBackend.h"
#include "tests/support/PostgresServer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <random>

namespace {

constexpr std::uint32_t kPeriod = 10;
constexpr std::uint32_t kRecords = 1 << 19; // a full 1 MiB memory of "T" records
constexpr std::uint32_t kFirstStart = 1704067200; // 2024-01-01 00:00 on the logger's clock
constexpr int kLoggers = 10;
constexpr int kDownloads = 10; // per logger: 100 in all
// Each download: the memory filled, read, erased; the next session starts a day later.
constexpr std::int64_t kDownloadSpan = std::int64_t(kRecords) * kPeriod + 86400;

// A cold room at about 4 °C, a day's swing, sensor noise, and the door left open for half an hour
// about every third day (9 °C and more): what a lab's "T" logger records, in 1/16 °C codes.
DataFileImage coldRoom(std::uint32_t serial, std::uint32_t start)
{
    VirtualHidBackend none{false};
    Dorvat dorvat(none);
    dorvat.typeCode = model::kT;
    dorvat.channelCount = 1;
    dorvat.valueCount = 1;
    dorvat.serialNumber = serial;
    field::set(dorvat.config, cfg::periodLow, std::uint16_t(kPeriod));
    dorvat.sessionCount = 1;
    dorvat.sessionTableImage[1] = 1;
    const auto put = [&](std::size_t offset, std::uint32_t value) {
        for (std::size_t b = 0; b < 4; ++b)
            dorvat.sessionTableImage[sessiontable::kFirstEntry + offset + b] = std::uint8_t(value >> (8 * b));
    };
    put(sessiontable::kEntryEndAddress, ring::kAddressMask);
    put(sessiontable::kEntryStartTime, start);
    std::mt19937 random(serial * 7919u + start);
    std::uniform_int_distribution<int> noise(-1, 1);
    std::uniform_int_distribution<int> door(0, 26000);
    QByteArray bytes(qsizetype(kRecords) * 2, Qt::Uninitialized);
    int open = 0;
    for (std::uint32_t k = 0; k < kRecords; ++k) {
        if (open == 0 && door(random) == 0)
            open = 180;
        const double day = std::sin(2 * M_PI * double(k) * kPeriod / 86400.0);
        double celsius = 4.0 + 0.6 * day + noise(random) / 16.0;
        if (open > 0) {
            celsius = 9.0 + (open % 60) / 16.0;
            --open;
        }
        const auto code = std::uint16_t(std::lround(celsius * 16));
        bytes[2 * qsizetype(k)] = char(code & 0xFF);
        bytes[2 * qsizetype(k) + 1] = char(code >> 8);
    }
    SessionStore store;
    store.sessions.emplace_back(bytes);
    return devicefile::imageFromDevice(dorvat, store).value_or(DataFileImage{});
}

enum Backend { SQLite, PostgreSQL };

// An empty archive of each kind; the PostgreSQL server is started once.
class Archives
{
public:
    QString newAddress(Backend backend)
    {
        if (backend == SQLite)
            return dir_.filePath(QStringLiteral("archive-%1.sqlite").arg(++files_));
        if (!server_) {
            server_ = std::make_unique<PostgresServer>();
            started_ = server_->start();
        }
        return started_ ? server_->newDatabaseAddress() : QString();
    }
    void stop() { server_.reset(); }

private:
    QTemporaryDir dir_;
    int files_ = 0;
    std::unique_ptr<PostgresServer> server_;
    bool started_ = false;
};

Archives& archives()
{
    static Archives all;
    return all;
}

std::unique_ptr<ArchiveStore> openArchive(const QString& address)
{
    const std::optional<ArchiveLocation> location = ArchiveLocation::parse(address);
    return location && !address.isEmpty() ? ArchiveStore::open(*location) : nullptr;
}

void BM_ArchiveFullMemoryWithReadings(benchmark::State& state, Backend backend)
{
    const std::unique_ptr<ArchiveStore> archive = openArchive(archives().newAddress(backend));
    if (!archive) {
        state.SkipWithError("cannot open the archive");
        return;
    }
    std::uint32_t serial = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray bytes = serializeDataFile(coldRoom(serial++, kFirstStart)).value_or(QByteArray());
        state.ResumeTiming();
        const std::optional<ArchiveRecord> record = archiveRecordFromDataFile(bytes, QDateTime::currentDateTimeUtc());
        if (!record || !archive->add(*record))
            state.SkipWithError("not archived");
    }
}
BENCHMARK_CAPTURE(BM_ArchiveFullMemoryWithReadings, SQLite, SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArchiveFullMemoryWithReadings, PostgreSQL, PostgreSQL)->Unit(benchmark::kMillisecond);

// 100 full-memory downloads of 10 loggers, made once per kind.
struct BigArchive
{
    std::unique_ptr<ArchiveStore> store;
    QString address;
    qint64 fileBytes = 0;
};

BigArchive& bigArchive(Backend backend)
{
    static std::map<Backend, BigArchive> made;
    BigArchive& big = made[backend];
    if (big.store || !big.address.isNull())
        return big;
    big.address = archives().newAddress(backend);
    big.store = openArchive(big.address);
    if (!big.store)
        return big;
    for (int d = 0; d < kDownloads; ++d)
        for (int l = 0; l < kLoggers; ++l) {
            const QByteArray bytes =
                serializeDataFile(coldRoom(std::uint32_t(5000 + l), std::uint32_t(kFirstStart + d * kDownloadSpan)))
                    .value_or(QByteArray());
            big.fileBytes += bytes.size();
            const std::optional<ArchiveRecord> record = archiveRecordFromDataFile(bytes, QDateTime::currentDateTimeUtc());
            if (!record || !big.store->add(*record)) {
                big.store.reset();
                return big;
            }
        }
    return big;
}

void BM_ExcursionSearch(benchmark::State& state, Backend backend)
{
    BigArchive& big = bigArchive(backend);
    if (!big.store) {
        state.SkipWithError("the archive could not be made");
        return;
    }
    ArchiveHistory history(*big.store);
    ExcursionQuery query;
    query.bound = 8.0;
    std::size_t runs = 0;
    for (auto _ : state) {
        const std::optional<QList<Excursion>> found = history.excursions(query);
        if (!found || found->isEmpty())
            state.SkipWithError("no excursions found");
        runs = found ? std::size_t(found->size()) : 0;
    }
    state.counters["runs"] = double(runs);
}
BENCHMARK_CAPTURE(BM_ExcursionSearch, SQLite, SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExcursionSearch, PostgreSQL, PostgreSQL)->Unit(benchmark::kMillisecond);

void BM_MonthOfHistory(benchmark::State& state, Backend backend)
{
    BigArchive& big = bigArchive(backend);
    if (!big.store) {
        state.SkipWithError("the archive could not be made");
        return;
    }
    ArchiveHistory history(*big.store);
    // A month in the middle of the fifth download, as the chart takes it: times and values.
    const std::int64_t from = kFirstStart + 4 * kDownloadSpan + 10 * 86400;
    const ClockRange range{from, from + 30 * 86400};
    std::size_t readings = 0;
    for (auto _ : state) {
        const std::optional<LoggerHistory> h = history.history(5003, range);
        if (!h)
            state.SkipWithError("no history");
        readings = h ? h->readingCount() : 0;
        std::vector<double> keys;
        keys.reserve(readings);
        for (const HistorySegment& segment : h->segments)
            for (std::size_t i = 0; i < segment.size(); ++i)
                keys.push_back(double(segment.time(i)));
        benchmark::DoNotOptimize(keys.data());
    }
    state.counters["readings"] = double(readings);
}
BENCHMARK_CAPTURE(BM_MonthOfHistory, SQLite, SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonthOfHistory, PostgreSQL, PostgreSQL)->Unit(benchmark::kMillisecond);

// The archive's size against the data files' bytes it keeps (which are part of it).
void BM_ArchiveStorage(benchmark::State& state, Backend backend)
{
    BigArchive& big = bigArchive(backend);
    if (!big.store || big.fileBytes == 0) {
        state.SkipWithError("the archive could not be made");
        return;
    }
    double bytes = 0;
    for (auto _ : state) {
        QSqlQuery query(big.store->database());
        if (backend == SQLite) {
            query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            bytes = double(QFileInfo(big.address).size() + QFileInfo(big.address + QStringLiteral("-wal")).size());
        } else if (query.exec(QStringLiteral("SELECT pg_database_size(current_database())")) && query.next()) {
            bytes = query.value(0).toDouble();
        }
    }
    state.counters["storage_ratio"] = bytes / double(big.fileBytes);
    state.counters["archive_MB"] = bytes / 1e6;
    state.counters["files_MB"] = double(big.fileBytes) / 1e6;
}
BENCHMARK_CAPTURE(BM_ArchiveStorage, SQLite, SQLite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArchiveStorage, PostgreSQL, PostgreSQL)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bigArchive(SQLite).store.reset();
    bigArchive(PostgreSQL).store.reset();
    archives().stop();
    benchmark::Shutdown();
    return 0;
}
