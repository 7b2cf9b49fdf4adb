// The first open of a full-memory data file in a started window, as the user meets it: each run
// is a fresh process that starts the program, shows the main window at a size with a page
// chosen, waits until it is painted and idle, and then opens the file through "Открыть файл"
// (the dialog answers with the file). Timed from the action until the page is painted and the
// window idle again; the CPU of the whole process over that span is what counts ("open_cpu_ms"),
// with the process's peak memory ("peak_rss_MB").
#include "bench/FreshProcess.h"
#include "bench/FullMemoryFile.h"
#include "bench/StartedProgram.h"
#include "core/measure/SessionStore.h"

#include <QAction>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <qcustomplot.h>

namespace {

struct Case
{
    const char* model;
    std::uint8_t typeCode;
    StartedProgram::Page page;
    const char* pageName;
    int width;
    int height;
};

constexpr Case kCases[] = {
    {"T", 1, StartedProgram::Charts, "charts", 1270, 734},    {"T", 1, StartedProgram::Table, "table", 1270, 734},
    {"T", 1, StartedProgram::Charts, "charts", 1600, 1000},   {"T", 1, StartedProgram::Table, "table", 1600, 1000},
    {"RHT", 2, StartedProgram::Charts, "charts", 1270, 734},  {"RHT", 2, StartedProgram::Table, "table", 1270, 734},
    {"RHT", 2, StartedProgram::Charts, "charts", 1600, 1000}, {"RHT", 2, StartedProgram::Table, "table", 1600, 1000},
};

// In the child: prints "cpu_ms wall_ms peak_MB".
int openOnce(const QStringList& arguments)
{
    if (arguments.size() != 4)
        return 2;
    StartedProgram program(arguments[1].toInt(), arguments[2].toInt(), StartedProgram::Page(arguments[0].toInt()));
    program.dialogs.path = arguments[3];
    TMainForm& window = program.window();
    QWidget* shown = program.window().findChild<QTabWidget*>("PageControl1")->currentWidget();
    QWidget* painted = shown->objectName() == QLatin1String("TabSheet3")
                           ? static_cast<QWidget*>(window.findChild<QCustomPlot*>("Chart1"))
                           : window.findChild<QTableView*>("dataTable")->viewport();
    PaintWatch watch(painted);
    QElapsedTimer wall;
    const double cpu0 = processCpuMs();
    wall.start();
    window.findChild<QAction*>("m_openfile")->trigger();
    const bool done = runUntilPainted(watch);
    const double cpu = processCpuMs() - cpu0;
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    if (!done || program.controller.sessions().sessions.empty())
        return 1;
    std::printf("%.3f %.3f %.1f\n", cpu, wallMs, peakRssMB());
    return 0;
}

QString fileFor(std::uint8_t typeCode)
{
    static QTemporaryDir dir;
    static QString files[3];
    QString& path = files[typeCode];
    if (path.isEmpty())
        path = fullfile::make(dir.path(), typeCode);
    return path;
}

void firstOpen(benchmark::State& state, const Case& c)
{
    const QString path = fileFor(c.typeCode);
    for (auto _ : state) {
        const auto figures = runFreshProcess({QStringLiteral("open"), QString::number(c.page), QString::number(c.width),
                                              QString::number(c.height), path});
        if (!path.isEmpty() && figures && figures->size() == 3) {
            state.SetIterationTime((*figures)[1] / 1e3);
            state.counters["open_cpu_ms"] = (*figures)[0];
            state.counters["peak_rss_MB"] = (*figures)[2];
        } else {
            state.SkipWithError("the file was not opened and shown");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && qstrcmp(argv[1], kOnceFlag) == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        const QStringList arguments = QCoreApplication::arguments().mid(3);
        return openOnce(arguments);
    }
    for (const Case& c : kCases) {
        const std::string name = std::string("BM_FirstOpenFullMemory/") + c.model + "/" + c.pageName + "/"
                               + std::to_string(c.width) + "x" + std::to_string(c.height);
        benchmark::RegisterBenchmark(name.c_str(), firstOpen, c)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return runGuiBenchmarks(argc, argv);
}
