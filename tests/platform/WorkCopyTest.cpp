/*
 * Checks that WorkCopy::copy yields either a complete copy or none. A second thread changes the
 * source while the copy runs, and the outcome is judged by the returned Result and by whether the
 * target exists. Links and missing files are tried without the thread.
 */
#include "platform/WorkCopy.h"

#include "TempDir.h"

#include <QFile>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// Large enough that one copy takes long enough for several changes to fall into it.
constexpr qint64 kSize = 16 << 20;

// Changes the file over and over from another thread while `copy` runs: grows it by a byte or cuts
// one off each time. Copies again until the file changed at least three times during one copy.
WorkCopy::Result copyWhileChanging(const QString& source, const QString& target, bool grow)
{
    // Opened without O_TRUNC, so the source keeps its length.
    const int fd = ::open(QFile::encodeName(source).constData(), O_WRONLY);
    std::atomic<bool> stop = false;
    std::atomic<qint64> changes = 0;
    std::thread writer([&] {
        qint64 size = kSize;
        while (!stop) {
            if (grow)
                (void)::pwrite(fd, "x", 1, size++);
            else
                (void)::ftruncate(fd, --size);
            ++changes;
        }
    });
    // Waits until the writer is really at work, or the first copy could finish before any change.
    while (changes == 0)
        std::this_thread::yield();
    WorkCopy::Result result = WorkCopy::Result::Copied;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const qint64 before = changes;
        result = WorkCopy::copy(source, target);
        // The counter rises after the write, so one counted change may predate the copy; a single
        // one proves nothing.
        if (changes - before >= 3)
            break;
    }
    stop = true;
    // The writer must have ended before its descriptor is closed.
    writer.join();
    ::close(fd);
    return result;
}

TEST(WorkCopy, AFileCutOrGrownWhileCopiedIsToldAndLeavesNoCopy)
{
    const struct {
        const char* what;
        int change; // 0 none, 1 grown, -1 cut
        WorkCopy::Result result;
    } cases[] = {
        {"unchanged", 0, WorkCopy::Result::Copied},
        {"grown", 1, WorkCopy::Result::Changed},
        {"cut", -1, WorkCopy::Result::Changed},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const QByteArray bytes(kSize, 'a');
        const QString source = dir.write(QStringLiteral("JIREI10.TXT"), bytes);
        const QString target = dir.file(QStringLiteral("copy.TXT"));
        const WorkCopy::Result result =
            c.change == 0 ? WorkCopy::copy(source, target) : copyWhileChanging(source, target, c.change > 0);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(QFile::exists(target), c.result == WorkCopy::Result::Copied) << c.what;
        if (c.result == WorkCopy::Result::Copied) {
            EXPECT_EQ(TempDir::read(target), bytes);
        }
    }
}

TEST(WorkCopy, ALinkOrAMissingFileIsUnreadable)
{
    TempDir dir;
    const QString real = dir.write(QStringLiteral("real.TXT"), "x");
    // Must succeed: without the link, "link.TXT" would merely be missing and pass for the wrong
    // reason.
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(dir.file("link.TXT")).constData()), 0);
    for (const char* name : {"link.TXT", "missing.TXT"}) {
        EXPECT_EQ(WorkCopy::copy(dir.file(name), dir.file("copy.TXT")), WorkCopy::Result::Unreadable) << name;
        EXPECT_FALSE(QFile::exists(dir.file("copy.TXT"))) << name;
    }
}

} // namespace
