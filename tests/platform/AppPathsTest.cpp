/*
 * Checks how AppPaths matches file names in a folder and how it reports the program folder. The
 * last two tests work as a pair: the first places this test binary in a folder with a Shift_JIS
 * name, starts it there with a filter that picks the second, and reads its output through a pipe.
 * An environment variable tells the second that it is the child. The folder travels as
 * hexadecimal, so the bytes of its name reach the parent unchanged.
 */
#include "platform/AppPaths.h"

#include "ShiftJisFolder.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

TEST(AppPaths, FindsFixedFileNamesWithoutRegardToCase)
{
    TempDir dir;
    dir.write(u"code.INI"_s, "x");
    dir.write(u"Mst.MDB"_s, "x");
    EXPECT_EQ(AppPaths::findFile(dir.path(), u"Code.Ini"_s), dir.path() + u"/code.INI"_s);
    EXPECT_EQ(AppPaths::findFile(dir.path(), u"Mst.MDB"_s), dir.path() + u"/Mst.MDB"_s);
    // With no match in the folder the requested spelling comes back, so a result does not prove
    // that the file exists.
    EXPECT_EQ(AppPaths::findFile(dir.path(), u"TsSystem.ini"_s), dir.path() + u"/TsSystem.ini"_s);
}

TEST(AppPaths, ProgramFolderCanBeMovedAndRestored)
{
    EXPECT_EQ(AppPaths::programFolder(), QCoreApplication::applicationDirPath());
    AppPaths::setProgramFolder(u"/opt/valmora"_s);
    EXPECT_EQ(AppPaths::programFolder(), u"/opt/valmora"_s);
    // A null string drops the override, so the moved folder does not outlast this test.
    AppPaths::setProgramFolder(QString());
    EXPECT_EQ(AppPaths::programFolder(), QCoreApplication::applicationDirPath());
}

namespace {

const char* const kChildVariable = "VALMORA_PROGRAM_FOLDER_CHILD";

// This test program in the folder under the file name: hard-linked, or copied where it cannot be.
bool placeThisProgram(const QByteArray& target)
{
    // /proc/self/exe is a symbolic link; without AT_SYMLINK_FOLLOW the link itself would be
    // linked, not the binary.
    if (::linkat(AT_FDCWD, "/proc/self/exe", AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    const int in = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    struct stat status {};
    bool copied = in >= 0 && out >= 0 && ::fstat(in, &status) == 0;
    // copy_file_range may copy less than asked, hence the loop; a result of 0 or -1 clears copied
    // and ends it.
    for (off_t left = status.st_size; copied && left > 0;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(left), 0);
        copied = n > 0;
        left -= n;
    }
    for (const int fd : {in, out})
        if (fd >= 0)
            ::close(fd);
    return copied;
}

} // namespace

// Started from a folder named by another system in Shift_JIS, the program finds that folder by
// its bytes: a copy of this test program, run there, reports the folder it found.
TEST(AppPaths, AProgramStartedFromAFolderNamedInShiftJisFindsItByItsBytes)
{
    TempDir dir;
    const ShiftJisFolder named(dir.path());
    ASSERT_TRUE(named.made());
    const QByteArray program = named.bytes("test_platform");
    ASSERT_TRUE(placeThisProgram(program));
    // Inherited shard variables could assign the child's only test to another shard. Inside single
    // quotes the shell takes a trail byte 0x5C literally, not as an escape.
    const QByteArray command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " + QByteArray(kChildVariable) + "=1 '" + program
                               + "' --gtest_brief=1 --gtest_filter=AppPathsChild.* 2>/dev/null";
    FILE* const child = ::popen(command.constData(), "r");
    ASSERT_TRUE(child);
    QByteArray output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, child)) > 0;)
        output.append(buffer, qsizetype(n));
    EXPECT_EQ(::pclose(child), 0) << output.toStdString();
    const qsizetype at = output.indexOf("program folder: ");
    ASSERT_GE(at, 0) << output.toStdString();
    const QByteArray reported = output.mid(at + 16, output.indexOf('\n', at) - at - 16);
    EXPECT_EQ(QByteArray::fromHex(reported), named.bytes());
}

// The other side: the program folder as this process finds it, its bytes in hexadecimal.
TEST(AppPathsChild, ReportsTheProgramFolder)
{
    if (!std::getenv(kChildVariable))
        GTEST_SKIP() << "runs only as the child of AProgramStartedFromAFolderNamedInShiftJisFindsItByItsBytes";
    std::printf("program folder: %s\n", NativeName::encode(AppPaths::programFolder()).toHex().constData());
    std::fflush(stdout);
}
