// Copies killed at moments spread over the whole copy: the target holds the old card or the new one,
// whole, and what the killed copy left beside or inside it goes with the next operation on it, never
// carried along.
#include "screens/MduFileOperation.h"

#include "KillPoint.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include "platform/FolderStaging.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace MduFileOperation;

namespace {

constexpr std::int32_t KilledCopyFlags = FofMultiDestFiles | FofNoConfirmation | FofNoConfirmMkdir | FofNoErrorUi;
const char* const kVersionedDatabases[] = {"Terrion.MDB", "Hikaku.MDB"};

// A card of version `version`: two databases of some 300 kB each and a file.
void makeVersionedCard(const QString& folder, int version)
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

// The version the card holds whole; 0 when it is missing, -1 when its files disagree.
int cardVersion(const QString& folder)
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

// The entries named as a killed copy leaves them, under the folder.
QStringList copyLeftovers(const QString& folder)
{
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (FolderStaging::isLeftover(name))
            found << name;
        else if (QFileInfo(folder + u'/' + name).isDir())
            for (const QString& inner : copyLeftovers(folder + u'/' + name))
                found << name + u'/' + inner;
    }
    return found;
}

// Runs the copy in a child killed after `micros` (or let finish, when negative).
void copyKilledAfterMicros(const QString& source, const QString& target, qint64 micros)
{
    const KillPoint::End end = KillPoint::KilledAfterMicros(micros, [&] {
        if (ShCopyFolder(source, target, KilledCopyFlags) != ShOk)
            throw std::runtime_error("copy failed");
    });
    EXPECT_NE(end, KillPoint::End::Failed);
}

} // namespace

TEST(ShCopyFolderKill, AKilledCopyLeavesTheOldCardOrTheNewOneAndTheNextCopyClearsItsLeftovers)
{
    for (const bool over : {true, false}) {
        SCOPED_TRACE(over ? "copied over a card" : "pasted as a new folder");
        TempDir root;
        const QString source = root.file(u"source"_s), target = root.file(u"target"_s);
        makeVersionedCard(source, 2);
        QElapsedTimer clock;
        clock.start();
        copyKilledAfterMicros(source, root.file(u"timed"_s), -1);
        const qint64 whole = clock.nsecsElapsed() / 1000;
        ASSERT_EQ(cardVersion(root.file(u"timed"_s)), 2);
        constexpr int kKills = 8;
        QMap<int, int> outcomes;
        for (int k = 0; k < kKills; ++k) {
            QDir(target).removeRecursively();
            if (over)
                makeVersionedCard(target, 1);
            copyKilledAfterMicros(source, target, whole * (k + 1) / (kKills + 1));
            const int version = cardVersion(target);
            EXPECT_TRUE(version == 2 || version == (over ? 1 : 0)) << "kill " << k << ": version " << version;
            ++outcomes[version];
            ASSERT_EQ(ShCopyFolder(source, target, KilledCopyFlags), ShOk) << "kill " << k;
            EXPECT_EQ(cardVersion(target), 2);
            EXPECT_EQ(copyLeftovers(root.path()), QStringList()) << "kill " << k;
        }
        std::cout << (over ? "over" : "new") << ": whole copy " << whole << " us; old " << outcomes.value(over ? 1 : 0)
                  << ", new " << outcomes.value(2) << " of " << kKills << std::endl;
    }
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

// A save that holds the source's database past the wait fails the copy with a box that says so,
// and nothing is copied.
TEST(ShCopyFolder, ACopyThatASaveHoldsPastTheWaitSaysSo)
{
    TempDir root;
    const QString source = root.file(u"source"_s), target = root.file(u"target"_s);
    makeVersionedCard(source, 2);
    sqlite3* saving = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(source + u"/Hikaku.MDB"_s).constData(), &saving), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(saving, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    EXPECT_EQ(ShCopyFolder(source, target, FofMultiDestFiles | FofNoConfirmation | FofNoConfirmMkdir), ShBusy);
    sqlite3_exec(saving, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(saving);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"他の画面が保存中のため、「source」をコピーできませんでした。\r\nしばらくしてから、もう一度実行してください。"_s);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(copyLeftovers(root.path()), QStringList());
}
