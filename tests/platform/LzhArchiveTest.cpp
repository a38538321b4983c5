/*
 * Checks the writing, updating, listing and extracting of LZH archives. Most tests write files
 * below a source folder, pack them with LzhArchive::update, then extract them and compare both
 * folders as maps from raw path bytes to content. The lha and bsdtar programs and archives made by
 * another tool serve as a second opinion, so that an error shared by our writer and reader cannot
 * hide. Other tests damage the archive, fill the disk, cut the archive during extraction or kill a
 * backup, and check that neither a partial file nor a changed archive remains. Some of them change
 * TMPDIR, which the whole process shares, and put it back afterwards.
 */
#include "platform/lzh/LzhArchive.h"
#include "platform/Cp932.h"
#include "platform/FolderLock.h"
#include "platform/lzh/LzhWriter.h"

#include "KillPoint.h"
#include "LzhFixtures.h"
#include "ShiftJisFolder.h"
#include "SmallDisk.h"
#include "TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <atomic>
#include <thread>
#include <filesystem>
#include <functional>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

// Every file and folder under root by its relative path as raw bytes: file contents, and
// "<folder>" for a folder. Raw bytes, so that names the tools write in CP932 show as such.
using Tree = std::map<std::string, std::string>;

Tree treeOf(const QString& root)
{
    Tree tree;
    const fs::path base(root.toStdString());
    for (const auto& item : fs::recursive_directory_iterator(base)) {
        // The path is kept as the system's bytes, without decoding: a CP932 name need not be valid
        // UTF-8, and decoding could make two different names equal.
        const std::string relative = fs::relative(item.path(), base).native();
        if (item.is_directory()) {
            // Folders are entries of their own, so an empty folder lost on the way shows up as a
            // difference.
            tree[relative] = "<folder>";
        } else {
            std::ifstream in(item.path(), std::ios::binary);
            tree[relative] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return tree;
}

// The same tree with its names in CP932, as the lha tool writes them.
Tree inCp932(const Tree& tree)
{
    // Only the names are converted, the contents stay. The map sorts itself again by the new
    // bytes, so it compares directly with what treeOf reads.
    Tree result;
    for (const auto& [name, content] : tree)
        result[Cp932::encode(QString::fromStdString(name)).toStdString()] = content;
    return result;
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    // The same seed gives the same bytes on every run. Random bytes do not compress, which the
    // tests use for stored entries and for data that must outgrow a small disk.
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random.generate());
    return bytes;
}

// Text of words drawn at random: compressible, yet with enough codes for several blocks.
QByteArray wordText(int words, quint32 seed)
{
    const QStringList vocabulary = {u"土地"_s, u"評価"_s, u"価格"_s, u"路線価"_s, u"補正"_s, u"間口"_s,
                                    u"奥行"_s, u"ｶﾅ"_s, u"road"_s, u"price"_s, u"1,234"_s, u"㎡"_s};
    QRandomGenerator random(seed);
    QString text;
    // Every twelfth word ends a line, the others are followed by a space: 100 words make 8 line
    // ends.
    for (int i = 0; i < words; ++i)
        text += vocabulary[random.bounded(int(vocabulary.size()))] + (i % 12 == 11 ? u"\r\n"_s : u" "_s);
    return Cp932::encode(text);
}

bool run(const QString& program, const QStringList& args, const QString& workDir = {})
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.start(program, args);
    // Waits up to 60 seconds. A program that is not installed, hangs or crashes ends up here; one
    // that runs to its end and reports an error is caught by the exit code below.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return false;
    }
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.exitCode() == 0;
}

class LzhArchiveTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration and the two paths are built from
    // dir, so dir has to come first.
    TempDir dir;
    QString source = dir.file(u"source"_s);
    QString archivePath = dir.file(u"Ts_Valmora_V7.lzh"_s);

    // Names with 0x5C as a second byte (表, ソ, 申), the Windows forms of ～ and －, half-width
    // kana, capitals only, nested and empty folders; data empty, 1 byte, incompressible,
    // repetitive, and text of several blocks.
    void writeSource() const
    {
        // Makes 10 files and 3 folders, the 13 entries that the tests below count. Adding one here
        // changes those counts and the list expected without subfolders.
        dir.write(u"source/CARD.MDB"_s, wordText(100, 4));
        dir.write(u"source/a.txt"_s, "hello hello hello world\r\n");
        dir.write(u"source/empty"_s, QByteArray());
        dir.write(u"source/one"_s, "x");
        dir.write(u"source/random.bin"_s, randomBytes(100000, 7));
        dir.write(u"source/zeros.bin"_s, QByteArray(300000, '\0'));
        dir.write(u"source/表示～－①.txt"_s, wordText(60000, 1));
        dir.write(u"source/.hidden"_s, "hidden");
        dir.write(u"source/ｻﾌﾞ/ソフト.dat"_s, QByteArray(2000, 'a') + randomBytes(500, 3));
        dir.write(u"source/ｻﾌﾞ/深い/申請書.txt"_s, wordText(300, 2));
        // No file brings this folder into being, so it reaches the archive only if empty folders
        // get an entry.
        QDir(source).mkpath(u"空"_s);
    }

    QList<LzhEntry> entries()
    {
        QList<LzhEntry> result;
        // A new LzhArchive reads the file from disk, so the result does not depend on anything the
        // object that wrote it may remember.
        LzhArchive archive(archivePath);
        EXPECT_TRUE(archive.list(&result)) << archive.errorString().toStdString();
        return result;
    }

    LzhEntry entry(const QString& path)
    {
        // The archive is listed anew on each call, so an entry asked for after an update is the
        // updated one.
        for (const LzhEntry& e : entries())
            if (e.path == path)
                return e;
        ADD_FAILURE() << "no entry " << path.toStdString();
        return {};
    }
};

} // namespace

TEST_F(LzhArchiveTest, LhaAndBsdtarExtractWhatWeWriteFileForFile)
{
    writeSource();
    LzhArchive archive(archivePath);
    ASSERT_TRUE(archive.update(source, true)) << archive.errorString().toStdString();
    const Tree expected = treeOf(source);
    // Guards the comparisons below: had treeOf found nothing, two empty maps would be equal.
    ASSERT_EQ(expected.size(), 13u);

    const QString byLha = dir.file(u"lha"_s);
    QDir().mkpath(byLha);
    // lha extracts into the folder it runs in, hence the working directory. It writes the names as
    // they are stored, so they are compared in CP932.
    ASSERT_TRUE(run(u"lha"_s, {u"xq"_s, archivePath}, byLha));
    EXPECT_EQ(treeOf(byLha), inCp932(expected));

    // libarchive reads the names in the charset it is told; CP932 is what we write.
    const QString byBsdtar = dir.file(u"bsdtar"_s);
    QDir().mkpath(byBsdtar);
    ASSERT_TRUE(run(u"bsdtar"_s, {u"--options"_s, u"hdrcharset=CP932"_s, u"-xf"_s, archivePath, u"-C"_s, byBsdtar}));
    EXPECT_EQ(treeOf(byBsdtar), expected);

    // Has lha check the archive by itself, without writing any file.
    ASSERT_TRUE(run(u"lha"_s, {u"tq"_s, archivePath}));
}

TEST_F(LzhArchiveTest, RoundTripKeepsBytesNamesAndTimes)
{
    writeSource();
    const QDateTime stamp = QDateTime::fromString(u"2024-03-05T06:07:08Z"_s, Qt::ISODate);
    QFile dated(source + u"/a.txt"_s);
    // A file has to be open for its time to be set. Append opens it without emptying it, so the
    // content compared below survives.
    ASSERT_TRUE(dated.open(QIODevice::Append));
    ASSERT_TRUE(dated.setFileTime(stamp, QFileDevice::FileModificationTime));
    dated.close();

    LzhArchive archive(archivePath);
    ASSERT_TRUE(archive.update(source, true)) << archive.errorString().toStdString();
    const QString target = dir.file(u"target"_s);
    ASSERT_TRUE(archive.extractAll(target)) << archive.errorString().toStdString();
    EXPECT_EQ(treeOf(target), treeOf(source));
    // The time has to match exactly, on the extracted file and in the listing alike. The stamp is
    // in whole seconds, as the archive stores no fractions.
    EXPECT_EQ(QFileInfo(target + u"/a.txt"_s).lastModified(), stamp);
    EXPECT_EQ(entry(u"a.txt"_s).modified, stamp);
}

TEST_F(LzhArchiveTest, ListShowsMethodsAndSizes)
{
    writeSource();
    LzhArchive archive(archivePath);
    ASSERT_TRUE(archive.update(source, true));

    // A size of -1 means that the size is not checked, for texts whose length in bytes is not
    // written down here. smaller tells whether the packed data has to be shorter than the file.
    struct Case { const char16_t* path; const char* method; qint64 size; bool smaller; };
    const Case cases[] = {
        {u"empty", "-lh0-", 0, false},
        {u"one", "-lh0-", 1, false},
        {u"random.bin", "-lh0-", 100000, false}, // coding would only grow it
        {u"zeros.bin", "-lh5-", 300000, true},
        {u"a.txt", "-lh0-", 25, false}, // too short to gain more than its tables cost
        {u"表示～－①.txt", "-lh5-", -1, true},
        {u"ｻﾌﾞ/深い/申請書.txt", "-lh5-", -1, true},
        {u"ｻﾌﾞ/深い", "-lhd-", 0, false},
        {u"空", "-lhd-", 0, false},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        const LzhEntry e = entry(path);
        EXPECT_EQ(e.method, c.method) << path.toStdString();
        if (c.size >= 0) {
            EXPECT_EQ(e.size, c.size) << path.toStdString();
        }
        // Stored files and folders must not come out smaller and coded ones must, so coding that
        // gains nothing would fail here.
        EXPECT_EQ(e.packedSize < e.size, c.smaller) << path.toStdString();
        EXPECT_EQ(e.isFolder, e.method == "-lhd-") << path.toStdString();
    }
    // The longest match of -lh5- is 256 bytes, so 300000 zeros need about 1172 matches. Even at
    // two bytes each they stay below 3000.
    EXPECT_LT(entry(u"zeros.bin"_s).packedSize, 3000);
    EXPECT_EQ(entries().size(), 13);
}

TEST_F(LzhArchiveTest, WithoutSubFoldersOnlyTheFolderOwnFilesGoIn)
{
    writeSource();
    LzhArchive archive(archivePath);
    // With false the folders themselves are left out as well: neither the empty one nor the one
    // with files gets an entry.
    ASSERT_TRUE(archive.update(source, false));
    QStringList paths;
    for (const LzhEntry& e : entries())
        paths << e.path;
    paths.sort();
    EXPECT_EQ(paths, QStringList({u".hidden"_s, u"CARD.MDB"_s, u"a.txt"_s, u"empty"_s, u"one"_s, u"random.bin"_s,
                                  u"zeros.bin"_s, u"表示～－①.txt"_s}));
}

TEST_F(LzhArchiveTest, UpdateReplacesNewerFilesAndKeepsTheRest)
{
    dir.write(u"source/keep.txt"_s, "kept");
    dir.write(u"source/old.txt"_s, "old");
    dir.write(u"source/gone.txt"_s, "gone from the folder");
    LzhArchive archive(archivePath);
    ASSERT_TRUE(archive.update(source, false));

    dir.write(u"source/old.txt"_s, "new text");
    QFile newer(source + u"/old.txt"_s);
    ASSERT_TRUE(newer.open(QIODevice::Append));
    // A minute ahead, so that the file is newer than its entry however fast the test runs.
    ASSERT_TRUE(newer.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    newer.close();
    dir.write(u"source/keep.txt"_s, "same time");
    QFile older(source + u"/keep.txt"_s);
    ASSERT_TRUE(older.open(QIODevice::Append));
    // The file gets exactly the time of its entry while its text differs. An equal time must not
    // replace the entry, so "kept" is expected below.
    ASSERT_TRUE(older.setFileTime(entry(u"keep.txt"_s).modified, QFileDevice::FileModificationTime));
    older.close();
    // An entry whose file has left the folder stays in the archive: an update adds and replaces
    // but does not delete.
    QFile::remove(source + u"/gone.txt"_s);
    dir.write(u"source/added.txt"_s, "added");

    ASSERT_TRUE(archive.update(source, false)) << archive.errorString().toStdString();
    const QString target = dir.file(u"target"_s);
    ASSERT_TRUE(archive.extractAll(target));
    const Tree expected = {{"added.txt", "added"}, {"gone.txt", "gone from the folder"},
                           {"keep.txt", "kept"}, {"old.txt", "new text"}};
    EXPECT_EQ(treeOf(target), expected);
}

// The entries an update keeps wait in the temporary folder, found by its bytes: with that folder
// (named in Shift_JIS) full, the update fails and the archive stays as it was.
TEST_F(LzhArchiveTest, AnUpdateKeepsItsEntriesInTheTemporaryFolderItIsGiven)
{
    // 64 KiB, while the entry to be kept is 200000 bytes that do not compress, so it cannot fit.
    const SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk can be mounted here";
    const ShiftJisFolder temporary(disk.file(QString()), "\x88\xea\x8e\x9e");   // 一時
    ASSERT_TRUE(temporary.made());
    dir.write(u"source/kept.bin"_s, randomBytes(200000, 5));
    LzhArchive archive(archivePath);
    ASSERT_TRUE(archive.update(source, false)) << archive.errorString().toStdString();
    const QByteArray before = TempDir::read(archivePath);

    const QByteArray usual = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.bytes());
    // Nothing in the folder has changed since the first update, so the entry is kept and not
    // packed again, which is what sends it through the temporary folder.
    const bool updated = archive.update(source, false);
    // Put back before the checks, so that a failing one does not leave the small disk to the tests
    // that follow.
    qputenv("TMPDIR", usual);
    EXPECT_FALSE(updated) << "the kept entry waited outside the full temporary folder";
    EXPECT_EQ(TempDir::read(archivePath), before);
    // The same update succeeds away from the small disk, so the failure above came from the full
    // folder.
    EXPECT_TRUE(archive.update(source, false)) << archive.errorString().toStdString();
}

// An extraction onto a full disk names the file and why, and leaves none of it: the files before
// it stay whole.
TEST_F(LzhArchiveTest, AnExtractionOntoAFullDiskSaysWhyAndLeavesNoFileCutShort)
{
    const SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk can be mounted here";
    dir.write(u"source/a.txt"_s, "first");
    // Three times the size of the disk and incompressible, while a.txt before it fits easily. The
    // disk thus fills in the middle of this file.
    dir.write(u"source/b.bin"_s, randomBytes(200000, 9));
    LzhArchive archive(archivePath);
    ASSERT_TRUE(archive.update(source, false)) << archive.errorString().toStdString();
    const QString target = disk.file(u"target"_s);
    EXPECT_FALSE(archive.extractAll(target));
    // Both parts are needed by the user: which file could not be written, and the system's own
    // text for a full disk.
    EXPECT_TRUE(archive.errorString().contains(u"b.bin"_s) && archive.errorString().contains(qt_error_string(ENOSPC)))
        << archive.errorString().toStdString();
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList{u"a.txt"_s});
    EXPECT_EQ(TempDir::read(target + u"/a.txt"_s), "first");
}

// An archive another process cuts while it is extracted fails the extraction, which says so; the
// program goes on (a mapped archive would end it with SIGBUS).
TEST_F(LzhArchiveTest, AnArchiveCutWhileItIsExtractedFailsTheExtraction)
{
    dir.write(u"source/a.txt"_s, "first");
    // Digits drawn evenly carry about 3.3 bits per byte, so 32 MiB of them pack to a little under
    // half and take long enough to unpack for the cut to fall in between.
    QByteArray digits(32 * 1024 * 1024, Qt::Uninitialized);   // packed, and slow enough to unpack
    QRandomGenerator generator(5);
    for (char& digit : digits)
        digit = char('0' + generator.bounded(10));
    dir.write(u"source/b.txt"_s, digits);
    LzhArchive archive(archivePath);
    ASSERT_TRUE(archive.update(source, false)) << archive.errorString().toStdString();
    const QString target = dir.file(u"target"_s);
    std::atomic<bool> done = false, cut = false;
    std::thread cutter([&] {
        // The appearance of a.txt shows that the extraction is under way. done ends the wait if
        // the extraction returns without writing it; otherwise join would wait forever.
        while (!done && !QFileInfo::exists(target + u"/a.txt"_s))
            ::usleep(100);
        // The first 4096 bytes stay, which hold all of a.txt and only the start of b.txt. cut
        // remains false if the extraction was already over, and the test then fails instead of
        // passing without having tried anything.
        cut = !done && ::truncate(QFile::encodeName(archivePath).constData(), 4096) == 0;
    });
    const bool extracted = archive.extractAll(target);
    done = true;
    cutter.join();
    ASSERT_TRUE(cut) << "the archive was cut while b.txt was extracted";
    EXPECT_FALSE(extracted);
    EXPECT_FALSE(archive.errorString().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target + u"/b.txt"_s));
}

// Whatever a file of the folder is named, the extraction writes no other file under its name.
TEST_F(LzhArchiveTest, AFileOfAnyNameComesBackAsItWas)
{
    // The first name looks like one a program might give its own unfinished output. All three have
    // to come back with their own content, so a working file may neither take that name nor
    // replace it.
    const Tree files = {{".~extracting", "the user's"}, {"a.txt", "after it"}, {"b.txt", "and another"}};
    for (const auto& [name, text] : files)
        dir.write(u"source/"_s + QString::fromStdString(name), QByteArray::fromStdString(text));
    LzhArchive archive(dir.file(u"set.lzh"_s));
    ASSERT_TRUE(archive.update(source, false)) << archive.errorString().toStdString();
    const QString target = dir.file(u"target"_s);
    ASSERT_TRUE(archive.extractAll(target)) << archive.errorString().toStdString();
    EXPECT_EQ(treeOf(target), files);
}

TEST_F(LzhArchiveTest, TheArchiveNeverHoldsItselfNorALockAndExtractionReplacesFiles)
{
    dir.write(u"source/a.txt"_s, "archived");
    dir.write(u"source/"_s + FolderLock::FileName, "user=someone\n");
    // The archive lies in the very folder it packs.
    LzhArchive archive(source + u"/set.lzh"_s);
    ASSERT_TRUE(archive.update(source, false));
    // The second run is the one that matters: during the first there was no finished archive in
    // the folder yet, now set.lzh is there to be picked up.
    ASSERT_TRUE(archive.update(source, false));
    const QString target = dir.file(u"target"_s);
    // Longer than the 8 bytes of "archived": if the old file were overwritten without being
    // shortened, its tail would show.
    dir.write(u"target/a.txt"_s, "to be replaced by a longer text");
    ASSERT_TRUE(archive.extractAll(target));
    EXPECT_EQ(treeOf(target), Tree({{"a.txt", "archived"}}));
}

TEST_F(LzhArchiveTest, NamesOutsideCp932AreRefusedAndTheArchiveStaysAsItWas)
{
    dir.write(u"source/a.txt"_s, "a");
    LzhArchive archive(archivePath);
    ASSERT_TRUE(archive.update(source, false));
    const QByteArray before = TempDir::read(archivePath);
    // CP932 has no code for this character. The update has to fail rather than store a substitute,
    // which would extract under another name.
    dir.write(u"source/emoji😀.txt"_s, "b");
    EXPECT_FALSE(archive.update(source, false));
    EXPECT_TRUE(archive.errorString().contains(u"emoji😀.txt"_s));
    EXPECT_EQ(TempDir::read(archivePath), before);
}

TEST_F(LzhArchiveTest, DamagedArchivesAreReportedAndTheirDamagedFilesNotWritten)
{
    dir.write(u"source/a.txt"_s, wordText(2000, 5));
    dir.write(u"source/b.txt"_s, wordText(2000, 6));
    LzhArchive made(archivePath);
    ASSERT_TRUE(made.update(source, false));
    const QByteArray sound = TempDir::read(archivePath);
    // The method stands 2 bytes into a header. The search starts at 10, past the first entry's
    // method, finds the second one and steps back to the start of its header.
    const qsizetype secondHeader = sound.indexOf("-lh5-", 10) - 2;
    ASSERT_GT(secondHeader, 0);

    // damage takes the bytes by value, so each case starts from the sound archive. Where listFails
    // is false the headers are intact and only the data is wrong: the list succeeds and the
    // extraction has to notice.
    struct Case { const char* what; std::function<QByteArray(QByteArray)> damage; bool listFails; };
    const Case cases[] = {
        {"empty file", [](QByteArray) { return QByteArray(); }, true},
        {"no archive", [](QByteArray) { return randomBytes(3000, 9); }, true},
        {"cut inside the first header", [](QByteArray b) { return b.left(20); }, true},
        {"cut inside the data", [](QByteArray b) { return b.left(b.size() / 2); }, true},
        {"cut inside the second header", [&](QByteArray b) { return b.left(secondHeader + 30); }, true},
        {"name changed", [](QByteArray b) { return b.replace("a.txt", "c.txt"); }, true},
        {"method changed", [](QByteArray b) { b[3] = 'X'; return b; }, true},
        {"data changed", [](QByteArray b) { b[b.size() - 200] = char(b[b.size() - 200] ^ 0x20); return b; }, false},
        // Of the same length: only the CRC tells.
        {"stored data changed", [](QByteArray) {
             // The single zero byte ends the archive. Before it stand the last two letters of the
             // data, so size - 3 is the "i" of "is", which the flip turns into "h".
             QByteArray b = LzhFixtures::level0Entry("b.txt", "stored as it is") + '\0';
             b[b.size() - 3] = char(b[b.size() - 3] ^ 0x01);
             return b;
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.write(u"damaged.lzh"_s, c.damage(sound));
        LzhArchive archive(path);
        QList<LzhEntry> listed;
        EXPECT_EQ(archive.list(&listed), !c.listFails);
        const QString target = dir.file(u"damaged"_s);
        // Clears what an earlier case extracted, which would otherwise be taken for this case's
        // output.
        QDir(target).removeRecursively();
        EXPECT_FALSE(archive.extractAll(target));
        EXPECT_FALSE(archive.errorString().isEmpty());
        // b.txt is the file that each case damages or makes unreachable. a.txt is not checked,
        // since it may precede the damage and be extracted whole.
        EXPECT_FALSE(QFile::exists(target + u"/b.txt"_s));
    }
}

TEST_F(LzhArchiveTest, EntriesLeavingTheFolderStopTheExtraction)
{
    // LzhWriter takes the path as it is given, so an archive with such names can be made with our
    // own code and the check has to lie in the extraction.
    const auto written = [&](const QString& path) {
        QFile out(dir.file(u"written.lzh"_s));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        LzhWriter writer(out);
        QFile data(dir.write(u"data.txt"_s, "evil"));
        EXPECT_TRUE(data.open(QIODevice::ReadOnly));
        EXPECT_TRUE(writer.addFile(path, data, QDateTime::currentDateTime()));
        EXPECT_TRUE(writer.finish());
        out.close();
        return TempDir::read(out.fileName());
    };
    const auto byHand = [](const QByteArray& name) {
        // The harmless entry comes first, so the extraction has already begun when it meets the
        // one that leads out of the folder.
        return LzhFixtures::level0Entry("fine.txt", "fine") + LzhFixtures::level0Entry(name, "evil") + '\0';
    };
    const struct {
        const char* what;
        QByteArray archive;
    } cases[] = {
        {"level 2, ../", written(u"../evil.txt"_s)},
        {"level 2, sub/../../", written(u"sub/../../evil.txt"_s)},
        {"level 0, ..\\", byHand("..\\evil.txt")},
        {"level 0, sub\\..\\..\\", byHand("sub\\..\\..\\evil.txt")},
        {"level 0, absolute", byHand("\\evil.txt")},
        {"level 0, drive", byHand("C:\\evil.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two levels deep, so that a step up still lands inside the temporary folder:
        // "../evil.txt" from a/b would give a/evil.txt, which the search below finds.
        const QString target = dir.file(u"a/b"_s);
        QDir(dir.file(u"a"_s)).removeRecursively();
        LzhArchive archive(dir.write(u"unsafe.lzh"_s, c.archive));
        EXPECT_FALSE(archive.extractAll(target));
        EXPECT_TRUE(archive.errorString().contains(u"evil.txt"_s)) << archive.errorString().toStdString();
        QDirIterator it(dir.path(), {u"evil.txt"_s}, QDir::Files, QDirIterator::Subdirectories);
        EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
        // An absolute name would land at the root, outside the folder that was searched.
        EXPECT_FALSE(QFileInfo::exists(u"/evil.txt"_s));
    }
}

TEST_F(LzhArchiveTest, StoredDataOfAnotherLengthThanDeclaredIsNotWritten)
{
    // The length written in the header; -1 stands for the true one. The other two declare 10 and 0
    // for data of 100000 bytes.
    const struct {
        qint64 declared;
        bool extracts;
    } cases[] = {{-1, true}, {10, false}, {0, false}};
    const QByteArray data(100000, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        const QString target = dir.file(u"target"_s);
        QDir(target).removeRecursively();
        LzhArchive archive(dir.write(u"stored.lzh"_s, LzhFixtures::level0Entry("a.txt", data, c.declared) + '\0'));
        EXPECT_EQ(archive.extractAll(target), c.extracts) << archive.errorString().toStdString();
        // Not even the declared part may be written: no a.txt may exist after a refusal.
        EXPECT_EQ(QFileInfo::exists(target + u"/a.txt"_s), c.extracts);
        if (c.extracts) {
            EXPECT_EQ(TempDir::read(target + u"/a.txt"_s), data);
        }
    }
}

TEST_F(LzhArchiveTest, ArchivesOfAnotherToolListAndExtractExactly)
{
    const QMap<QString, QByteArray> expected = LzhFixtures::manifest();
    ASSERT_EQ(expected.size(), 3);
    for (const QString& path : LzhFixtures::archives()) {
        SCOPED_TRACE(path.toStdString());
        LzhArchive archive(path);
        QList<LzhEntry> listed;
        ASSERT_TRUE(archive.list(&listed)) << archive.errorString().toStdString();
        QStringList files;
        for (const LzhEntry& e : std::as_const(listed)) {
            if (!e.isFolder)
                files << e.path;
        }
        // The keys of a QMap come sorted, so the list has to be sorted in the same way.
        files.sort();
        EXPECT_EQ(files, expected.keys());
        const QString target = dir.file(QFileInfo(path).baseName());
        ASSERT_TRUE(archive.extractAll(target)) << archive.errorString().toStdString();
        EXPECT_EQ(LzhFixtures::md5Under(target), expected);
    }
}

// Backups killed at moments spread over the whole backup: the archive is there whole or not at
// all, and the temporary copies of the killed run's databases go with the next backup; the user's
// folders that look like them stay.
TEST(LzhArchiveKill, AKilledBackupLeavesNoArchiveHalfWrittenAndItsCopiesGoWithTheNext)
{
    TempDir card, out, temporary;
    for (const char* name : {"Terrion.MDB", "Hikaku.MDB"}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(card.file(QLatin1String(name))).constData(), &db), SQLITE_OK);
        // Random data of 300000 bytes gives each backup enough work for the kills to fall at
        // different stages of it.
        sqlite3_exec(db, "CREATE TABLE T(F_DATA BLOB); INSERT INTO T VALUES (randomblob(300000))", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    // A temporary folder of the test's own, so that everything found there later comes from the
    // backups or from the look-alikes.
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    // These resemble the names of temporary copies but hold a user's file. Cleaning up by the look
    // of the name alone would delete them.
    const QStringList lookAlikes{u".~copy-0123abcd-ABCDEF"_s, u"valmora-snapshot-ABC123"_s};
    for (const QString& name : lookAlikes)
        temporary.write(name + u"/mine.txt"_s, "mine");
    const QString archive = out.file(u"set.lzh"_s);
    const auto backUp = [&](qint64 killAfterMicros) {
        const KillPoint::End end = KillPoint::KilledAfterMicros(killAfterMicros, [&] {
            // A backup that is refused throws, so that it ends as Failed and is not mistaken for
            // one that was killed or finished.
            if (!LzhArchive(archive).update(card.path(), false))
                throw std::runtime_error("backup failed");
        });
        EXPECT_NE(end, KillPoint::End::Failed);
    };
    QElapsedTimer clock;
    clock.start();
    // A run with -1, which is not cut short, measures how long a whole backup takes, the start of
    // the child included.
    backUp(-1);
    const qint64 whole = clock.nsecsElapsed() / 1000;
    constexpr int kKills = 6;
    for (int k = 0; k < kKills; ++k) {
        // Removed first, so that an archive found after the kill was put there by the killed run.
        QFile::remove(archive);
        // The kills are spread evenly and leave out both ends: if the whole takes 70000
        // microseconds, they come at 10000, 20000 and so on up to 60000.
        backUp(whole * (k + 1) / (kKills + 1));
        QList<LzhEntry> entries;
        // Both outcomes are right: no archive when the kill came early, or a complete one listing
        // both databases.
        if (QFileInfo::exists(archive)) {
            EXPECT_TRUE(LzhArchive(archive).list(&entries)) << "kill " << k;
            EXPECT_EQ(entries.size(), 2) << "kill " << k;
        }
        EXPECT_TRUE(LzhArchive(archive).update(card.path(), false));
        // Checked after the next backup, not after the kill, because a killed process cannot clean
        // up behind itself. entryList sorts by name, the order in which lookAlikes is written.
        EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), lookAlikes)
            << "kill " << k;
    }
    // A variable that was not set has to be removed again, since setting it to an empty value is
    // not the same.
    if (oldTemporary.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemporary);
}
