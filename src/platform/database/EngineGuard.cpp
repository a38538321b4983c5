#include "platform/database/EngineGuard.h"

#include "platform/CardFile.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <mutex>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao::detail {

namespace {

sqlite3_vfs* engine = nullptr;

// The databases open through the guard, by the path the engine opened them by, with the count
// of their opens.
std::mutex openMutex;
QHash<QByteArray, int> openDatabases;

void opened(const char* path)
{
    const std::lock_guard lock(openMutex);
    ++openDatabases[QByteArray(path)];
}

void closed(const char* path)
{
    const std::lock_guard lock(openMutex);
    const auto it = openDatabases.find(QByteArray::fromRawData(path, qsizetype(std::strlen(path))));
    if (it != openDatabases.end() && --*it == 0)
        openDatabases.erase(it);
}

bool isOpenDatabase(const QByteArray& path)
{
    const std::lock_guard lock(openMutex);
    return openDatabases.contains(path);
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// What the engine does on this thread while it rolls a journal back: the journal it opened last
// (the rollback's, beside its database), and the super-journal that journal names, which the
// engine opens to read, closes and then deletes. The super-journal is taken only when it has the
// engine's name for one, lies in the folder of that database and is no larger than a list of
// journals can be; any other is read as empty and left where it is.
struct Rollback {
    QByteArray journal;
    QByteArray super;
    bool superOpen = false;
    bool accepted = false;
    bool justClosed = false;   // the super-journal was closed by the engine's last call
};
thread_local Rollback rollback;

QByteArray realFolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    char* real = ::realpath(slash > 0 ? path.left(slash).constData() : "/", nullptr);
    const QByteArray folder(real ? real : "");
    std::free(real);
    return folder;
}

constexpr qsizetype kSuperSuffix = 12;   // "-mj" and nine hexadecimal digits

bool isSuperJournalName(const QByteArray& path)
{
    if (path.size() <= kSuperSuffix || !path.sliced(path.size() - kSuperSuffix).startsWith("-mj"))
        return false;
    const QByteArray digits = path.sliced(path.size() - kSuperSuffix + 3);
    return std::all_of(digits.cbegin(), digits.cend(), isHexDigit);
}

// Whether the path is "<db>-journal", "<db>-wal" or "<db>-mj" and nine hexadecimal digits for
// a database <db> open in this process.
bool isJournalOfOpenDatabase(const QByteArray& path)
{
    for (const char* suffix : {"-journal", "-wal"}) {
        if (path.endsWith(suffix))
            return isOpenDatabase(path.chopped(qsizetype(std::strlen(suffix))));
    }
    return isSuperJournalName(path) && isOpenDatabase(path.chopped(kSuperSuffix));
}

// Whether the engine may open the entry: none there yet, or a regular file (a database through
// a link too; a journal not).
bool openable(const char* path, int flags)
{
    struct stat status {};
    const bool database = flags & SQLITE_OPEN_MAIN_DB;
    if ((database ? ::stat(path, &status) : ::lstat(path, &status)) != 0)
        return true;
    return S_ISREG(status.st_mode);
}

// A file the engine opened through the guard, followed in the same block by the engine's own.
struct GuardedFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* database;   // the path of a database file; null for other files
    bool super;             // the super-journal a rollback reads
};

void superClosed()
{
    rollback.superOpen = false;
    rollback.justClosed = true;
}

// A super-journal not taken, as the engine reads it: empty, and nothing to write.
int emptyClose(sqlite3_file*)
{
    superClosed();
    return SQLITE_OK;
}
int emptyRead(sqlite3_file*, void* buffer, int amount, sqlite3_int64)
{
    std::memset(buffer, 0, size_t(amount));
    return SQLITE_IOERR_SHORT_READ;
}
int emptyWrite(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; }
int emptyTruncate(sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; }
int emptySync(sqlite3_file*, int) { return SQLITE_OK; }
int emptySize(sqlite3_file*, sqlite3_int64* size)
{
    *size = 0;
    return SQLITE_OK;
}
int emptyLock(sqlite3_file*, int) { return SQLITE_OK; }
int emptyReserved(sqlite3_file*, int* out)
{
    *out = 0;
    return SQLITE_OK;
}
int emptyControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int emptySector(sqlite3_file*) { return 4096; }
int emptyDevice(sqlite3_file*) { return 0; }

const sqlite3_io_methods kEmptyMethods = {1,         emptyClose,   emptyRead,    emptyWrite,  emptyTruncate,
                                          emptySync, emptySize,    emptyLock,    emptyLock,   emptyReserved,
                                          emptyControl, emptySector, emptyDevice, nullptr,    nullptr,
                                          nullptr,   nullptr,      nullptr,      nullptr};

sqlite3_file* real(sqlite3_file* file)
{
    return reinterpret_cast<GuardedFile*>(file)->real;
}

// The engine's methods on the file it opened (those of version 3, as the engine's file
// system on this system has them).
int fileClose(sqlite3_file* file)
{
    auto* guarded = reinterpret_cast<GuardedFile*>(file);
    if (guarded->database)
        closed(guarded->database);
    if (guarded->super)
        superClosed();
    return guarded->real->pMethods->xClose(guarded->real);
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fileSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSector(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** at)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, at);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int shmUnmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** at)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, at);
}
int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* at) { return real(f)->pMethods->xUnfetch(real(f), offset, at); }

const sqlite3_io_methods kMethods = {3,         fileClose, fileRead,     fileWrite,    fileTruncate,
                                     fileSync,  fileSize,  fileLock,     fileUnlock,   fileReserved,
                                     fileControl, fileSector, fileDevice, shmMap,      shmLock,
                                     shmBarrier, shmUnmap,  fetch,        unfetch};

// Whether the super-journal the rollback of the journal opened last asks for may be read and then
// deleted: the engine's name for one, in the folder of that journal's database, no larger than a
// list of journals can be.
bool takesSuperJournal(const char* path, sqlite3_file* opened)
{
    sqlite3_int64 size = 0;
    return isSuperJournalName(QByteArray(path)) && !rollback.journal.isEmpty()
        && realFolderOf(QByteArray(path)) == realFolderOf(rollback.journal)
        && opened->pMethods->xFileSize(opened, &size) == SQLITE_OK && size <= superJournalMax();
}

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* guarded = reinterpret_cast<GuardedFile*>(file);
    guarded->base.pMethods = nullptr;
    guarded->real = reinterpret_cast<sqlite3_file*>(guarded + 1);
    guarded->database = nullptr;
    guarded->super = false;
    rollback.justClosed = false;
    if (name && !openable(name, flags))
        return SQLITE_CANTOPEN;
    // The super-journal of a rollback (the engine creates one to commit); the journals it lists
    // are read while it is open.
    const bool super = name && (flags & SQLITE_OPEN_SUPER_JOURNAL) && !(flags & SQLITE_OPEN_CREATE) && !rollback.superOpen;
    const int result = engine->xOpen(engine, name, guarded->real, flags, outFlags);
    if (name && (flags & SQLITE_OPEN_MAIN_JOURNAL))
        rollback.journal = QByteArray(name);
    if (super) {
        rollback.super = QByteArray(name);
        rollback.superOpen = true;
        rollback.accepted = guarded->real->pMethods && takesSuperJournal(name, guarded->real);
        guarded->super = true;
        if (!rollback.accepted) {   // read as empty, never deleted
            if (guarded->real->pMethods)
                guarded->real->pMethods->xClose(guarded->real);
            guarded->base.pMethods = &kEmptyMethods;
            return SQLITE_OK;
        }
    }
    if (!guarded->real->pMethods)
        return result;
    guarded->base.pMethods = &kMethods;
    if (name && (flags & SQLITE_OPEN_MAIN_DB)) {
        guarded->database = name;   // the engine keeps the name until the file closes
        opened(name);
    }
    return result;
}

// The engine's own opens, as its file system makes them: never waiting (O_NONBLOCK), a file to be
// written never through a link and with no other name, and nothing read but a regular file, a
// folder (synced after a rename) and the randomness device; so that an entry swapped in after the
// look of `openable` cannot block or lead a write elsewhere.
int openCall(const char* path, int flags, int mode)
{
    const bool writes = flags & (O_WRONLY | O_RDWR);
    const int fd = ::open(path, flags | O_NONBLOCK | (writes ? O_NOFOLLOW : 0), mode_t(mode));
    if (fd < 0 || writes)
        return CardFile::checked(fd, flags);
    struct stat status {};
    if (::fstat(fd, &status) == 0
        && (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)
            || (S_ISCHR(status.st_mode) && std::strcmp(path, "/dev/urandom") == 0)))
        return fd;
    ::close(fd);
    errno = ENXIO;
    return -1;
}

int deleteFile(sqlite3_vfs*, const char* path, int syncFolder)
{
    const QByteArray file(path);
    // A rollback's super-journal, deleted right after it was read: only one it took.
    if (std::exchange(rollback.justClosed, false) && file == rollback.super && !rollback.accepted)
        return SQLITE_OK;
    if (!isJournalOfOpenDatabase(file))
        return SQLITE_OK;   // not the engine's to delete: left as it is
    return engine->xDelete(engine, path, syncFolder);
}

} // namespace

sqlite3_int64 superJournalMax()
{
    constexpr int kMostFiles = 125 + 2;   // the engine's limit of attached files, with main and temp
    return sqlite3_int64(kMostFiles) * (sqlite3_vfs_find(nullptr)->mxPathname + 1);
}

void guardEngineFiles()
{
    static sqlite3_vfs guarded = [] {
        engine = sqlite3_vfs_find(nullptr);
        sqlite3_vfs vfs = *engine;
        vfs.zName = "valmora";
        vfs.szOsFile = int(sizeof(GuardedFile)) + engine->szOsFile;
        vfs.xOpen = openFile;
        vfs.xDelete = deleteFile;
        engine->xSetSystemCall(engine, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openCall));
        return vfs;
    }();
    [[maybe_unused]] static const int registered = sqlite3_vfs_register(&guarded, 1);
}

} // namespace dao::detail
