// The dump of a full logger memory as CSV ("session,record,time,values", 524 288 "T" records and
// 262 144 "RHT" records) into memory, timed against a plain converter written here that produces
// the same bytes from the same converted values. Counters: plain_s (the plain converter's time),
// ratio (dump / plain).
#include "bench/FullMemory.h"
#include "core/files/CsvWriter.h"
#include "core/measure/SessionRecords.h"

#include <QBuffer>
#include <benchmark/benchmark.h>
#include <charconv>
#include <chrono>
#include <string>
#include <vector>

namespace {

void appendNumber(std::string& out, long long value, int width = 0)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(static_cast<std::size_t>(std::max<long long>(0, width - (end - text))), '0');
    out.append(text, end);
}

// Every record's line straight from the records, with no text classes in between.
std::string plainDump(const measure::SessionRecords& records)
{
    std::string out;
    out.reserve(records.totalRecords() * 48);
    std::vector<float> values(records.channelCount());
    for (std::size_t s = 0; s < records.sessionCount(); ++s) {
        for (std::size_t k = 0; k < records.recordCount(s); ++k) {
            const std::chrono::sys_seconds at{std::chrono::seconds(records.clockTime(s, k))};
            const auto day = std::chrono::floor<std::chrono::days>(at);
            const std::chrono::year_month_day date{day};
            const std::chrono::hh_mm_ss time{at - day};
            appendNumber(out, static_cast<long long>(s));
            out += ',';
            appendNumber(out, static_cast<long long>(k));
            out += ',';
            appendNumber(out, int(date.year()), 4);
            out += '-';
            appendNumber(out, unsigned(date.month()), 2);
            out += '-';
            appendNumber(out, unsigned(date.day()), 2);
            out += 'T';
            appendNumber(out, time.hours().count(), 2);
            out += ':';
            appendNumber(out, time.minutes().count(), 2);
            out += ':';
            appendNumber(out, time.seconds().count(), 2);
            records.values(s, k, values);
            for (float v : values) {
                out += ',';
                char text[32];
                out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
            }
            out += '\n';
        }
    }
    return out;
}

void BM_DumpFullMemory(benchmark::State& state)
{
    const FullMemory data(std::uint8_t(state.range(0)));
    const measure::SessionRecords records(data.dorvat, data.store);
    const CsvWriter writer(CsvWriter::Style::Dump);
    double plainSeconds = 0;
    double ourSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::string plain = plainDump(records);
        const auto t1 = std::chrono::steady_clock::now();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        if (!writer.write(data.dorvat, data.store, out))
            state.SkipWithError("dump failed");
        const auto t2 = std::chrono::steady_clock::now();
        if (out.data() != QByteArrayView(plain.data(), qsizetype(plain.size())))
            state.SkipWithError("the dump and the plain converter differ");
        plainSeconds += std::chrono::duration<double>(t1 - t0).count();
        ourSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["plain_s"] = plainSeconds / double(state.iterations());
    state.counters["ratio"] = ourSeconds / plainSeconds;
    state.counters["rows"] = double(records.totalRecords());
}

} // namespace

BENCHMARK(BM_DumpFullMemory)->Arg(model::kT)->Arg(model::kRHT)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
