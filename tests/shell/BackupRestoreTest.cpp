/*
 * Runs the backup and restore of a card folder from end to end: a backup packs the folder into one
 * archive, cuts it into numbered pieces and writes a list beside them, and a restore checks the
 * list, joins the pieces and unpacks them into a target. The tests compare folders by path and
 * bytes before and after, and script the message boxes on the way. Disk faults and removable disks
 * are played by replacement file systems, which are in force as long as their objects live. For
 * interruptions a backup runs in a child process that is killed at a chosen step, after which the
 * disks must still restore the old set or the new one whole. The remaining tests plant locks,
 * links and foreign files where a set is read or written, and check that they are named and left
 * as they were.
 */
#include "KillPoint.h"
#include "LzhFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/FolderLock.h"
#include "platform/FolderStaging.h"
#include "shell/BackupSet.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"
#include "shell/StagedSet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The name shared by the files of a set: the list ends in .LST, the pieces in .000, .001 and so
// on, and the joined archive in .lzh.
const QString kSet = QStringLiteral("Ts_Valmora_V7");

// The same size and seed give the same bytes, so a test can produce the expected content again
// instead of keeping it. Such bytes hardly pack, which lets the size alone fix the number of
// pieces: 150000 bytes cut at 100000 make two.
QByteArray noise(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Every file under folder by its relative path, with its bytes; withFolders, every folder too
// (as "<folder>").
QMap<QString, QByteArray> filesUnder(const QString& folder, bool withFolders = false)
{
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    // Hidden entries are included, so a leftover whose name begins with a dot would show in a
    // comparison. The dot entries have to be left out once folders are listed.
    QDirIterator it(folder, (withFolders ? QDir::AllEntries | QDir::NoDotAndDotDot : QDir::Files) | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // A folder gets a fixed marker as its content, so that an empty folder left behind or lost
        // makes two maps differ.
        files.insert(root.relativeFilePath(info.filePath()), info.isDir() ? "<folder>" : TempDir::read(info.filePath()));
    }
    return files;
}

// Free space as given; file moves as usual, except the n-th (from 1), which fails.
class FaultyDisk : public BackupSet::FileSystem {
public:
    // A free space of -1 stands for a disk that cannot be measured. A failing move of 0 matches no
    // move, because the count is already 1 at the first one.
    explicit FaultyDisk(qint64 free = -1, int failingMove = 0) : m_free(free), m_failingMove(failingMove) {}
    qint64 freeSpace(const QString&) override { return m_free; }
    bool move(const QString& from, const QString& to) override
    {
        // The count goes up before the comparison, so the failing move is counted as well. It
        // returns false without touching a file, and the moves after it work again, which a
        // rollback depends on.
        return ++m_moves != m_failingMove && FileSystem::move(from, to);
    }
    int moves() const { return m_moves; }

private:
    qint64 m_free;
    int m_failingMove;
    int m_moves = 0;
    // Puts this object in place of the real file system for its lifetime. Declared last, it is set
    // up after the fields the calls use and taken down before them.
    Override m_override{*this};
};

// Counts upwards from .000 and stops at the first missing number, so a set without its first piece
// gives an empty list.
QList<qint64> pieceSizes(const QString& folder)
{
    QList<qint64> sizes;
    for (int k = 0; QFileInfo::exists(folder + QStringLiteral("/%1.%2").arg(kSet).arg(k, 3, 10, QLatin1Char('0'))); ++k)
        sizes << QFileInfo(folder + QStringLiteral("/%1.%2").arg(kSet).arg(k, 3, 10, QLatin1Char('0'))).size();
    return sizes;
}

// Every test gets a fresh program folder, card, disk and target. The program folder is a global
// setting, so it is emptied again after the test.
struct BackupRestoreTest : ::testing::Test {
    TempDir program, source, disk, target;
    void SetUp() override { AppPaths::setProgramFolder(program.path()); }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    // A card: a database-like binary, a text with Japanese content and a Japanese file name.
    void writeCard(const QString& folder, quint32 seed)
    {
        // 100000 bytes, of which 40000 hardly pack and 60000 pack to almost nothing, so both kinds
        // of data go through the archive.
        source.write(folder + QStringLiteral("Card.MDB"), noise(40000, seed) + QByteArray(60000, 'x'));
        source.write(folder + QStringLiteral("事例メモ.txt"), Cp932::encode(QStringLiteral("宅地見込地～㎡①\r\n")));
        // An empty file has no data to pack and must still come back.
        source.write(folder + QStringLiteral("Empty.dat"), QByteArray());
    }

    // A set of one disk holding the archive as given.
    void writeSet(const QByteArray& archive)
    {
        // The list has its four head lines and no line for a piece, so nothing is checked by
        // digest here: whether the archive is good shows when it is unpacked.
        disk.write(kSet + QStringLiteral(".LST"), "AppTitle = x\r\nAppVersion = 1.0.0\r\nFileType = \r\nBackUpDiskCount = 1\r\n");
        disk.write(kSet + QStringLiteral(".000"), archive);
    }

    // A restore that fails with the one message "復元に失敗しました。" or the given one.
    void expectRefused(const QString& message = QStringLiteral("復元に失敗しました。"))
    {
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Ok);
        EXPECT_FALSE(MduMain::RestoreBackup(disk.path(), target.path(), kSet));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.shown()[0].text.startsWith(message)) << messages.shown()[0].text.toStdString();
    }
};

TEST_F(BackupRestoreTest, CardFolderComesBackWhole)
{
    writeCard(QString(), 1);
    // An archive like the one a restore leaves in its target. The backup has to drop it and not
    // pack it into the new set.
    source.write(kSet + QStringLiteral(".lzh"), "left by an earlier restore");
    // An earlier set's files go; the user's files named like them stay and travel.
    source.write(kSet + QStringLiteral(".LST"), "an earlier set's list");
    source.write(kSet + QStringLiteral(".000"), "an earlier set's piece");
    // Each differs from a set's own file names by a little: another ending, four digits in place
    // of three, or something after .LST. A loose match would delete or skip them.
    const QStringList lookAlikes{kSet + QStringLiteral(".txt"), kSet + QStringLiteral(".0001"), kSet + QStringLiteral(".LST.bak")};
    for (const QString& name : lookAlikes)
        source.write(name, "the user's");
    // A file at the top of the target gives way to the card, while a sub-folder the card does not
    // have stays.
    target.write(QStringLiteral("old.txt"), "replaced");
    target.write(QStringLiteral("Keep/inner.txt"), "sub-folders stay");

    ScriptedMessages messages;
    // A size of 0 MB means a single piece. The destination is given with a closing slash here and
    // without one elsewhere, and both have to work.
    ASSERT_TRUE(MduMain::MakeBackup(source.path(), disk.path() + QStringLiteral("/"), kSet, 0, false));
    for (const QString& name : {QStringLiteral(".lzh"), QStringLiteral(".LST"), QStringLiteral(".000")})
        EXPECT_FALSE(QFileInfo::exists(source.file(kSet + name))) << name.toStdString();
    for (const QString& name : lookAlikes)
        EXPECT_TRUE(QFileInfo::exists(source.file(name))) << name.toStdString();
    EXPECT_EQ(pieceSizes(disk.path()).size(), 1);
    ASSERT_TRUE(MduMain::RestoreBackup(disk.path(), target.path(), kSet));
    EXPECT_TRUE(messages.shown().isEmpty());

    QMap<QString, QByteArray> restored = filesUnder(target.path());
    // A restore leaves the joined archive in the target, so it is taken out before the folders are
    // compared.
    EXPECT_FALSE(restored.take(kSet + QStringLiteral(".lzh")).isEmpty());
    EXPECT_EQ(restored.take(QStringLiteral("Keep/inner.txt")), QByteArray("sub-folders stay"));
    // Equality also proves that old.txt is gone, since the source has no such file.
    EXPECT_EQ(restored, filesUnder(source.path()));
}

// A restore into the folder this window holds is refused, as a copy over it is: the folder keeps its
// files, the window its lock, and letting go removes it. So is one into a copy (cp -al) of the card
// this window holds, whose lock file is the card's: the refusal names that file.
TEST_F(BackupRestoreTest, ARestoreIntoTheFolderThisWindowHoldsIsRefused)
{
    writeCard(QString(), 7);
    target.write(QStringLiteral("old.txt"), "kept");
    {
        ScriptedMessages messages;
        ASSERT_TRUE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0, false));
    }
    const TempDir card;
    // The lock file lies in the folder it locks. Whether it is still there after the unlock
    // differs between the two rows.
    const QString targetLock = target.file(FolderLock::FileName);
    const struct {
        const char* what;
        QString held;   // the folder this window holds
        QString why;
        FolderLock::Holder holder;   // of the target
    } rows[] = {
        {"the target itself", target.path(), FolderLock::HeldElsewhereText, FolderLock::Holder::ThisProcess},
        {"a card whose lock the target shares", card.path(), FolderLock::sharedLockText(target.path()),
         FolderLock::Holder::Others},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FolderLock own(row.held);
        ASSERT_EQ(own.lock(), FolderLock::Result::Taken);
        // A hard link gives the target's lock file the same inode as the card's. The target then
        // counts as locked although this window locked another folder.
        if (row.held != target.path())
            ASSERT_EQ(::link(QFile::encodeName(card.file(FolderLock::FileName)).constData(), QFile::encodeName(targetLock).constData()), 0);
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Ok);
        EXPECT_FALSE(MduMain::RestoreBackup(disk.path(), target.path(), kSet));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.shown()[0].text.endsWith(row.why + QStringLiteral("復元できません。"))) << messages.shown()[0].text.toStdString();
        EXPECT_EQ(TempDir::read(target.file(QStringLiteral("old.txt"))), "kept");
        EXPECT_EQ(FolderLock::heldBy(target.path()), row.holder);
        own.unlock();
        // Read before the next line on purpose. In the second row the link in the target outlives
        // the unlock, and it is the heldBy call below that finds it held by nobody and clears it.
        EXPECT_EQ(QFileInfo::exists(targetLock), row.held != target.path()) << "the other name is left over";
        EXPECT_EQ(FolderLock::heldBy(target.path()), FolderLock::Holder::Nobody);
        EXPECT_FALSE(QFileInfo::exists(targetLock)) << "and removed as such";
    }
}

// The source holds nothing but sub-folders. Without the option there is nothing to pack, so the
// backup fails and no piece reaches the disk.
TEST_F(BackupRestoreTest, FolderOfCardsNeedsTheSubFolderOption)
{
    writeCard(QStringLiteral("カード1/"), 2);
    writeCard(QStringLiteral("Card2/"), 3);
    ScriptedMessages messages;
    EXPECT_FALSE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0, false));
    EXPECT_TRUE(pieceSizes(disk.path()).isEmpty());

    ASSERT_TRUE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0, true));
    ASSERT_TRUE(MduMain::RestoreBackup(disk.path(), target.path(), kSet));
    QMap<QString, QByteArray> restored = filesUnder(target.path());
    // The archive a restore leaves behind is not part of the card.
    restored.remove(kSet + QStringLiteral(".lzh"));
    EXPECT_EQ(restored, filesUnder(source.path()));
}

// The results are 0 for success and a negative number for each reason to refuse. Pieces have the
// exact size asked for and the last one takes the rest.
TEST_F(BackupRestoreTest, SplitCutsPiecesOfExactSize)
{
    struct Case {
        qint64 archive, piece;
        int result;
        QList<qint64> sizes;
    };
    // 2500000 cut at 1000000 gives two full pieces and one of 500000. An archive of exactly the
    // piece size gives one piece and no empty second. One byte less is refused with -4, and a
    // piece size of 0 with -3.
    const Case cases[] = {
        {2500000, 1000000, 0, {1000000, 1000000, 500000}},
        {1000000, 1000000, 0, {1000000}},
        {999999, 1000000, -4, {}},
        {10, 0, -3, {}},
    };
    for (const Case& c : cases) {
        TempDir work;
        const QString archive = work.write(kSet + QStringLiteral(".lzh"), noise(c.archive, 4));
        const QString pieces = work.file(QStringLiteral("pieces"));
        QDir().mkpath(pieces);
        EXPECT_EQ(MduMain::SplitFile(archive, pieces, c.piece), c.result) << c.archive << " / " << c.piece;
        EXPECT_EQ(pieceSizes(pieces), c.sizes) << c.archive << " / " << c.piece;
        if (c.result == 0) {
            const QString joined = work.file(QStringLiteral("joined.lzh"));
            // Takes the name of the first piece and finds the following ones by counting on from
            // it.
            EXPECT_EQ(MduMain::JoinFiles(joined, pieces + QLatin1Char('/') + kSet + QStringLiteral(".000")), 0);
            EXPECT_EQ(TempDir::read(joined), TempDir::read(archive));
        }
    }
    TempDir work;
    // Splitting answers -1 for a missing archive and -2 for a missing destination folder. Joining
    // answers -1 when the output names a folder and -2 when the first piece is missing.
    EXPECT_EQ(MduMain::SplitFile(work.file(QStringLiteral("none.lzh")), work.path(), 10), -1);
    EXPECT_EQ(MduMain::SplitFile(work.write(QStringLiteral("a.lzh"), "x"), work.file(QStringLiteral("none")), 1), -2);
    EXPECT_EQ(MduMain::JoinFiles(work.path() + QLatin1Char('/'), work.file(QStringLiteral("a.000"))), -1);
    EXPECT_EQ(MduMain::JoinFiles(work.file(QStringLiteral("b.lzh")), work.file(QStringLiteral("b.000"))), -2);
}

TEST_F(BackupRestoreTest, SplitSetAsksForEachDiskAndWritesTheListFile)
{
    source.write(QStringLiteral("Card.MDB"), noise(250000, 5)); // incompressible: three pieces of 0.1 MB
    ScriptedMessages messages;
    // Three pieces need two questions, since the first disk is taken to be in the drive already.
    messages.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    ASSERT_TRUE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0.1, false));
    const QList<qint64> sizes = pieceSizes(disk.path());
    ASSERT_EQ(sizes.size(), 3);
    // 0.1 MB is counted in decimal, as 100000 bytes.
    EXPECT_EQ(sizes[0], 100000);
    EXPECT_EQ(sizes[1], 100000);
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[1].text,
              disk.path() + QStringLiteral("に 3枚目のディスクをセットして[OK]をクリックして下さい。"));

    const QStringList lines = Cp932::decode(TempDir::read(disk.file(kSet + QStringLiteral(".LST")))).split(QStringLiteral("\r\n"));
    // Splitting at CR LF gives four head lines, three piece lines and an empty string after the
    // last line end, eight in all.
    ASSERT_EQ(lines.size(), 8); // four lines and one a piece naming its bytes, each ended by CR LF
    EXPECT_EQ(lines[0], QStringLiteral("AppTitle = ") + AppPaths::programName());
    // Three numbers parted by dots, without leading zeros, the first of them at least 1.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^AppVersion = [1-9]\\d*\\.(0|[1-9]\\d*)\\.(0|[1-9]\\d*)$")).match(lines[1]).hasMatch())
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("FileType = "));
    EXPECT_EQ(lines[3], QStringLiteral("BackUpDiskCount = 3"));
    for (int k = 0; k < 3; ++k) {
        const QByteArray piece = TempDir::read(disk.file(BackupSet::pieceName(kSet, k)));
        // Piece numbers have three digits and start at 000. The value is the SHA-256 of the piece
        // as it lies on the disk, in hexadecimal, which is what a restore checks a disk by.
        EXPECT_EQ(lines[4 + k], u"Piece.%1 = "_s.arg(k, 3, 10, QLatin1Char('0'))
                                    + QString::fromLatin1(QCryptographicHash::hash(piece, QCryptographicHash::Sha256).toHex()));
    }
    EXPECT_EQ(lines[7], QString());

    ScriptedMessages restoring;
    // A restore asks for the second and the third disk in the same way.
    restoring.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    ASSERT_TRUE(MduMain::RestoreBackup(disk.path(), target.path(), kSet));
    EXPECT_EQ(TempDir::read(target.file(QStringLiteral("Card.MDB"))), TempDir::read(source.file(QStringLiteral("Card.MDB"))));
}

TEST_F(BackupRestoreTest, CancelledDiskPromptEndsTheBackup)
{
    // About 150000 bytes that hardly pack, so there are two pieces and one question between them.
    source.write(QStringLiteral("Card.MDB"), noise(150000, 6));
    ScriptedMessages messages;
    // Cancel answers the question for the second disk, and OK closes the notice that the backup
    // was not completed.
    messages.answer(MessageAnswer::Cancel).answer(MessageAnswer::Ok);
    EXPECT_FALSE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0.1, false));
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[1].text, QStringLiteral("バックアップファイルは正しく作成されませんでした。"));
    // Hidden and system entries are listed as well, so a staging folder left behind would be
    // found.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList())
        << "the disk holds what it held: no piece of the set that did not complete";
}

// Fails the cutting in the work folder, before anything reaches the disk.
TEST_F(BackupRestoreTest, PiecesThatCannotBeCutAreReported)
{
    source.write(QStringLiteral("Card.MDB"), noise(150000, 10));
    // A folder already bears the name of the second piece (the numbers start at 0), so the file
    // cannot be created there.
    QDir().mkpath(BackupSet::workFolder() + QLatin1Char('/') + BackupSet::pieceName(kSet, 1)); // where a piece goes
    ScriptedMessages messages;
    // Cancel declines another try, which would meet the same folder again.
    messages.answer(MessageAnswer::Cancel);
    EXPECT_FALSE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0.1, false));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("オープンエラー"));
    EXPECT_TRUE(messages.shown()[0].text.startsWith(QStringLiteral("エラー番号 75が発生しました。")));
    EXPECT_TRUE(filesUnder(disk.path()).isEmpty());
}

TEST_F(BackupRestoreTest, DamagedPieceLeavesTheDestinationUntouched)
{
    writeCard(QString(), 7);
    // Together with the card's own noise about 190000 bytes hardly pack, which makes two pieces of
    // 0.1 MB.
    source.write(QStringLiteral("Big.MDB"), noise(150000, 8));
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    ASSERT_TRUE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0.1, false));
    ASSERT_EQ(pieceSizes(disk.path()).size(), 2);
    QByteArray piece = TempDir::read(disk.file(kSet + QStringLiteral(".000")));
    // Turns over every bit of 64 bytes in the middle. The size stays the same, so the damage shows
    // in the content alone.
    for (qsizetype i = piece.size() / 2; i < piece.size() / 2 + 64; ++i)
        piece[i] = char(~piece[i]);
    disk.write(kSet + QStringLiteral(".000"), piece);

    target.write(QStringLiteral("old.txt"), "still here");
    target.write(QStringLiteral("Card.MDB"), "the card before");
    // Taken after the target is filled and compared after both attempts, so neither may have moved
    // or replaced a file.
    const QMap<QString, QByteArray> before = filesUnder(target.path());
    messages.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    // The list names the piece by its bytes: the damage is told before anything is joined.
    EXPECT_FALSE(MduMain::RestoreBackup(disk.path(), target.path(), kSet));
    // One box comes from the backup's question; the other two tell of the bad disk and the failed
    // restore.
    ASSERT_EQ(messages.shown().size(), 3);
    EXPECT_EQ(messages.shown()[1].text, disk.path() + u"のディスクには、このバックアップの1枚目（"_s + kSet + u".000）がないか、壊れています。"_s);
    EXPECT_EQ(messages.shown().last().text, QStringLiteral("復元に失敗しました。"));
    EXPECT_EQ(filesUnder(target.path()), before);
    // A list of the form without digests: the extraction finds it.
    const QByteArray list = TempDir::read(disk.file(kSet + u".LST"_s));
    // Cutting at the first "Piece." keeps the four head lines. Without digests the damaged piece
    // passes as read.
    disk.write(kSet + u".LST"_s, list.left(list.indexOf("Piece.")));
    messages.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    EXPECT_FALSE(MduMain::RestoreBackup(disk.path(), target.path(), kSet));
    // Two more boxes than before: the question for the second disk and then the failure. The
    // restore now gets past the disks before it notices the damage.
    ASSERT_EQ(messages.shown().size(), 5);
    EXPECT_EQ(messages.shown()[3].text, disk.path() + u"に 2枚目のディスクをセットして[OK]をクリックして下さい。"_s);
    EXPECT_EQ(messages.shown().last().text, QStringLiteral("復元に失敗しました。"));
    EXPECT_EQ(filesUnder(target.path()), before);
}

// A whole set a killed backup left ready is the set as read: the old set's piece past its last,
// still in place, is none of it.
TEST_F(BackupRestoreTest, ASetLeftReadyIsReadAsItsListSays)
{
    TempDir fresh;
    source.write(u"Card.MDB"_s, noise(350000, 1));   // four pieces of 0.1 MB
    ScriptedMessages messages;   // each disk after the first is asked for
    for (int disks = 0; disks < 3 + 4; ++disks)
        messages.answer(MessageAnswer::Ok);
    ASSERT_TRUE(MduMain::MakeBackup(source.path(), fresh.path(), kSet, 0.1, false));
    // The old set has one piece more than the new one. Its .004 stays on the disk and must not be
    // taken for part of the new set.
    source.write(u"Card.MDB"_s, noise(450000, 2));   // five, in place
    ASSERT_TRUE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0.1, false));
    // The folder in which a complete set waits to be put in place.
    const QString ready = u".~set-"_s + kSet;
    QDir().mkpath(disk.file(ready));
    // The mark tells a staging folder of this program from a folder of the user's with the same
    // name.
    ASSERT_TRUE(FolderStaging::mark(disk.file(ready)));
    QByteArray names;
    for (const QString& name : QDir(fresh.path()).entryList({kSet + u".*"_s}, QDir::Files)) {
        disk.write(ready + u'/' + name, TempDir::read(fresh.file(name)));
        // The list of names holds one file name a line, each ended by a newline, for the files
        // copied into the folder.
        names += name.toLatin1() + '\n';
    }
    disk.write(ready + u"/.~names"_s, names);
    // Piece 3 exists in both sets and has to be read from the waiting one. Piece 4 exists in the
    // old set alone, so the path given for it must lead to no file.
    EXPECT_EQ(StagedSet::readPath(disk.path(), kSet, BackupSet::pieceName(kSet, 3)), disk.file(ready + u'/' + BackupSet::pieceName(kSet, 3)));
    EXPECT_FALSE(QFileInfo::exists(StagedSet::readPath(disk.path(), kSet, BackupSet::pieceName(kSet, 4))));
    messages.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);   // disks 2 to 4
    ASSERT_TRUE(MduMain::RestoreBackup(disk.path(), target.path(), kSet));
    // The content made from seed 1 is the waiting set's, while the set in place was made from seed
    // 2.
    EXPECT_EQ(TempDir::read(target.file(u"Card.MDB"_s)), noise(350000, 1));
}

TEST_F(BackupRestoreTest, RestoreRefusesAFolderWithoutTheFirstDisk)
{
    // No list at all, a list without the disk count, and a list whose count line lacks its equals
    // sign. All three are told in the same words, and the target keeps its file.
    const struct {
        const char* list;
    } cases[] = {{nullptr}, {"AppTitle = x\r\nAppVersion = 1.0.0\r\nFileType = \r\n"},
                 {"AppTitle = x\r\nAppVersion = 1.0.0\r\nFileType = \r\nBackUpDiskCount 1\r\n"}};
    for (const auto& c : cases) {
        TempDir folder;
        if (c.list)
            folder.write(kSet + QStringLiteral(".LST"), c.list);
        target.write(QStringLiteral("old.txt"), "kept");
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Ok);
        EXPECT_FALSE(MduMain::RestoreBackup(folder.path(), target.path(), kSet));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.shown()[0].text.endsWith(
            QStringLiteral(" にはバックアップファイルは存在しないか、１枚目のディスクではありません！")));
        EXPECT_EQ(TempDir::read(target.file(QStringLiteral("old.txt"))), QByteArray("kept"));
    }
}

// Counts the moves of a good restore, then repeats the restore once for each of them with that
// move failing. Whatever was moved before the failure has to be put back.
TEST_F(BackupRestoreTest, AFailedMoveLeavesTheDestinationAsItWas)
{
    writeCard(QString(), 9);
    // This file meets one of the same name in the target, while the next needs two folders that do
    // not exist there yet. A rollback has to restore the first and remove the others.
    source.write(QStringLiteral("Sub/inner.txt"), "new inner");
    source.write(QStringLiteral("New/deep/x.txt"), "new x");
    {
        ScriptedMessages messages;
        ASSERT_TRUE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0, true));
    }
    // Rebuilds the target from nothing and returns its state with the folders, so that each round
    // starts the same and an empty folder left over counts as a difference.
    const auto resetTarget = [&] {
        QDir(target.path()).removeRecursively();
        target.write(QStringLiteral("Card.MDB"), "the card before");
        target.write(QStringLiteral("old.txt"), "old");
        target.write(QStringLiteral("Sub/inner.txt"), "old inner");
        target.write(QStringLiteral("Keep/k.txt"), "kept");
        return filesUnder(target.path(), true);
    };

    resetTarget();
    int moves = 0;
    {
        ScriptedMessages messages;
        // Made with its defaults it fails nothing and just counts; the count is the range of the
        // loop below.
        FaultyDisk counting;
        ASSERT_TRUE(MduMain::RestoreBackup(disk.path(), target.path(), kSet));
        moves = counting.moves();
    }
    QMap<QString, QByteArray> restored = filesUnder(target.path());
    // Takes out the archive and the file of a sub-folder the set does not have, so that the rest
    // must equal the source.
    EXPECT_FALSE(restored.take(kSet + QStringLiteral(".lzh")).isEmpty());
    EXPECT_EQ(restored.take(QStringLiteral("Keep/k.txt")), QByteArray("kept"));
    EXPECT_EQ(restored, filesUnder(source.path()));
    ASSERT_GE(moves, 6); // the set's five files and the archive into the restored folder

    for (int failing = 1; failing <= moves; ++failing) {
        SCOPED_TRACE(failing);
        // Taken anew in each round, so one failed rollback cannot distort the comparison of the
        // next.
        const QMap<QString, QByteArray> before = resetTarget();
        FaultyDisk faulty(-1, failing);
        expectRefused();
        EXPECT_EQ(filesUnder(target.path(), true), before);
    }
}

TEST_F(BackupRestoreTest, SetLargerThanTheFreeSpaceIsRefused)
{
    // A decimal megabyte.
    constexpr qint64 kMB = 1000000;
    // One repeated byte packs very well, so the archive is far smaller than the 3 MB it needs on
    // the disk. Judging the need by the archive would let the refused rows through.
    const QByteArray card(3 * kMB, 'x'); // a few kilobytes packed
    source.write(QStringLiteral("Card.MDB"), card);
    {
        ScriptedMessages messages;
        ASSERT_TRUE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0, false));
    }
    // The set is a single piece, so these bytes are the whole archive.
    const QByteArray made = TempDir::read(disk.file(kSet + QStringLiteral(".000")));
    // 4 kB of data whose header declares 1 GiB.
    const QByteArray bomb = LzhFixtures::level0Entry("Big.MDB", QByteArray(4096, '\0'), qint64(1) << 30) + '\0';
    // The need is more than the card and its archive: exactly 3 MB plus the archive's size is
    // still refused, while 100 MB is enough. An unmeasurable disk (-1) is not refused. In the last
    // row 200 MB kept in a sub-folder count as well, so the same 100 MB no longer do.
    const struct {
        const char* what;
        QByteArray archive;
        qint64 free;
        bool restores;
        qint64 kept = 0;   // bytes the target's sub-folder keeps, in a file named in Shift_JIS
    } cases[] = {
        {"no room", made, 0, false},
        {"room for the files but no margin", made, card.size() + made.size(), false},
        {"room", made, 100 * kMB, true},
        {"unmeasurable", made, -1, true},
        {"declared far beyond the free space", bomb, 500 * kMB, false},
        {"room for the set, not for the files the sub-folders keep", made, 100 * kMB, false, 200 * kMB},
    };
    // The name holds Shift_JIS bytes that are not valid UTF-8. Qt cannot pass such a name on
    // unchanged, so the file is made, checked and removed by system calls.
    const QByteArray keptFile = QFile::encodeName(target.file(QStringLiteral("Sub/"))) + "\x92\x6e\x90\x7d.bin";   // 地図
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Does not get rid of the file with the Shift_JIS name, which is why its row stands last
        // and the file is unlinked after the loop.
        QDir(target.path()).removeRecursively();
        target.write(QStringLiteral("old.txt"), "kept");
        if (c.kept > 0) {   // sparse: its size counts, no block is written
            QDir().mkpath(target.file(QStringLiteral("Sub")));
            const int fd = ::open(keptFile.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            // Sets a size of 200 MB without writing the data, so the test does not need that room
            // itself.
            ASSERT_EQ(::ftruncate(fd, c.kept), 0);
            ::close(fd);
        }
        writeSet(c.archive);
        FaultyDisk faulty(c.free);
        if (c.restores) {
            ScriptedMessages messages;
            EXPECT_TRUE(MduMain::RestoreBackup(disk.path(), target.path(), kSet));
            EXPECT_EQ(TempDir::read(target.file(QStringLiteral("Card.MDB"))), card);
            continue;
        }
        expectRefused(QStringLiteral("復元先のディスクの空き容量が不足しています。"));
        EXPECT_EQ(TempDir::read(target.file(QStringLiteral("old.txt"))), "kept");
        // The size is asked of the system directly, because the listing by Qt cannot reach a file
        // of that name.
        struct stat status {};
        if (c.kept > 0)
            EXPECT_TRUE(::lstat(keptFile.constData(), &status) == 0 && status.st_size == c.kept);
        else
            EXPECT_EQ(filesUnder(target.path(), true), (QMap<QString, QByteArray>{{QStringLiteral("old.txt"), "kept"}}));
        // Nothing unpacked may be left in the work folder after a refusal either.
        EXPECT_TRUE(filesUnder(BackupSet::workFolder() + QStringLiteral("/Extract")).isEmpty());
    }
    ::unlink(keptFile.constData());   // a name Qt cannot remove by
}

TEST_F(BackupRestoreTest, SetWithAnEntryOutsideTheFolderIsNotRestored)
{
    // Three ways out of the folder: straight up, down one folder and up two, and from the root.
    // The separator is the backslash of the archive format, so a check for slashes alone would
    // miss them.
    for (const QByteArray& name : {QByteArray("..\\evil.txt"), QByteArray("Sub\\..\\..\\evil.txt"), QByteArray("\\evil.txt")}) {
        SCOPED_TRACE(name.toStdString());
        // The first entry is a proper one. It must not be restored either: one bad name refuses
        // the whole set. The zero byte ends the archive.
        writeSet(LzhFixtures::level0Entry("Card.MDB", "card") + LzhFixtures::level0Entry(name, "evil") + '\0');
        target.write(QStringLiteral("old.txt"), "kept");
        const QMap<QString, QByteArray> before = filesUnder(target.path(), true);
        expectRefused();
        EXPECT_EQ(filesUnder(target.path(), true), before);
        // Looks for the file below the program folder, and the next check looks in the root, which
        // the third name points at.
        QDirIterator it(program.path(), {QStringLiteral("evil.txt")}, QDir::Files, QDirIterator::Subdirectories);
        EXPECT_FALSE(it.hasNext());
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/evil.txt")));
    }
}

TEST_F(BackupRestoreTest, SetsOfAnotherLzhToolRestoreExactly)
{
    // Each archive is stored as the one piece of a set and restored into a fresh folder.
    for (const QString& archive : LzhFixtures::archives()) {
        SCOPED_TRACE(archive.toStdString());
        TempDir into;
        writeSet(TempDir::read(archive));
        ScriptedMessages messages;
        ASSERT_TRUE(MduMain::RestoreBackup(disk.path(), into.path(), kSet));
        QMap<QString, QByteArray> restored = LzhFixtures::md5Under(into.path());
        // The joined archive must equal the piece byte for byte, since there was one piece to
        // join.
        EXPECT_EQ(restored.take(kSet + QStringLiteral(".lzh")), LzhFixtures::md5Under(disk.path()).value(kSet + QStringLiteral(".000")));
        // The expected digests come with the archives, so packing and unpacking by this program
        // cannot agree on a shared mistake.
        EXPECT_EQ(restored, LzhFixtures::manifest());
    }
}

} // namespace

// A destination that is a file or a link to no folder takes no restored folder: the refusal says
// what lies there, and it stays as it was.
TEST_F(BackupRestoreTest, ARestoreIntoAFileOrALinkToNoFolderSaysWhatLiesThere)
{
    // Makes a good set first, so that what lies at the destination is the one reason left to
    // refuse.
    writeCard(QString(), 7);
    {
        ScriptedMessages none;
        ASSERT_TRUE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0, false));
    }
    target.write(u"file"_s, "mine");
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(target.file(u"dangling"_s)).constData()), 0);
    // A link that leads to a file is told in the same words as one that leads nowhere, and not in
    // those for a plain file.
    ASSERT_EQ(::symlink("file", QFile::encodeName(target.file(u"to-file"_s)).constData()), 0);
    const struct {
        const char* name;
        QString why;
    } rows[] = {
        {"file", u"はﾌｫﾙﾀﾞではなくﾌｧｲﾙのため、"_s},
        {"dangling", u"はﾌｫﾙﾀﾞではないもの（またはないもの）を指すﾘﾝｸのため、"_s},
        {"to-file", u"はﾌｫﾙﾀﾞではないもの（またはないもの）を指すﾘﾝｸのため、"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString destination = target.file(QString::fromLatin1(row.name));
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Ok);
        EXPECT_FALSE(MduMain::RestoreBackup(disk.path(), destination, kSet));
        ASSERT_EQ(messages.shown().size(), 1);
        // The text is compared in full: the destination's path, a line break, the reason and the
        // refusal.
        EXPECT_EQ(messages.shown()[0].text, destination + u"\r\n"_s + row.why + u"復元できません。"_s);
    }
    EXPECT_EQ(TempDir::read(target.file(u"file"_s)), "mine");
    // The file and both links are still there and nothing was added. The system flag is needed to
    // list the dangling link.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 3);
}

namespace {

// The entries under a folder, not followed through links, by relative path: a file's bytes, else
// what it is.
QMap<QString, QByteArray> diskEntries(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    const QDir root(folder);
    // System entries cover FIFOs and dangling links, which the other listing passes over. The
    // iterator is not told to follow links, so a link to its own folder cannot send it round in
    // circles.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat describes the link itself, where stat would describe what it points to.
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        // Regular files alone are read. Opening a FIFO without a writer would block the test.
        entries.insert(root.relativeFilePath(path), S_ISREG(status.st_mode) ? TempDir::read(path)
                                                    : S_ISDIR(status.st_mode) ? QByteArray("<folder>")
                                                    : S_ISLNK(status.st_mode) ? QByteArray("<link>")
                                                                              : QByteArray("<other>"));
    }
    return entries;
}

// Disks set one at a time in a drive, a folder the backup takes for the root of a removable disk's
// volume: a disk question sets the disk the script names and gets the scripted answer, or the
// program is killed there (in the child process a kill row runs the backup in).
class Drive : public MessageService, public BackupSet::FileSystem {
public:
    // One answer to a disk question: the disk to have in the drive and the button to press. With
    // `kill` the process ends before the button counts.
    struct Turn {
        int disk;
        MessageAnswer answer = MessageAnswer::Ok;
        bool kill = false;
    };
    // Starts with disk 1 in the drive, as an empty folder. The disks outside lie next to it under
    // the same root.
    explicit Drive(const QString& root) : m_root(root) { QDir().mkpath(path()); }
    QString path() const { return m_root + u"/drive"_s; }
    // Takes out the disk in the drive and sets disk n there.
    void set(int n)
    {
        // A child that was killed may have changed the disk without this process noticing, so the
        // record on disk is read before anything is renamed.
        resync();
        if (n == m_in)
            return;
        // The folder in the drive must be moved out first, since the next disk is renamed to the
        // same path. Changing from disk 1 to 3 renames drive to out1 and then out3 to drive; if
        // out3 does not exist, an empty folder takes its place.
        QDir().rename(path(), out(m_in));
        if (!QDir().rename(out(n), path()))
            QDir().mkpath(path());   // a new disk
        m_in = n;
        // Leaves the number where the parent process can read it. The file is closed when this
        // method returns, and so before present() can kill the process.
        QFile in(m_root + u"/in"_s);
        if (in.open(QIODevice::WriteOnly))
            in.write(QByteArray::number(n));
    }
    void script(const QList<Turn>& turns) { m_turns = turns; }
    void append(const Turn& turn) { m_turns << turn; }
    const QStringList& shown() const { return m_shown; }
    // Makes every folder count as a removable disk, so the backup asks for the first disk again at
    // the end. Tests that want a plain folder put another file system over this one.
    bool isVolumeRoot(const QString&) override { return true; }
    // Each rename that puts a file or folder in place is a step of the kill points.
    bool replace(const QString& from, const QString& to) override
    {
        // Counted before the rename, so a process that ends here has not yet put the file in
        // place.
        KillPoint::Step();
        return BackupSet::FileSystem::replace(from, to);
    }

protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        // Noted before any decision, so the list holds every box shown, in order.
        m_shown << request.text;
        if (request.title == u"オープンエラー"_s)
            return MessageAnswer::Cancel;   // a failed step is not tried again
        if (!request.text.contains(u"枚目のディスクをセットして[OK]"_s))
            return MessageAnswer::Ok;
        // With the script used up the answer is Cancel, so a run that asks more often than planned
        // ends instead of asking for ever.
        if (m_turns.isEmpty())
            return MessageAnswer::Cancel;
        const Turn turn = m_turns.takeFirst();
        set(turn.disk);
        KillPoint::Step();   // the disk set, the question open
        // SIGKILL cannot be caught: no destructor or clean-up runs, as when the power fails.
        if (turn.kill)
            ::raise(SIGKILL);
        return turn.answer;
    }

private:
    QString out(int n) const { return m_root + u"/out%1"_s.arg(n); }
    // The disk a killed child left in the drive.
    void resync()
    {
        // The file is missing until a disk has been changed; then the number held in memory
        // stands.
        const QByteArray in = TempDir::read(m_root + u"/in"_s);
        if (!in.isEmpty())
            m_in = in.toInt();
    }

    QString m_root;
    int m_in = 1;
    QList<Drive::Turn> m_turns;
    QStringList m_shown;
    // From here on message boxes and file operations come to this object, until it is destroyed.
    // Both overrides are declared after the data those calls use.
    MessageService::Override m_boxes{*this};
    BackupSet::FileSystem::Override m_disks{*this};
};

} // namespace

// A set over removable disks goes in on each disk after the first as it is taken out, the file the
// old set reads there kept aside, and on the first disk last, asked for again once every piece is
// written. A disk of the run offered for another piece, or again in place of the first, is named
// and asked for anew. A cancel or a kill at a question leaves the first disk its old set, which
// restores whole over the disks as they are, whatever roles they took in the run; the new set
// restores whole once in. The rows run in a folder of two file systems (two orders of names).
TEST_F(BackupRestoreTest, ASetOverRemovableDisksGoesInWholeOrLeavesTheOldSet)
{
    // Cards of two, three and four pieces of 0.1 MB, and another of two.
    const QByteArray cards[] = {noise(150000, 1), noise(250000, 2), noise(350000, 3), noise(160000, 4)};
    const QString ask = u"に %1枚目のディスクをセットして[OK]をクリックして下さい。"_s;
    const QString incomplete = u"バックアップファイルは正しく作成されませんでした。"_s;
    using Turn = Drive::Turn;
    constexpr auto Ok = MessageAnswer::Ok;
    constexpr auto Cancel = MessageAnswer::Cancel;
    // A box the run shows: the question for `disk`; with `held` > 0, the disk of the run `held` refused
    // there; with `held` < 0, another disk refused where the first is asked for again.
    struct Box {
        int disk;
        int held = 0;
    };
    // One backup of a row, with the answers it gets, whether it should complete, and the boxes it
    // should show. Boxes are not compared for a killed run, because they were shown in the child.
    struct Run {
        int card;   // -1: cards[0] on the first disk alone (a folder that is no volume's root)
        QList<Turn> turns;
        bool whole;
        QList<Box> boxes;
        int first = 1;   // the disk in the drive when it begins
    };
    // The Cancel is a filler, since the process ends before it would be returned.
    const auto kill = [](int disk) { return Turn{disk, Cancel, true}; };
    // The runs of a row follow one another on the same disks. In the first row a two-piece card
    // goes onto disk 1 alone. Then a three-piece card asks for disks 2 and 3 and for 1 again, and
    // disks 1, 2 and 3 restore that card. A box {4, 2} is the refusal of run disk 2 where the
    // fourth was asked for, and {1, -1} that of a foreign disk where the first was.
    const struct {
        const char* what;
        QList<Run> runs;
        int restores;        // the card the disks restore
        QList<int> from{};   // the disks the restore is given in turn (1, 2 … when empty)
    } rows[] = {
        {"every disk set in turn", {{-1, {}, true, {}}, {1, {{2}, {3}, {1}}, true, {{2}, {3}, {1}}}}, 1},
        {"a wrong disk set when the first is asked for again",
         {{-1, {}, true, {}}, {1, {{2}, {3}, {2}, {1}}, true, {{2}, {3}, {1}, {1, 2}, {1}}}}, 1},
        {"a new disk set when the first is asked for again",
         {{-1, {}, true, {}}, {1, {{2}, {3}, {4}, {1}}, true, {{2}, {3}, {1}, {1, -1}, {1}}}}, 1},
        {"cancelled after the second disk was set", {{-1, {}, true, {}}, {1, {{2, Cancel}}, false, {{2}}}}, 0},
        {"cancelled after the third disk was set", {{-1, {}, true, {}}, {1, {{2}, {3, Cancel}}, false, {{2}, {3}}}}, 0},
        {"an old set over two disks, cancelled when the first is asked for again",
         {{0, {{2}, {1}}, true, {{2}, {1}}}, {1, {{2}, {3}, {1, Cancel}}, false, {{2}, {3}, {1}}}}, 0},
        {"an old set over three disks, a shorter one cancelled over it",
         {{1, {{2}, {3}, {1}}, true, {{2}, {3}, {1}}}, {0, {{2}, {1, Cancel}}, false, {{2}, {1}}}}, 1},
        {"two cancelled over an old set",
         {{1, {{2}, {3}, {1}}, true, {{2}, {3}, {1}}},
          {0, {{2}, {1, Cancel}}, false, {{2}, {1}}},
          {2, {{2}, {3}, {4}, {1, Cancel}}, false, {{2}, {3}, {4}, {1}}}},
         1},
        {"one cancelled over a set that went in over another",
         {{1, {{2}, {3}, {1}}, true, {{2}, {3}, {1}}},
          {0, {{2}, {1}}, true, {{2}, {1}}},
          {2, {{2}, {3}, {4}, {1, Cancel}}, false, {{2}, {3}, {4}, {1}}}},
         0},
        {"a whole set after two cancelled",
         {{1, {{2}, {3}, {1}}, true, {{2}, {3}, {1}}},
          {0, {{2}, {1, Cancel}}, false, {{2}, {1}}},
          {2, {{2}, {3}, {4}, {1, Cancel}}, false, {{2}, {3}, {4}, {1}}},
          {2, {{2}, {3}, {4}, {1}}, true, {{2}, {3}, {4}, {1}}}},
         2},
        // A disk offered again, or in another role.
        {"the second disk offered for the fourth piece",
         {{1, {{2}, {3}, {1}}, true, {{2}, {3}, {1}}}, {2, {{2}, {3}, {2}, {4}, {1}}, true, {{2}, {3}, {4}, {4, 2}, {4}, {1}}}},
         2},
        {"the second disk offered for the fourth piece, then cancelled",
         {{1, {{2}, {3}, {1}}, true, {{2}, {3}, {1}}}, {2, {{2}, {3}, {2}, {2, Cancel}}, false, {{2}, {3}, {4}, {4, 2}, {4}}}},
         1},
        {"the first disk offered for the third piece",
         {{0, {{2}, {1}}, true, {{2}, {1}}}, {1, {{2}, {1}, {3}, {1}}, true, {{2}, {3}, {3, 1}, {3}, {1}}}}, 1},
        {"the first disk offered for the third piece, then cancelled",
         {{0, {{2}, {1}}, true, {{2}, {1}}}, {1, {{2}, {1}, {1, Cancel}}, false, {{2}, {3}, {3, 1}, {3}}}}, 0},
        {"the first disk offered for the third piece, then killed",
         {{0, {{2}, {1}}, true, {{2}, {1}}}, {1, {{2}, {1}, kill(1)}, false, {}}}, 0},
        {"the two disks in each other's role", {{0, {{2}, {1}}, true, {{2}, {1}}}, {3, {{1}, {2}}, true, {{2}, {1}}, 2}}, 3, {2, 1}},
        {"the two disks in each other's role, cancelled at the last question",
         {{0, {{2}, {1}}, true, {{2}, {1}}}, {3, {{1}, {2, Cancel}}, false, {{2}, {1}}, 2}}, 0},
        {"the two disks in each other's role, killed at the last question",
         {{0, {{2}, {1}}, true, {{2}, {1}}}, {3, {{1}, kill(2)}, false, {}, 2}}, 0},
        {"the old first disk as the new second", {{0, {{2}, {1}}, true, {{2}, {1}}}, {1, {{1}, {4}, {3}}, true, {{2}, {3}, {1}}, 3}}, 1,
         {3, 1, 4}},
        {"the old first disk as the new second, cancelled at the last question",
         {{0, {{2}, {1}}, true, {{2}, {1}}}, {1, {{1}, {4}, {3, Cancel}}, false, {{2}, {3}, {1}}, 3}}, 0},
        {"the old first disk as the new second, killed at the last question",
         {{0, {{2}, {1}}, true, {{2}, {1}}}, {1, {{1}, {4}, kill(3)}, false, {}, 3}}, 0},
        {"killed at each question of a set over an old one",
         {{1, {{2}, {3}, {1}}, true, {{2}, {3}, {1}}}, {2, {{2}, kill(3)}, false, {}}, {2, {{2}, {3}, kill(4)}, false, {}},
          {0, {{2}, kill(1)}, false, {}}},
         1},
    };
    // /dev/shm is kept in memory and lists names in another order than a disk folder may. Where it
    // is not to be had, the second round runs in the ordinary temporary folder.
    QTemporaryDir memory(u"/dev/shm/BackupRestoreTest-XXXXXX"_s);
    for (const QString& base : {QString(), memory.isValid() ? memory.path() : QString()}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.what + (base.isEmpty() ? std::string() : " (in memory)"));
            TempDir temporary;
            const QString root = (base.isEmpty() ? temporary.path() : base) + u"/row"_s;
            // The folder in memory is shared by all rows, so what the last one left has to go
            // first.
            QDir(root).removeRecursively();
            Drive drive(root);
            for (const Run& run : row.runs) {
                drive.set(run.first);
                // Card -1 stands for card 0 written as a plain folder, hence the lower limit of 0.
                source.write(u"Card.MDB"_s, cards[std::max(run.card, 0)]);
                if (run.card < 0) {
                    // Two pieces need one question, and disk 1 is kept in the drive for it.
                    drive.script({{1}});
                    BackupSet::FileSystem plain;
                    // Lies over the drive's own file system until this round ends. The folder is
                    // then no volume root, so both pieces go onto disk 1 and the first disk is not
                    // asked for again.
                    const BackupSet::FileSystem::Override whole(plain);
                    ASSERT_TRUE(MduMain::MakeBackup(source.path(), drive.path(), kSet, 0.1, false));
                    continue;
                }
                drive.script(run.turns);
                // Such a run takes place in a child process. Script and box list change in the
                // child's memory alone, while the disks and the record of the one in the drive are
                // shared through the file system.
                if (run.turns.back().kill) {
                    EXPECT_EQ(KillPoint::KilledAfterMicros(-1, [&] { MduMain::MakeBackup(source.path(), drive.path(), kSet, 0.1, false); }),
                              KillPoint::End::Killed);
                    continue;
                }
                // The drive collects the boxes of all runs, so the comparison starts after those
                // already shown.
                const qsizetype before = drive.shown().size();
                EXPECT_EQ(MduMain::MakeBackup(source.path(), drive.path(), kSet, 0.1, false), run.whole);
                QStringList expected;
                for (const Box& box : run.boxes) {
                    const QString disk = u"「"_s + drive.path() + u"」のディスクは、このバックアップの"_s;
                    // Turns a planned box into its text. Without `held` it is the question for the
                    // disk. A negative `held` says that the disk is not the one asked for, and a
                    // positive one names which disk of the run it is and which to set instead.
                    expected << (box.held == 0  ? drive.path() + ask.arg(box.disk)
                                 : box.held < 0 ? disk + u"%1枚目のディスクではありません。"_s.arg(box.disk)
                                 : disk + u"%1枚目のディスクです。\r\n%2枚目のディスクをセットして下さい。"_s.arg(box.held).arg(box.disk));
                }
                if (!run.whole)
                    expected << incomplete;
                EXPECT_EQ(drive.shown().mid(before), expected);
            }
            // The disks in turn; a disk without the piece asked for is told and asked for again.
            const int pieces = row.restores == 3 ? 2 : row.restores + 2;
            // The cards have two, three, four and two pieces, so a restore goes through that many
            // disks. If the plain first set is still the valid one, both its pieces lie on disk 1
            // and every question is answered with that disk.
            const bool oneDisk = row.runs.begin()->card < 0 && row.restores == 0;
            QList<int> from = row.from;
            for (int n = 1; row.from.isEmpty() && n <= pieces; ++n)
                from << (oneDisk ? 1 : n);
            // The first disk is put in by hand, because a restore asks from the second one on.
            drive.set(from.front());
            QList<Turn> turns;
            for (const int n : from.mid(1))
                turns << Turn{n};
            drive.script(turns);
            QDir(target.path()).removeRecursively();
            // The target's sub-folder does not exist yet, so the restore has to make it.
            ASSERT_TRUE(MduMain::RestoreBackup(drive.path(), target.file(u"card"_s), kSet)) << drive.shown().join(u"|"_s).toStdString();
            EXPECT_EQ(TempDir::read(target.file(u"card/Card.MDB"_s)), cards[row.restores]);
            // A backup into the folder alone afterwards leaves nothing staged there.
            if (oneDisk) {
                drive.set(1);
                // The source still holds the three-piece card of the last run, so two questions
                // come, and both keep disk 1 in the drive.
                drive.script({{1}, {1}});
                BackupSet::FileSystem plain;
                const BackupSet::FileSystem::Override whole(plain);
                ASSERT_TRUE(MduMain::MakeBackup(source.path(), drive.path(), kSet, 0.1, false));
                // The keys of the map are sorted, so the order of the names is fixed. Any staging
                // folder or file set aside would be an extra key.
                EXPECT_EQ(diskEntries(drive.path()).keys(),
                          QStringList({kSet + u".000"_s, kSet + u".001"_s, kSet + u".002"_s, kSet + u".LST"_s}))
                    << "nothing staged is left";
            }
            // Cleared here too, since the folder in memory is not renewed for the next row.
            QDir(root).removeRecursively();
        }
    }
}

// A backup over removable disks in the roles above, killed at each step that puts a file in place
// and at each question: the disks restore the old set or the new one, whole.
TEST_F(BackupRestoreTest, ABackupOverRemovableDisksKilledAtAnyStepLeavesASetThatRestores)
{
    const QByteArray cards[] = {noise(150000, 1), noise(250000, 2), noise(350000, 3), noise(160000, 4)};
    // A set is known by its card and by the disks holding its pieces in order; {2, 1} has its
    // first piece on disk 2.
    struct Set {
        int card;
        QList<int> disks;   // in turn
    };
    const struct {
        const char* what;
        Set before, after;
        // The answers to the disk questions, including disks offered in the wrong place. The disk
        // put in at the start is not among them.
        QList<Drive::Turn> turns;   // of the new backup
    } rows[] = {
        {"the second disk offered again for the fourth piece", {1, {1, 2, 3}}, {2, {1, 2, 3, 4}}, {{2}, {3}, {2}, {4}, {1}}},
        {"the first disk offered for the third piece", {0, {1, 2}}, {1, {1, 2, 3}}, {{2}, {1}, {3}, {1}}},
        {"the two disks in each other's role", {0, {1, 2}}, {3, {2, 1}}, {{1}, {2}}},
        {"the old first disk as the new second", {0, {1, 2}}, {1, {3, 1, 4}}, {{1}, {4}, {3}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Sets up disk, script and card and runs the backup. Its result is not looked at, because
        // what counts is which set the disks restore.
        const auto backup = [&](Drive& drive, const Set& set, const QList<Drive::Turn>& turns) {
            drive.set(set.disks.front());
            drive.script(turns);
            source.write(u"Card.MDB"_s, cards[set.card]);
            MduMain::MakeBackup(source.path(), drive.path(), kSet, 0.1, false);
        };
        // Whether the set restores whole from its disks in turn.
        const auto restores = [&](Drive& drive, const Set& set) {
            // Also brings the drive back in step after a killed child, since set() reads the
            // record of the disk in it.
            drive.set(set.disks.front());
            QList<Drive::Turn> turns;
            for (const int n : set.disks.mid(1))
                turns << Drive::Turn{n};
            drive.script(turns);
            QDir(target.path()).removeRecursively();
            // A restore that succeeds with the other card's content does not count, hence the
            // comparison of the bytes.
            return MduMain::RestoreBackup(drive.path(), target.file(u"card"_s), kSet)
                && TempDir::read(target.file(u"card/Card.MDB"_s)) == cards[set.card];
        };
        const auto oldSet = [&](Drive& drive) {
            QList<Drive::Turn> turns;
            for (const int n : row.before.disks.mid(1))
                turns << Drive::Turn{n};
            // The first disk is asked for again at the end, so it is added to the script: disks 1,
            // 2, 3 give the answers 2, 3, 1.
            backup(drive, row.before, turns << Drive::Turn{row.before.disks.front()});
            ASSERT_TRUE(restores(drive, row.before));
        };
        int steps = 0;
        {
            TempDir root;
            Drive drive(root.path());
            oldSet(drive);
            // Runs the new backup once without a kill and counts its steps, which are the renames
            // and the disk questions. The new set must restore afterwards, or the kills would
            // prove nothing.
            steps = KillPoint::Steps([&] { backup(drive, row.after, row.turns); });
            ASSERT_GT(steps, 0);
            ASSERT_TRUE(restores(drive, row.after));
        }
        int old = 0, renewed = 0;
        // Each step gets fresh disks with the old set on them, so one kill cannot influence the
        // next.
        for (int k = 1; k <= steps; ++k) {
            TempDir root;
            Drive drive(root.path());
            oldSet(drive);
            ASSERT_EQ(KillPoint::KilledAt(k, [&] { backup(drive, row.after, row.turns); }), KillPoint::End::Killed) << "step " << k;
            // The old set is tried first and the new one only if that fails. Trying is harmless,
            // since a restore just reads the disks.
            const bool before = restores(drive, row.before);
            EXPECT_TRUE(before || restores(drive, row.after)) << "killed at step " << k << ": no set restores; "
                                                              << drive.shown().mid(drive.shown().size() - 6).join(u"|"_s).toStdString();
            ++(before ? old : renewed);
        }
        // Shows how the kills were spread; a row whose kills all fell on one side would say little
        // about the change from the old set to the new.
        std::cout << row.what << ": " << steps << " kills; the old set " << old << ", the new one " << renewed << std::endl;
    }
}

// A restore given a disk that does not hold the piece its list names (another set's, or none) says
// so and asks for the disk again.
TEST_F(BackupRestoreTest, ADiskWithoutThePieceTheListNamesIsAskedForAgain)
{
    TempDir root;
    Drive drive(root.path());
    source.write(u"Card.MDB"_s, noise(150000, 5));
    // The question for the second disk, and then the first disk asked for again.
    drive.script({{2}, {1}});
    ASSERT_TRUE(MduMain::MakeBackup(source.path(), drive.path(), kSet, 0.1, false));
    // There is no disk 3 yet, so an empty one is made and put in the drive.
    drive.set(3);   // another set's second disk
    QFile other(drive.path() + u'/' + BackupSet::pieceName(kSet, 1));
    // The name is right and the content is not, so the digest in the list is what tells this piece
    // from the real one.
    ASSERT_TRUE(other.open(QIODevice::WriteOnly) && other.write(noise(50000, 6)) == 50000);
    // Closed before the disk is changed, so that the bytes are in the file when its folder is
    // renamed.
    other.close();
    drive.set(1);
    // Disk 3 holds the wrong piece and disk 4 is new and holds none. Both get the same complaint,
    // and disk 2 ends the questions.
    drive.script({{3}, {4}, {2}});
    const qsizetype before = drive.shown().size();
    ASSERT_TRUE(MduMain::RestoreBackup(drive.path(), target.file(u"card"_s), kSet));
    const QString missing = drive.path() + u"のディスクには、このバックアップの2枚目（"_s + kSet + u".001）がないか、壊れています。"_s;
    EXPECT_EQ(drive.shown().mid(before), QStringList({drive.path() + u"に 2枚目のディスクをセットして[OK]をクリックして下さい。"_s, missing,
                                                      drive.path() + u"に 2枚目のディスクをセットして[OK]をクリックして下さい。"_s, missing,
                                                      drive.path() + u"に 2枚目のディスクをセットして[OK]をクリックして下さい。"_s}));
    EXPECT_EQ(TempDir::read(target.file(u"card/Card.MDB"_s)), noise(150000, 5));
}

// What lies where a set is staged and that this program did not leave there (no folder, no mark, a
// list of other names than the set's own, other entries) is named and left alone: a backup there is
// refused, a restore reads the folder's own set; neither moves, removes or writes a file.
TEST_F(BackupRestoreTest, AStagedSetThisProgramDidNotLeaveIsNamedAndLeftAlone)
{
    TempDir other;   // a set of another card, whole
    other.write(u"Card.MDB"_s, noise(30000, 3));
    {
        ScriptedMessages none;
        ASSERT_TRUE(MduMain::MakeBackup(other.path(), disk.path(), kSet, 0, false));
    }
    // Kept in memory, because the rows clear the disk folder on which this set was made.
    const QByteArray otherList = TempDir::read(disk.file(kSet + u".LST"_s)), otherSet = TempDir::read(disk.file(kSet + u".000"_s));
    writeCard(QString(), 4);
    // The first is where a complete set waits, the second where the pieces are gathered before
    // that. What lies under either name is checked.
    const QString ready = u".~set-"_s + kSet, staging = ready + u".new"_s;
    const auto plantList = [&](const QString& folder, const QByteArray& names) {
        disk.write(folder + u"/.~names"_s, names);
        // Stands beside the list as a file of the user's. A program that trusted the list would
        // move or delete it.
        disk.write(folder + u"/notes.txt"_s, "planted");
    };
    // `plant` puts something in the way, `at` is the path the refusal has to name, and `kind` is
    // the word it has to use for what lies there.
    const struct {
        const char* what;
        std::function<void()> plant;
        QString at, kind;
    } rows[] = {
        {"a list naming the user's file", [&] { plantList(ready, "notes.txt\n"); }, ready, u"ﾌｫﾙﾀﾞ"_s},
        {"a list naming a file above the folder", [&] { plantList(ready, "../victim.txt\n"); }, ready, u"ﾌｫﾙﾀﾞ"_s},
        {"a list naming the user's file, marked",
         [&] {
             QDir().mkpath(disk.file(ready));
             // With the mark in place the list alone is wrong: notes.txt is not a file of the set,
             // so the folder still counts as foreign.
             FolderStaging::mark(disk.file(ready));
             plantList(ready, "notes.txt\n");
         },
         ready, u"ﾌｫﾙﾀﾞ"_s},
        {"a whole set of another card",
         [&] {
             // List and files fit together here. The mark is what is missing, and a restore must
             // not take this card for its own.
             disk.write(ready + u"/.~names"_s, (kSet + u".LST\n"_s + kSet + u".000\n"_s).toLatin1());
             disk.write(ready + u"/"_s + kSet + u".LST"_s, otherList);
             disk.write(ready + u"/"_s + kSet + u".000"_s, otherSet);
         },
         ready, u"ﾌｫﾙﾀﾞ"_s},
        {"a folder of the user's where the set is staged", [&] { disk.write(staging + u"/notes.txt"_s, "planted"); }, staging,
         u"ﾌｫﾙﾀﾞ"_s},
        {"a file", [&] { disk.write(ready, "mine"); }, ready, u"ﾌｧｲﾙ"_s},
        {"a link", [&] { ::symlink(".", QFile::encodeName(disk.file(ready)).constData()); }, ready, u"ﾘﾝｸ"_s},
        {"a FIFO", [&] { ::mkfifo(QFile::encodeName(disk.file(ready)).constData(), 0644); }, ready, u"FIFO（名前付きﾊﾟｲﾌﾟ）"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts again from an empty disk with a good set in it, and plants the obstacle
        // afterwards, since it would stop that backup.
        QDir(disk.path()).removeRecursively();
        QDir().mkpath(disk.path());
        {
            ScriptedMessages none;
            ASSERT_TRUE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0, false));
        }
        // The files the planted lists point at. "../victim.txt", read from the staging folder, is
        // the one beside it.
        disk.write(u"notes.txt"_s, "mine");
        disk.write(u"victim.txt"_s, "mine");
        row.plant();
        // Taken by the listing that knows links and FIFOs, because two of the rows plant just
        // those.
        const QMap<QString, QByteArray> planted = diskEntries(disk.path());
        {
            ScriptedMessages messages;
            QDir(target.path()).removeRecursively();
            // No answer is scripted: the restore is expected to pass the planted entry by and read
            // the set beside it.
            ASSERT_TRUE(MduMain::RestoreBackup(disk.path(), target.path(), kSet));
            EXPECT_EQ(TempDir::read(target.file(u"Card.MDB"_s)), TempDir::read(source.file(u"Card.MDB"_s))) << "the folder's own set";
            EXPECT_EQ(diskEntries(disk.path()), planted) << "a restore only reads its source";
        }
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Ok);
        // Backs up the other card, so that anything written over the set in place would change its
        // bytes.
        EXPECT_FALSE(MduMain::MakeBackup(other.path(), disk.path(), kSet, 0, false));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, u"「"_s + disk.file(row.at) + u"」はこのﾌﾟﾛｸﾞﾗﾑのものではない"_s + row.kind
                                               + u"のため、バックアップできません。\r\n移動または削除してから、もう一度実行してください。"_s);
        EXPECT_EQ(diskEntries(disk.path()), planted);
    }
}

// A second program backing up into the folder a backup writes into is told so and changes nothing;
// the first one's set goes in whole.
TEST_F(BackupRestoreTest, ABackupIntoAFolderAnotherBackupWritesIsToldSo)
{
    source.write(u"Card.MDB"_s, noise(150000, 8));   // two pieces: a question between them
    TempDir otherProgram, otherCard;
    otherCard.write(u"Card.MDB"_s, noise(30000, 9));
    // Begins as true, so that the check for false also shows that the second backup was really
    // run.
    bool secondDone = true;
    QStringList secondBoxes;
    // Runs a second backup while the first one waits at its disk question. Boxes that follow are
    // noted for the second one.
    class Meanwhile : public MessageService {
    public:
        std::function<void()> atQuestion;
        QStringList* boxes = nullptr;
        bool asked = false;

    protected:
        MessageAnswer present(const MessageRequest& request) override
        {
            // `asked` is set in the condition below, before the second backup starts, so the boxes
            // that one shows come in here and cannot start a third.
            if (asked)
                *boxes << request.text;
            else if ((asked = request.text.contains(u"枚目のディスクをセットして"_s)))
                atQuestion();
            return MessageAnswer::Ok;
        }

    private:
        Override m_override{*this};
    } meanwhile;
    meanwhile.boxes = &secondBoxes;
    meanwhile.atQuestion = [&] {
        // Another program folder makes the nested run act as a second program. It is set back
        // before the first backup goes on.
        AppPaths::setProgramFolder(otherProgram.path());
        secondDone = MduMain::MakeBackup(otherCard.path(), disk.path(), kSet, 0, false);
        AppPaths::setProgramFolder(program.path());
    };
    ASSERT_TRUE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0.1, false));
    EXPECT_FALSE(secondDone);
    // One box, and the disk folder is named in it. The check after it shows that no file of the
    // second backup stayed behind.
    EXPECT_EQ(secondBoxes, QStringList{u"「"_s + disk.path() + u"」には別のバックアップが書き込み中のため、バックアップできません。\r\n"
                                                           "しばらくしてから、もう一度実行してください。"_s});
    EXPECT_EQ(diskEntries(disk.path()).keys(), QStringList({kSet + u".000"_s, kSet + u".001"_s, kSet + u".LST"_s}));
    ScriptedMessages restoring;
    restoring.answer(MessageAnswer::Ok);
    ASSERT_TRUE(MduMain::RestoreBackup(disk.path(), target.path(), kSet));
    EXPECT_EQ(TempDir::read(target.file(u"Card.MDB"_s)), TempDir::read(source.file(u"Card.MDB"_s)));

    // Another backup writing its pieces there (its staging folder held) between two of its disks,
    // whose lock is let go with the disk.
    const QString staging = disk.file(u".~set-"_s + kSet + u".new"_s);
    // The mark makes the folder pass as one of this program's, so the hold is the reason left to
    // refuse and not a foreign folder.
    ASSERT_TRUE(QDir().mkpath(staging) && FolderStaging::mark(staging));
    // Returns a descriptor that keeps the folder held until it is closed at the end of the test.
    const int held = FolderStaging::hold(staging);
    ASSERT_GE(held, 0);
    const QMap<QString, QByteArray> before = diskEntries(disk.path());
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    EXPECT_FALSE(MduMain::MakeBackup(otherCard.path(), disk.path(), kSet, 0, false));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"「"_s + disk.path() + u"」には別のバックアップが書き込み中のため、バックアップできません。\r\n"
                                                           "しばらくしてから、もう一度実行してください。"_s);
    // Neither the held staging folder nor the set in place may have changed.
    EXPECT_EQ(diskEntries(disk.path()), before);
    ::close(held);
}
