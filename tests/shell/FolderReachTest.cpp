// The folder rules on every path a user can give: a storage folder reached through a link is
// ordinary; only what the program made is removed, never the user's entries that look like it; the
// user's files named like the engine's travel; long card names, the folder's mode, and a card
// deleted through a link of its own.
#include "ScriptedMessages.h"
#include "SmallDisk.h"
#include "SmallCard.h"
#include "TempDir.h"
#include "UserTrash.h"
#include "platform/AppPaths.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"
#include "platform/database/Dao.h"
#include "screens/MduFileOperation.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <grp.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace MduFileOperation;

namespace {


// What the card holds: its database's text and its file's, joined; empty when it has no database.
QString cardText(const QString& folder)
{
    const QString text = databaseText(folder);
    return text.isEmpty() ? text : text + u'|' + QString::fromUtf8(TempDir::read(folder + u"/memo.txt"_s));
}

// Every entry under the folder, by relative path.
QStringList entriesUnder(const QString& folder)
{
    QStringList entries;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// Every entry under the folder but the database and the backup set, by the bytes of its relative path, with a file's
// bytes after "=".
QByteArrayList bytesUnder(const QByteArray& folder, const QByteArray& under = {})
{
    QByteArrayList entries;
    DIR* dir = ::opendir((folder + under).constData());
    if (!dir)
        return entries;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name = under + '/' + entry->d_name;
        if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0 || qstrcmp(entry->d_name, "Hijun.MDB") == 0
            || qstrcmp(entry->d_name, "Ts_Valmora_V7.lzh") == 0)
            continue;
        struct stat status {};
        ::lstat((folder + name).constData(), &status);
        if (S_ISDIR(status.st_mode)) {
            entries << name + '/';
            entries += bytesUnder(folder, name);
            continue;
        }
        QByteArray text(64, '\0');
        const int fd = ::open((folder + name).constData(), O_RDONLY | O_NOFOLLOW);
        text.resize(fd >= 0 ? std::max<ssize_t>(::read(fd, text.data(), size_t(text.size())), 0) : 0);
        if (fd >= 0)
            ::close(fd);
        entries << name + '=' + text;
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Writes the file `name` (bytes, folders made) under the folder.
void writeBytes(const QByteArray& folder, const QByteArray& name, const QByteArray& text)
{
    const qsizetype slash = name.lastIndexOf('/');
    if (slash > 0)
        ::mkdir((folder + '/' + name.left(slash)).constData(), 0777);
    const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << name.toStdString();
    ASSERT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
    ::close(fd);
}

struct FolderReach : ::testing::Test {
    TempDir program, root;
    void SetUp() override { AppPaths::setProgramFolder(program.path()); }
    void TearDown() override
    {
        AppPaths::setProgramFolder(QString());
        FolderStaging::removeUnheld(root.path());   // by its bytes: Qt cannot name what another system named
    }
    QString at(const QString& name) const { return root.file(name); }
};

TEST_F(FolderReach, EveryOperationWorksThroughALinkedStorageFolder)
{
    makeSmallCard(at(u"store/card"_s), u"a"_s);
    makeSmallCard(at(u"store/over"_s), u"old"_s);
    makeSmallCard(at(u"store/restored"_s), u"old"_s);
    makeSmallCard(at(u"other"_s), u"b"_s);
    ASSERT_TRUE(QFile::link(at(u"store"_s), at(u"storelink"_s)));
    QDir().mkpath(at(u"disk"_s));
    const QString link = at(u"storelink"_s);
    const struct {
        const char* what;
        std::function<bool()> run;
        QString folder, text;   // the folder the operation made or changed, and what it holds then
    } rows[] = {
        {"copy from it", [&] { return ShCopyFolder(link + u"/card"_s, at(u"copy"_s), kSmallCardCopyFlags) == ShOk; }, at(u"copy"_s), u"a|a"_s},
        {"paste into it", [&] { return ShCopyFolder(at(u"other"_s), link + u"/z"_s, kSmallCardCopyFlags) == ShOk; }, at(u"store/z"_s), u"b|b"_s},
        {"copy over a card in it", [&] { return ShCopyFolder(at(u"other"_s), link + u"/over"_s, kSmallCardCopyFlags) == ShOk; },
         at(u"store/over"_s), u"b|b"_s},
        {"back up from it", [&] { return MduMain::MakeBackup(link + u"/card"_s, at(u"disk"_s), kSmallCardSet, 0, false); },
         at(u"store/card"_s), u"a|a"_s},
        {"restore into it", [&] { return MduMain::RestoreBackup(at(u"disk"_s), link + u"/r"_s, kSmallCardSet); }, at(u"store/r"_s), u"a|a"_s},
        {"restore over a card in it", [&] { return MduMain::RestoreBackup(at(u"disk"_s), link + u"/restored"_s, kSmallCardSet); },
         at(u"store/restored"_s), u"a|a"_s},
    };
    for (const auto& row : rows) {
        ScriptedMessages none;
        EXPECT_TRUE(row.run()) << row.what;
        EXPECT_EQ(cardText(row.folder), row.text) << row.what;
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << row.what;
    }
    FolderStaging::awaitRemovals();   // the old cards go after the operations
    EXPECT_EQ(QDir(at(u"store"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{u"card"_s, u"over"_s, u"r"_s, u"restored"_s, u"z"_s}))
        << "nothing left beside the cards";
}

// The user's entries named as the program names its own stay where they are and travel with the
// card; only a sibling the program made, with its mark inside, goes.
TEST_F(FolderReach, OnlyWhatTheProgramMadeIsRemoved)
{
    const QString card = at(u"store/card"_s);
    makeSmallCard(card, u"a"_s);
    root.write(u"store/.~copy-card-ABC123/photo.jpg"_s, "user");
    root.write(u"store/card/.~copy-memo.txt"_s, "user");
    root.write(u"store/card/sub/.~copy-photos/p.jpg"_s, "user");
    root.write(u"store/card/.~copy-mark"_s, "user");
    root.write(u"store/card/diary-journal"_s, "user");   // the user's, not the engine's
    root.write(u"store/card/notes-wal"_s, "user");
    // Siblings left by copies killed while they built them, and before one had written its mark.
    for (const bool marked : {true, false}) {
        const pid_t child = ::fork();
        if (child == 0) {
            FolderStaging killed(card, true);
            ::_exit(killed.isValid() && (marked || ::truncate(QFile::encodeName(killed.path() + u"/.~copy-mark"_s), 0) == 0) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    const QStringList store = QDir(at(u"store"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(store.size(), 4) << store.join(u' ').toStdString();
    const QStringList user{u".~copy-mark"_s, u".~copy-memo.txt"_s, u"Hijun.MDB"_s, u"diary-journal"_s, u"memo.txt"_s,
                           u"notes-wal"_s, u"sub"_s, u"sub/.~copy-photos"_s, u"sub/.~copy-photos/p.jpg"_s};
    ASSERT_EQ(entriesUnder(card), user);

    ScriptedMessages none;
    ASSERT_EQ(ShCopyFolder(card, at(u"copy"_s), kSmallCardCopyFlags), ShOk);
    EXPECT_EQ(entriesUnder(at(u"copy"_s)), user) << "the user's entries travel";
    EXPECT_EQ(entriesUnder(card), user) << "and stay in the source";
    EXPECT_EQ(QDir(at(u"store"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{u".~copy-card-ABC123"_s, u"card"_s}))
        << "the killed copies' siblings went, the user's folder stayed";
    QDir().mkpath(at(u"disk"_s));
    ASSERT_TRUE(MduMain::MakeBackup(card, at(u"disk"_s), kSmallCardSet, 0, true));
    ASSERT_TRUE(MduMain::RestoreBackup(at(u"disk"_s), at(u"restored"_s), kSmallCardSet));
    QStringList restored = user;
    restored << kSmallCardSet + u".lzh"_s;
    restored.sort();
    EXPECT_EQ(entriesUnder(at(u"restored"_s)), restored) << "backed up and restored too";
}

// A sibling that a copy in another process still builds (it holds it) stays when an operation clears
// the card's leftovers; once that copy is killed, the next one removes it.
TEST_F(FolderReach, ASiblingACopyStillBuildsElsewhereStays)
{
    const QString card = at(u"card"_s);
    makeSmallCard(card, u"a"_s);
    int ready[2], killed[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(killed), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const FolderStaging building(card, true);
        char made = building.isValid() ? 1 : 0;
        if (::write(ready[1], &made, 1) == 1)
            (void)!::read(killed[0], &made, 1);   // until it is killed
        ::_exit(0);
    }
    char made = 0;
    ASSERT_EQ(::read(ready[0], &made, 1), 1);
    ASSERT_EQ(made, 1);
    const auto entries = [&] { return QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(); };
    FolderStaging::removeSiblings(card);
    EXPECT_EQ(entries(), 2) << "the card and the sibling still built";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    for (const int fd : {ready[0], ready[1], killed[0], killed[1]})
        ::close(fd);
    FolderStaging::removeSiblings(card);
    EXPECT_EQ(entries(), 1) << "the killed copy's sibling went";
}

// A folder a paste or a restore makes gets the mode any new folder gets, and a card name as long
// as the file system takes is pasted, copied over and restored into.
TEST_F(FolderReach, MadeFoldersGetTheUsualModeAndLongNamesWork)
{
    const mode_t mask = ::umask(022);
    const QString longName = QString(84, QChar(u'区'));   // 252 bytes
    makeSmallCard(at(u"card"_s), u"a"_s);
    QDir().mkpath(at(u"disk"_s));
    ScriptedMessages none;
    ASSERT_TRUE(MduMain::MakeBackup(at(u"card"_s), at(u"disk"_s), kSmallCardSet, 0, false));
    EXPECT_EQ(ShCopyFolder(at(u"card"_s), at(u"pasted"_s), kSmallCardCopyFlags), ShOk);
    EXPECT_TRUE(MduMain::RestoreBackup(at(u"disk"_s), at(u"restored"_s), kSmallCardSet));
    for (const QString& name : {u"pasted"_s, u"restored"_s}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(at(name)).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0755u) << name.toStdString();
    }
    EXPECT_EQ(ShCopyFolder(at(u"card"_s), at(longName), kSmallCardCopyFlags), ShOk) << "pasted";
    EXPECT_EQ(ShCopyFolder(at(u"card"_s), at(longName), kSmallCardCopyFlags), ShOk) << "copied over";
    EXPECT_TRUE(MduMain::RestoreBackup(at(u"disk"_s), at(longName), kSmallCardSet)) << "restored over";
    EXPECT_EQ(cardText(at(longName)), u"a|a"_s);
    ::umask(mask);
}

// A file named by another system in Shift_JIS (bytes that are not UTF-8), in the card and in a
// sub-folder named so too, travels under the same bytes with the same bytes in it.
TEST_F(FolderReach, ANameThatIsNotUtf8TravelsByItsBytes)
{
    const QByteArray map = "\x92\x6E\x90\x7D.txt", photos = "\x8E\xCA\x90\x5E";   // 地図.txt, 写真
    const QByteArray card = QFile::encodeName(at(u"card"_s));
    makeSmallCard(at(u"card"_s), u"a"_s);
    writeBytes(card, map, "map");
    writeBytes(card, photos + '/' + map, "photo map");
    for (const QString& target : {u"over"_s, u"restored over"_s}) {
        makeSmallCard(at(target), u"old"_s);
        writeBytes(QFile::encodeName(at(target)), map, "old map");
        writeBytes(QFile::encodeName(at(target)), "\x8E\xCA/\x8E\xCA.txt", "own");   // 写/写.txt, only the target has it
    }
    QDir().mkpath(at(u"disk"_s));
    const QByteArrayList source = bytesUnder(card);
    ASSERT_EQ(source.size(), 4);
    QByteArrayList over = source;
    over << "/\x8E\xCA/" << "/\x8E\xCA/\x8E\xCA.txt=own";
    std::sort(over.begin(), over.end());
    // A storage folder named in Shift_JIS (保管), as the program reaches it: by its bytes.
    const QByteArray storage = card.chopped(4) + "\x95\xDB\x8A\xC7";
    ASSERT_EQ(::mkdir(storage.constData(), 0755), 0);
    const QString stored = NativeName::decode(storage + "/pasted");
    // A backup disk, the program's folder and the card a disk brings back, named so too (ディスク,
    // プログラム, 復元).
    const QString disk = NativeName::decode(storage + "/\x83\x66\x83\x42\x83\x58\x83\x4E");
    const QByteArray fromDisk = storage + "/\x95\x9C\x8C\xB3";
    // The user's data folder and so the trash in that storage folder too (データ).
    const Trash trash(root, NativeName::decode(storage + "/\x83\x66\x81\x5B\x83\x5E"));
    const QByteArray trashed = NativeName::encode(trash.path()) + "/files/\x95\x9C\x8C\xB3";
    const struct {
        const char* what;
        std::function<bool()> run;
        QByteArray target;
        QByteArrayList holds;
    } rows[] = {
        {"paste", [&] { return ShCopyFolder(at(u"card"_s), at(u"pasted"_s), kSmallCardCopyFlags) == ShOk; },
         QFile::encodeName(at(u"pasted"_s)), source},
        {"copy over", [&] { return ShCopyFolder(at(u"card"_s), at(u"over"_s), kSmallCardCopyFlags) == ShOk; },
         QFile::encodeName(at(u"over"_s)), over},
        {"back up and restore", [&] {
             return MduMain::MakeBackup(at(u"card"_s), at(u"disk"_s), kSmallCardSet, 0, true)
                 && MduMain::RestoreBackup(at(u"disk"_s), at(u"restored"_s), kSmallCardSet);
         }, QFile::encodeName(at(u"restored"_s)), source},
        {"restore over", [&] { return MduMain::RestoreBackup(at(u"disk"_s), at(u"restored over"_s), kSmallCardSet); },
         QFile::encodeName(at(u"restored over"_s)), over},
        {"paste into a storage folder named in Shift_JIS", [&] { return ShCopyFolder(at(u"card"_s), stored, kSmallCardCopyFlags) == ShOk; },
         storage + "/pasted", source},
        {"copy over the card pasted there", [&] { return ShCopyFolder(at(u"card"_s), stored, kSmallCardCopyFlags) == ShOk; },
         storage + "/pasted", source},
        {"restore into that storage folder",
         [&] { return MduMain::RestoreBackup(at(u"disk"_s), NativeName::decode(storage + "/restored"), kSmallCardSet); },
         storage + "/restored", source},
        {"restore over the card pasted there", [&] { return MduMain::RestoreBackup(at(u"disk"_s), stored, kSmallCardSet); },
         storage + "/pasted", source},
        {"delete the card restored there",
         [&] { return ShDeleteFolder(NativeName::decode(storage + "/restored"), FofNoConfirmation) == ShOk; },
         storage + "/restored", {}},
        {"back up the card pasted there onto that disk and restore it from there, the program in that folder",
         [&] {
             AppPaths::setProgramFolder(NativeName::decode(storage + "/\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80"));
             const bool done = FolderStaging::makeFolders(disk) && MduMain::MakeBackup(stored, disk, kSmallCardSet, 0, true)
                               && MduMain::RestoreBackup(disk, NativeName::decode(fromDisk), kSmallCardSet);
             AppPaths::setProgramFolder(program.path());
             return done;
         },
         fromDisk, source},
        {"paste, and back up, with the temporary folder named in Shift_JIS (一時) there", [&] {
             const QByteArray usual = qgetenv("TMPDIR");
             const QByteArray temporary = storage + "/\x88\xEA\x8E\x9E";
             qputenv("TMPDIR", temporary);
             const bool done = ::mkdir(temporary.constData(), 0700) == 0
                               && ShCopyFolder(at(u"card"_s), NativeName::decode(storage + "/via"), kSmallCardCopyFlags) == ShOk
                               && MduMain::MakeBackup(at(u"card"_s), disk, kSmallCardSet, 0, true)
                               && bytesUnder(temporary).isEmpty();   // nothing left behind there
             if (usual.isNull())
                 qunsetenv("TMPDIR");
             else
                 qputenv("TMPDIR", usual);
             return done;
         },
         storage + "/via", source},
        {"delete that card to the trash", [&] { return ShDeleteFolder(NativeName::decode(fromDisk), FofNoConfirmation | FofAllowUndo) == ShOk; },
         trashed, source},
    };
    for (const auto& row : rows) {
        ScriptedMessages none;
        EXPECT_TRUE(row.run()) << row.what;
        EXPECT_EQ(bytesUnder(row.target), row.holds) << row.what;
        if (QFile::encodeName(QFile::decodeName(row.target)) == row.target) {   // the test reads the card by Qt's names
            EXPECT_EQ(cardText(QFile::decodeName(row.target)), u"a|a"_s) << row.what;
        }
    }
    EXPECT_EQ(bytesUnder(card), source) << "the source as it was";
    QByteArrayList made;   // nothing under another name
    DIR* const entries = ::opendir(QFile::encodeName(root.path()).constData());
    for (const dirent* entry; entries && (entry = ::readdir(entries));)
        made << entry->d_name;
    ::closedir(entries);
    std::sort(made.begin(), made.end());
    QByteArrayList expected{".", "..", "card", "disk", "over", "pasted", "restored", "restored over",
                            storage.mid(storage.lastIndexOf('/') + 1)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made, expected);
    EXPECT_FALSE(FolderStaging::isFolder(NativeName::decode(fromDisk))) << "the card went to the trash";
    ScriptedMessages none;   // the storage folder goes too: Qt cannot name it to remove it
    EXPECT_EQ(ShDeleteFolder(NativeName::decode(storage), FofNoConfirmation), ShOk);
}

// The copy run by an unprivileged user (nobody) in a child process: the text of the box it shows.
QString boxOfCopyByNobody(const QString& source, const QString& target)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        ShCopyFolder(source, target, kSmallCardCopyFlags);
        const QByteArray text = boxes.shown().value(0).text.toUtf8();
        ::_exit(::write(pipe[1], text.constData(), size_t(text.size())) == text.size() ? 0 : 1);
    }
    ::close(pipe[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(text);
}

// A copy or restore that fails for a cause the user can act on says which, and leaves the folder as
// it was.
TEST_F(FolderReach, AFailedCopySaysWhy)
{
    const SmallDisk small(256 * 1024, SmallDisk::Reach::InPlace);   // the card's databases are opened there
    const SmallDisk temporary(256 * 1024, SmallDisk::Reach::InPlace);
    const SmallDisk roomy(64 << 20, SmallDisk::Reach::InPlace);   // room for what a restore asks to be free
    if (!small.mounted() || !temporary.mounted() || !roomy.mounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    makeSmallCard(at(u"big"_s), u"big"_s, 1 << 20);
    makeSmallCard(at(u"card"_s), u"new"_s);
    makeSmallCard(at(u"large"_s), u"large"_s);
    {   // a database larger than the temporary folder's room
        const auto db = dao::Database::open(at(u"large/Hijun.MDB"_s));
        db->execute(u"UPDATE T SET F_TEXT = hex(randomblob(400000))"_s);
        db->close();
    }
    const QString mountPoint = small.file(QString()).chopped(1);
    makeSmallCard(mountPoint, u"old"_s);
    const QString temporaryInShiftJis = NativeName::decode(NativeName::encode(temporary.file(QString())) + "\x88\xEA\x8E\x9E");
    ASSERT_EQ(::mkdir(NativeName::encode(temporaryInShiftJis).constData(), 0700), 0);
    const QString storageInShiftJis = NativeName::decode(NativeName::encode(mountPoint) + "/\x95\xDB\x8A\xC7");   // 保管
    ASSERT_EQ(::mkdir(NativeName::encode(storageInShiftJis).constData(), 0755), 0);
    const struct {
        const char* what;
        QString source, target, why;
        QString temporaryFolder;   // the one the copy's snapshot takes, when not the usual
        QString readOnly = {};     // the disk made read-only first
        bool byNobody = false;     // run by a user who may not write the storage folder
        bool restore = false;      // a restore of the backup set in `source` in place of a copy
    } rows[] = {
        {"a full disk", at(u"big"_s), small.file(u"copy"_s), u"のﾃﾞｨｽｸの空き容量が不足しているため、「big」をコピーできませんでした。"_s,
         {}},
        {"a card folder that is a mount point", at(u"card"_s), mountPoint,
         u"（ﾏｳﾝﾄﾎﾟｲﾝﾄ）で置き換えられないため、「card」をコピーできませんでした。"_s, {}},
        {"a card folder that is a mount point, restored over", at(u"disk"_s), mountPoint,
         u"（ﾏｳﾝﾄﾎﾟｲﾝﾄ）で置き換えられないため、復元に失敗しました。"_s, {}, {}, false, true},
        {"a full temporary folder", at(u"large"_s), at(u"large-copy"_s),
         u"一時ﾌｫﾙﾀﾞ（"_s + temporary.file(QString()).chopped(1) + u"）の空き容量が不足しているため、「large」をコピーできませんでした。"_s,
         temporary.file(QString()).chopped(1)},
        {"a full temporary folder named in Shift_JIS (一時)", at(u"large"_s), at(u"large-copy"_s),
         u"一時ﾌｫﾙﾀﾞ（"_s + NativeName::shown(temporaryInShiftJis) + u"）の空き容量が不足しているため、「large」をコピーできませんでした。"_s,
         temporaryInShiftJis},
        {"a storage folder that cannot be written", at(u"card"_s), small.file(u"copy"_s),
         u"「"_s + mountPoint + u"」に書き込めないため、「card」をコピーできませんでした。"_s, {}, mountPoint},
        {"a storage folder named in Shift_JIS that cannot be written", at(u"card"_s), storageInShiftJis + u"/copy"_s,
         u"「"_s + NativeName::shown(storageInShiftJis) + u"」に書き込めないため、「card」をコピーできませんでした。"_s, {}, mountPoint},
        {"a storage folder that cannot be written, restored into", at(u"disk"_s), roomy.file(u"restored"_s),
         u"「"_s + roomy.file(QString()).chopped(1) + u"」に書き込めないため、復元に失敗しました。"_s, {},
         roomy.file(QString()).chopped(1), false, true},
        {"a storage folder the user may not write", at(u"card"_s), at(u"others/copy"_s),
         u"「"_s + at(u"others"_s) + u"」に書き込めないため、「card」をコピーできませんでした。"_s, {}, {}, true},
    };
    // Everyone may read the card, only its owner (root) write the storage folder.
    QDir().mkpath(at(u"disk"_s));
    {
        ScriptedMessages none;
        ASSERT_TRUE(MduMain::MakeBackup(at(u"card"_s), at(u"disk"_s), kSmallCardSet, 0, false));
    }
    QDir().mkpath(at(u"others"_s));
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    const QByteArray usualTemporary = qgetenv("TMPDIR");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.readOnly.isEmpty()) {
            ASSERT_EQ(::mount(nullptr, QFile::encodeName(row.readOnly).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        }
        if (!row.temporaryFolder.isEmpty())
            qputenv("TMPDIR", NativeName::encode(row.temporaryFolder));
        ScriptedMessages boxes;
        QString box;
        if (row.byNobody) {
            box = boxOfCopyByNobody(row.source, row.target);
        } else {
            boxes.answer(MessageAnswer::Ok);
            if (row.restore) {
                EXPECT_FALSE(MduMain::RestoreBackup(row.source, row.target, kSmallCardSet));
            } else {
                EXPECT_EQ(ShCopyFolder(row.source, row.target, kSmallCardCopyFlags), ShFailed);
            }
            ASSERT_EQ(boxes.shown().size(), 1);
            box = boxes.shown()[0].text;
        }
        if (usualTemporary.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", usualTemporary);
        EXPECT_TRUE(box.endsWith(row.why)) << box.toStdString();
        EXPECT_FALSE(NativeName::exists(row.target) && row.target != mountPoint);
    }
    EXPECT_FALSE(QFileInfo::exists(small.file(u"copy"_s)));
    EXPECT_EQ(cardText(mountPoint), u"old|old"_s);
}

// The old card a copy over replaces, and a card deleted, go with their links, never with what the
// links reach.
TEST_F(FolderReach, RemovingAFolderNeverReachesThroughItsLinks)
{
    root.write(u"outside/keep.txt"_s, "kept");
    makeSmallCard(at(u"second"_s), u"b"_s);
    const struct {
        const char* what;
        QString card;
        std::function<std::int32_t(const QString&)> run;
    } rows[] = {
        {"copy over", at(u"copied over"_s), [&](const QString& card) { return ShCopyFolder(at(u"second"_s), card, kSmallCardCopyFlags); }},
        {"delete", at(u"deleted"_s), [&](const QString& card) { return ShDeleteFolder(card, FofNoConfirmation); }},
    };
    for (const auto& row : rows) {
        makeSmallCard(row.card, u"a"_s);
        ASSERT_TRUE(QFile::link(at(u"outside"_s), row.card + u"/reach"_s));
        ScriptedMessages none;
        EXPECT_EQ(row.run(row.card), ShOk) << row.what;
        EXPECT_EQ(TempDir::read(at(u"outside/keep.txt"_s)), "kept") << row.what;
    }
}

TEST_F(FolderReach, DeletingACardThroughALinkOfItsOwnRemovesTheLink)
{
    makeSmallCard(at(u"card"_s), u"a"_s);
    ASSERT_TRUE(QFile::link(at(u"card"_s), at(u"link"_s)));
    ScriptedMessages none;
    EXPECT_EQ(ShDeleteFolder(at(u"link"_s), FofNoConfirmation), ShOk);
    EXPECT_FALSE(QFileInfo(at(u"link"_s)).isSymLink());
    EXPECT_EQ(cardText(at(u"card"_s)), u"a|a"_s);
}

} // namespace
