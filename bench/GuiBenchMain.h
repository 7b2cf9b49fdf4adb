#pragma once
// The main of the benchmarks that need widgets: an application (offscreen unless a platform is
// set), then the benchmarks.
#include "core/text/MessageSeam.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// A user who answers every question with Yes and closes every box at once: a benchmark that
// repeats a download replaces the data of the last one, which the window asks about first.
class AnswerYes : public MessageSeam
{
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    bool confirm(const QString&) override { return true; }
};

inline int runGuiBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
