/*
 * Creates tables and databases through the MduStartUp functions in temporary folders and checks
 * what ends up in the files. The expected layout is not typed out here: a record object built from
 * the table's name supplies the columns, and each field, default and index of the new table is
 * compared with it. The remaining tests cover the version row, a table that already exists, a
 * database that is closed, and paths where no file can be made. Content is read back through the
 * open database, or by path after it is closed or released.
 */
#include "records/ClsTBunsho.h"
#include "shell/MduStartUpDB.h"
#include "shell/MduStartUpTables.h"
#include "ShellTestSupport.h"

#include <QDir>
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// CreateDB shows this when the path is already a file; the other bad paths in its test share one
// different text.
const QString kExists = u"指定ファイルは既に存在します。"_s;

// A record object of the table's column list, whatever class the program gives it.
struct ColumnsOf : RecordBase {
    // The table name alone picks the columns, so one type serves all the table lists.
    explicit ColumnsOf(const QString& table) : RecordBase(table) {}
};

// The tables looked up by more than their code, with the columns of that lookup's index: a case
// by its number, a factor row by its entry, condition and item.
const QHash<QString, QStringList> lookupIndexes = [] {
    // Column order matters: these lists are compared as they stand with the fields of the index.
    const QStringList caseNumber = {u"F_NUMBER1"_s, u"F_NUMBER2"_s, u"F_NUMBER3"_s, u"F_JITEN"_s};
    const QStringList entryItem = {u"F_PARENT_CODE"_s, u"F_JYOKEN_NAME"_s, u"F_KOMOKU_NAME"_s};
    QHash<QString, QStringList> indexes;
    for (const QString& table : {u"T_KOUJI"_s, u"T_KIJUN"_s, u"T_TORIJIREI"_s, u"T_SHUEKI"_s})
        indexes.insert(table, caseNumber);
    for (const QString& table : {u"T_KOUJI_HYOJUN"_s, u"T_KIJUN_HYOJUN"_s, u"T_TORIJIREI_HYOJUN"_s, u"T_SHUEKI_HYOJUN"_s,
                                 u"T_JYOKYO_HYOJUN"_s, u"T_JYOKYO_CHIIKI"_s, u"T_RUIJI_HYOJUN"_s, u"T_RUIJI_CHIIKI"_s,
                                 u"T_TAISHO_HYOJUN"_s})
        indexes.insert(table, entryItem);
    return indexes;
}();

// Each table of the list, made by its creator, against the column list of its name, with its
// primary index and its lookup's index.
void expectTablesMatchColumnLists(const QStringList& tables)
{
    TempDir dir;
    auto db = dao::Database::create(dir.file(u"x.MDB"_s));
    for (const QString& table : tables) {
        // A failed ASSERT returns from this helper only, so the remaining tables of this list are
        // skipped while the calling test goes on to its next list.
        ASSERT_TRUE(MduStartUp::CreateTable(*db, table)) << table.toStdString();
        const ColumnsOf record(table);
        const QList<dao::FieldDef> fields = db->fields(table);
        // The loop below indexes fields by the record's count, so a difference must stop here
        // rather than run past the end of the list.
        ASSERT_EQ(fields.size(), record.ItemCount()) << table.toStdString();
        // Record columns count from 1 and the field list from 0, so column 1 is fields[0].
        for (qint32 i = 1; i <= record.ItemCount(); ++i) {
            const dao::FieldDef& f = fields[i - 1];
            const dao::FieldType code = record.ColTypeDB(i);
            SCOPED_TRACE(table.toStdString() + "." + f.name.toStdString());
            EXPECT_EQ(f.name, record.ColName(i));
            EXPECT_EQ(f.type, code);
            // Only text columns carry a size; the others are expected to report 0.
            EXPECT_EQ(f.size, code == dao::FieldType::Text ? record.FieldDBLength(i) : 0);
            // This relies on the order of the FieldType enumerators: a type from Integer to Double
            // must default to 0, a type outside that range to nothing.
            const bool number = code >= dao::FieldType::Integer && code <= dao::FieldType::Double;
            EXPECT_EQ(f.defaultValue, number ? u"0"_s : QString());
        }
        const auto indexes = db->indexes(table);
        // contains() adds 0 or 1: T_KOUJI must have two indexes, a table not in lookupIndexes just
        // the primary one. This also guards the access to indexes[1].
        ASSERT_EQ(indexes.size(), 1 + qsizetype(lookupIndexes.contains(table)));
        EXPECT_EQ(indexes[0].name, u"PrimaryKey"_s);
        EXPECT_TRUE(indexes[0].primary && indexes[0].required);
        EXPECT_EQ(indexes[0].fields, QStringList{u"F_CODE"_s});
        if (lookupIndexes.contains(table)) {
            // Several rows may share the same lookup columns, so this index must accept
            // duplicates.
            EXPECT_FALSE(indexes[1].unique);
            EXPECT_EQ(indexes[1].fields, lookupIndexes.value(table));
        }
    }
}

} // namespace

TEST_F(ShellTest, EveryCreatorMakesTheTableOfItsClass)
{
    for (const QStringList& tables : {MduStartUp::MstTables(), MduStartUp::HijunTables(), MduStartUp::HikakuTables(),
                                      MduStartUp::TerrionTables()})
        expectTablesMatchColumnLists(tables);
}

TEST_F(ShellTest, VersionTableGetsOneRowOfTheRunningProgram)
{
    TempDir dir;
    const QString path = dir.file(u"v.MDB"_s);
    {
        // The block releases the database before the checks below read the file by its path.
        auto db = dao::Database::create(path);
        ASSERT_TRUE(MduStartUp::CreateTable(*db, u"T_VER"_s));
        // the text column of 40 characters takes the empty text
        db->execute(u"UPDATE T_VER SET F_APPNAME = ''"_s);
        // The row now differs from the running program's, so the expected text below proves a
        // rewrite, and its single entry proves that no second row was added.
        db->execute(u"UPDATE T_VER SET F_MAJOR = 1"_s);
        ASSERT_TRUE(MduStartUp::WriteVersionRow(*db)); // the row is found again and rewritten
    }
    EXPECT_EQ(versionRows(path), QStringList{u"1|2025|1|1|VALMORA_V7"_s});
    EXPECT_EQ(sqlite3(path, u"SELECT type FROM pragma_table_info('T_VER') WHERE name = 'F_APPNAME'"_s),
              QStringList{u"VARCHAR(40)"_s});
}

TEST_F(ShellTest, CreatorOfAnExistingTableFailsAndLeavesItAlone)
{
    TempDir dir;
    const QString path = dir.file(u"Mst.MDB"_s);
    auto db = dao::Database::create(path);
    // The old table is built without F_SEQ, so a creator that replaced or completed it would show
    // in the column list below.
    createOldTable(*db, ClsTBunsho(), {u"F_SEQ"_s});
    db->execute(u"INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_BUNSHO) VALUES (1, 2, 'ある文章')"_s);
    EXPECT_FALSE(MduStartUp::CreateTable(*db, u"T_BUNSHO"_s));
    db->close();
    EXPECT_EQ(columnsOf(path, u"T_BUNSHO"_s), (QStringList{u"F_CODE"_s, u"F_DATA_KBN"_s, u"F_BUNSHO"_s}));
    EXPECT_EQ(sqlite3(path, u"SELECT * FROM T_BUNSHO"_s), QStringList{u"1|2|ある文章"_s});
}

TEST_F(ShellTest, OnlyTheCreatorOfPublishedPriceRowsReportsItsError)
{
    TempDir dir;
    auto db = dao::Database::create(dir.file(u"Hikaku.MDB"_s));
    db->close(); // every use now raises
    ScriptedMessages boxes;
    // This creator reports its failure by the return value alone, with no box shown.
    EXPECT_FALSE(MduStartUp::CreateTable(*db, u"T_KIJUN_HYOJUN"_s));
    EXPECT_TRUE(boxes.shown().isEmpty());
    boxes.answer(MessageAnswer::Ok);
    EXPECT_FALSE(MduStartUp::CreateTable(*db, u"T_KOUJI_HYOJUN"_s));
    ASSERT_EQ(boxes.shown().size(), 1);
    // Only the start is compared, as the text may go on after it.
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(u"原因不明のｴﾗｰが発生しました。"_s));
}

TEST_F(ShellTest, CreateDBShowsTheMessageOfItsFailure)
{
    TempDir dir;
    const QString existing = dir.write(u"Old.MDB"_s, "x");
    struct Case {
        QString path;
        QString text;
    };
    // In order: a file that exists, a folder that does not, a file used as if it were a folder,
    // and a path with no file name after the slash.
    const Case cases[] = {
        {existing, kExists},
        {dir.file(u"missing/New.MDB"_s), u"ファイル名が不正です。"_s},
        {existing + u"/New.MDB"_s, u"ファイル名が不正です。"_s},
        {dir.path() + u"/"_s, u"ファイル名が不正です。"_s},
    };
    for (const Case& c : cases) {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        dao::DatabasePtr db;
        EXPECT_FALSE(MduStartUp::CreateDB(db, c.path)) << c.path.toStdString();
        EXPECT_FALSE(db);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, c.text);
        EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::None);
        EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::Ok);
    }
    // The refusals must neither touch the existing file nor leave a new one beside it.
    EXPECT_EQ(TempDir::read(existing), QByteArray("x"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Old.MDB"_s});
}
