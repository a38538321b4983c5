#pragma once
// The main of a benchmark: the Qt application object App (QCoreApplication, or QApplication for
// fonts and widgets, offscreen unless told otherwise), then the benchmarks.
#include <QProcess>
#include <QStringList>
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

// The same, each benchmark in a process of its own (this program again, its filter naming that
// one), so that none runs in a heap or a cache that another left behind. With a filter or a
// listing asked for, runs here.
template <class App>
int runBenchmarksApart(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--benchmark_filter")) || arg.startsWith(QLatin1String("--benchmark_list_tests")))
            return runBenchmarks<App>(argc, argv);
        args << arg;
    }
    const QString self = QStringLiteral("/proc/self/exe");
    QProcess list;
    list.start(self, args + QStringList{QStringLiteral("--benchmark_list_tests=true")});
    if (!list.waitForFinished(-1) || list.exitCode() != 0)
        return 1;
    int failed = 0;
    for (const QString& name : QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        failed |= QProcess::execute(self, args + QStringList{QStringLiteral("--benchmark_filter=^%1$").arg(name)});
    return failed;
}
