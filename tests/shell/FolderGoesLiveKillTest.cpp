// Copies and restores killed at moments spread over the whole run: the target holds the old card or
// the new one, whole (its sub-folder too), and what the killed run left beside or inside it goes
// with the next operation on it, never carried along.
#include "screens/MduFileOperation.h"

#include "KillPoint.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include "platform/AppPaths.h"
#include "platform/FolderStaging.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace MduFileOperation;

namespace {

constexpr std::int32_t KilledCopyFlags = FofMultiDestFiles | FofNoConfirmation | FofNoConfirmMkdir | FofNoErrorUi;
const char* const kVersionedDatabases[] = {"Terrion.MDB", "Hikaku.MDB"};

const QString kSet = QStringLiteral("Ts_Valmora_V7");
const QString kSub = QStringLiteral("区画");

// Files of version `version`: two databases of some 300 kB each and a file.
void makeVersionedFiles(const QString& folder, int version)
{
    QDir().mkpath(folder);
    for (const char* name : kVersionedDatabases) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + u'/' + QLatin1String(name)).constData(), &db), SQLITE_OK);
        const QByteArray sql = "CREATE TABLE T(F_CODE INTEGER, F_DATA BLOB); INSERT INTO T VALUES (" + QByteArray::number(version)
            + ", zeroblob(300000))";
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    QFile memo(folder + u"/memo.txt"_s);
    ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
    memo.write(QByteArray(500000, char('0' + version)));
}

// A card of version `version`: its files, and the same in a sub-folder that a copy or restore also
// replaces.
void makeVersionedCard(const QString& folder, int version)
{
    makeVersionedFiles(folder, version);
    makeVersionedFiles(folder + u'/' + kSub, version);
}

// A card of version 2 to copy; with a disk, backed up there (its sub-folders too) to restore.
void makeSource(const QString& source, const QString& disk)
{
    makeVersionedCard(source, 2);
    if (disk.isEmpty())
        return;
    QDir().mkpath(disk);
    ScriptedMessages none;
    ASSERT_TRUE(MduMain::MakeBackup(source, disk, kSet, 0, true));
}

// The version the files hold whole; 0 when the folder is missing, -1 when its files disagree.
int filesVersion(const QString& folder)
{
    if (!QFileInfo::exists(folder))
        return 0;
    QList<int> versions;
    for (const char* name : kVersionedDatabases) {
        sqlite3* db = nullptr;
        int code = -1;
        if (sqlite3_open_v2(QFile::encodeName(folder + u'/' + QLatin1String(name)).constData(), &db,
                            SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT F_CODE FROM T", -1, &statement, nullptr) == SQLITE_OK
                && sqlite3_step(statement) == SQLITE_ROW)
                code = sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        versions << code;
    }
    const QByteArray memo = TempDir::read(folder + u"/memo.txt"_s);
    versions << (memo.size() == 500000 && memo.count(memo.front()) == memo.size() ? memo.front() - '0' : -1);
    return versions.count(versions.front()) == versions.size() ? versions.front() : -1;
}

// The version the card and its sub-folder hold whole; 0 when it is missing, -1 for a mix.
int cardVersion(const QString& folder)
{
    const int version = filesVersion(folder);
    return version == 0 || version == filesVersion(folder + u'/' + kSub) ? version : -1;
}

// The entries named as a killed copy leaves them, under the folder.
QStringList copyLeftovers(const QString& folder)
{
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.startsWith(u".~copy-"_s))   // whatever a killed copy leaves starts so
            found << name;
        else if (QFileInfo(folder + u'/' + name).isDir())
            for (const QString& inner : copyLeftovers(folder + u'/' + name))
                found << name + u'/' + inner;
    }
    return found;
}

// Runs the work in a child killed after `micros` (or let finish, when negative).
void killedAfterMicros(qint64 micros, const std::function<bool()>& work)
{
    const KillPoint::End end = KillPoint::KilledAfterMicros(micros, [&] {
        if (!work())
            throw std::runtime_error("failed");
    });
    EXPECT_NE(end, KillPoint::End::Failed);
}

// The temporary folders of a test made on a tmpfs, which lists a folder's entries newest first (the
// usual file systems list them in the order of their names' hashes), for its lifetime.
class OnTmpfs {
public:
    OnTmpfs() : m_usual(qgetenv("TMPDIR"))
    {
        struct statfs fs {};
        if (::statfs("/dev/shm", &fs) != 0 || fs.f_type != TMPFS_MAGIC || ::access("/dev/shm", W_OK) != 0)
            return;
        m_folder.emplace(u"/dev/shm/valmora-XXXXXX"_s);
        if (m_folder->isValid())
            qputenv("TMPDIR", QFile::encodeName(m_folder->path()));
        else
            m_folder.reset();
    }
    ~OnTmpfs()
    {
        if (m_folder)
            qputenv("TMPDIR", m_usual);
    }
    bool isValid() const { return m_folder.has_value(); }

private:
    QByteArray m_usual;
    std::optional<QTemporaryDir> m_folder;
};

} // namespace

TEST(FolderGoesLiveKill, AKilledCopyOrRestoreLeavesTheOldCardOrTheNewOneAndTheNextClearsItsLeftovers)
{
    TempDir program;
    AppPaths::setProgramFolder(program.path());
    const struct {
        const char* what;
        bool over;      // the target holds a card of its own, and a folder that neither run brings
        bool restore;   // restored from a backup set, else copied
    } rows[] = {
        {"copied over a card", true, false},
        {"pasted as a new folder", false, false},
        {"restored over a card", true, true},
        {"restored as a new folder", false, true},
    };
    for (const bool tmpfs : {false, true})
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.what) + (tmpfs ? " on a tmpfs" : ""));
        std::optional<OnTmpfs> newestFirst;
        if (tmpfs && !newestFirst.emplace().isValid()) {
            std::cout << row.what << ": no tmpfs is writable here" << std::endl;
            continue;
        }
        TempDir root;
        const QString source = root.file(u"source"_s), target = root.file(u"target"_s), disk = root.file(u"disk"_s);
        makeSource(source, row.restore ? disk : QString());
        const auto run = [&](const QString& into) {
            ScriptedMessages none;
            return row.restore ? MduMain::RestoreBackup(disk, into, kSet) : ShCopyFolder(source, into, KilledCopyFlags) == ShOk;
        };
        QStringList expected{u"Hikaku.MDB"_s, u"Terrion.MDB"_s, u"memo.txt"_s, kSub};
        if (row.restore)
            expected << kSet + u".lzh"_s;
        if (row.over)
            expected << u"残す"_s;
        expected.sort();
        const auto reset = [&] {
            QDir(target).removeRecursively();
            if (row.over) {
                makeVersionedCard(target, 1);
                root.write(u"target/残す/k.txt"_s, "kept");
            }
        };
        reset();
        QElapsedTimer clock;
        clock.start();
        killedAfterMicros(-1, [&] { return run(target); });   // timed as the killed runs go
        const qint64 whole = clock.nsecsElapsed() / 1000;
        ASSERT_EQ(cardVersion(target), 2);
        constexpr int kKills = 8;
        QMap<int, int> outcomes;
        for (int k = 0; k < kKills; ++k) {
            reset();
            killedAfterMicros(whole * (k + 1) / (kKills + 1), [&] { return run(target); });
            const int version = cardVersion(target);
            EXPECT_TRUE(version == 2 || version == (row.over ? 1 : 0)) << "kill " << k << ": version " << version;
            EXPECT_EQ(TempDir::read(target + u"/残す/k.txt"_s), row.over ? "kept" : "") << "kill " << k;
            ++outcomes[version];
            ASSERT_TRUE(run(target)) << "kill " << k;
            EXPECT_EQ(cardVersion(target), 2);
            EXPECT_EQ(TempDir::read(target + u"/残す/k.txt"_s), row.over ? "kept" : "") << "kill " << k;
            FolderStaging::awaitRemovals();   // the old card goes after the copy
            EXPECT_EQ(copyLeftovers(root.path()), QStringList()) << "kill " << k;
            QStringList inside = QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            inside.sort();
            EXPECT_EQ(inside.join(u' '), expected.join(u' ')) << "kill " << k << ": nothing else inside";
        }
        std::cout << row.what << (tmpfs ? " on a tmpfs" : "") << ": whole run " << whole << " us; old " << outcomes.value(row.over ? 1 : 0) << ", new "
                  << outcomes.value(2) << " of " << kKills << std::endl;
    }
    AppPaths::setProgramFolder(QString());
}

// A copy over a card whose last file cannot be put in place (the card holds a folder under that
// name) fails as a whole: the card keeps every old file, none of the new ones.
TEST(ShCopyFolder, ACopyThatCannotPutItsLastFileInPlaceLeavesTheOldCardWhole)
{
    TempDir root;
    const QString source = root.file(u"source"_s), target = root.file(u"target"_s);
    makeVersionedCard(source, 2);
    makeVersionedCard(target, 1);
    QFile::rename(target + u"/memo.txt"_s, target + u"/memo.old"_s);
    QDir().mkpath(target + u"/memo.txt/inner"_s);
    EXPECT_EQ(ShCopyFolder(source, target, KilledCopyFlags), ShFailed);
    QFile::remove(target + u"/memo.txt/inner"_s);
    QDir(target + u"/memo.txt"_s).removeRecursively();
    QFile::rename(target + u"/memo.old"_s, target + u"/memo.txt"_s);
    EXPECT_EQ(cardVersion(target), 1) << "both databases and the file as they were";
    EXPECT_EQ(copyLeftovers(root.path()), QStringList());
}

// A save that holds a database past the wait fails the copy (of the source's) or the restore (of a
// sub-folder the restored folder keeps) with a box that says so, and the target stays as it was.
TEST(ShCopyFolder, ACopyOrRestoreThatASaveHoldsPastTheWaitSaysSo)
{
    TempDir program;
    AppPaths::setProgramFolder(program.path());
    const struct {
        const char* what;
        bool restore;
        QString held;   // the database the save holds, relative to the root
        QString text;
    } rows[] = {
        {"copy", false, u"source/Hikaku.MDB"_s,
         u"他の画面が保存中のため、「source」をコピーできませんでした。\r\nしばらくしてから、もう一度実行してください。"_s},
        {"restore", true, u"target/残す/Hikaku.MDB"_s,
         u"他の画面が保存中のため、復元できませんでした。\r\nしばらくしてから、もう一度実行してください。"_s},
    };
    for (const bool tmpfs : {false, true})
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.what) + (tmpfs ? " on a tmpfs" : ""));
        std::optional<OnTmpfs> newestFirst;
        if (tmpfs && !newestFirst.emplace().isValid()) {
            std::cout << row.what << ": no tmpfs is writable here" << std::endl;
            continue;
        }
        TempDir root;
        const QString source = root.file(u"source"_s), target = root.file(u"target"_s), disk = root.file(u"disk"_s);
        makeSource(source, row.restore ? disk : QString());
        if (row.restore) {
            makeVersionedCard(target, 1);
            makeVersionedFiles(target + u"/残す"_s, 1);
        }
        sqlite3* saving = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(root.file(row.held)).constData(), &saving), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(saving, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        if (row.restore)
            EXPECT_FALSE(MduMain::RestoreBackup(disk, target, kSet));
        else
            EXPECT_EQ(ShCopyFolder(source, target, FofMultiDestFiles | FofNoConfirmation | FofNoConfirmMkdir), ShBusy);
        sqlite3_exec(saving, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(saving);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, row.text);
        EXPECT_EQ(cardVersion(target), row.restore ? 1 : 0);
        EXPECT_EQ(copyLeftovers(root.path()), QStringList());
    }
    AppPaths::setProgramFolder(QString());
}

// A folder removed (deleted, or the old one after a copy over it) and killed midway leaves a marked
// sibling, which the next operation on the folder removes, in either order the file system lists a
// folder's entries in.
TEST(FolderGoesLiveKill, ARemovalKilledMidwayLeavesAMarkedSiblingThatTheNextOperationRemoves)
{
    for (const bool tmpfs : {false, true}) {
        SCOPED_TRACE(tmpfs ? "on a tmpfs" : "in the temporary folder");
        std::optional<OnTmpfs> newestFirst;
        if (tmpfs && !newestFirst.emplace().isValid()) {
            std::cout << "no tmpfs is writable here" << std::endl;
            continue;
        }
        TempDir root;
        const QString card = root.file(u"card"_s);
        const auto make = [&] {
            QDir(card).removeRecursively();
            for (int i = 0; i < 2000; ++i)
                root.write(u"card/%1/%2.txt"_s.arg(i % 10).arg(i), QByteArray(100, 'x'));
        };
        const auto remove = [&] {
            const bool removed = FolderStaging::remove(card);
            FolderStaging::awaitRemovals();
            return removed;
        };
        make();
        QElapsedTimer clock;
        clock.start();
        killedAfterMicros(-1, remove);
        const qint64 whole = clock.nsecsElapsed() / 1000;
        ASSERT_FALSE(QFileInfo::exists(card));
        constexpr int kKills = 12;
        int left = 0;
        for (int k = 0; k < kKills; ++k) {
            make();
            killedAfterMicros(whole * (k + 1) / (kKills + 1), remove);
            // A sibling, or the mark in the folder when the kill came before it was renamed aside.
            const QStringList leftovers = copyLeftovers(root.path());
            for (const QString& path : leftovers) {
                const QFileInfo at(root.file(path));
                EXPECT_TRUE(FolderStaging::isLeftover(at.path(), at.fileName())) << "kill " << k << ": " << path.toStdString() << " unmarked";
            }
            left += int(leftovers.filter(u"card/"_s).size() < leftovers.size());
            FolderStaging::removeSiblings(card);
            EXPECT_EQ(copyLeftovers(root.path()).filter(u"card/"_s), copyLeftovers(root.path())) << "kill " << k << ": no sibling";
        }
        std::cout << (tmpfs ? "on a tmpfs" : "in the temporary folder") << ": whole run " << whole << " us; " << left
                  << " of " << kKills << " kills left a sibling" << std::endl;
    }
}
