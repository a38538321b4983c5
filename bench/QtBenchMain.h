#pragma once
// The main of a benchmark: the Qt application object App (QCoreApplication, or QApplication for
// fonts and widgets, offscreen unless told otherwise), then the benchmarks.
#include <QtGlobal>
#include <benchmark/benchmark.h>

template <class App>
int runBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
