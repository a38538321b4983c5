/*
 * Runs opening, closing, compacting and key allocation on real database files in temporary
 * folders. makeDb writes a small file with a version row and closes it again, so a test starts
 * from a file that nobody holds, and OpenDB judges the file by that row. ScriptedMessages stands
 * in for the message boxes: it gives the queued answers and records what was shown. Counted closes
 * leave their number in a TsSystem.ini beside the database, which counter reads back. The insert
 * tests then follow the codes that GetNewCode and InsertRec hand out as rows come and go.
 */
#include "foundation/MduMain.h"
#include "records/RecordAccess.h"
#include "Printers.h"
#include "records/ClsTKen.h"
#include "records/ClsTVer.h"
#include "records/MduDBCom.h"
#include "RecordTestSupport.h"
#include "ScriptedMessages.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
// A database with its version row (or none when appName is null).
QString makeDb(const QString& path, const QString& appName = QStringLiteral("VALMORA_V7"))
{
    auto db = dao::Database::create(path);
    ClsTVer ver;
    createTableOf(*db, ver);
    createTableOf(*db, ClsTKen());
    // A null name leaves T_VER present but without a row, and OpenDB is expected to report that as
    // T_VERなし.
    if (!appName.isNull())
        db->execute("INSERT INTO T_VER VALUES (1, 2025, 1, 1, ?)", {appName});
    db->close();
    return path;
}

// The key is the bare file name and the ini lies in the database's own folder, so files of the
// same name in two folders are counted apart. An entry that was never written reads as empty text.
QString counter(const QString& folder, const QString& file)
{
    return MduMain::ReadIniString("RepairCompact", file, folder + "/TsSystem.ini");
}

const QString kNotOurs = QStringLiteral("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。");

// A shared open of a file another window or program holds: one box naming the file and saying so.
void expectInUse(const QString& path)
{
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    dao::DatabasePtr db;
    // The last argument, the message flag, is false here and a box is still expected: a shared
    // open reports a file in use whatever the flag says.
    EXPECT_FALSE(MduDBCom::OpenDB(db, path, false, false, false));
    EXPECT_FALSE(db);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QDir::toNativeSeparators(path) + "\r\n\r\n"
                                                 + "このﾌｧｲﾙは他のｳｨﾝﾄﾞｳまたはﾌﾟﾛｸﾞﾗﾑが使用中のため、開けません。"))
        << boxes.shown()[0].text.toStdString();
    EXPECT_NE(boxes.shown()[0].title, "原因不明ｴﾗｰ");
}
}

TEST(OpenDB, AcceptsOnlyTheProgramsOwnFiles)
{
    TempDir dir;
    struct Case { QString app; bool accepted; QString lastLine; };
    // The application name is compared without regard to case, so valmora_v7 passes. A wrong name
    // and a missing version row are both refused, and differ in the last line of the message.
    const Case cases[] = {
        {"VALMORA_V7", true, {}},
        {"valmora_v7", true, {}},
        {"OTHER_APP", false, "指定し直してください。(ｱﾌﾟﾘｹｰｼｮﾝが違います)"},
        {QString(), false, "指定し直してください。(T_VERなし)"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = makeDb(dir.file(QString("db%1.MDB").arg(n++)), c.app);
        // Made anew for each case, so the count of shown boxes starts at 0 and an accepted file
        // has no answer waiting.
        ScriptedMessages boxes;
        if (!c.accepted)
            boxes.answer(MessageAnswer::Ok);
        dao::DatabasePtr db;
        EXPECT_EQ(MduDBCom::OpenDB(db, path, false, false, true), c.accepted) << c.app.toStdString();
        ASSERT_TRUE(db && db->isOpen()); // a refused database stays open for the caller
        if (!c.accepted) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, path + "\r\n\r\n" + kNotOurs + "\r\n" + c.lastLine);
            EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Warning);
            // without the message flag the refusal is silent
            MduDBCom::CloseObj(db);
            EXPECT_FALSE(MduDBCom::OpenDB(db, path, false, false, false));
        }
        MduDBCom::CloseObj(db);
    }
}

TEST(OpenDB, ExclusiveHolderRefusesOthers)
{
    TempDir dir;
    const QString path = makeDb(dir.file("Terrion.MDB"));
    dao::DatabasePtr holder, second;
    ASSERT_TRUE(MduDBCom::OpenDB(holder, path, true, false, true));
    EXPECT_FALSE(MduDBCom::OpenDB(second, path, true, false, true)); // silent in exclusive mode
    expectInUse(path);
    // Until this close the holder keeps its exclusive open, which is what expectInUse has just run
    // into. Once it is released, the same exclusive open succeeds for the second handle.
    MduDBCom::CloseDB(holder, false);
    EXPECT_TRUE(MduDBCom::OpenDB(second, path, true, false, true));
    MduDBCom::CloseObj(second);
}

TEST(OpenDB, AFileAnotherProgramHoldsIsSaidToBeInUse)
{
    TempDir dir;
    const QString path = makeDb(dir.file("Hikaku.MDB"));
    // A plain SQLite connection plays the other program. Its exclusive transaction locks the file
    // without going through the dao classes, so the refusal has to come from the lock itself.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    expectInUse(path);
    // Ends the lock. The open below then succeeds on the same file, which shows that its contents
    // were not the reason for the refusal.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    dao::DatabasePtr db;
    EXPECT_TRUE(MduDBCom::OpenDB(db, path, false, false, true));
    MduDBCom::CloseObj(db);
}

TEST(OpenDB, RandomBytesTakeTheDamagedPathWithoutHarm)
{
    TempDir dir;
    QByteArray junk(64 * 1024, '\0');
    // The bytes come from a formula, so each run sees the same file: byte 0 is 13, byte 1 is (7919
    // + 13) % 251 = 151. The largest product, 65535 * 7919, is about 519 million and still fits an
    // int.
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919 + 13) % 251);
    const QString path = dir.write("Hikaku.MDB", junk);
    dao::DatabasePtr db;
    // the repair cannot help, and the second open's error reaches the caller
    EXPECT_THROW(MduDBCom::OpenDB(db, path, false, false, true), dao::DaoError);
    // A failed repair must leave the user's file byte for byte as it was.
    EXPECT_EQ(TempDir::read(path), junk);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Hikaku.MDB"}); // no temporary left
}

TEST(CloseDB, CountsClosesAndCompactsAtTheEleventh)
{
    TempDir dir;
    const QString path = makeDb(dir.file("Mst.MDB"));
    {
        auto db = dao::Database::open(path);
        // SQLite keeps the pages of deleted rows inside the file, so filling and emptying the
        // table leaves a large file with little in it, which compaction can shrink visibly.
        for (int i = 1; i <= 3000; ++i)
            db->execute("INSERT INTO T_KEN VALUES (?, ?, ?)", {i, i, QString(100, QChar(0x770C))});
        db->execute("DELETE FROM T_KEN");
    }
    const qint64 bloated = QFileInfo(path).size();
    // Ten counted closes raise the counter from 1 to 10 and leave the size alone. CloseDB also
    // resets the caller's pointer, so a new open is needed for each round.
    for (int i = 1; i <= 10; ++i) {
        dao::DatabasePtr db = dao::Database::open(path);
        MduDBCom::CloseDB(db, true);
        EXPECT_FALSE(db);
        EXPECT_EQ(counter(dir.path(), "Mst.MDB"), QString::number(i));
    }
    EXPECT_EQ(QFileInfo(path).size(), bloated);
    // The eleventh close compacts, and the counter goes on from 1, not from 0 or 11.
    dao::DatabasePtr db = dao::Database::open(path);
    MduDBCom::CloseDB(db, true);
    EXPECT_EQ(counter(dir.path(), "Mst.MDB"), "1");
    // A quarter is a loose bound, so the check does not hang on exact page counts.
    EXPECT_LT(QFileInfo(path).size(), bloated / 4);
    dao::DatabasePtr again;
    EXPECT_TRUE(MduDBCom::OpenDB(again, path, false, false, true)); // still a valid database
    MduDBCom::CloseObj(again);

    // An uncounted close writes nothing.
    db = dao::Database::open(path);
    MduDBCom::CloseDB(db, false);
    EXPECT_EQ(counter(dir.path(), "Mst.MDB"), "1");
}

TEST(CloseDB, CompactionTakesTheFirstFreeTemporaryName)
{
    TempDir dir;
    const QString path = makeDb(dir.file("Hijun.MDB"));
    dir.write("Hijun.000", "a");
    dir.write("Hijun.001", "b");
    // The extension is replaced by a three-digit number and counted up past names already in use:
    // 000 and 001 exist, so 002 is next. A name without an extension gets the number appended.
    EXPECT_EQ(MduDBCom::CompactTempName(path), dir.file("Hijun.002"));
    EXPECT_EQ(MduDBCom::CompactTempName(dir.file("noext")), dir.file("noext.000"));
    // The false result does not mean that the database was lost: it still opens below, the foreign
    // Hijun.000 is untouched and no Hijun.002 stays behind.
    EXPECT_FALSE(MduDBCom::RepairCompactDB(path));
    EXPECT_EQ(TempDir::read(dir.file("Hijun.000")), "a");
    EXPECT_FALSE(QFileInfo::exists(dir.file("Hijun.002")));
    dao::DatabasePtr db;
    EXPECT_TRUE(MduDBCom::OpenDB(db, path, false, false, true));
    MduDBCom::CloseObj(db);
}

TEST(CloseDB, CloseDBsInFolderClosesOnlyThatFolder)
{
    TempDir dir;
    QDir(dir.path()).mkdir("sub");
    const QString a = makeDb(dir.file("Terrion.MDB"));
    const QString b = makeDb(dir.file("sub/Terrion.MDB"));
    // The folder must match with and without a closing slash. Each round closes the upper file
    // once, so its counter ends at 2, while the file in sub stays open and gets no counter entry.
    for (const QString& folder : {dir.path(), dir.path() + "/"}) {
        auto inFolder = dao::Database::open(a);
        auto below = dao::Database::open(b);
        MduDBCom::CloseDBsInFolder(folder);
        EXPECT_FALSE(inFolder->isOpen()) << folder.toStdString();
        EXPECT_TRUE(below->isOpen());
    }
    EXPECT_EQ(counter(dir.path(), "Terrion.MDB"), "2");
    EXPECT_EQ(counter(dir.path() + "/sub", "Terrion.MDB"), "");
}

TEST(GetNewCode, FirstFreeCodeAboveTheHighestOrTheBatch)
{
    TempDir dir;
    auto db = dao::Database::create(dir.file("x.MDB"));
    createTableOf(*db, ClsTKen());
    struct Case { QList<int> codes; qint32 last; qint32 expect; };
    // With last at 0 the new code is one above the highest: 1, 2, 5 gives 6. A last of 12 above
    // those rows moves the result to 14. Past 2147483647 the search starts again at 1 and takes
    // the first free code, so 1 and 2147483647 together give 2.
    const Case cases[] = {
        {{}, 0, 1},
        {{1, 2, 5}, 0, 6},
        {{3, 2147483647}, 0, 1},
        {{1, 2147483647}, 0, 2},
        {{1, 2, 5}, 12, 14},          // 13 is not tried
        {{14, 15}, 12, 16},
        {{1}, 2147483646, 2},         // the batch wraps past the top
    };
    for (const auto& c : cases) {
        db->execute("DELETE FROM T_KEN");
        for (int code : c.codes)
            db->execute("INSERT INTO T_KEN VALUES (?, 0, '')", {code});
        qint32 last = c.last;
        // The blanks after the table name are deliberate input and must not disturb the lookup.
        // The code comes back both as the result and in last, ready for the next call of a batch.
        EXPECT_EQ(MduDBCom::GetNewCode(*db, "T_KEN  ", last), c.expect);
        EXPECT_EQ(last, c.expect);
    }
}

TEST(RecordInsert, InsertRecHandsOutNewCodes)
{
    TempDir dir;
    auto db = dao::Database::create(dir.file("x.MDB"));
    ClsTKen ken;
    createTableOf(*db, ken);
    // The using declaration makes InsertRec callable from the test without changing the record
    // class.
    struct Ins : ClsTKen { using RecordBase::InsertRec; } row;
    row.Clear();
    row.COLDATA("F_CODE", 77); // replaced by the new key
    row.COLDATA("F_NAME", "大阪府");
    ASSERT_TRUE(row.InsertRec(*db));
    EXPECT_EQ(RecordAccess::Value(row, "F_CODE"), Variant(1));
    ASSERT_TRUE(row.InsertRec(*db));
    EXPECT_EQ(RecordAccess::Value(row, "F_CODE"), Variant(2));
    // Both inserts came from one object, so two rows with this name prove that the second added a
    // row and did not overwrite the first.
    auto rs = db->openSnapshot("SELECT COUNT(*) AS N FROM T_KEN WHERE F_NAME = '大阪府'");
    EXPECT_EQ(RecordAccess::Field(*rs, "N"), Variant(2));
    db->execute("DROP TABLE T_KEN");
    EXPECT_FALSE(row.InsertRec(*db)); // an engine error gives False
}

TEST(RecordInsert, CodesInATransactionFollowTheRuleWhateverElseItWrites)
{
    TempDir dir;
    auto db = dao::Database::create(dir.file("x.MDB"));
    ClsTKen ken;
    createTableOf(*db, ken);
    struct Ins : ClsTKen { using RecordBase::InsertRec; } row;
    row.Clear();
    // Gives the code of the new row, or -1 if the insert failed, which no expected value below
    // equals.
    const auto insert = [&] { return row.InsertRec(*db) ? RecordAccess::Value(row, "F_CODE").toLong() : -1; };
    const auto put = [&](int code) { db->execute("INSERT INTO T_KEN VALUES (?, 0, '')", {code}); };

    dao::Transaction tx(*db);
    EXPECT_EQ(insert(), 1);
    EXPECT_EQ(insert(), 2);
    put(10);                                             // a row written besides
    EXPECT_EQ(insert(), 11);
    db->execute("DELETE FROM T_KEN WHERE F_CODE >= 10");  // the highest rows go
    EXPECT_EQ(insert(), 3);
    // This transaction lies inside tx. Its rollback takes back the row with 4 but leaves 1 to 3,
    // so the next insert has to find 4 free again.
    db->beginTrans();
    EXPECT_EQ(insert(), 4);
    db->rollback();                                      // the row with 4 is undone
    EXPECT_EQ(insert(), 4);
    // Codes 1 to 4 are in use at this point. With 7 and the highest possible code added, the
    // search from 1 gives 5 and 6, then passes over 7 to 8.
    put(7);
    put(2147483647);                                     // past the top the search wraps
    EXPECT_EQ(insert(), 5);
    EXPECT_EQ(insert(), 6);
    EXPECT_EQ(insert(), 8);
    tx.commit();
    // The rows left are 1 to 8 and 2147483647, nine in all.
    auto rs = db->openSnapshot("SELECT COUNT(*) AS N FROM T_KEN");
    EXPECT_EQ(RecordAccess::Field(*rs, "N"), Variant(9));
}

TEST(CloseObj, NothingOrClosedIsHarmless)
{
    // Both overloads take a null pointer, so cleanup code need not ask first whether something was
    // opened.
    dao::DatabasePtr none;
    MduDBCom::CloseObj(none);
    dao::RecordsetPtr rs;
    MduDBCom::CloseObj(rs);
    EXPECT_FALSE(none);
}
