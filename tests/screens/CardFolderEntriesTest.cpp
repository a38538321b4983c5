// Odd entries of a card folder against every operation on it. Each entry kind under each kind of
// name: an operation that needs the entry to be a file refuses the folder by the entry's name at
// once; the others go on without it. Nothing waits: a watchdog opens every planted FIFO's other end
// after a second, which lets a blocked open go on, and the test fails on the time taken.
#include "screens/MduFileOperation.h"

#include "ScriptedMessages.h"
#include "TempDir.h"
#include "UnixSocket.h"

#include "platform/FolderLock.h"
#include "platform/database/Dao.h"
#include "platform/lzh/LzhArchive.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace MduFileOperation;

namespace {

enum class EntryKind { Fifo, Socket, Folder, Link, LinkToFifo, HardLink };
enum class Name { Database, Journal, Lock, Ordinary };
enum class Operation { Open, Lock, Copy, Backup, Delete };

const char* nameOf(Name name)
{
    switch (name) {
    case Name::Database: return "Hikaku.MDB";
    case Name::Journal: return "Terrion.MDB-journal";
    case Name::Lock: return ".~lock.Valmora#";
    case Name::Ordinary: return "memo.txt";
    }
    return "";
}

void makeDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE T(F_CODE INTEGER); INSERT INTO T VALUES (1)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Plants the entry; the FIFOs made, for the watchdog.
QStringList plant(EntryKind kind, const QString& path, const TempDir& outside)
{
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case EntryKind::Fifo:
        mkfifo(native.constData(), 0600);
        return {path};
    case EntryKind::Socket:
        EXPECT_TRUE(makeSocket(path));
        return {};
    case EntryKind::Folder:
        QDir().mkpath(path);
        return {};
    case EntryKind::Link:
        QFile::link(outside.write(u"file"_s, "outside"), path);
        return {};
    case EntryKind::LinkToFifo:
        mkfifo(QFile::encodeName(outside.file(u"fifo"_s)).constData(), 0600);
        QFile::link(outside.file(u"fifo"_s), path);
        return {outside.file(u"fifo"_s)};
    case EntryKind::HardLink:
        EXPECT_EQ(::link(QFile::encodeName(outside.write(u"file"_s, "outside")).constData(), native.constData()), 0);
        return {};
    }
    return {};
}

// Opens the other end of each FIFO once `work` has run a second, so that an open waiting on one
// goes on; the seconds `work` took.
double timed(const QStringList& fifos, const std::function<void()>& work)
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (done.wait_for(lock, std::chrono::seconds(1), [&] { return finished; }))
            return;
        for (const QString& fifo : fifos) {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    QElapsedTimer clock;
    clock.start();
    work();
    const double seconds = double(clock.elapsed()) / 1000;
    {
        const std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
    return seconds;
}

// What the operation did: "refused: <text>" naming the entry, or "done".
QString run(Operation operation, const QString& card, const QString& target)
{
    try {
        switch (operation) {
        case Operation::Open:
            dao::Database::open(card + u"/Terrion.MDB"_s);
            return u"done"_s;
        case Operation::Lock: {
            FolderLock lock(card);
            return lock.lock() == FolderLock::Result::Taken ? u"done"_s : u"refused: held"_s;
        }
        case Operation::Copy:
            return ShCopyFolder(card, target, FofMultiDestFiles | FofNoConfirmation | FofNoErrorUi) == ShOk
                ? u"done"_s
                : u"refused: copy"_s;
        case Operation::Backup: {
            LzhArchive archive(target + u".lzh"_s);
            return archive.update(card, true) ? u"done"_s : u"refused: "_s + archive.errorString();
        }
        case Operation::Delete:
            return ShDeleteFolder(card, FofNoConfirmation | FofNoErrorUi) == ShOk ? u"done"_s : u"refused: delete"_s;
        }
    } catch (const dao::DaoError& e) {
        return u"refused: "_s + e.description();
    }
    return {};
}

} // namespace

TEST(CardFolderEntries, EachOperationRefusesAnOddEntryByNameOrGoesOnWithoutIt)
{
    const EntryKind kinds[] = {EntryKind::Fifo,       EntryKind::Socket,  EntryKind::Folder, EntryKind::Link,
                               EntryKind::LinkToFifo, EntryKind::HardLink};
    const Operation operations[] = {Operation::Open, Operation::Lock, Operation::Copy, Operation::Backup,
                                    Operation::Delete};
    for (const EntryKind kind : kinds) {
        for (const Name name : {Name::Database, Name::Journal, Name::Lock, Name::Ordinary}) {
            for (const Operation operation : operations) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", " << nameOf(name) << ", operation "
                                                << int(operation));
                TempDir root, outside;
                const QString card = root.file(u"card"_s), target = root.file(u"copy"_s);
                QDir().mkpath(card);
                makeDatabase(card + u"/Terrion.MDB"_s);
                const QString entry = QString::fromLatin1(nameOf(name));
                const QStringList fifos = plant(kind, card + u'/' + entry, outside);
                QString result;
                EXPECT_LT(timed(fifos, [&] { result = run(operation, card, target); }), 1.0) << "waited on the entry";

                // Only the lock itself is a lock; the other names need a file for every operation
                // that reads the folder's files, a journal and the lock one of their own. A database
                // with other names is a file: it opens read-only where the card opens.
                const bool needsFile = kind == EntryKind::HardLink ? name == Name::Journal || name == Name::Lock
                                                                   : name != Name::Ordinary;
                const bool refuses = needsFile
                    && (operation == Operation::Open || operation == Operation::Copy || operation == Operation::Backup
                        || (operation == Operation::Lock && name == Name::Lock));
                if (refuses) {
                    EXPECT_TRUE(result.startsWith(u"refused: "_s)) << result.toStdString();
                    if (operation == Operation::Open || operation == Operation::Backup) {
                        EXPECT_TRUE(result.contains(u"「"_s + entry + u"」"_s)) << result.toStdString();
                    }
                    EXPECT_FALSE(QFileInfo::exists(target)) << "nothing copied";
                    if (kind == EntryKind::HardLink) {
                        EXPECT_EQ(TempDir::read(outside.file(u"file"_s)), "outside") << "the other name's file unchanged";
                    }
                    continue;
                }
                EXPECT_EQ(result, u"done"_s);
                if (operation == Operation::Copy) {
                    // Odd entries stay behind, links go as links, folders as folders.
                    const QFileInfo copied(target + u'/' + entry);
                    EXPECT_EQ(copied.isSymLink() || copied.exists(), kind != EntryKind::Fifo && kind != EntryKind::Socket);
                    EXPECT_TRUE(QFileInfo(target + u"/Terrion.MDB"_s).isFile());
                }
                if (operation == Operation::Delete) {
                    EXPECT_FALSE(QFileInfo::exists(card));
                }
                if (kind == EntryKind::HardLink) {
                    EXPECT_EQ(TempDir::read(outside.file(u"file"_s)), "outside") << "the other name's file unchanged";
                }
            }
        }
    }
}
