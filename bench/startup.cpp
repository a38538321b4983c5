// Aim: the program reaches its first shown window within 1.3× the time of a Qt window with the same
// kinds of content.
// Work: Valmora_V7 started offscreen in a prepared program folder (card storage made, settings
// written, as after the first start). With VALMORA_QUIT_WHEN_SHOWN it prints the steady clock once
// its main window is up and ends; the time counted runs from the launch to that clock.
// Baseline: bench_content_window, a Qt window with the kinds of content of the program's first
// screen (menus, standard icons, a tree, Japanese captions, a status bar) and none of its work,
// timed the same way in the same run: the program's time less its time is what the program's own
// work costs. Beside it bench_bare_window, an empty QMainWindow, tells Qt's own start.
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "shell/MduStartUpDB.h"

#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// A copy of the built program folder whose settings point at a made card storage.
class ProgramFolder
{
public:
    ProgramFolder()
    {
        const QString built = QStringLiteral(VALMORA_PROGRAM_DIR);
        copyTree(built, root_.filePath(QStringLiteral("program")));
        const QString cards = root_.filePath(QStringLiteral("cards"));
        QDir().mkpath(cards);
        AppPaths::setProgramFolder(root_.filePath(QStringLiteral("program")));
        MduValmora::SetCardFolder(cards);
        if (!MduStartUp::CreateRootDB(cards))
            qFatal("card storage could not be made");
    }
    QString executable() const { return root_.filePath(QStringLiteral("program/Valmora_V7")); }
    QString configFolder() const { return root_.filePath(QStringLiteral("config")); }

private:
    static void copyTree(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        const QDir source(from);
        for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            const QString target = QDir(to).filePath(entry.fileName());
            if (entry.isDir())
                copyTree(entry.filePath(), target);
            else
                QFile::copy(entry.filePath(), target);
        }
    }
    QTemporaryDir root_;
};

const ProgramFolder& folder()
{
    static const ProgramFolder made;
    return made;
}

void startAndWait(benchmark::State& state, const QString& executable)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VALMORA_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder().configFolder());
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto launched = std::chrono::steady_clock::now().time_since_epoch().count();
        process.start(executable, {});
        bool read = false;
        const long long shown = process.waitForFinished(60000) && process.exitCode() == 0
                                    ? process.readAllStandardOutput().trimmed().toLongLong(&read)
                                    : 0;
        if (!read) {
            state.SkipWithError("the program did not report a shown window");
            return;
        }
        state.SetIterationTime(double(shown - launched) / 1e9);
    }
}

void BM_Program(benchmark::State& state)
{
    startAndWait(state, folder().executable());
}

void BM_BareWindow(benchmark::State& state)
{
    startAndWait(state, QStringLiteral(VALMORA_BARE_WINDOW));
}

void BM_ContentWindow(benchmark::State& state)
{
    startAndWait(state, QStringLiteral(VALMORA_CONTENT_WINDOW));
}

BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_ContentWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_Program)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv) { return runBenchmarks<QCoreApplication>(argc, argv); }
