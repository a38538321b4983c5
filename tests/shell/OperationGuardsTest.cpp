// The guards of the folder operations hold in the operations themselves, whoever calls them: a
// copy or a restore onto a card another window or computer holds, or a delete of it, is refused
// and leaves the card as it was; a copy over a folder that fails midway (a full disk) leaves its
// old files; a database opened before its card became read-only writes no more.
#include "ScriptedMessages.h"
#include "SmallDisk.h"
#include "TempDir.h"
#include "platform/AppPaths.h"
#include "platform/FolderLock.h"
#include "platform/database/Dao.h"
#include "screens/MduFileOperation.h"
#include "shell/CardLock.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"

#include <QDir>
#include <QDirIterator>

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kOthersLock = "user=yamada\nhost=jimusho-pc2\npid=4242\ntime=2026-12-01T09:30:00+09:00\n";
const QString kSet = u"Ts_Valmora_V7"_s;

// Every file under the folder, by relative path, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TempDir::read(path));
    }
    return files;
}

// A card: a database of `rows` rows and a text file.
void makeCard(const QString& folder, int rows, const QByteArray& memo)
{
    QDir().mkpath(folder);
    const auto db = dao::Database::create(folder + u"/Hijun.MDB"_s);
    db->execute(u"CREATE TABLE T (F_CODE INTEGER PRIMARY KEY, F_TEXT TEXT)"_s);
    dao::Transaction tx(*db);
    for (int i = 1; i <= rows; ++i)
        db->execute(u"INSERT INTO T VALUES (?, printf('%0200d', ?))"_s, {Variant(i), Variant(i)});
    tx.commit();
    db->close();
    QFile file(folder + u"/メモ.txt"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(memo);
}

struct OperationGuards : ::testing::Test {
    TempDir program, source, disk, target;
    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        makeCard(source.path(), 50, "new");
        ScriptedMessages none;
        ASSERT_TRUE(MduMain::MakeBackup(source.path(), disk.path(), kSet, 0, false));
    }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }
};

TEST_F(OperationGuards, OperationsOntoACardAnotherComputerHoldsAreRefusedAndLeaveIt)
{
    using namespace MduFileOperation;
    const struct {
        const char* what;
        std::function<bool(const QString&)> refused;
        QString text;   // the end of the refusal's box
    } operations[] = {
        {"copy onto it",
         [&](const QString& card) { return ShCopyFolder(source.path(), card, FofMultiDestFiles | FofNoConfirmMkdir) == ShInUse; },
         u"編集中のため、上書きコピーできません。"_s},
        {"delete it",
         [&](const QString& card) { return ShDeleteFolder(card, FofNoConfirmation | FofAllowUndo) == ShInUse; },
         u"編集中のため、削除できません。"_s},
        {"restore onto it", [&](const QString& card) { return !MduMain::RestoreBackup(disk.path(), card, kSet); },
         u"編集中のため、復元できません。"_s},
    };
    for (const QString& held : {u"."_s, u"下"_s}) {
        for (const auto& operation : operations) {
            const QString card = target.file(u"card"_s);
            makeCard(card, 5, "old");
            QDir(card).mkpath(held);
            QFile lock(QDir(card).filePath(held + u"/"_s + FolderLock::FileName));
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write(kOthersLock);
            lock.close();
            const auto before = filesUnder(card);
            ScriptedMessages boxes;
            boxes.answer(MessageAnswer::Ok);
            EXPECT_TRUE(operation.refused(card)) << operation.what << " (lock in " << held.toStdString() << ")";
            EXPECT_EQ(filesUnder(card), before) << operation.what;
            ASSERT_EQ(boxes.shown().size(), 1) << operation.what;
            EXPECT_TRUE(boxes.shown()[0].text.endsWith(operation.text)) << boxes.shown()[0].text.toStdString();
            ASSERT_TRUE(QDir(card).removeRecursively());
        }
    }

    // A card this window holds is refused too: its files would go from under it.
    const QString card = target.file(u"own"_s);
    makeCard(card, 5, "old");
    FolderLock own(card);
    ASSERT_EQ(own.lock(), FolderLock::Result::Taken);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    EXPECT_EQ(ShCopyFolder(source.path(), card, FofMultiDestFiles | FofNoConfirmMkdir), ShInUse);
    EXPECT_EQ(TempDir::read(card + u"/メモ.txt"_s), "old");
}

// The target lies on a disk that fills up during the copy: every old file stays as it was, and
// nothing half-copied is left beside them.
TEST_F(OperationGuards, ACopyOverAFolderThatFailsMidwayLeavesItsOldFiles)
{
    const SmallDisk small(256 * 1024, SmallDisk::Reach::InPlace); // the card's databases are opened there
    if (!small.mounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    makeCard(source.path() + u"/big"_s, 2000, "new");   // some 500 kB
    const QString card = small.file(u"card"_s);
    makeCard(card, 5, "old");
    const auto before = filesUnder(card);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    EXPECT_EQ(MduFileOperation::ShCopyFolder(source.path() + u"/big"_s, card,
                                             MduFileOperation::FofMultiDestFiles | MduFileOperation::FofNoConfirmMkdir),
              MduFileOperation::ShFailed);
    EXPECT_EQ(filesUnder(card), before);
    EXPECT_EQ(QDir(card).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{u"Hijun.MDB"_s, u"メモ.txt"_s}));
}

// A database of the card opened before the card was found held elsewhere: from then on its writes
// are refused with the holder named, as a save on it is told; once the card is let go, they go.
TEST_F(OperationGuards, ADatabaseOpenBeforeTheCardBecameReadOnlyWritesNoMore)
{
    const QString card = target.file(u"card"_s);
    makeCard(card, 5, "old");
    const auto db = dao::Database::open(card + u"/Hijun.MDB"_s);
    QFile lock(card + u"/"_s + FolderLock::FileName);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(kOthersLock);
    lock.close();
    CardLock cardLock;
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::No);   // the lock of another computer stays
        cardLock.Open(card);
    }
    ASSERT_TRUE(cardLock.IsReadOnly());
    try {
        db->execute(u"DELETE FROM T"_s);
        ADD_FAILURE() << "written";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), dao::DaoError::FolderReadOnly);
        EXPECT_TRUE(e.description().contains(u"利用者：yamada"_s)) << e.description().toStdString();
    }
    cardLock.Close();
    EXPECT_EQ(db->execute(u"DELETE FROM T"_s), 5);
}

} // namespace
