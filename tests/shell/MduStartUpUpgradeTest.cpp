/*
 * Runs RunUpgrade on small files stamped with chosen versions, and checks which steps ran, what
 * stayed in the file and whether the close was counted. Two traces are compared: the list in
 * memory names each action that was executed, while the rows of T_X show which of their changes
 * were kept. After a failure the two differ, because the file must be back to its old bytes
 * although some actions ran. Files of another program, files without a version row, missing files
 * and read-only files are covered as well.
 */
#include "ShellTestSupport.h"
#include "ShiftJisFolder.h"
#include "shell/MduStartUpUpgrade.h"

#include <QFile>

#include <cstdio>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using MduStartUp::UpgradeStep;

namespace {

// The version row expected after a completed run, whatever the file was stamped with before.
const QString kRunning = u"1|2025|1|1|VALMORA_V7"_s;
const QString kConversionError =
    u"ﾃﾞｰﾀﾍﾞｰｽ変換中にｴﾗｰが発生しました。\r\n何度実行しても同様の場合は\r\nテスバルソフトウェアまで御連絡ください。"_s;

// A file of this program at the version, with a table T_X of one row.
QString makeFile(const TempDir& dir, qint32 major, qint32 minor, qint32 revision,
                 const QString& appName = u"VALMORA_V7"_s)
{
    const QString path = dir.file(u"Test.MDB"_s);
    // The name is fixed, so a file left by an earlier call in the same folder has to go first.
    QFile::remove(path);
    auto db = dao::Database::create(path);
    stamp(*db, major, minor, revision, appName);
    db->execute(u"CREATE TABLE T_X (N INT)"_s);
    db->execute(u"INSERT INTO T_X VALUES (1)"_s);
    return path;
}

MduStartUp::UpgradeAction record(QStringList& ran, const QString& name)
{
    // The list is held by reference and must outlive the steps; the name is copied into the
    // action.
    return [&ran, name](dao::Database& db) {
        ran << name;
        db.execute(u"INSERT INTO T_X VALUES (2)"_s);
        // True tells the runner that the action succeeded; the failure test below returns false to
        // stop the run.
        return true;
    };
}

} // namespace

TEST(VersionKey, FourDigitsPerNumber)
{
    // Each number is padded to four digits, so keys compared as text sort like the versions: 1.2.3
    // gives 000100020003, which comes before 000100100000 for 1.10.0.
    EXPECT_EQ(MduStartUp::VersionKey(1, 1, 31), u"000100010031"_s);
    EXPECT_EQ(MduStartUp::VersionKey(2024, 11, 20), u"202400110020"_s);
    EXPECT_EQ(MduStartUp::VersionKey(0, 0, 0), u"000000000000"_s);
}

TEST_F(ShellTest, StepsRunWhenTheStoredKeyHasNotPassedTheirThreshold)
{
    struct Case {
        qint32 major, minor, revision;
        QStringList ran;
    };
    const Case cases[] = {
        {0, 9, 9, {u"A"_s, u"B"_s, u"C"_s, u"D"_s}},
        {1, 0, 3, {u"A"_s, u"B"_s, u"C"_s, u"D"_s}}, // equal to A's threshold
        {1, 0, 4, {u"B"_s, u"C"_s, u"D"_s}},
        {1, 1, 31, {u"B"_s, u"C"_s, u"D"_s}},
        {1, 2, 3, {u"C"_s, u"D"_s}},
        {1, 2, 4, {u"D"_s}}, // equal to the strict step's threshold
        {2024, 11, 20, {u"D"_s}},
        {2024, 11, 21, {}},
        {2030, 1, 1, {}}, // newer than the program: stamped with the running version
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MduStartUp::VersionKey(c.major, c.minor, c.revision).toStdString());
        TempDir dir;
        const QString path = makeFile(dir, c.major, c.minor, c.revision);
        QStringList ran;
        // A step runs while the stored key is at or below its threshold. The third one carries
        // true, which makes it strict: 1.2.4 equals its key 000100020004, so C is skipped and D
        // alone runs, whereas 1.0.3 equals A's key and A still runs.
        const QList<UpgradeStep> steps = {
            {u"000100000003"_s, {record(ran, u"A"_s)}},
            {u"000100010031"_s, {record(ran, u"B"_s)}},
            {u"000100020004"_s, {record(ran, u"C"_s)}, true},
            {u"202400110020"_s, {record(ran, u"D"_s)}},
        };
        MduStartUp::RunUpgrade(dir.path(), u"Test.MDB"_s, steps, MduStartUp::StepErrors::Reported);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(versionRows(path), QStringList{kRunning});
        // T_X starts with one row and each action adds one: version 0.9.9 ends with 5 rows,
        // version 2024.11.21 with 1.
        EXPECT_EQ(sqlite3(path, u"SELECT COUNT(*) FROM T_X"_s), QStringList{QString::number(1 + c.ran.size())});
        // The close is counted even where no step was due and only the version row changed.
        EXPECT_EQ(closeCount(path), u"1"_s);

        // A second run finds the running version: nothing runs, nothing is written or counted.
        const QByteArray bytes = TempDir::read(path);
        ran.clear();
        MduStartUp::RunUpgrade(dir.path(), u"Test.MDB"_s, steps, MduStartUp::StepErrors::Reported);
        EXPECT_TRUE(ran.isEmpty());
        EXPECT_EQ(TempDir::read(path), bytes);
        EXPECT_EQ(closeCount(path), u"1"_s);
    }
}

TEST_F(ShellTest, AFailingStepLeavesTheFileAsItWas)
{
    const auto fails = [](dao::Database&) { return false; };
    // T_MISSING does not exist, so execute raises and the return is not reached; it only gives the
    // lambda its bool result.
    const auto raises = [](dao::Database& db) { db.execute(u"INSERT INTO T_MISSING VALUES (1)"_s); return true; };
    struct Case {
        const char* name;
        MduStartUp::UpgradeAction failure;
        MduStartUp::StepErrors errors;
        bool raisedToCaller;
    };
    // The error mode matters just for raised errors: a step that answers false brings up the box
    // even under Raised.
    const Case cases[] = {
        {"step answers False", fails, MduStartUp::StepErrors::Raised, false},
        {"error reported", raises, MduStartUp::StepErrors::Reported, false},
        {"error raised", raises, MduStartUp::StepErrors::Raised, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString path = makeFile(dir, 1, 0, 0);
        const QByteArray before = TempDir::read(path);
        QStringList ran;
        const QList<UpgradeStep> steps = {
            {u"000100000003"_s, {record(ran, u"A"_s), MduStartUp::CreateTableStep(u"T_OPTION02"_s)}},
            {u"000100010031"_s, {record(ran, u"B"_s), c.failure, record(ran, u"never"_s)}},
            {u"000100020004"_s, {record(ran, u"never"_s)}},
        };
        ScriptedMessages boxes;
        if (c.raisedToCaller) {
            EXPECT_THROW(MduStartUp::RunUpgrade(dir.path(), u"Test.MDB"_s, steps, c.errors), dao::DaoError);
            // When the error goes to the caller, the close is not counted.
            EXPECT_TRUE(closeCount(path).isEmpty());
        } else {
            boxes.answer(MessageAnswer::Ok);
            MduStartUp::RunUpgrade(dir.path(), u"Test.MDB"_s, steps, c.errors);
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, kConversionError);
            EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Critical);
            EXPECT_EQ(closeCount(path), u"1"_s);
        }
        // The list lives outside the database, so it keeps A and B although their rows are gone
        // from the file.
        EXPECT_EQ(ran, (QStringList{u"A"_s, u"B"_s}));
        EXPECT_EQ(TempDir::read(path), before);
    }
}

TEST_F(ShellTest, FilesThatAreNotOursToUpgradeAreLeftAlone)
{
    struct Case {
        const char* name;
        QString appName;        // null: no version row
        QString expectedCount;  // of counted closes afterwards
    };
    const Case cases[] = {
        {"another program's file", u"OTHER_APP"_s, u"1"_s},
        {"no version row", QString(), u"1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A null name still gets a normal version row here, which is deleted just below.
        const QString path = makeFile(dir, 1, 0, 0, c.appName.isNull() ? u"VALMORA_V7"_s : c.appName);
        if (c.appName.isNull())
            dao::Database::open(path)->execute(u"DELETE FROM T_VER"_s);
        const QByteArray before = TempDir::read(path);
        QStringList ran;
        // Version 1.0.0 is under this threshold, so the step would run if the file were taken for
        // one of ours.
        MduStartUp::RunUpgrade(dir.path(), u"Test.MDB"_s, {{u"000100000003"_s, {record(ran, u"A"_s)}}},
                               MduStartUp::StepErrors::Reported);
        EXPECT_TRUE(ran.isEmpty());
        EXPECT_EQ(TempDir::read(path), before);
        EXPECT_EQ(closeCount(path), c.expectedCount);
    }
    // With no file in the folder, the run must create neither the database nor an ini file.
    TempDir empty;
    MduStartUp::RunUpgrade(empty.path(), u"Test.MDB"_s, {}, MduStartUp::StepErrors::Reported);
    EXPECT_FALSE(QFileInfo::exists(empty.file(u"Test.MDB"_s)));
    EXPECT_FALSE(QFileInfo::exists(empty.file(u"TsSystem.ini"_s)));
}

// In a folder named by another system in Shift_JIS as in any other: by the bytes of its path.
TEST_F(ShellTest, AReadOnlyFileIsMadeWritableWhenAsked)
{
    TempDir dir;
    const ShiftJisFolder named(dir.path());
    ASSERT_TRUE(named.made());
    for (const QString& folder : {named.path(), dir.path()}) {
        SCOPED_TRACE(NativeName::encode(folder).toStdString());
        const QByteArray file = NativeName::encode(folder + u"/Test.MDB"_s);
        // The file is built in the plain folder and moved by its native bytes. On the second pass
        // both paths are the same, and renaming a file to itself succeeds.
        ASSERT_EQ(::rename(NativeName::encode(makeFile(dir, 1, 0, 0)).constData(), file.constData()), 0);
        // Takes away write permission for the owner too; the last argument of RunUpgrade asks for
        // it back.
        ASSERT_EQ(::chmod(file.constData(), 0444), 0);
        EXPECT_NO_THROW(MduStartUp::RunUpgrade(folder, u"Test.MDB"_s, {}, MduStartUp::StepErrors::Raised, true));
        struct stat status {};
        EXPECT_TRUE(::stat(file.constData(), &status) == 0 && (status.st_mode & S_IWUSR));
    }
    // The plain folder comes last in the loop, so its file is still there to be read.
    EXPECT_EQ(versionRows(dir.file(u"Test.MDB"_s)), QStringList{kRunning});
}
