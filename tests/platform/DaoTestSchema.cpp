// Tables, fields and indexes as declared and read back (also by the sqlite3 tool);
// transactions; compaction.
#include "DaoTestSupport.h"
#include "records/RecordAccess.h"

#include <QFileInfo>
#include <QProcess>

using namespace daotest;

namespace {
// Runs one command or SQL text in the sqlite3 program, a separate process that reaches the file
// through its own connection. What it prints is returned as text. A failure comes back as text
// starting with "failed: ", so a comparison with the expected output, even with an empty one,
// fails and shows the tool's message.
QString sqlite3Tool(const QString& path, const QString& command)
{
    QProcess tool;
    tool.start("sqlite3", {"-batch", path, command});
    // waitForFinished() is also false when the program could not be started; a missing tool then
    // takes this path too.
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return QString("failed: ") + QString::fromUtf8(tool.readAllStandardError());
    return QString::fromUtf8(tool.readAllStandardOutput());
}
}

using DaoSchema = DaoTest;

TEST_F(DaoSchema, FieldsAndIndexesReadBackAsDeclared)
{
    db->createIndex("T_ALL", {"ByText", {"F_TEXT", "F_LONG"}, false, false, false});
    const QList<FieldDef> declared = allTypes();
    const QList<FieldDef> read = db->fields("T_ALL");
    // Stops here on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(read.size(), declared.size());
    for (int i = 0; i < read.size(); ++i) {
        const FieldDef& d = declared[i];
        const FieldDef& r = read[i];
        EXPECT_EQ(r.name, d.name);
        EXPECT_EQ(r.type, d.type) << d.name.toStdString();
        EXPECT_EQ(r.size, d.size) << d.name.toStdString();
        EXPECT_EQ(r.allowZeroLength, d.allowZeroLength) << d.name.toStdString();
        EXPECT_EQ(r.defaultValue, d.defaultValue) << d.name.toStdString();
        // The expected value comes from the field's name, not from its declaration: the primary
        // key makes its field required.
        EXPECT_EQ(r.required, d.name == "F_CODE") << d.name.toStdString();   // the primary key's field
    }
    // The lower-case name finds T_ALL, so the lookup ignores case. ByText is expected second
    // although it sorts before PrimaryKey by name.
    const QList<IndexDef> indexes = db->indexes("t_all");
    ASSERT_EQ(indexes.size(), 2);
    EXPECT_EQ(indexes[0].name, "PrimaryKey");
    EXPECT_EQ(indexes[0].fields, QStringList{"F_CODE"});
    EXPECT_TRUE(indexes[0].primary && indexes[0].unique && indexes[0].required);
    EXPECT_EQ(indexes[1].name, "ByText");
    EXPECT_EQ(indexes[1].fields, (QStringList{"F_TEXT", "F_LONG"}));
    EXPECT_FALSE(indexes[1].primary || indexes[1].unique || indexes[1].required);
    EXPECT_EQ(errorOf([&] { db->fields("T_NONE"); }), DaoError::ItemNotFound);
}

TEST_F(DaoSchema, TheSqlite3ToolSeesTheDeclaredTypes)
{
    db->createTable("T_KEN", {field("F_CODE", FieldType::Long, 0, "0"), field("F_NAME", FieldType::Text, 255)},
                    {primaryKey()});
    db->close();
    const QString schema = sqlite3Tool(path, ".schema T_ALL");
    // The comma right after some types is part of the check: with "\"F_BYTE\" TINYINT," a DEFAULT
    // or NOT NULL clause on that column would fail the test.
    for (const char* part : {"\"F_CODE\" INT NOT NULL DEFAULT 0", "\"F_BOOL\" BIT,", "\"F_BYTE\" TINYINT,",
                             "\"F_INT\" SMALLINT DEFAULT 0", "\"F_CUR\" MONEY DEFAULT 0", "\"F_SNG\" FLOAT4 DEFAULT 0",
                             "\"F_DBL\" DOUBLE DEFAULT 0", "\"F_DATE\" DATETIME,", "\"F_TEXT\" VARCHAR(10),",
                             "\"F_MEMO\" LONGTEXT,", "\"F_HY-PHEN\" VARCHAR(20) DEFAULT 'none'",
                             "CREATE UNIQUE INDEX \"T_ALL_PrimaryKey\" ON \"T_ALL\" (\"F_CODE\")"})
        EXPECT_TRUE(schema.contains(part)) << part << "\n" << schema.toStdString();
    // cid|name|type|notnull|dflt_value|pk
    const QString info = sqlite3Tool(path, "PRAGMA table_info(T_KEN)");
    // F_CODE has notnull 1 but pk 0, because the primary key is kept as a unique index and not as
    // a PRIMARY KEY clause. The empty place in F_NAME's row means that it has no default.
    EXPECT_EQ(info, "0|F_CODE|INT|1|0|0\n1|F_NAME|VARCHAR(255)|0||0\n");
    // Both tables have an index called PrimaryKey, but SQLite index names are unique in the whole
    // database, so the stored names carry the table's name in front.
    EXPECT_EQ(sqlite3Tool(path, "SELECT name FROM sqlite_schema WHERE type = 'index' ORDER BY name"),
              "T_ALL_PrimaryKey\nT_KEN_PrimaryKey\n");
}

TEST_F(DaoSchema, TablesAndFieldsAreAdded)
{
    db->createTable("T_B", {field("F_CODE", FieldType::Long, 0, "0")});
    EXPECT_EQ(db->tableNames(), (QStringList{"T_ALL", "T_B"}));
    EXPECT_TRUE(db->hasTable("t_b"));
    EXPECT_FALSE(db->hasTable("T_C"));
    EXPECT_EQ(errorOf([&] { db->createTable("t_b", {field("A", FieldType::Long)}); }), DaoError::TableExists);
    EXPECT_EQ(errorOf([&] { db->appendField("T_C", field("A", FieldType::Long)); }), DaoError::ItemNotFound);

    // A failing table creation leaves nothing behind (the index names an unknown field).
    EXPECT_NE(errorOf([&] { db->createTable("T_C", {field("A", FieldType::Long)}, {primaryKey("F_NONE")}); }), 0);
    // The table and its indexes are created together or not at all.
    EXPECT_FALSE(db->hasTable("T_C"));

    // The row and the recordset must exist before the field is appended; the checks below read
    // both afterwards.
    addRow(1);
    auto open = db->openTable("T_ALL");
    db->appendField("T_ALL", field("F_NEW", FieldType::Currency, 0, "1.5"));
    const FieldDef added = db->fields("T_ALL").last();
    EXPECT_EQ(added.name, "F_NEW");
    EXPECT_EQ(added.type, FieldType::Currency);
    EXPECT_EQ(added.defaultValue, "1.5");
    // Currency counts in ten-thousandths: 1.5 * 10000 = 15000.
    EXPECT_EQ(valueOf(1, "F_NEW"), Variant(Currency::fromRaw(15000)));   // existing rows get the default
    EXPECT_EQ(RecordAccess::Field(*open, "F_CODE"), Variant(1));   // a recordset opened before still reads

    // Schema changes made with plain SQL, or through another connection, are seen as well.
    db->execute("ALTER TABLE T_ALL ADD COLUMN F_SQL INT");
    EXPECT_TRUE(db->openTable("T_ALL")->hasField("F_SQL"));
    // A column declared as INT in plain SQL reads back as Long, the type that createTable writes
    // as INT.
    EXPECT_EQ(db->fields("T_ALL").last().type, FieldType::Long);
    Database::open(path)->appendField("T_ALL", field("F_OTHER", FieldType::Memo));
    // Without a default the existing row reads Null. A missing row gives Empty instead, as the
    // transaction test below relies on.
    EXPECT_EQ(valueOf(1, "F_OTHER"), Variant::null());
}

TEST_F(DaoSchema, AnotherConnectionsChangesAreSeen)
{
    addRow(1);
    // What this connection read before: a key read's statement, the table's columns.
    ASSERT_EQ(valueOf(1, "F_CODE"), Variant(1));
    ASSERT_FALSE(db->openTable("T_ALL")->hasField("F_ELSE"));

    // The tool prints nothing when ALTER succeeds, hence the comparison with an empty text.
    ASSERT_EQ(sqlite3Tool(path, "ALTER TABLE T_ALL ADD COLUMN F_ELSE INT DEFAULT 7"), "");
    EXPECT_EQ(valueOf(1, "F_ELSE"), Variant(7));
    EXPECT_TRUE(db->openTable("T_ALL")->hasField("F_ELSE"));
    EXPECT_EQ(db->fields("T_ALL").last().name, "F_ELSE");

    // Inside a transaction: a change made before it began.
    ASSERT_EQ(sqlite3Tool(path, "ALTER TABLE T_ALL ADD COLUMN F_MORE INT DEFAULT 8"), "");
    {
        // Nothing is read between the tool's change and this point, so the transaction itself has
        // to notice the new column. It only reads, so ending without a commit loses nothing.
        Transaction tx(*db);
        EXPECT_TRUE(db->openTable("T_ALL")->hasField("F_MORE"));
        EXPECT_EQ(valueOf(1, "F_MORE"), Variant(8));
    }

    ASSERT_EQ(sqlite3Tool(path, "DROP TABLE T_ALL"), "");
    // Reading from a dropped table gives TableNotFound, whereas fields() and appendField() report
    // ItemNotFound for an unknown table.
    EXPECT_EQ(errorOf([&] { valueOf(1, "F_CODE"); }), DaoError::TableNotFound);
    EXPECT_EQ(errorOf([&] { db->openTable("T_ALL"); }), DaoError::TableNotFound);
    EXPECT_FALSE(db->hasTable("T_ALL"));
}

// Callers keep their statement texts and pass the same ones again: each text keeps its own
// statement, and a change of the schema between two uses is still seen.
TEST_F(DaoSchema, KeptStatementTextsKeepTheirStatements)
{
    addRow(1);
    addRow(2);
    const QString byCode = QString::fromLatin1("SELECT * FROM T_ALL WHERE F_CODE = ?1");
    const QString count = QString::fromLatin1("SELECT COUNT(*) AS N FROM T_ALL WHERE F_CODE >= ?1");
    // The second round meets statements that have already run. Asking for 2 and then 1 with the
    // same text shows that each use binds its own value and starts from the first row.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(RecordAccess::Field(*(db->openSnapshot(byCode, {Variant(2)})), "F_CODE"), Variant(2));
        EXPECT_EQ(RecordAccess::Field(*(db->openSnapshot(byCode, {Variant(1)})), "F_CODE"), Variant(1));
        EXPECT_EQ(RecordAccess::Field(*(db->openSnapshot(count, {Variant(1)})), "N").toLong(), 2);
    }
    ASSERT_EQ(sqlite3Tool(path, "ALTER TABLE T_ALL ADD COLUMN F_ELSE INT DEFAULT 7"), "");
    // The star has to take in the new column although this text ran before the change. The tool
    // makes the first change, this connection the second.
    EXPECT_EQ(RecordAccess::Field(*(db->openSnapshot(byCode, {Variant(1)})), "F_ELSE"), Variant(7));
    db->execute("ALTER TABLE T_ALL ADD COLUMN F_SQL INT DEFAULT 9");
    EXPECT_EQ(RecordAccess::Field(*(db->openSnapshot(byCode, {Variant(1)})), "F_SQL"), Variant(9));
    EXPECT_EQ(RecordAccess::Field(*(db->openSnapshot(count, {Variant(2)})), "N").toLong(), 1);
}

TEST_F(DaoSchema, TransactionsRollBackAndNest)
{
    db->beginTrans();
    addRow(1);
    db->rollback();
    EXPECT_TRUE(valueOf(1, "F_CODE").isEmpty());

    // Rows 2 and 4 remain: row 3 goes with its inner level, row 4 passes to the outer level at the
    // first commit and is stored by the second.
    db->beginTrans();
    addRow(2);
    db->beginTrans();
    addRow(3);
    db->rollback();   // undoes only the inner part
    db->beginTrans();
    addRow(4);
    db->commitTrans();
    db->commitTrans();
    EXPECT_EQ(db->openTable("T_ALL")->recordCount(), 2);
    EXPECT_TRUE(valueOf(3, "F_CODE").isEmpty());

    {
        // A guard that leaves its scope without commit() rolls back, so row 5 is gone; row 6 below
        // is committed and stays.
        Transaction t(*db);
        addRow(5);
    }
    EXPECT_TRUE(valueOf(5, "F_CODE").isEmpty());
    {
        Transaction t(*db);
        addRow(6);
        t.commit();
    }
    EXPECT_EQ(valueOf(6, "F_CODE"), Variant(6));
    // Each level begun above has ended, so there is nothing left to commit or roll back.
    EXPECT_EQ(errorOf([&] { db->commitTrans(); }), DaoError::NoTransaction);
    EXPECT_EQ(errorOf([&] { db->rollback(); }), DaoError::NoTransaction);

    db->beginTrans();
    addRow(7);
    db->close();   // closing rolls back what is open
    db = Database::open(path);
    EXPECT_TRUE(valueOf(7, "F_CODE").isEmpty());
}

TEST_F(DaoSchema, CompactWritesASmallerValidCopy)
{
    db->beginTrans();
    // About 500 * 1000 characters of memo text make the file large; the delete below leaves a
    // single row of it.
    for (int code = 1; code <= 500; ++code)
        addRow(code, {{"F_MEMO", QString(1000, 'm')}});
    db->commitTrans();
    db->execute("DELETE FROM T_ALL WHERE F_CODE > 1");

    const QString copy = dir.file("Test.000");
    // The source is still open through db, so compacting is refused, and no partial copy may be
    // left behind.
    EXPECT_EQ(errorOf([&] { Database::compact(path, copy); }), DaoError::FileInUse);
    EXPECT_FALSE(QFileInfo::exists(copy));
    db->close();

    Database::compact(path, copy);
    // Ten times the copy must still be smaller than the source, which keeps its size after the
    // delete.
    EXPECT_LT(QFileInfo(copy).size() * 10, QFileInfo(path).size());
    // An existing target is refused, not overwritten.
    EXPECT_EQ(errorOf([&] { Database::compact(path, copy); }), DaoError::DatabaseExists);
    auto compacted = Database::open(copy);
    EXPECT_EQ(compacted->indexes("T_ALL").size(), 1);
    auto rs = compacted->openTable("T_ALL");
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(RecordAccess::Field(*rs, "F_MEMO"), Variant(QString(1000, 'm')));
    // Only the handle opened here is listed: db was closed, and compact() leaves none of its own
    // open.
    EXPECT_TRUE(Database::openDatabases() == QList<DatabasePtr>{compacted});
}
