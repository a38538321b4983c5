// The lock file of a folder: taken when free, refused while held, a left-over one of this host
// replaced, and letting go never removes a lock someone else has taken since.
#include "platform/FolderLock.h"
#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;
using Result = FolderLock::Result;

namespace {

void writeLock(const TempDir& dir, const QByteArray& text)
{
    dir.write(FolderLock::FileName, text);
}

QByteArray lockOf(const QString& host, qint64 pid)
{
    return u"user=someone\nhost=%1\npid=%2\ntime=2026-12-01T09:30:00+09:00\n"_s.arg(host).arg(pid).toUtf8();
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
    } cases[] = {
        // A process of this host that ended: its number may since belong to another process.
        {"this host, process gone", lockOf(here, 999999999), Result::Taken},
        {"this host, number of a running process", lockOf(here, ::getppid()), Result::Taken},
        {"another host", lockOf(u"jimusho-pc2"_s, ::getpid()), Result::HeldElsewhere},
        {"a file that names nobody", QByteArray("garbage"), Result::HeldElsewhere},
        {"an empty file", QByteArray(), Result::HeldElsewhere},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeLock(dir, c.text);
        FolderLock lock(dir.path());
        EXPECT_EQ(lock.lock(), c.result) << c.what;
        if (c.result != Result::Taken) {
            EXPECT_EQ(lock.breakAndLock(), Result::Taken) << c.what;
            EXPECT_EQ(lock.holder()->pid, qint64(::getpid())) << c.what;
        }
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
