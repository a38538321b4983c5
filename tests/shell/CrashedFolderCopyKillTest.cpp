// A card folder whose two-file save was killed: copies taken before the folder was opened again
// (by hand as tar does, by the folder copy, by the backup) hold one version in both files once
// they are opened elsewhere after the original was, and no journal is left behind or carried.
#include "KillPoint.h"
#include "records/RecordAccess.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "platform/AppPaths.h"
#include "platform/database/Dao.h"
#include "platform/database/JointTransaction.h"
#include "platform/lzh/LzhArchive.h"
#include "platform/lzh/LzhWriter.h"
#include "screens/MduFileOperation.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kSet = QStringLiteral("Ts_Valmora_V7");
// Each file with a table of its own: a joint save cannot use a table both files hold.
const QList<std::pair<QString, QString>> kFiles{{QStringLiteral("Terrion.MDB"), QStringLiteral("T_A")},
                                                {QStringLiteral("Hikaku.MDB"), QStringLiteral("T_B")}};
constexpr int kRows = 300;   // rows of each file: a save writes many pages of both

bool isJournal(const QString& name)
{
    static const QRegularExpression journal(QStringLiteral("-(journal|mj[0-9A-F]{9})$"));
    return journal.match(name).hasMatch();
}

int journalsUnder(const QString& folder)
{
    int count = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        count += isJournal(it.next());
    return count;
}

// Every file of the folder as it lies on disk, journals too.
void copyByHand(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::copy(file.filePath(), QDir(to).filePath(file.fileName()));
}

// The version both files of the folder hold; 0 when they differ, a file holds two or cannot be read.
int versionOf(const QString& folder)
{
    QSet<int> versions;
    try {
        for (const auto& [name, table] : kFiles) {
            const dao::DatabasePtr db = dao::Database::open(QDir(folder).filePath(name));
            const auto rs = db->openSnapshot(u"SELECT DISTINCT F_V FROM "_s + table);
            for (; !rs->eof(); rs->moveNext())
                versions.insert(int(RecordAccess::Field(*rs, QStringLiteral("F_V")).toLong()));
        }
    } catch (const dao::DaoError&) {
        return 0;
    }
    return versions.size() == 1 ? *versions.begin() : 0;
}

// A set as an older version wrote it: every file of the folder, journals too.
void writeOlderSet(const QString& folder, const QString& disk)
{
    QDir().mkpath(disk);
    QFile out(QDir(disk).filePath(kSet + u".000"_s));
    out.open(QIODevice::WriteOnly);
    LzhWriter writer(out);
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile in(file.filePath());
        in.open(QIODevice::ReadOnly);
        writer.addFile(file.fileName(), in, file.lastModified());
    }
    writer.finish();
    QFile list(QDir(disk).filePath(kSet + u".LST"_s));
    list.open(QIODevice::WriteOnly);
    list.write("AppTitle = x\r\nAppVersion = 1.0.0\r\nFileType = \r\nBackUpDiskCount = 1\r\n");
}

struct CrashedFolderCopy : ::testing::Test {
    TempDir program, card, copies;
    void SetUp() override { AppPaths::setProgramFolder(program.path()); }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    QString at(const QString& name, int kill) const { return copies.file(u"%1-%2"_s.arg(name).arg(kill)); }
};

TEST_F(CrashedFolderCopy, CopiesAndBackupsOfAKilledTwoFileSaveOpenWholeElsewhere)
{
    for (const auto& [name, table] : kFiles) {
        const dao::DatabasePtr db = dao::Database::create(card.file(name));
        db->execute(u"CREATE TABLE %1 (F_CODE INTEGER PRIMARY KEY, F_V INTEGER, F_PAD TEXT)"_s.arg(table));
        for (int row = 0; row < kRows; ++row)
            db->execute(u"INSERT INTO %1 VALUES (?, 0, ?)"_s.arg(table), {row, QString(40, QLatin1Char('x'))});
    }
    const auto save = [&](int version) -> std::function<void()> {
        return [this, version] {
            const dao::DatabasePtr terrion = dao::Database::open(card.file(kFiles[0].first));
            const dao::DatabasePtr hikaku = dao::Database::open(card.file(kFiles[1].first));
            dao::JointTransaction both(*terrion, hikaku.get());
            terrion->execute(u"UPDATE T_A SET F_V = ?"_s, {version});
            hikaku->execute(u"UPDATE T_B SET F_V = ?"_s, {version});
            both.commit();
        };
    };
    // Per kill: copies taken before the folder is opened again, each checked after it was.
    enum Copy { ByHand, ByProgram, Restored, OlderSetRestored, Copies };
    int kill = 0, mixed[Copies] = {}, carried = 0, inCopies = 0;
    const auto held = [&] {
        ++kill;
        ScriptedMessages messages;
        copyByHand(card.path(), at(u"hand"_s, kill));
        writeOlderSet(card.path(), at(u"older"_s, kill));
        EXPECT_EQ(MduFileOperation::ShCopyFolder(card.path(), at(u"copy"_s, kill),
                                                 MduFileOperation::FofMultiDestFiles | MduFileOperation::FofNoConfirmMkdir),
                  MduFileOperation::ShOk);
        QDir().mkpath(at(u"disk"_s, kill));
        EXPECT_TRUE(MduMain::MakeBackup(card.path(), at(u"disk"_s, kill), kSet, 0, false));
        const int original = versionOf(card.path());

        QList<LzhEntry> entries;
        LzhArchive(QDir(at(u"disk"_s, kill)).filePath(kSet + u".000"_s)).list(&entries);
        for (const LzhEntry& entry : std::as_const(entries))
            carried += isJournal(entry.path);
        EXPECT_TRUE(MduMain::RestoreBackup(at(u"disk"_s, kill), at(u"restored"_s, kill), kSet));
        EXPECT_TRUE(MduMain::RestoreBackup(at(u"older"_s, kill), at(u"older-restored"_s, kill), kSet));
        for (const auto& [copy, name] : {std::pair{ByProgram, u"copy"_s}, {Restored, u"restored"_s},
                                          {OlderSetRestored, u"older-restored"_s}})
            inCopies += journalsUnder(at(name, kill));
        for (const auto& [copy, name] : {std::pair{ByHand, u"hand"_s}, {ByProgram, u"copy"_s},
                                          {Restored, u"restored"_s}, {OlderSetRestored, u"older-restored"_s}}) {
            mixed[copy] += versionOf(at(name, kill)) != original;
            inCopies += journalsUnder(at(name, kill));
        }
        return original;
    };
    const KillPoint::Outcome outcome = KillPoint::KillSaves(save, held, 6, 30);
    EXPECT_EQ(outcome.mixed, 0);
    EXPECT_EQ(mixed[ByHand], 0) << "copied by hand, of " << kill - 1 << " kills";
    EXPECT_EQ(mixed[ByProgram], 0) << "copied by the program";
    EXPECT_EQ(mixed[Restored], 0) << "backed up and restored";
    EXPECT_EQ(mixed[OlderSetRestored], 0) << "a set with journals restored";
    EXPECT_EQ(journalsUnder(card.path()), 0) << "journal files left in the folder";
    EXPECT_EQ(inCopies, 0) << "journal files in copies, as copied or after opening";
    EXPECT_EQ(carried, 0) << "journal files in the backups";
}

} // namespace
