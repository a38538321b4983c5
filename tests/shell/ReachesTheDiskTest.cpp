// What a folder operation has put on the disk when it says it is done: every file and folder of the
// card it made flushed before the step that puts the card in place, and the folder holding it
// flushed after; a backup set's files, and a saved PDF or Excel file, each flushed before they take
// their names, and their folder after. A power cut after the operation ends loses nothing it reported done. The program's calls
// are watched by standing in for the system's (the executable's own definitions come first).
#include "ScriptedMessages.h"
#include "SmallCard.h"
#include "TempDir.h"
#include "platform/AppPaths.h"
#include "platform/FolderStaging.h"
#include "platform/XlsxSheet.h"
#include "reports/kit/PdfFile.h"
#include "screens/MduFileOperation.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"

#include <QDirIterator>

#include <atomic>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace MduFileOperation;

namespace {

// A call that put something on the disk, or a rename (or a link naming a file made without a
// name): what it reached, by device and inode.
struct DiskCall {
    enum Kind { Flush, FlushAll, Rename } kind;
    dev_t device;
    ino_t inode;
};

std::atomic<bool> recordingDiskCalls = false;
std::mutex diskCallsMutex;
std::vector<DiskCall> diskCalls;

void note(DiskCall::Kind kind, const struct stat& status)
{
    const std::lock_guard lock(diskCallsMutex);
    diskCalls.push_back({kind, status.st_dev, status.st_ino});
}

void noteFd(DiskCall::Kind kind, int fd)
{
    struct stat status {};
    if (recordingDiskCalls && ::fstat(fd, &status) == 0)
        note(kind, status);
}

// The entry renamed, or given a name (a file made without one), looked at before it moves.
void noteRename(int folder, const char* path, int flags = AT_SYMLINK_NOFOLLOW)
{
    struct stat status {};
    if (recordingDiskCalls && ::fstatat(folder, path, &status, flags) == 0)
        note(DiskCall::Rename, status);
}

template <class F>
F real(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {
int fsync(int fd)
{
    noteFd(DiskCall::Flush, fd);
    return real<int (*)(int)>("fsync")(fd);
}
int fdatasync(int fd)
{
    noteFd(DiskCall::Flush, fd);
    return real<int (*)(int)>("fdatasync")(fd);
}
int syncfs(int fd) noexcept
{
    noteFd(DiskCall::FlushAll, fd);
    return real<int (*)(int)>("syncfs")(fd);
}
int rename(const char* from, const char* to) noexcept
{
    noteRename(AT_FDCWD, from);
    return real<int (*)(const char*, const char*)>("rename")(from, to);
}
int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    noteRename(fromFolder, from, flags & AT_EMPTY_PATH);
    return real<int (*)(int, const char*, int, const char*, int)>("linkat")(fromFolder, from, toFolder, to, flags);
}
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) noexcept
{
    noteRename(fromFolder, from);
    return real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromFolder, from, toFolder, to, flags);
}
}

namespace {

struct stat statusOf(const QString& path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

// The calls the program made while it ran `work`.
std::vector<DiskCall> callsOf(const std::function<bool()>& work, bool* done)
{
    diskCalls.clear();
    recordingDiskCalls = true;
    *done = work();
    recordingDiskCalls = false;
    FolderStaging::awaitRemovals();
    const std::lock_guard lock(diskCallsMutex);
    return diskCalls;
}

std::ptrdiff_t indexOf(const std::vector<DiskCall>& made, DiskCall::Kind kind, const struct stat& status, std::ptrdiff_t from = 0)
{
    for (std::ptrdiff_t i = from; i < std::ptrdiff_t(made.size()); ++i) {
        if (made[i].kind == kind && made[i].device == status.st_dev && made[i].inode == status.st_ino)
            return i;
    }
    return -1;
}

// Whether the entry was flushed before the call `before`: by itself, or by a flush of its whole disk.
bool flushedBefore(const std::vector<DiskCall>& made, const struct stat& status, std::ptrdiff_t before)
{
    for (std::ptrdiff_t i = 0; i < before; ++i) {
        if ((made[i].kind == DiskCall::Flush && made[i].device == status.st_dev && made[i].inode == status.st_ino)
            || (made[i].kind == DiskCall::FlushAll && made[i].device == status.st_dev))
            return true;
    }
    return false;
}

// What is missing for the folder made live to have reached the disk, one line each; empty when
// nothing is.
QStringList missingForLive(const std::vector<DiskCall>& made, const QString& folder)
{
    const std::ptrdiff_t live = indexOf(made, DiskCall::Rename, statusOf(folder));
    if (live < 0)
        return {u"no step put "_s + folder + u" in place"_s};
    QStringList missing;
    QStringList entries{folder};
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        entries << it.next();
    for (const QString& entry : std::as_const(entries)) {
        const struct stat status = statusOf(entry);
        if ((S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) && !flushedBefore(made, status, live))
            missing << entry + u" not flushed before it went live"_s;
    }
    if (indexOf(made, DiskCall::Flush, statusOf(QFileInfo(folder).path()), live + 1) < 0)
        missing << u"the folder holding it not flushed after"_s;
    return missing;
}

// The same for the files written into the folder (a backup set, a saved file): each flushed before
// it took its name, the folder after the last.
QStringList missingForSet(const std::vector<DiskCall>& made, const QString& folder)
{
    QStringList missing;
    std::ptrdiff_t last = -1;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        const struct stat status = statusOf(file.filePath());
        const std::ptrdiff_t named = indexOf(made, DiskCall::Rename, status);
        if (named < 0 || !flushedBefore(made, status, named))
            missing << file.fileName() + u" not flushed before it took its name"_s;
        last = std::max(last, named);
    }
    if (last < 0 || indexOf(made, DiskCall::Flush, statusOf(folder), last + 1) < 0)
        missing << u"the folder not flushed after its files took their names"_s;
    return missing;
}

struct ReachesTheDisk : ::testing::Test {
    TempDir program, root;
    void SetUp() override { AppPaths::setProgramFolder(program.path()); }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }
    QString at(const QString& name) const { return root.file(name); }
};

TEST_F(ReachesTheDisk, EveryFolderOperationFlushesWhatItMadeBeforeItSaysDone)
{
    makeSmallCard(at(u"card"_s), u"a"_s, 64 * 1024);
    root.write(u"card/sub/photo.jpg"_s, "photo");
    makeSmallCard(at(u"many"_s), u"m"_s);
    for (int i = 0; i < 80; ++i)   // more than the few flushed one by one
        root.write(u"many/docs/%1.txt"_s.arg(i), "text");
    makeSmallCard(at(u"over"_s), u"old"_s);
    root.write(u"over/own/kept.txt"_s, "kept");
    makeSmallCard(at(u"restored over"_s), u"old"_s);
    makeSmallCard(at(u"doomed"_s), u"d"_s);
    QDir().mkpath(at(u"disk"_s));
    for (const QString& folder : {u"set"_s, u"pdf"_s, u"sheet"_s})
        QDir().mkpath(at(folder));
    {
        ScriptedMessages none;
        ASSERT_TRUE(MduMain::MakeBackup(at(u"card"_s), at(u"disk"_s), kSmallCardSet, 0, true));
    }
    const struct stat doomed = statusOf(at(u"doomed"_s));
    const struct {
        const char* what;
        std::function<bool()> run;
        std::function<QStringList(const std::vector<DiskCall>&)> missing;
    } rows[] = {
        {"paste", [&] { return ShCopyFolder(at(u"card"_s), at(u"pasted"_s), kSmallCardCopyFlags) == ShOk; },
         [&](const auto& made) { return missingForLive(made, at(u"pasted"_s)); }},
        {"paste of a card of many files", [&] { return ShCopyFolder(at(u"many"_s), at(u"many pasted"_s), kSmallCardCopyFlags) == ShOk; },
         [&](const auto& made) { return missingForLive(made, at(u"many pasted"_s)); }},
        {"copy over", [&] { return ShCopyFolder(at(u"card"_s), at(u"over"_s), kSmallCardCopyFlags) == ShOk; },
         [&](const auto& made) { return missingForLive(made, at(u"over"_s)); }},
        {"restore", [&] { return MduMain::RestoreBackup(at(u"disk"_s), at(u"restored"_s), kSmallCardSet); },
         [&](const auto& made) { return missingForLive(made, at(u"restored"_s)); }},
        {"restore over", [&] { return MduMain::RestoreBackup(at(u"disk"_s), at(u"restored over"_s), kSmallCardSet); },
         [&](const auto& made) { return missingForLive(made, at(u"restored over"_s)); }},
        {"backup", [&] { return MduMain::MakeBackup(at(u"card"_s), at(u"set"_s), kSmallCardSet, 0, true); },
         [&](const auto& made) { return missingForSet(made, at(u"set"_s)); }},
        {"a PDF saved", [&] {
             PdfFile pdf(at(u"pdf/report.pdf"_s));
             return pdf.start() && pdf.write("%PDF-1.4\n%%EOF\n") > 0 && pdf.commit();
         },
         [&](const auto& made) { return missingForSet(made, at(u"pdf"_s)); }},
        {"an Excel sheet saved", [&] {
             XlsxSheet sheet;
             sheet.addRow({Variant(u"a"_s), Variant(1.0)});
             QString error;
             QStringList notes;
             return sheet.save(at(u"sheet/list.xlsx"_s), error, notes);
         },
         [&](const auto& made) { return missingForSet(made, at(u"sheet"_s)); }},
        {"delete", [&] { return ShDeleteFolder(at(u"doomed"_s), FofNoConfirmation) == ShOk; },
         [&](const auto& made) {
             const std::ptrdiff_t aside = indexOf(made, DiskCall::Rename, doomed);
             return aside >= 0 && indexOf(made, DiskCall::Flush, statusOf(root.path()), aside + 1) >= 0
                 ? QStringList()
                 : QStringList{u"the folder that held it not flushed after it was taken out"_s};
         }},
    };
    for (const auto& row : rows) {
        ScriptedMessages none;
        bool done = false;
        const std::vector<DiskCall> made = callsOf(row.run, &done);
        ASSERT_TRUE(done) << row.what;
        const QStringList missing = row.missing(made);
        EXPECT_TRUE(missing.isEmpty()) << row.what << ":\n" << missing.join(u'\n').toStdString();
    }
}

} // namespace
