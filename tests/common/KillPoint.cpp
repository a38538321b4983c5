#include "KillPoint.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KillPoint {

namespace {

int killAt = 0;   // 0: count only
int changed = 0;

// A step of a write: a row changed, or a write, truncation, sync or deletion of a file (the
// journals' and the database's, so that kills also come in the middle of a commit).
void step()
{
    if (++changed == killAt)
        raise(SIGKILL);
}

void onChange(void*, int, const char*, const char*, sqlite3_int64)
{
    step();
}

int watch(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_update_hook(db, onChange, nullptr);
    return SQLITE_OK;
}

// The default file system with a step before each change of a file.
sqlite3_vfs* real = nullptr;
sqlite3_vfs counting;

struct File {
    sqlite3_file base;
    sqlite3_file* real;   // follows this struct in the same block
};

sqlite3_file* inner(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->real;
}

int fileClose(sqlite3_file* f)
{
    return inner(f)->pMethods ? inner(f)->pMethods->xClose(inner(f)) : SQLITE_OK;
}
int fileRead(sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return inner(f)->pMethods->xRead(inner(f), b, n, at); }
int fileWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 at)
{
    step();
    return inner(f)->pMethods->xWrite(inner(f), b, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    step();
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int fileSync(sqlite3_file* f, int flags)
{
    step();
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); }
int fileLock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
int fileReserved(sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return inner(f)->pMethods->xFileControl(inner(f), op, arg); }
int fileSector(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int fileDevice(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }

// Version 1 of the methods: no shared memory (no WAL) and no memory mapping, which the program
// does not use.
const sqlite3_io_methods fileMethods = {1, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize,
                                        fileLock, fileUnlock, fileReserved, fileControl, fileSector, fileDevice,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->base.pMethods = nullptr;
    const int result = real->xOpen(real, name, file->real, flags, outFlags);
    if (file->real->pMethods)
        file->base.pMethods = &fileMethods;
    return result;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    step();
    return real->xDelete(real, name, syncDir);
}

void countFileChanges()
{
    real = sqlite3_vfs_find(nullptr);
    counting = *real;
    counting.zName = "killpoint";
    counting.szOsFile = int(sizeof(File)) + real->szOsFile;
    counting.xOpen = vfsOpen;
    counting.xDelete = vfsDelete;
    sqlite3_vfs_register(&counting, 1);
}

QStringList threadIds()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// A fork copies the calling thread only, with every lock another thread held at that moment:
// the thread pool's threads are let go first, and a child is refused while any other lives. A
// pool thread Qt has let go (its QThread finished) may still be ending in the system for a
// moment: it is given a few seconds.
bool aloneInProcess()
{
    QThreadPool::globalInstance()->waitForDone();
    QStringList threads = threadIds();
    for (QDeadlineTimer deadline(5000); threads.size() != 1 && !deadline.hasExpired(); threads = threadIds())
        QThread::msleep(5);
    if (threads.size() != 1) {
        QStringList names; // the threads' names name their owners
        for (const QString& thread : threads) {
            QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(thread));
            names << (comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : thread);
        }
        ADD_FAILURE() << threads.size() << " threads alive (" << names.join(QStringLiteral(", ")).toStdString()
                      << "): a forked child could wait forever on a lock";
    }
    return threads.size() == 1;
}

// Runs `work` in a child that counts its steps (killed at `at`, unless 0) and reports the count
// through a pipe when it ends.
End run(int at, const std::function<void()>& work, int& steps)
{
    int report[2];
    if (!aloneInProcess() || pipe(report) != 0)
        return End::Failed;
    const pid_t child = fork();
    if (child < 0)
        return End::Failed;
    if (child == 0) {
        close(report[0]);
        killAt = at;
        changed = 0;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(watch));
        countFileChanges();
        try {
            work();
        } catch (...) {
            _exit(2);
        }
        _exit(write(report[1], &changed, sizeof changed) == sizeof changed ? 0 : 1);
    }
    close(report[1]);
    steps = -1;
    const bool reported = read(report[0], &steps, sizeof steps) == sizeof steps;
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return End::Killed;
    return reported && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? End::Finished : End::Failed;
}

} // namespace

void Step()
{
    step();
}

int Steps(const std::function<void()>& work)
{
    int steps = -1;
    return run(0, work, steps) == End::Finished ? steps : -1;
}

End KilledAt(int k, const std::function<void()>& work)
{
    int steps = 0;
    return run(k, work, steps);
}

End KilledAfterMicros(long long micros, const std::function<void()>& work)
{
    if (!aloneInProcess())
        return End::Failed;
    const pid_t child = fork();
    if (child < 0)
        return End::Failed;
    if (child == 0) {
        try {
            work();
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    if (micros >= 0) {
        usleep(useconds_t(micros));
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return End::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? End::Finished : End::Failed;
}

Outcome KillSaves(const std::function<std::function<void()>(int version)>& save, const std::function<int()>& held,
                  int runs, int lastSteps)
{
    Outcome outcome;
    const int steps = Steps(save(1));
    EXPECT_GT(steps, lastSteps + 1) << "the first save failed";
    int before = held();
    EXPECT_EQ(before, 1);
    if (steps <= lastSteps + 1 || before != 1)
        return outcome;
    for (int run = 0; run < runs + lastSteps; ++run) {
        const int k = run < runs ? Spread(run, runs, steps - lastSteps) : steps - (runs + lastSteps - 1 - run);
        const int version = 2 + run;
        SCOPED_TRACE(k);
        EXPECT_EQ(KilledAt(k, save(version)), End::Killed);
        const int now = held();
        outcome.rolledBack += now == before;
        outcome.mixed += now != before && now != version;
        before = now ? now : before;
    }
    return outcome;
}

} // namespace KillPoint
