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
#include "platform/FolderStaging.h"
#include "platform/database/Dao.h"
#include "screens/MduFileOperation.h"
#include "shell/BackupSet.h"
#include "shell/CardLock.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace MduFileOperation;

namespace {

const char kOperation[] = "HeldWhileReplacedOther.DISABLED_RunsTheOperation";

// The boxes of the other process, printed; a question waits for a line of its input, then is
// answered yes, the others OK.
class PrintedBoxes : public MessageService {
protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        std::printf("box: %s\n", request.text.toUtf8().constData());
        std::fflush(stdout);
        if (request.buttons != MessageButtons::YesNo)
            return MessageAnswer::Ok;
        for (int c; (c = std::getchar()) != EOF && c != '\n';) {
        }
        return MessageAnswer::Yes;
    }

private:
    Override m_override{*this};
};

// Runs the operation: "copy" (from, to), "restore" (a set's disk, to) or "delete" (to, asking first);
// whether it was done.
bool operate(const QString& operation, const QString& from, const QString& target)
{
    if (operation == u"copy"_s)
        return ShCopyFolder(from, target, kSmallCardCopyFlags) == ShOk;
    if (operation == u"restore"_s)
        return MduMain::RestoreBackup(from, target, kSmallCardSet);
    return ShDeleteFolder(target, 0) == ShOk;
}

// The other process: runs the operation VALMORA_OTHER names ("operation|from|to|program") and says
// whether it did.
TEST(HeldWhileReplacedOther, DISABLED_RunsTheOperation)
{
    const QStringList args = OtherProcess::value().split(u'|');
    if (args.size() != 4)
        GTEST_SKIP() << "runs as the other process of the hold tests";
    AppPaths::setProgramFolder(args[3]);
    PrintedBoxes boxes;
    std::printf(operate(args[0], args[1], args[2]) ? "done\n" : "failed\n");
    std::fflush(stdout);
}

// An operation of this process at work, past its first step: its progress box being made, the room
// for a restored set being measured, or its question being asked. There the arrival runs, once;
// the boxes are answered yes or OK.
class Midway : public QObject, public MessageService, public BackupSet::FileSystem {
public:
    explicit Midway(std::function<void()> arrive) : m_arrive(std::move(arrive)) { qApp->installEventFilter(this); }
    ~Midway() override { qApp->removeEventFilter(this); }
    qint64 freeSpace(const QString& path) override
    {
        arrive();
        return BackupSet::FileSystem::freeSpace(path);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (qobject_cast<QProgressDialog*>(watched))
            arrive();
        return QObject::eventFilter(watched, event);
    }
    MessageAnswer present(const MessageRequest& request) override
    {
        arrive();
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }

private:
    void arrive()
    {
        if (const auto run = std::exchange(m_arrive, nullptr))
            run();
    }
    std::function<void()> m_arrive;
    MessageService::Override m_boxes{*this};
    BackupSet::FileSystem::Override m_fileSystem{*this};
};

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
    // A second operation on the target: whether it was done.
    const auto deleteIt = [](const QString& target) { return ShDeleteFolder(target, FofNoConfirmation) == ShOk; };
    const auto copyOver = [&](const QString& target) { return ShCopyFolder(at(u"second"_s), target, kSmallCardCopyFlags) == ShOk; };
    const auto restoreInto = [&](const QString& target) { return MduMain::RestoreBackup(at(u"second-disk"_s), target, kSmallCardSet); };
    const struct {
        const char* what;
        QString operation;   // "copy", "restore" or "delete"
        bool over;           // the target is a card it replaces or deletes, else it makes it new
        QString from;
        std::function<bool(const QString&)> second;
    } operations[] = {
        {"copy over", u"copy"_s, true, at(u"source"_s), deleteIt},
        {"paste", u"copy"_s, false, at(u"source"_s), copyOver},
        {"restore over", u"restore"_s, true, at(u"source-disk"_s), copyOver},
        {"restore new", u"restore"_s, false, at(u"source-disk"_s), restoreInto},
        {"delete", u"delete"_s, true, QString(), copyOver},
    };
    enum class Arrival { Editor, ThisScreen, SecondOperation };
    const struct {
        const char* who;
        Arrival arrival;
    } arrivals[] = {
        {"an editor of another process (making the folder when new)", Arrival::Editor},
        {"a window of this process (making the folder when new)", Arrival::ThisScreen},
        {"a second operation", Arrival::SecondOperation},
    };
    for (const auto& op : operations) {
        for (const auto& row : arrivals) {
            SCOPED_TRACE(std::string(op.what) + " × " + row.who);
            const QString target = at(u"target"_s);
            QDir(target).removeRecursively();
            if (op.over)
                makeSmallCard(target, u"old"_s);
            QString told, during;
            bool arrivalDone = false;
            const auto arrive = [&] {
                if (row.arrival == Arrival::SecondOperation) {
                    ScriptedMessages boxes;
                    if (op.over)
                        boxes.answer(MessageAnswer::Ok);
                    arrivalDone = op.second(target);
                    told = boxes.shown().isEmpty() ? QString() : boxes.shown()[0].text;
                } else {
                    if (!op.over)
                        makeSmallCard(target, u"arrived"_s);
                    arrivalDone = editAndSave(target, op.over, &told);
                }
                during = databaseText(target);
            };
            bool done = false;
            if (row.arrival == Arrival::ThisScreen) {
                Midway midway(arrive);
                done = operate(op.operation, op.from, target);
            } else {
                OtherProcess operation(kOperation, QStringList{op.operation, op.from, target, otherProgram.path()}.join(u'|'));
                // Mid-way: the card deleted is held and asks; the card replaced is held; a new one is
                // being built (copy) or the set extracted (restore).
                const bool midway = op.operation == u"delete"_s
                    ? operation.says("box: ")
                    : comes([&] {
                          return op.over                     ? lockedIn(target)
                                 : op.operation == u"copy"_s ? siblingIn(root.path())
                                                             : QFileInfo::exists(otherProgram.file(u"RestBack/Extract"_s));
                      });
                ASSERT_TRUE(midway);
                operation.freeze();
                arrive();
                operation.thaw();
                operation.tell("");
                EXPECT_EQ(operation.end(), 0);
                done = operation.output().contains("done\n");
            }
            if (op.over) {
                // The card was held: the arrival was refused, naming why, and the operation went on.
                EXPECT_FALSE(arrivalDone);
                EXPECT_TRUE(told.contains(u"編集中"_s)) << told.toStdString();
                EXPECT_EQ(during, u"old"_s);
                EXPECT_TRUE(done);
                if (op.operation == u"delete"_s)
                    EXPECT_FALSE(QFileInfo::exists(target));
                else
                    EXPECT_EQ(databaseText(target), u"new"_s);
            } else {
                // The arrival made the folder first: it keeps what it saved, and the operation failed.
                EXPECT_TRUE(arrivalDone) << told.toStdString();
                EXPECT_FALSE(done);
                EXPECT_EQ(databaseText(target), during);
                EXPECT_NE(databaseText(target), u"new"_s);
            }
            FolderStaging::awaitRemovals();   // the old folders go after the operations
            EXPECT_FALSE(siblingIn(root.path()));
        }
    }
}

// A card being deleted is, to whoever looks, whole and held, or gone: never a card without its
// lock or with part of its files.
TEST_F(HeldWhileReplaced, ACardBeingDeletedIsWholeAndHeldOrGone)
{
    const QString card = at(u"source"_s);
    OtherProcess operation(kOperation, QStringList{u"delete"_s, QString(), card, otherProgram.path()}.join(u'|'));
    ASSERT_TRUE(operation.says("box: "));
    operation.tell("");
    // A few of its files, looked at as often as can be.
    const QStringList files{u"Hijun.MDB"_s, u"big.bin"_s, u"memo.txt"_s, u"docs/0.txt"_s, u"docs/999.txt"_s, u"docs/1999.txt"_s};
    int looks = 0;
    for (const QDeadlineTimer limit(20000); QFileInfo::exists(card) && !limit.hasExpired(); ++looks) {
        const bool locked = lockedIn(card);
        const bool whole = std::all_of(files.cbegin(), files.cend(), [&](const QString& file) { return QFileInfo::exists(card + u'/' + file); });
        if (!QFileInfo::exists(card))
            break;   // what was seen was seen while it lay there
        ASSERT_TRUE(locked && whole) << "look " << looks;
    }
    EXPECT_EQ(operation.end(), 0);
    EXPECT_TRUE(operation.output().contains("done\n"));
    EXPECT_FALSE(QFileInfo::exists(card));
    EXPECT_FALSE(siblingIn(root.path()));
}
// A window of this process that opens the card while a restore holds it finds it read-only, and a
// restore into a card whose database this process has open is refused.
TEST_F(HeldWhileReplaced, ThisProcessWaitsForTheRestoreItRuns)
{
    const QString target = at(u"target"_s);
    makeSmallCard(target, u"old"_s);
    bool saved = true;
    QString told;
    {
        Midway midway([&] { saved = editAndSave(target, true, &told); });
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
