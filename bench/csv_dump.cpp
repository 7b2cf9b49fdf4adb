// `dorvat-cli dump` of a full-memory data file (524 288 "T" records, 262 144 "RHT" records) into a
// file, timed as the user runs it (the whole command, start to exit) against a converter of the
// same CSV format written by hand in bench/converter, which decodes the file on its own. Each run
// starts both programs in turn several times; the CPU of each (user and system) is taken from
// the finished process, and the figures are their medians. Counters: dump_ms and plain_ms (median
// CPU of each command), ratio (dump / plain). The two outputs must be equal byte for byte.
#include "bench/FullMemoryFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRunsEach = 5;

// The command's CPU in milliseconds with its output in `output`, or a negative value when it failed.
double runCommand(const std::vector<std::string>& command, const QString& output)
{
    const int fd = ::open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return -1;
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(fd, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(fd);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_DumpFullMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = fullfile::make(dir.path(), std::uint8_t(state.range(0)));
    const std::string file = QFile::encodeName(path).toStdString();
    const QString ours = dir.filePath(QStringLiteral("dump.csv"));
    const QString plain = dir.filePath(QStringLiteral("plain.csv"));
    for (auto _ : state) {
        std::vector<double> dumpMs, plainMs;
        for (int run = 0; run < kRunsEach; ++run) {
            plainMs.push_back(runCommand({DORVAT_CONVERTER, file}, plain));
            dumpMs.push_back(runCommand({DORVAT_CLI, "dump", file}, ours));
        }
        if (path.isEmpty() || *std::min_element(plainMs.begin(), plainMs.end()) < 0
            || *std::min_element(dumpMs.begin(), dumpMs.end()) < 0) {
            state.SkipWithError("a command failed");
            break;
        }
        QFile a(ours), b(plain);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll()) {
            state.SkipWithError("the dump and the hand-written converter differ");
            break;
        }
        state.SetIterationTime(median(dumpMs) / 1e3);
        state.counters["dump_ms"] = median(dumpMs);
        state.counters["plain_ms"] = median(plainMs);
        state.counters["ratio"] = median(dumpMs) / median(plainMs);
    }
}

} // namespace

// 1: "T"; 2: "RHT".
BENCHMARK(BM_DumpFullMemory)->Arg(1)->Arg(2)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
