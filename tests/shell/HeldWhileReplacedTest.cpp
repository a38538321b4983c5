// An operation that replaces a card holds it from its first step until the new card is in place:
// whoever arrives meanwhile (a window of another process opening it to edit, a window of this
// process, a second operation) finds it held and waits or is refused, and no save reported done is
// lost. An operation that makes a new folder fails, leaving it, when someone made it meanwhile.
#include "OtherProcess.h"
#include "ScriptedMessages.h"
#include "SmallCard.h"
#include "TempDir.h"
#include "platform/AppPaths.h"
#include "platform/FolderLock.h"
#include "platform/database/Dao.h"
#include "screens/MduFileOperation.h"
#include "shell/BackupSet.h"
#include "shell/CardLock.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace MduFileOperation;

namespace {

const char kOperation[] = "HeldWhileReplacedOther.DISABLED_RunsTheOperation";

// The boxes of the other process, answered OK and printed.
class PrintedBoxes : public MessageService {
protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        std::printf("box: %s\n", request.text.toUtf8().constData());
        return MessageAnswer::Ok;
    }

private:
    Override m_override{*this};
};

// The other process: runs the operation VALMORA_OTHER names ("copy|from|to|program" or
// "restore|disk|to|program") and says whether it did.
TEST(HeldWhileReplacedOther, DISABLED_RunsTheOperation)
{
    const QStringList args = OtherProcess::value().split(u'|');
    if (args.size() != 4)
        GTEST_SKIP() << "runs as the other process of the hold tests";
    AppPaths::setProgramFolder(args[3]);
    PrintedBoxes boxes;
    const bool done = args[0] == u"copy"_s ? ShCopyFolder(args[1], args[2], kSmallCardCopyFlags) == ShOk
                                           : MduMain::RestoreBackup(args[1], args[2], kSmallCardSet);
    std::printf(done ? "done\n" : "failed\n");
    std::fflush(stdout);
}

// Waits until the condition holds; false after 20 s.
bool comes(const std::function<bool()>& condition)
{
    for (const QDeadlineTimer limit(20000); !limit.hasExpired(); QThread::usleep(100)) {
        if (condition())
            return true;
    }
    return false;
}

// Whether a sibling of a copy at work lies in the folder.
bool siblingIn(const QString& folder)
{
    return !QDir(folder).entryList({u".~copy-*"_s}, QDir::Dirs | QDir::Hidden).isEmpty();
}

// Whether the folder's lock file names its holder whole.
bool lockedIn(const QString& folder)
{
    return TempDir::read(folder + u"/"_s + FolderLock::FileName).contains("\ntime=");
}

// A window of this process opening the card to edit and saving: whether the save was done. A card
// held by another opens read-only, with a box naming who holds it (`told`).
bool editAndSave(const QString& card, bool held, QString* told)
{
    ScriptedMessages boxes;
    if (held)
        boxes.answer(MessageAnswer::Ok);
    CardLock lock;
    lock.Open(card);
    *told = boxes.shown().isEmpty() ? QString() : boxes.shown()[0].text;
    try {
        const auto db = dao::Database::open(card + u"/Hijun.MDB"_s);
        db->execute(u"UPDATE T SET F_TEXT = 'saved'"_s);
        db->close();
        return true;
    } catch (const dao::DaoError& refusal) {
        EXPECT_EQ(refusal.number(), dao::DaoError::FolderReadOnly) << refusal.description().toStdString();
        return false;
    }
}

struct HeldWhileReplaced : ::testing::Test {
    TempDir root, program, otherProgram;
    static constexpr int kBigBytes = 16 << 20;
    QString at(const QString& name) const { return root.file(name); }
    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        makeSmallCard(at(u"source"_s), u"new"_s, kBigBytes);
        for (int i = 0; i < 2000; ++i)   // many files: the copy is at work for a while
            root.write(u"source/docs/%1.txt"_s.arg(i), QByteArray::number(i));
        makeSmallCard(at(u"second"_s), u"second"_s);
        ScriptedMessages none;
        for (const QString& card : {u"source"_s, u"second"_s}) {
            QDir().mkpath(at(card + u"-disk"_s));
            ASSERT_TRUE(MduMain::MakeBackup(at(card), at(card + u"-disk"_s), kSmallCardSet, 0, false));
        }
    }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }
};

TEST_F(HeldWhileReplaced, WhoeverArrivesMidwayWaitsOrIsRefusedAndNoSaveIsLost)
{
    enum class Arrival { Editor, SecondOperation };
    const struct {
        const char* what;
        QString operation;   // "copy" or "restore"
        bool over;           // the target is a card it replaces, else it makes it new
        Arrival arrival;
    } rows[] = {
        {"copy over × an editor", u"copy"_s, true, Arrival::Editor},
        {"copy over × a delete", u"copy"_s, true, Arrival::SecondOperation},
        {"paste × an editor making the folder", u"copy"_s, false, Arrival::Editor},
        {"paste × a paste into the same name", u"copy"_s, false, Arrival::SecondOperation},
        {"restore over × an editor", u"restore"_s, true, Arrival::Editor},
        {"restore over × a copy over it", u"restore"_s, true, Arrival::SecondOperation},
        {"restore new × an editor making the folder", u"restore"_s, false, Arrival::Editor},
        {"restore new × a restore into the same name", u"restore"_s, false, Arrival::SecondOperation},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString target = at(u"target"_s);
        QDir(target).removeRecursively();
        if (row.over)
            makeSmallCard(target, u"old"_s);
        const QString from = row.operation == u"copy"_s ? at(u"source"_s) : at(u"source-disk"_s);
        OtherProcess operation(kOperation, QStringList{row.operation, from, target, otherProgram.path()}.join(u'|'));
        // Mid-way: the card replaced is held; a new one is being built (copy) or the set extracted (restore).
        const bool midway = comes([&] {
            return row.over                   ? lockedIn(target)
                   : row.operation == u"copy"_s ? siblingIn(root.path())
                                                : QFileInfo::exists(otherProgram.file(u"RestBack/Extract"_s));
        });
        ASSERT_TRUE(midway);
        operation.freeze();
        QString told;
        bool arrivalDone = false;
        if (row.arrival == Arrival::Editor) {
            if (!row.over)
                makeSmallCard(target, u"arrived"_s);
            arrivalDone = editAndSave(target, row.over, &told);
        } else {
            ScriptedMessages boxes;
            if (row.over)
                boxes.answer(MessageAnswer::Ok);
            arrivalDone = row.operation == u"copy"_s
                ? (row.over ? ShDeleteFolder(target, FofNoConfirmation) : ShCopyFolder(at(u"second"_s), target, kSmallCardCopyFlags)) == ShOk
                : (row.over ? ShCopyFolder(at(u"second"_s), target, kSmallCardCopyFlags) == ShOk : MduMain::RestoreBackup(at(u"second-disk"_s), target, kSmallCardSet));
            told = boxes.shown().isEmpty() ? QString() : boxes.shown()[0].text;
        }
        const QString during = databaseText(target);
        operation.thaw();
        EXPECT_EQ(operation.end(), 0);
        const QByteArray said = operation.output();
        if (row.over) {
            // The card was held: the arrival was refused, naming why, and the operation went on.
            EXPECT_FALSE(arrivalDone);
            EXPECT_TRUE(told.contains(u"編集中"_s)) << told.toStdString();
            EXPECT_EQ(during, u"old"_s);
            EXPECT_TRUE(said.contains("done\n")) << said.toStdString();
            EXPECT_EQ(databaseText(target), u"new"_s);
        } else {
            // The arrival made the folder first: it keeps what it saved, and the operation says it failed.
            EXPECT_TRUE(arrivalDone) << told.toStdString();
            EXPECT_TRUE(said.contains("failed\n")) << said.toStdString();
            EXPECT_EQ(databaseText(target), during);
            EXPECT_NE(databaseText(target), u"new"_s);
        }
        EXPECT_FALSE(siblingIn(root.path()));
    }
}

// A window of this process that opens the card while a restore holds it finds it read-only, and a
// restore into a card whose database this process has open is refused.
TEST_F(HeldWhileReplaced, ThisProcessWaitsForTheRestoreItRuns)
{
    const QString target = at(u"target"_s);
    makeSmallCard(target, u"old"_s);
    // Measuring the room for the set comes once the restore holds the card.
    struct Midway : BackupSet::FileSystem {
        std::function<void()> arrive;
        qint64 freeSpace(const QString& path) override
        {
            if (const auto run = std::exchange(arrive, nullptr))
                run();
            return BackupSet::FileSystem::freeSpace(path);
        }
    } midway;
    bool saved = true;
    QString told;
    midway.arrive = [&] { saved = editAndSave(target, true, &told); };
    const BackupSet::FileSystem::Override installed(midway);
    {
        ScriptedMessages none;
        EXPECT_TRUE(MduMain::RestoreBackup(at(u"source-disk"_s), target, kSmallCardSet));
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(told.contains(u"編集中"_s)) << told.toStdString();
    EXPECT_EQ(databaseText(target), u"new"_s);

    const auto open = dao::Database::open(target + u"/Hijun.MDB"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    EXPECT_FALSE(MduMain::RestoreBackup(at(u"source-disk"_s), target, kSmallCardSet));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(u"編集中のため、復元できません。"_s)) << boxes.shown()[0].text.toStdString();
    open->execute(u"UPDATE T SET F_TEXT = 'saved'"_s);
    open->close();
    EXPECT_EQ(databaseText(target), u"saved"_s);
}

} // namespace
