/*
 * Tests what record classes take from RecordBase, with ClsTKen, ClsTShi and ClsTVer as samples. It
 * covers finding a column by key, copying between records, moving rows to and from recordsets, and
 * creating or extending a table from a class. Column values are read through RecordAccess, and
 * errorOf turns a raised error into its number for comparison. An unknown column name also counts
 * as a test failure unless ReportedNames collects it. The database tests share the MasterDb
 * fixture, which gives each of them a new file.
 */
#include "ErrorOf.h"
#include "records/RecordAccess.h"
#include "Printers.h"
#include "records/ClsTKen.h"
#include "records/ClsTShi.h"
#include "records/ClsTVer.h"
#include "RecordTestSupport.h"
#include "ReportedNames.h"
#include "ScriptedMessages.h"

#include <QProcess>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {
struct MasterDb : ::testing::Test {
    // Must stay declared before db: members are built in this order and db takes its path from
    // dir. They are destroyed in reverse, so the database handle goes before the folder.
    TempDir dir;
    dao::DatabasePtr db = dao::Database::create(dir.file("Mst.MDB"));
};
}

TEST(RecordColumns, KeyRuleReachesColumnsByNumberTextAndExactName)
{
    ClsTKen ken;
    ken.COLDATA("F_NAME", "北海道");
    // A number, a text holding a number and a double all reach column 3, and 3.4 is rounded down
    // to it.
    for (const Variant& key : {Variant("F_NAME"), Variant(3), Variant("3"), Variant(2.5 + 0.5), Variant("3.4")})
        EXPECT_EQ(RecordAccess::Value(ken, key), Variant("北海道")) << key.toString().toStdString();
    // a half goes to the even neighbour: 2.5 is column 2, 3.5 is column 4 (out of range)
    EXPECT_EQ(ken.resolveKey(2.5), 2);
    // resolveKey rounds but does not check the range: it hands back 4 although the table has three
    // columns.
    EXPECT_EQ(ken.resolveKey("3.5"), 4);
    // Names are compared with regard to case.
    EXPECT_FALSE(ken.CheckIndex("f_name"));
    EXPECT_EQ(ken.ColIndex("F_NAME"), 3);
    // An unknown name gives ItemCount + 1, here 4, which is just past the last column and so out
    // of range for later calls.
    EXPECT_EQ(ken.ColIndex("NO_SUCH"), 4);
    EXPECT_EQ(ken.ColTitle(3), "県名");
    EXPECT_EQ(ken.ColType("F_CODE"), "Long");
    // The two lengths are separate limits: 250 from FieldLength and 255 for the field in the
    // database.
    EXPECT_EQ(ken.FieldLength(3), 250);
    EXPECT_EQ(ken.FieldDBLength(3), 255);
    EXPECT_EQ(ken.ColTypeDB(3), dao::FieldType::Text);
    EXPECT_EQ(ken.ItemCount(), 3);
    EXPECT_EQ(ken.TableName(), "T_KEN");
}

TEST(RecordColumns, NamesFoundAgainAreTheNamesAsTheyAreNow)
{
    // ClsTShi's seven columns and names it lacks, asked for round after round as literals, as texts
    // built afresh and as one text changed in place, more names than are remembered at once.
    ClsTShi shi;
    // The last three entries are near misses that the table lacks. expected turns them into 7 + 1
    // = 8 and the real names into their places from 1 to 7.
    const QStringList fields{"F_CODE", "F_PARENT_CODE", "F_DISPCODE", "F_NAME", "F_PRINT_NAME", "F_HYOJUN_NAME",
                             "F_KIJUN_NAME", "F_NAMAE", "F_CODE2", "F_COD"};
    const auto expected = [&](const QString& name) {
        const qsizetype at = fields.indexOf(name);
        return at >= 0 && at < 7 ? qint32(at + 1) : shi.ItemCount() + 1;
    };
    QString changed = QStringLiteral("F_NAME");
    for (int round = 0; round < 3; ++round) {
        for (const QString& literal : fields)
            EXPECT_EQ(shi.ColIndex(literal), expected(literal)) << literal.toStdString();
        for (const QString& field : fields) {
            // Has its own buffer with the same characters, so the lookup must go by content and
            // not by where the text lies.
            const QString built = QString::fromLatin1(field.toLatin1());
            EXPECT_EQ(shi.ColIndex(built), expected(field)) << field.toStdString();
        }
        // F_NAMA is as long as the real names but is no column. A lookup that remembered the
        // address and length of the text would answer 1 again, from F_CODE, instead of 8.
        for (const QString& field : {QStringLiteral("F_CODE"), QStringLiteral("F_NAMA"), QStringLiteral("F_NAME")}) {
            changed.replace(0, changed.size(), field);   // same length: written over where it lies
            EXPECT_EQ(shi.ColIndex(changed), expected(field)) << field.toStdString();
        }
        // Characters the text does not own, rewritten in place between two look-ups.
        char16_t raw[] = u"F_CODE";
        // fromRawData does not copy, so over shows whatever raw holds at the moment, and raw has
        // to outlive it.
        const QString over = QString::fromRawData(reinterpret_cast<const QChar*>(raw), 6);
        for (const QString& field : {QStringLiteral("F_CODE"), QStringLiteral("F_NAMA"), QStringLiteral("F_NAME")}) {
            // Writes six characters and leaves the terminating zero of the array in place.
            std::copy(field.utf16(), field.utf16() + 6, raw);
            EXPECT_EQ(shi.ColIndex(over), expected(field)) << field.toStdString();
        }
    }
}

TEST(RecordColumns, KeysOutOfRange)
{
    ReportedNames reported;
    ClsTKen ken;
    ken.Clear();
    // The first two keys are names, the other three numbers, which matters for the reports counted
    // at the end.
    for (const Variant& key : {Variant("f_name"), Variant("NO_SUCH"), Variant(0), Variant(4), Variant(-2)}) {
        ken.COLDATA(key, "x"); // ignored silently
        EXPECT_FALSE(ken.CheckIndex(key));
        EXPECT_EQ(ken.ColTypeDB(key), dao::FieldType::None);
        EXPECT_EQ(errorOf([&] { RecordAccess::Value(ken, key); }), VbError::SubscriptOutOfRange);
        EXPECT_EQ(errorOf([&] { ken.ColTitle(key); }), VbError::SubscriptOutOfRange);
        EXPECT_EQ(errorOf([&] { ken.FieldDBLength(key); }), VbError::SubscriptOutOfRange);
    }
    EXPECT_EQ(errorOf([&] { ken.ColName(4); }), VbError::SubscriptOutOfRange);
    // The ignored writes must not have landed in a neighbouring column: the first and last still
    // hold what Clear put there.
    EXPECT_EQ(RecordAccess::Value(ken, 1), Variant(std::int16_t(0)));
    EXPECT_EQ(RecordAccess::Value(ken, 3), Variant(QString()));
    // Each use of a name the table lacks is reported (a number out of range is not a name);
    // CheckIndex and ColTypeDB only ask.
    const QStringList names{"T_KEN has no column \"f_name\"", "T_KEN has no column \"NO_SUCH\""};
    // Each name is reported four times, once each by COLDATA, Value, ColTitle and FieldDBLength.
    EXPECT_EQ(reported.list(), (QStringList{names[0], names[0], names[0], names[0], names[1], names[1], names[1], names[1]}));
}

TEST(RecordColumns, MisspeltNameFailsUnderTest)
{
    ClsTKen ken;
    ken.Clear();
    EXPECT_NONFATAL_FAILURE(ken.COLDATA("F_NAMAE", "北海道"), "T_KEN has no column \"F_NAMAE\"");
    // Reading an unknown name also raises an error. errorOf catches it, so the reported name is
    // the one failure left for the macro to find.
    EXPECT_NONFATAL_FAILURE(errorOf([&] { RecordAccess::Value(ken, "F_NAMAE"); }), "T_KEN has no column \"F_NAMAE\"");
    EXPECT_EQ(RecordAccess::Value(ken, "F_NAME"), Variant(QString())); // the program's outcome is kept: nothing written
}

TEST(RecordColumns, FreshObjectIsEmptyAndClearSetsZerosByType)
{
    ClsTVer ver;
    // Before Clear the columns are Empty, which is neither 0 nor empty text, and the object
    // already counts as changed.
    for (qint32 i = 1; i <= ver.ItemCount(); ++i)
        EXPECT_TRUE(RecordAccess::Value(ver, i).isEmpty());
    EXPECT_TRUE(ver.DirtyEvent());
    // Null is put in first to show that Clear replaces it with empty text.
    ver.COLDATA("F_APPNAME", Variant::null());
    ver.Clear();
    EXPECT_EQ(RecordAccess::Value(ver, 1), Variant(std::int16_t(0)));
    EXPECT_EQ(RecordAccess::Value(ver, 4), Variant(std::int16_t(0)));
    EXPECT_EQ(RecordAccess::Value(ver, 5), Variant(QString()));
}

TEST(RecordColumns, CopyByNumberAndByFieldName)
{
    ClsTKen ken;
    ken.COLDATA(1, 7);
    ken.COLDATA(2, 13);
    ken.COLDATA(3, "東京都");

    ClsTShi shi;
    shi.Clear();
    shi.COLDATA("F_PARENT_CODE", 99);
    // Lowered on purpose: the copy writes several columns, and the flag must still be false
    // afterwards.
    shi.DirtyEvent(false);
    // Columns are matched by name here. Column 2 is F_DISPCODE in ClsTKen but F_PARENT_CODE in
    // ClsTShi, so a copy by number would overwrite the 99 with 13.
    shi.CopyDataETC(ken);
    EXPECT_EQ(RecordAccess::Value(shi, "F_CODE"), Variant(7));
    EXPECT_EQ(RecordAccess::Value(shi, "F_DISPCODE"), Variant(13));
    EXPECT_EQ(RecordAccess::Value(shi, "F_NAME"), Variant("東京都"));
    EXPECT_EQ(RecordAccess::Value(shi, "F_PARENT_CODE"), Variant(99)); // no such field in the source
    EXPECT_EQ(RecordAccess::Value(shi, "F_PRINT_NAME"), Variant(QString()));
    EXPECT_FALSE(shi.DirtyEvent()); // restored as it was

    ClsTKen copy;
    copy.CopyData(ken);
    for (qint32 i = 1; i <= 3; ++i)
        EXPECT_EQ(RecordAccess::Value(copy, i), RecordAccess::Value(ken, i));
    EXPECT_TRUE(copy.DirtyEvent());
}

TEST_F(MasterDb, RowTransferAppliesNullRulesAndSkipsRefusedValues)
{
    ClsTKen ken;
    createTableOf(*db, ken);
    db->execute("INSERT INTO T_KEN (F_CODE, F_DISPCODE, F_NAME) VALUES (1, NULL, NULL)");

    auto rs = db->openSnapshot("SELECT * FROM T_KEN");
    // A database Null does not reach the object: a number column becomes 0 and a text column empty
    // text.
    ken.RsToObj(*rs);
    EXPECT_EQ(RecordAccess::Value(ken, "F_DISPCODE"), Variant(std::int16_t(0)));
    EXPECT_EQ(RecordAccess::Value(ken, "F_NAME"), Variant(QString()));

    // A recordset without a field leaves that column as it was.
    ken.COLDATA("F_DISPCODE", 55);
    auto partial = db->openSnapshot("SELECT F_CODE, F_NAME FROM T_KEN");
    ken.RsToObj(*partial);
    EXPECT_EQ(RecordAccess::Value(ken, "F_DISPCODE"), Variant(55));

    // Writing: "" into a Long gives 0, Null into a String gives "", a refused value is skipped.
    ken.COLDATA("F_CODE", 2);
    ken.COLDATA("F_DISPCODE", "");
    ken.COLDATA("F_NAME", Variant::null());
    auto table = db->openTable("T_KEN");
    // ObjToRs fills the row that addNew began, and update stores it, so the three calls belong
    // together in this order.
    table->addNew();
    ken.ObjToRs(*table);
    table->update();
    auto back = db->openSnapshot("SELECT * FROM T_KEN WHERE F_CODE = 2");
    EXPECT_EQ(RecordAccess::Field(*back, "F_DISPCODE"), Variant(0));
    EXPECT_EQ(RecordAccess::Field(*back, "F_NAME"), Variant(QString()));

    ken.COLDATA("F_CODE", 3);
    ken.COLDATA("F_DISPCODE", 5);
    // One character more than the 255 the field takes. The refusal must cost that field alone, so
    // the row is still stored with 5 in F_DISPCODE.
    ken.COLDATA("F_NAME", QString(256, QLatin1Char('x'))); // longer than the field
    table->addNew();
    ken.ObjToRs(*table);
    table->update();
    auto refused = db->openSnapshot("SELECT * FROM T_KEN WHERE F_CODE = 3");
    ASSERT_FALSE(refused->eof());
    EXPECT_EQ(RecordAccess::Field(*refused, "F_DISPCODE"), Variant(5));
    EXPECT_TRUE(RecordAccess::Field(*refused, "F_NAME").isNull()); // the refused text left the new row's Null
}

TEST_F(MasterDb, RowTransferFollowsEachRecordsetsPlacesOfFields)
{
    ClsTKen ken;
    createTableOf(*db, ken);
    db->execute("INSERT INTO T_KEN (F_CODE, F_DISPCODE, F_NAME) VALUES (7, 70, '青森県')");
    struct Case {
        const char* sql;
        Variant code, dispCode, name; // after a clear: fields the statement lacks stay 0 or ""
    };
    // Fields are matched by the names that the statement gives them. The last case swaps two
    // names, so F_CODE receives 70 and F_DISPCODE 7, and a place remembered from an earlier
    // statement would show up as a wrong value.
    const Case cases[] = {
        {"SELECT * FROM T_KEN", 7, 70, "青森県"},
        {"SELECT F_NAME, F_DISPCODE, F_CODE FROM T_KEN", 7, 70, "青森県"},
        {"SELECT F_NAME, F_CODE FROM T_KEN", 7, std::int16_t(0), "青森県"},
        {"SELECT F_DISPCODE AS F_CODE, F_CODE AS F_DISPCODE FROM T_KEN", 70, 7, QString()},
    };
    for (int round = 0; round < 2; ++round) { // the second round reuses what the first worked out
        for (const Case& c : cases) {
            // Without this, a value left from the case before could pass for one that was read.
            ken.Clear();
            auto rs = db->openSnapshot(c.sql);
            ken.RsToObj(*rs);
            EXPECT_EQ(RecordAccess::Value(ken, "F_CODE"), c.code) << c.sql;
            EXPECT_EQ(RecordAccess::Value(ken, "F_DISPCODE"), c.dispCode) << c.sql;
            EXPECT_EQ(RecordAccess::Value(ken, "F_NAME"), c.name) << c.sql;
        }
    }
}

TEST_F(MasterDb, VersionRowReadAndUpdateByPrimaryKey)
{
    ClsTVer ver;
    createTableOf(*db, ver);
    // The key must be set first, because ReadPrimary and UpdateRec look for the row by the value
    // held in the object.
    ver.COLDATA("F_CODE", 1);
    EXPECT_FALSE(ver.ReadPrimary(*db));
    EXPECT_TRUE(RecordAccess::Value(ver, "F_APPNAME").isEmpty()); // unchanged
    EXPECT_FALSE(ver.UpdateRec(*db));                // no row, nothing written

    db->execute("INSERT INTO T_VER (F_CODE, F_MAJOR, F_MINOR, F_REVISION, F_APPNAME) VALUES (1, 2025, 1, 1, 'VALMORA_V7')");
    ASSERT_TRUE(ver.ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(ver, "F_APPNAME"), Variant("VALMORA_V7"));
    ver.COLDATA("F_MINOR", 7);
    ver.COLDATA("F_APPNAME", "it's quoted"); // a quote in a value is bound, not pasted
    ASSERT_TRUE(ver.UpdateRec(*db));
    // Reads through a new object, so the values have to come from the table and not from what ver
    // still holds.
    ClsTVer again;
    again.COLDATA("F_CODE", 1);
    ASSERT_TRUE(again.ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(again, "F_MINOR"), Variant(7));
    EXPECT_EQ(RecordAccess::Value(again, "F_APPNAME"), Variant("it's quoted"));
}

TEST_F(MasterDb, SynchroTableAddsMissingColumnsAndNeverChangesOthers)
{
    const auto field = [](const char* name, dao::FieldType type, int size = 0) {
        dao::FieldDef f;
        f.name = name;
        f.type = type;
        f.size = size;
        return f;
    };
    // F_NAME of another type than the class's, and a field the class does not know
    db->createTable("T_KEN", {field("F_CODE", dao::FieldType::Long), field("F_NAME", dao::FieldType::Long),
                              field("F_OLD", dao::FieldType::Text, 10)});

    ClsTKen ken;
    ASSERT_TRUE(ken.SynchroTable(*db));
    const auto fields = db->fields("T_KEN");
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[1].name, "F_NAME");
    EXPECT_EQ(fields[1].type, dao::FieldType::Long);
    EXPECT_EQ(fields[2].name, "F_OLD");
    // The missing column goes to the end of the table although it is the second in the class. From
    // then on the places in table and class differ, and row transfer depends on field names.
    EXPECT_EQ(fields[3].name, "F_DISPCODE");
    EXPECT_EQ(fields[3].type, dao::FieldType::Long);
    EXPECT_EQ(fields[3].defaultValue, "0");

    ASSERT_TRUE(ken.SynchroTable(*db)); // a second run adds nothing
    EXPECT_EQ(db->fields("T_KEN").size(), 4);
}

TEST_F(MasterDb, SynchroTableReportsAMissingTable)
{
    ScriptedMessages boxes;
    // One answer is queued because the missing table is reported in one box.
    boxes.answer(MessageAnswer::Ok);
    ClsTKen ken;
    EXPECT_FALSE(ken.SynchroTable(*db));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "原因不明ｴﾗｰ");
    EXPECT_FALSE(db->hasTable("T_KEN")); // no table is created
}

TEST_F(MasterDb, TableFromRecordClassReadsBackThroughTheCommandLineTool)
{
    createTableOf(*db, ClsTVer());
    createTableOf(*db, ClsTShi());
    // Closed first, so that the separate process reads a finished file.
    db->close();
    QProcess sqlite;
    // Needs the sqlite3 program on the search path. It prints one line per column with table,
    // column, type, default and not-null flag, then one line per index.
    sqlite.start("sqlite3", {dir.file("Mst.MDB"), "SELECT m.name, p.name, p.type, p.dflt_value, p.[notnull] "
                                                  "FROM sqlite_master m, pragma_table_info(m.name) p "
                                                  "WHERE m.type = 'table' ORDER BY m.name, p.cid;"
                                                  "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' "
                                                  "ORDER BY tbl_name;"});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    const QString out = QString::fromUtf8(sqlite.readAllStandardOutput());
    // Read T_VER|F_CODE|INT|0|1 as default 0 and not null. Text columns have no default, which
    // leaves an empty place between the bars.
    const QStringList expected = {
        "T_SHI|F_CODE|INT|0|1",           "T_SHI|F_PARENT_CODE|INT|0|0",  "T_SHI|F_DISPCODE|INT|0|0",
        "T_SHI|F_NAME|VARCHAR(255)||0",   "T_SHI|F_PRINT_NAME|VARCHAR(255)||0",
        "T_SHI|F_HYOJUN_NAME|VARCHAR(255)||0", "T_SHI|F_KIJUN_NAME|VARCHAR(255)||0",
        "T_VER|F_CODE|INT|0|1",           "T_VER|F_MAJOR|INT|0|0",        "T_VER|F_MINOR|INT|0|0",
        "T_VER|F_REVISION|INT|0|0",       "T_VER|F_APPNAME|VARCHAR(40)||0",
    };
    QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    // Two lines more than the columns are needed for the indexes, and the assertion stops the test
    // before the reads below could run past the end of the list.
    ASSERT_GE(lines.size(), expected.size() + 2) << out.toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]);
    // Index lines are sorted by table, so the one for T_SHI comes directly after the columns and
    // the one for T_VER follows it.
    EXPECT_TRUE(lines[expected.size()].endsWith("|T_SHI") && lines[expected.size()].contains("PrimaryKey"));
    EXPECT_TRUE(lines[expected.size() + 1].endsWith("|T_VER") && lines[expected.size() + 1].contains("PrimaryKey"));
}
