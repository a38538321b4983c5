// Aim: the folder operations cost little more than the system's own tools: a paste and a copy over
// of a card of 10,000 small files within 3× of `cp -a` plus `sync`, its restore within 1.5× of
// `lha x` plus `sync` of the same set, and a copy of a 31 MB card within 2× of `cp -r`.
// Work: a card of one database and 10,000 files of 200 bytes in 10 sub-folders, pasted as a new
// folder, copied over an existing one, and restored from its backup set into a new folder; a card
// of two 15 MB databases and a 1 MB file pasted as a new folder. Each operation reaches the disk
// before it ends (its few files flushed each, or many in one flush of their file system).
// Baseline: `cp -a` plus `sync` of the small files' card, `lha x` plus `sync` of its set, and
// `cp -r` (and `cp -r` plus `sync`) of the 31 MB card, in the same run.
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "platform/database/Dao.h"
#include "screens/MduFileOperation.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"

#include "QtBenchMain.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr std::int32_t kCopyFlags = MduFileOperation::FofMultiDestFiles | MduFileOperation::FofNoConfirmMkdir;
const QString kSet = u"Ts_Valmora_V7"_s;

// A box of a failed operation is printed and answered OK.
class PrintedBoxes : public MessageService {
protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        std::fprintf(stderr, "box: %s\n", request.text.toUtf8().constData());
        return MessageAnswer::Ok;
    }
};

void writeDatabase(const QString& path, int rows, int rowBytes)
{
    const auto db = dao::Database::create(path);
    db->execute(u"CREATE TABLE T (F_CODE INTEGER PRIMARY KEY, F_TEXT TEXT)"_s);
    db->execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                " INSERT INTO T SELECT i, hex(randomblob(%2)) FROM n"_s.arg(rows).arg(rowBytes / 2));
    db->close();
}

// The cards, the backup set and the program's folder, made once.
struct Place {
    QTemporaryDir root;
    PrintedBoxes boxes;
    MessageService::Override installed{boxes};
    int made = 0;
    QString at(const QString& name) const { return root.filePath(name); }
    // A new name in the place.
    QString fresh() { return at(u"out%1"_s.arg(++made)); }

    Place()
    {
        AppPaths::setProgramFolder(at(u"program"_s));
        QDir().mkpath(at(u"program"_s));
        QDir().mkpath(at(u"small"_s));
        writeDatabase(at(u"small/Hijun.MDB"_s), 100, 200);
        QRandomGenerator random(7);
        for (int folder = 0; folder < 10; ++folder) {
            QDir().mkpath(at(u"small/docs%1"_s.arg(folder)));
            for (int i = 0; i < 1000; ++i) {
                QByteArray text(200, Qt::Uninitialized);
                for (char& c : text)
                    c = char('a' + random.bounded(26));
                QFile file(at(u"small/docs%1/%2.txt"_s.arg(folder).arg(i)));
                file.open(QIODevice::WriteOnly);
                file.write(text);
            }
        }
        QDir().mkpath(at(u"large"_s));
        writeDatabase(at(u"large/Hijun.MDB"_s), 7500, 2000);
        writeDatabase(at(u"large/Hikaku.MDB"_s), 7500, 2000);
        QFile notes(at(u"large/notes.bin"_s));
        notes.open(QIODevice::WriteOnly);
        notes.write(QByteArray(1 << 20, 'n'));
        notes.close();
        QDir().mkpath(at(u"disk"_s));
        if (!MduMain::MakeBackup(at(u"small"_s), at(u"disk"_s), kSet, 0, true))
            std::fprintf(stderr, "the backup set could not be made\n");
        // The program has its windows, and so its fonts, before any paste: the one-time font
        // set-up of a first window is not the paste's.
        QProgressDialog(u"warm-up"_s, u"cancel"_s, 0, 1).sizeHint();
        QProcess::execute(u"sync"_s, {});
    }
};

Place& place()
{
    static Place made;
    return made;
}

// Runs `work` on a fresh target per iteration (with `over`, a copy of the small card made first),
// the disk flushed before it and the target removed after it, outside the timing.
template <class Work>
void timed(benchmark::State& state, Work work, bool over = false)
{
    Place& p = place();
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = p.fresh();
        if (over && MduFileOperation::ShCopyFolder(p.at(u"small"_s), target, kCopyFlags) != MduFileOperation::ShOk)
            state.SkipWithError("the card to copy over could not be made");
        QProcess::execute(u"sync"_s, {});
        state.ResumeTiming();
        if (!work(target))
            state.SkipWithError("the operation failed");
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
}

bool run(const QString& program, const QStringList& args)
{
    return QProcess::execute(program, args) == 0;
}

void Paste10000Files(benchmark::State& state)
{
    timed(state, [](const QString& target) {
        return MduFileOperation::ShCopyFolder(place().at(u"small"_s), target, kCopyFlags) == MduFileOperation::ShOk;
    });
}

void CopyOver10000Files(benchmark::State& state)
{
    timed(state, [](const QString& target) {
        return MduFileOperation::ShCopyFolder(place().at(u"small"_s), target, kCopyFlags) == MduFileOperation::ShOk;
    }, true);
}

void Restore10000Files(benchmark::State& state)
{
    timed(state, [](const QString& target) { return MduMain::RestoreBackup(place().at(u"disk"_s), target, kSet); });
}

void CpASync10000Files(benchmark::State& state)
{
    timed(state, [](const QString& target) {
        return run(u"cp"_s, {u"-a"_s, place().at(u"small"_s), target}) && run(u"sync"_s, {});
    });
}

void LhaXSync10000Files(benchmark::State& state)
{
    timed(state, [](const QString& target) {
        QDir().mkpath(target);
        QProcess lha;
        lha.setWorkingDirectory(target);
        lha.start(u"lha"_s, {u"xq"_s, place().at(u"disk/"_s + kSet + u".000"_s)});
        return lha.waitForFinished(120000) && lha.exitCode() == 0 && run(u"sync"_s, {});
    });
}

void Paste31MB(benchmark::State& state)
{
    timed(state, [](const QString& target) {
        return MduFileOperation::ShCopyFolder(place().at(u"large"_s), target, kCopyFlags) == MduFileOperation::ShOk;
    });
}

void CpR31MB(benchmark::State& state)
{
    timed(state, [](const QString& target) { return run(u"cp"_s, {u"-r"_s, place().at(u"large"_s), target}); });
}

void CpRSync31MB(benchmark::State& state)
{
    timed(state, [](const QString& target) {
        return run(u"cp"_s, {u"-r"_s, place().at(u"large"_s), target}) && run(u"sync"_s, {});
    });
}

} // namespace

BENCHMARK(Paste10000Files)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(CopyOver10000Files)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Restore10000Files)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(CpASync10000Files)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(LhaXSync10000Files)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Paste31MB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(CpR31MB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(CpRSync31MB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
