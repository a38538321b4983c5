// The lock file of a folder: taken when free, refused while held, a left-over one of this host
// replaced, and letting go never removes a lock someone else has taken since.
#include "platform/FolderLock.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;
using Result = FolderLock::Result;

namespace {

// A lock file left an hour ago.
void writeLock(const TempDir& dir, const QByteArray& text)
{
    dir.write(FolderLock::FileName, text);
    QFile file(dir.file(FolderLock::FileName));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

QByteArray lockOf(const QString& host, qint64 pid)
{
    return u"user=someone\nhost=%1\npid=%2\ntime=2026-12-01T09:30:00+09:00\n"_s.arg(host).arg(pid).toUtf8();
}

// A lock file in the folder, written now.
void putLock(const QString& folder, const QByteArray& text)
{
    QFile file(folder + u'/' + FolderLock::FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
}

} // namespace

TEST(FolderLock, TakesAFreeFolderNamesItsHolderAndLetsGo)
{
    TempDir dir;
    {
        FolderLock lock(dir.path());
        ASSERT_EQ(lock.lock(), Result::Taken);
        const auto owner = lock.holder();
        ASSERT_TRUE(owner);
        EXPECT_EQ(owner->pid, qint64(::getpid()));
        EXPECT_TRUE(owner->onThisHost());
        EXPECT_FALSE(owner->user.isEmpty());
        EXPECT_LE(qAbs(owner->time.secsTo(QDateTime::currentDateTime())), 5);

        FolderLock second(dir.path());   // another window, here in this process
        EXPECT_EQ(second.lock(), Result::HeldOnThisHost);
        EXPECT_FALSE(second.isLocked());
        second.unlock();
        EXPECT_TRUE(QFile::exists(dir.file(FolderLock::FileName))) << "only the holder removes it";
    }
    EXPECT_FALSE(QFile::exists(dir.file(FolderLock::FileName)));
}

TEST(FolderLock, LockFilesNobodyHoldsAreJudgedByTheirHost)
{
    const QString here = FolderLock::self().host;
    const struct {
        const char* what;
        QByteArray text;
        Result result;
        QString judgedHost;   // of the holder judged
    } cases[] = {
        // A process of this host that ended: its number may since belong to another process.
        {"this host, process gone", lockOf(here, 999999999), Result::Taken, {}},
        {"this host, number of a running process", lockOf(here, ::getppid()), Result::Taken, {}},
        {"another host", lockOf(u"jimusho-pc2"_s, ::getpid()), Result::HeldElsewhere, u"jimusho-pc2"_s},
        {"a file that names nobody", QByteArray("garbage"), Result::HeldElsewhere, {}},
        {"an empty file", QByteArray(), Result::HeldElsewhere, {}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeLock(dir, c.text);
        FolderLock lock(dir.path());
        EXPECT_EQ(lock.lock(), c.result) << c.what;
        EXPECT_EQ(lock.judged() ? lock.judged()->host : QString(), c.judgedHost) << c.what;
        if (c.result != Result::Taken) {
            EXPECT_EQ(lock.breakAndLock(), Result::Taken) << c.what;
            EXPECT_EQ(lock.holder()->pid, qint64(::getpid())) << c.what;
        }
    }
}

// The losing side of a race for dir: takes and lets go the lock until the other side is done;
// how often it took the lock for another host's (a lock it could not judge), of how many tries.
struct RaceCount {
    int tries = 0, unjudged = 0;
};
RaceCount loseUntilDone(const QString& dir, const std::atomic<bool>& done)
{
    FolderLock lock(dir);
    RaceCount count;
    for (; !done; ++count.tries) {
        if (lock.lock() == Result::HeldElsewhere)
            ++count.unjudged;
        lock.unlock();
    }
    return count;
}

// Two windows of this host race for one folder: the one that loses must always learn that a window
// of this host holds it, also when it meets the other's lock file between its making and its text
// (a lock it cannot judge would be offered for breaking: two editors).
TEST(FolderLock, ALockMetWhileBeingWrittenIsKnownAsThisHosts)
{
    TempDir dir;
    std::atomic<bool> done{false};
    std::thread other([&] {
        FolderLock lock(dir.path());
        for (int i = 0; i < 3000; ++i) {
            lock.lock();
            lock.unlock();
        }
        done = true;
    });
    const RaceCount count = loseUntilDone(dir.path(), done);
    other.join();
    EXPECT_EQ(count.unjudged, 0) << "of " << count.tries << " tries";
}

// The same race with a window whose lock file lies on a file server with a clock of its own: the
// file met between its making and its text bears a time 10 s ahead of this host's or behind it.
// The file is watched for its text, never dated, so the loser still learns whose it is.
TEST(FolderLock, ALockMetWhileBeingWrittenIsWaitedForWhateverTimeItBears)
{
    using namespace std::chrono_literals;
    for (const int skew : {-10, 0, 10}) {
        TempDir dir;
        const QByteArray path = QFile::encodeName(dir.file(FolderLock::FileName));
        const QByteArray text = lockOf(FolderLock::self().host, ::getpid());
        std::atomic<bool> done{false};
        std::thread other([&] {
            for (int made = 0; made < 40;) {
                const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd < 0) {
                    std::this_thread::sleep_for(1ms);   // the other side holds it a moment
                    continue;
                }
                ++made;
                ::flock(fd, LOCK_EX | LOCK_NB);
                const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + skew, 0}};
                ::utimensat(AT_FDCWD, path.constData(), times, 0);
                std::this_thread::sleep_for(20ms);   // the text on its way
                EXPECT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
                ::utimensat(AT_FDCWD, path.constData(), times, 0);
                std::this_thread::sleep_for(5ms);
                ::unlink(path.constData());
                ::close(fd);
            }
            done = true;
        });
        const RaceCount count = loseUntilDone(dir.path(), done);
        other.join();
        EXPECT_EQ(count.unjudged, 0) << "clock " << skew << " s off, of " << count.tries << " tries";
    }
}

TEST(FolderLock, LettingGoKeepsALockBrokenAndTakenSince)
{
    TempDir dir;
    FolderLock first(dir.path());
    ASSERT_EQ(first.lock(), Result::Taken);
    FolderLock second(dir.path());
    ASSERT_EQ(second.breakAndLock(), Result::Taken);
    first.unlock();
    ASSERT_TRUE(QFile::exists(dir.file(FolderLock::FileName)));
    FolderLock third(dir.path());
    EXPECT_EQ(third.lock(), Result::HeldOnThisHost);
}

TEST(FolderLock, AFolderThatTakesNoFileIsReported)
{
    FolderLock lock(u"/nonexistent-folder/of-no-one"_s);
    EXPECT_EQ(lock.lock(), Result::NotWritable);
    EXPECT_FALSE(lock.isLocked());
}

// A lock file with a second name (ln, or a copy made with cp -al) is judged by the file: the lock
// this process holds is its own under the folder it holds; the other name, and any such lock held
// by another process or host, keeps every operation off and names the shared file as the reason.
TEST(FolderLock, ALockWithASecondNameIsKnownByItsFile)
{
    using Holder = FolderLock::Holder;
    const struct {
        const char* what;
        // Holds the card's lock as the row says; what holds it.
        std::function<std::shared_ptr<void>(const QString& card)> hold;
        Holder card, copy;
    } rows[] = {
        {"this process holds the card",
         [](const QString& card) {
             auto lock = std::make_shared<FolderLock>(card);
             EXPECT_EQ(lock->lock(), Result::Taken);
             return std::shared_ptr<void>(lock);
         },
         Holder::ThisProcess, Holder::Others},
        {"another process holds it",
         [](const QString& card) {
             putLock(card, lockOf(FolderLock::self().host, ::getppid()));
             auto fd = std::make_shared<int>(::open(QFile::encodeName(card + u'/' + FolderLock::FileName).constData(), O_RDONLY));
             EXPECT_EQ(::flock(*fd, LOCK_EX | LOCK_NB), 0);   // another open file, as another process has
             return std::shared_ptr<void>(fd.get(), [fd](void*) { ::close(*fd); });
         },
         Holder::Others, Holder::Others},
        {"another host names it",
         [](const QString& card) {
             putLock(card, lockOf(u"jimusho-pc2"_s, 4242));
             return std::shared_ptr<void>();
         },
         Holder::Others, Holder::Others},
        {"nobody holds it",
         [](const QString& card) {
             putLock(card, lockOf(FolderLock::self().host, 999999999));
             return std::shared_ptr<void>();
         },
         Holder::Nobody, Holder::Nobody},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const QString card = dir.file(u"カード"_s), copy = dir.file(u"コピー"_s);
        ASSERT_TRUE(QDir().mkpath(card) && QDir().mkpath(copy));
        const auto held = row.hold(card);
        ASSERT_EQ(::link(QFile::encodeName(card + u'/' + FolderLock::FileName).constData(),
                         QFile::encodeName(copy + u'/' + FolderLock::FileName).constData()),
                  0);
        for (const auto& [folder, holder] : {std::pair{card, row.card}, std::pair{copy, row.copy}}) {
            QString why;
            EXPECT_EQ(FolderLock::heldBy(folder, &why), holder) << folder.toStdString();
            EXPECT_EQ(why, holder == Holder::Others ? FolderLock::sharedLockText(folder) : QString());
            EXPECT_EQ(FolderLock::whyOthersHold(folder), why);
        }
        EXPECT_TRUE(FolderLock::sharedLockText(copy).contains(copy + u'/' + FolderLock::FileName));
    }
}
