#pragma once
// The main of a benchmark: the Qt application object App (QCoreApplication, or QApplication for
// fonts and widgets, offscreen unless told otherwise), then the benchmarks.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

// The benchmarks' repetitions alternate unless the command line says otherwise: two sides that
// are compared then share the machine's slow and fast moments alike.
template <class App>
int runBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    if (std::none_of(args.begin(), args.end(), [](const char* arg) {
            return std::string_view(arg).starts_with("--benchmark_enable_random_interleaving");
        }))
        args.insert(args.begin() + std::min<std::ptrdiff_t>(1, argc), interleave);
    int count = int(args.size());
    args.push_back(nullptr);
    App app(count, args.data());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

namespace bench_apart {

// A run of this program again with the arguments; its results in JSON go to the file out.
inline bool runChild(const QStringList& args, const QString& out)
{
    return QProcess::execute(QStringLiteral("/proc/self/exe"),
                             args + QStringList{QStringLiteral("--benchmark_out=") + out,
                                                QStringLiteral("--benchmark_out_format=json")})
           == 0;
}

// The times of the runs of one benchmark, in milliseconds per iteration: real (wall-clock) and
// CPU time.
struct Times {
    QList<double> real, cpu;
};

// The times of the runs of each benchmark that the file holds.
inline QMap<QString, Times> readTimes(const QString& path)
{
    QFile file(path);
    QMap<QString, Times> times;
    if (!file.open(QIODevice::ReadOnly))
        return times;
    const QJsonArray runs = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("benchmarks")).toArray();
    for (const QJsonValue& value : runs) {
        const QJsonObject run = value.toObject();
        if (run.value(QLatin1String("run_type")).toString() != QLatin1String("iteration"))
            continue;
        const QString unit = run.value(QLatin1String("time_unit")).toString();
        const double perMs = unit == QLatin1String("ns") ? 1e6 : unit == QLatin1String("us") ? 1e3 : unit == QLatin1String("s") ? 1e-3 : 1;
        Times& t = times[run.value(QLatin1String("run_name")).toString()];
        t.real << run.value(QLatin1String("real_time")).toDouble() / perMs;
        t.cpu << run.value(QLatin1String("cpu_time")).toDouble() / perMs;
    }
    return times;
}

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Two lines per benchmark, real and CPU time: the runs' times, their median and the median's
// ratio to the baseline's.
inline void printTimes(const QStringList& names, const QMap<QString, Times>& times, const QString& baseline)
{
    for (const QString& name : names) {
        for (const bool real : {true, false}) {
            const auto of = [&](const QString& n) { return real ? times.value(n).real : times.value(n).cpu; };
            QString line = QStringLiteral("  %1 %2").arg(real ? name : QString(), -32).arg(real ? QStringLiteral("real") : QStringLiteral("cpu "));
            for (double t : of(name))
                line += QStringLiteral(" %1").arg(t, 7, 'f', 0);
            line += QStringLiteral("   median %1 ms").arg(median(of(name)), 5, 'f', 0);
            if (name != baseline && median(of(baseline)) > 0)
                line += QStringLiteral("   %1x the baseline").arg(median(of(name)) / median(of(baseline)), 0, 'f', 2);
            std::printf("%s\n", qPrintable(line));
        }
    }
}

} // namespace bench_apart

// The same, comparing each benchmark with the baseline, the one whose name starts with
// `baseline`. Apart: round after round, each benchmark runs in a process of its own (this program
// again, its filter naming that one), in turn (A B A B …), so that none runs in a heap or a cache
// that another left behind and a drift of the machine falls on every side alike. Together: then
// all of them in one process, one repetition per round in a shuffled order, as a program that does
// the work among other work. The end prints each side's times, real and CPU, and the medians'
// ratios to the baseline's, apart and together. --rounds=N (default 3) sets the rounds; --benchmark_out=FILE keeps
// every run's results (JSON) as FILE.<benchmark>.<round>.json and FILE.together.json. With a
// filter or a listing asked for, runs here.
template <class App>
int runBenchmarksApart(int argc, char** argv, const QString& baseline)
{
    QStringList args;
    int rounds = 3;
    QString kept;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--benchmark_filter")) || arg.startsWith(QLatin1String("--benchmark_list_tests")))
            return runBenchmarks<App>(argc, argv);
        if (arg.startsWith(QLatin1String("--rounds=")))
            rounds = std::max(1, arg.mid(9).toInt());
        else if (arg.startsWith(QLatin1String("--benchmark_out=")))
            kept = arg.mid(16);
        else if (!arg.startsWith(QLatin1String("--benchmark_out_format")))
            args << arg;
    }
    QProcess list;
    list.start(QStringLiteral("/proc/self/exe"), args + QStringList{QStringLiteral("--benchmark_list_tests=true")});
    if (!list.waitForFinished(-1) || list.exitCode() != 0)
        return 1;
    const QStringList names = QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const auto base = std::find_if(names.cbegin(), names.cend(), [&](const QString& n) { return n.startsWith(baseline); });
    if (base == names.cend())
        return 1;
    QTemporaryDir scratch;
    if (!kept.isEmpty())
        QDir().mkpath(QFileInfo(kept).absolutePath());
    // The results of a run: kept as asked, or in a scratch folder for the summary only.
    const auto outFile = [&](QString what) {
        what.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.]")), QStringLiteral("_"));
        return kept.isEmpty() ? scratch.filePath(what + QStringLiteral(".json")) : QStringLiteral("%1.%2.json").arg(kept, what);
    };

    bool failed = false;
    QMap<QString, bench_apart::Times> apart;
    for (int round = 1; round <= rounds; ++round) {
        // Every other round runs the sides in reverse, so neither always goes first.
        QStringList order = names;
        if (round % 2 == 0)
            std::reverse(order.begin(), order.end());
        for (const QString& name : order) {
            const QString out = outFile(QStringLiteral("%1.%2").arg(name).arg(round));
            failed |= !bench_apart::runChild(args + QStringList{QStringLiteral("--benchmark_filter=^%1$").arg(name)}, out);
            const bench_apart::Times times = bench_apart::readTimes(out).value(name);
            failed |= times.real.isEmpty();
            apart[name].real << times.real;
            apart[name].cpu << times.cpu;
        }
    }
    const QString together = outFile(QStringLiteral("together"));
    failed |= !bench_apart::runChild(args + QStringList{QStringLiteral("--benchmark_filter=."),
                                                        QStringLiteral("--benchmark_repetitions=%1").arg(rounds),
                                                        QStringLiteral("--benchmark_enable_random_interleaving=true")},
                                     together);
    const QMap<QString, bench_apart::Times> inOne = bench_apart::readTimes(together);
    failed |= inOne.size() != names.size();
    std::printf("\nApart, each run in a process of its own, in turn (ms per iteration, round by round):\n");
    bench_apart::printTimes(names, apart, *base);
    std::printf("Together, in one process, shuffled:\n");
    bench_apart::printTimes(names, inOne, *base);
    return failed ? 1 : 0;
}
