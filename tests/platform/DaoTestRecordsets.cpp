// Table recordsets with seek, dynasets that edit and delete, snapshots of queries.
#include "DaoTestSupport.h"
#include "records/RecordAccess.h"

#include <functional>

using namespace daotest;

namespace {
// Exercises the recordset layer against a table of three rows: table recordsets ordered and
// searched by an index, dynasets that write, snapshots that only read, and the calls that read or
// insert rows without a recordset. The tests start from the rows the fixture adds and check
// refusals as error codes through errorOf. Stored results are mostly read back by another route,
// such as valueOf or a freshly opened recordset. codes() walks a recordset from its first row and
// leaves it past the last one, so a caller that needs a current row must move again.
QList<int> codes(Recordset& rs)
{
    QList<int> list;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        list.append(RecordAccess::Field(rs, "F_CODE").toLong());
    return list;
}
}

class DaoRecordsets : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        // The codes go in out of key order, so row order (5, 1, 2) and index order (1, 2, 5) can
        // be told apart, and the gap at 3 and 4 gives the seeks keys that fall between rows.
        // F_TEXT is derived from the code, "row 5" for 5, so a test can tell that a whole row was
        // reached.
        for (int code : {5, 1, 2})
            addRow(code, {{"F_TEXT", QString("row %1").arg(code)}});
    }
};

TEST_F(DaoRecordsets, TableGoesInRowOrderOrInIndexOrder)
{
    auto rs = db->openTable("T_ALL");
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(codes(*rs), (QList<int>{5, 1, 2}));
    rs->setIndex("PrimaryKey");
    EXPECT_EQ(codes(*rs), (QList<int>{1, 2, 5}));
    // codes() left the recordset past its last row; from there both a further move and a field
    // read are refused.
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), DaoError::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { RecordAccess::Field(*rs, "F_CODE"); }), DaoError::NoCurrentRecord);
}

TEST_F(DaoRecordsets, SeekFindsTheKeyOrReportsNoMatch)
{
    auto rs = db->openTable("T_ALL");
    // Key 1 exists, but without a current index there is no order to search in, which is an error
    // and not a failed match.
    EXPECT_EQ(errorOf([&] { rs->seek("=", 1); }), DaoError::NoCurrentIndex);
    EXPECT_EQ(errorOf([&] { rs->setIndex("Nope"); }), DaoError::NotAnIndex);
    rs->setIndex("PrimaryKey");

    struct Case {
        const char* comparison;
        Variant key;
        // Doubles as the expected F_CODE; 0 can stand for no match because no row has that code.
        int found;   // 0: no match
    };
    // The text "5" matches the numeric key 5, while "abc" and null simply match nothing. Between
    // keys, ">=" 3 lands on 5 and "<=" 4 on 2, the nearest row on the side asked for; "<" 1 and
    // ">" 5 run off either end.
    const Case cases[] = {
        {"=", 2, 2}, {"=", "5", 5}, {"=", 3, 0}, {"=", "abc", 0}, {"=", Variant::null(), 0},
        {">=", 3, 5}, {">", 2, 5}, {"<=", 4, 2}, {"<", 1, 0}, {">", 5, 0},
    };
    for (const Case& c : cases) {
        // One recordset serves all the cases, so a seek must also work from the position a failed
        // one left: ">=" 3 finds 5 straight after the null key matched nothing.
        rs->seek(c.comparison, c.key);
        EXPECT_EQ(rs->noMatch(), c.found == 0) << c.comparison << c.key.toString().toStdString();
        if (c.found) {
            EXPECT_EQ(RecordAccess::Field(*rs, "F_CODE"), Variant(c.found));
            EXPECT_EQ(RecordAccess::Field(*rs, "F_TEXT"), Variant(QString("row %1").arg(c.found)));
        } else {
            EXPECT_TRUE(rs->eof());
        }
    }
    // An unknown comparison is a bad argument, told apart from a key that is not there.
    EXPECT_EQ(errorOf([&] { rs->seek("<>", 1); }), DaoError::InvalidArgument);

    rs->seek("=", 1);
    rs->moveNext();   // on from the found row in index order
    EXPECT_EQ(RecordAccess::Field(*rs, "F_CODE"), Variant(2));
}

TEST_F(DaoRecordsets, TableEditsAndDeletesTheCurrentRow)
{
    auto rs = db->openTable("T_ALL");
    rs->setIndex("PrimaryKey");
    rs->seek("=", 2);
    rs->edit();
    rs->setField("F_TEXT", "changed");
    EXPECT_EQ(RecordAccess::Field(*rs, "F_TEXT"), Variant("changed"));   // the pending value
    rs->update();
    // After update the same row is still current; valueOf then checks the stored value as well.
    EXPECT_EQ(RecordAccess::Field(*rs, "F_TEXT"), Variant("changed"));
    EXPECT_EQ(valueOf(2, "F_TEXT"), Variant("changed"));

    // Deleting leaves the position on a gap: not at the end, yet with no row to read. moveNext
    // goes on from the old place of key 2, so it reaches 5 without skipping a row.
    rs->deleteCurrent();
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(errorOf([&] { RecordAccess::Field(*rs, "F_CODE"); }), DaoError::NoCurrentRecord);
    rs->moveNext();
    EXPECT_EQ(RecordAccess::Field(*rs, "F_CODE"), Variant(5));
    EXPECT_EQ(rs->recordCount(), 2);
}

TEST_F(DaoRecordsets, UpdateWithoutPendingRowAndDuplicateKeysAreRefused)
{
    auto rs = db->openTable("T_ALL");
    // Neither edit nor addNew has opened a pending row, so there is nothing to store and nowhere
    // to put a field.
    EXPECT_EQ(errorOf([&] { rs->update(); }), DaoError::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->setField("F_TEXT", "x"); }), DaoError::UpdateWithoutEdit);
    rs->addNew();
    rs->setField("F_CODE", 2);
    EXPECT_EQ(errorOf([&] { rs->update(); }), DaoError::DuplicateKey);
    rs->setField("F_CODE", 3);   // the pending row survives the refusal
    rs->update();
    EXPECT_EQ(valueOf(3, "F_CODE"), Variant(3));
    EXPECT_EQ(rs->recordCount(), 4);
    // A cancelled row is dropped before it reaches the table, so the count stays at the three
    // fixture rows plus code 3.
    rs->addNew();
    rs->cancelUpdate();
    EXPECT_EQ(rs->recordCount(), 4);
}

TEST_F(DaoRecordsets, DynasetEditsDeletesAndAddsAmongItsRows)
{
    // The parameter keeps codes 5 and 2 and leaves 1 out; descending order makes 5 the first
    // current row.
    auto rs = db->openDynaset("T_ALL", "F_CODE >= ?", {2}, "F_CODE DESC");
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(RecordAccess::Field(*rs, "F_CODE"), Variant(5));
    rs->edit();
    rs->setField("F_MEMO", "memo");
    rs->setField("F_CODE", 6);   // the key may change too
    rs->update();
    EXPECT_EQ(valueOf(6, "F_MEMO"), Variant("memo"));

    // The row rekeyed from 5 to 6 is still the current one, so this deletes 6 and leaves only code
    // 2 in the dynaset.
    rs->deleteCurrent();
    EXPECT_EQ(rs->recordCount(), 1);
    rs->moveNext();
    EXPECT_EQ(RecordAccess::Field(*rs, "F_CODE"), Variant(2));
    rs->addNew();
    rs->setField("F_CODE", 9);
    rs->update();
    EXPECT_EQ(RecordAccess::Field(*rs, "F_CODE"), Variant(2));   // the current row stays
    // The added row stands at the end of the dynaset, not where F_CODE DESC would put it, which
    // would give 9, 2.
    EXPECT_EQ(codes(*rs), (QList<int>{2, 9}));
    // The table agrees: 5 became 6 and was deleted, 9 was added, and 1, outside the filter, was
    // not touched.
    EXPECT_EQ(codes(*db->openTable("T_ALL")), (QList<int>{1, 2, 9}));
}

TEST_F(DaoRecordsets, DynasetPassesOverRowsDeletedMeanwhile)
{
    auto rs = db->openDynaset("T_ALL");
    // The dynaset is open on row 5, and its next row, 1, is removed behind its back; moveNext must
    // go on to 2 instead of stopping on a row that is gone.
    db->execute("DELETE FROM T_ALL WHERE F_CODE = ?", {1});
    rs->moveNext();
    EXPECT_EQ(RecordAccess::Field(*rs, "F_CODE"), Variant(2));
    auto none = db->openDynaset("T_ALL", "F_CODE > 100");
    EXPECT_TRUE(none->eof());
    EXPECT_TRUE(none->bof());
    EXPECT_EQ(errorOf([&] { none->edit(); }), DaoError::NoCurrentRecord);
}

TEST_F(DaoRecordsets, SnapshotsHoldTheRowsOfAnyQuery)
{
    db->createTable("T_SUB", {field("F_CODE", FieldType::Long), field("F_PARENT_CODE", FieldType::Long),
                              field("F_PRICE", FieldType::Currency)});
    // Parent 1 gets two rows, parent 5 one and parent 2 none, so the outer join below also has a
    // parent without children.
    db->execute("INSERT INTO T_SUB VALUES (1, 1, ?), (2, 1, ?), (3, 5, ?)",
                {Currency::fromInt(100), Currency::fromInt(250), Currency::fromInt(7)});

    auto rs = db->openSnapshot(
        "SELECT p.F_CODE, p.F_TEXT, COUNT(s.F_CODE) AS N, MAX(s.F_PRICE) AS TOP FROM T_ALL AS p "
        "LEFT JOIN T_SUB AS s ON s.F_PARENT_CODE = p.F_CODE GROUP BY p.F_CODE ORDER BY p.F_CODE DESC");
    struct Row {
        int code;
        int count;
        Variant top;
    };
    // Currency 7 reads as 70000 and the larger of 100 and 250 as 2500000. Row 2 has no children:
    // COUNT of the joined column skips its null and gives 0, while MAX gives null.
    const Row expected[] = {{5, 1, 70000}, {2, 0, Variant::null()}, {1, 2, 2500000}};
    EXPECT_EQ(rs->recordCount(), 3);
    for (const Row& row : expected) {
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(RecordAccess::Field(*rs, "F_CODE"), Variant(row.code));
        EXPECT_EQ(RecordAccess::Field(*rs, "N"), Variant(row.count));
        EXPECT_EQ(RecordAccess::Field(*rs, "TOP"), row.top) << "an expression's Currency reads in ten-thousandths";
        rs->moveNext();
    }
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(errorOf([&] { RecordAccess::Field(*rs, "F_CODE"); }), DaoError::NoCurrentRecord);
    // Back on a row first, since past the end the unknown field would be reported as
    // NoCurrentRecord instead of ItemNotFound.
    rs->moveFirst();
    EXPECT_EQ(rs->fieldNames(), (QStringList{"F_CODE", "F_TEXT", "N", "TOP"}));
    EXPECT_EQ(errorOf([&] { RecordAccess::Field(*rs, "F_NONE"); }), DaoError::ItemNotFound);

    const std::pair<const char*, std::function<void()>> readOnly[] = {
        {"addNew", [&] { rs->addNew(); }},
        {"edit", [&] { rs->edit(); }},
        {"delete", [&] { rs->deleteCurrent(); }},
    };
    for (const auto& [what, op] : readOnly)
        EXPECT_EQ(errorOf(op), DaoError::ReadOnly) << what;
    EXPECT_EQ(errorOf([&] { rs->seek("=", 1); }), DaoError::NotSupported);
    // The statement must be refused before it runs; the table still counting three rows shows that
    // it did not.
    EXPECT_EQ(errorOf([&] { db->openSnapshot("DELETE FROM T_ALL"); }), DaoError::NotSupported);
    EXPECT_EQ(db->openTable("T_ALL")->recordCount(), 3);

    // An aggregate without GROUP BY yields one row even when nothing matches, so there is a
    // current row to read and its value is null.
    auto empty = db->openSnapshot("SELECT MAX(F_CODE) AS F_MAX FROM T_ALL WHERE F_CODE > 100");
    EXPECT_TRUE(RecordAccess::Field(*empty, "F_MAX").isNull());
}

// A read of one row steps its statement once: the first row of the query's order, or none.
TEST_F(DaoRecordsets, AFirstRowReadGetsTheQuerysFirstRowOnly)
{
    struct Case {
        const char* sql;
        QList<Variant> params;
        Variant code; // Empty: no row
    };
    // The fourth query swaps the columns, so places must come from the query's own shape and not
    // from the table's. The last matches nothing and must not call back at all.
    const Case cases[] = {
        {"SELECT * FROM T_ALL ORDER BY F_CODE DESC", {}, 5},
        {"SELECT * FROM T_ALL ORDER BY F_CODE", {}, 1},
        {"SELECT * FROM T_ALL WHERE F_CODE = ?", {2}, 2},
        {"SELECT F_TEXT, F_CODE FROM T_ALL WHERE F_CODE = ?", {2}, 2},
        {"SELECT * FROM T_ALL WHERE F_CODE > ?", {100}, Variant()},
    };
    for (const Case& c : cases) {
        // A snapshot of the same query opens on its first row and serves as the reference for
        // shape and values.
        auto all = db->openSnapshot(c.sql, c.params);
        int calls = 0;
        const bool found = db->readFirstRow(c.sql, c.params, [&](const FieldPlaces& fields, const Variant* row) {
            ++calls;
            EXPECT_EQ(fields.fieldShape(), all->fieldShape()) << c.sql;
            EXPECT_EQ(row[fields.fieldIndex("f_code")], c.code) << c.sql;
            for (int i = 0; i < all->fieldNames().size(); ++i)
                EXPECT_EQ(row[i], RecordAccess::FieldAt(*all, i)) << c.sql << " field " << i;
        });
        EXPECT_EQ(found, !c.code.isEmpty()) << c.sql;
        EXPECT_EQ(calls, found ? 1 : 0) << c.sql;
    }
    const auto none = [](const FieldPlaces&, const Variant*) {};
    EXPECT_EQ(errorOf([&] { db->readFirstRow("DELETE FROM T_ALL", {}, none); }), DaoError::NotSupported);
    EXPECT_EQ(valueOf(5, "F_CODE"), Variant(5)) << "nothing was deleted";
    // SQLite treats an unbound parameter as null, so without this check the query would quietly
    // find no row.
    EXPECT_EQ(errorOf([&] { db->readFirstRow("SELECT * FROM T_ALL WHERE F_CODE = ?", {}, none); }),
              DaoError::TooFewParameters);
    db->close();
    EXPECT_EQ(errorOf([&] { db->readFirstRow("SELECT * FROM T_ALL", {}, none); }), DaoError::ObjectClosed);
}

// A read of every row hands each row as the statement steps, in the query's order, as a snapshot
// of the query holds them.
TEST_F(DaoRecordsets, ARowsReadHandsEveryRowOfTheQueryInItsOrder)
{
    const std::pair<const char*, QList<Variant>> queries[] = {
        {"SELECT * FROM T_ALL", {}},
        {"SELECT * FROM T_ALL ORDER BY F_CODE DESC", {}},
        {"SELECT F_TEXT, F_CODE FROM T_ALL WHERE F_CODE < ? ORDER BY F_CODE", {5}},
        {"SELECT * FROM T_ALL WHERE F_CODE > ?", {100}},
    };
    for (const auto& [sql, params] : queries) {
        auto all = db->openSnapshot(sql, params);
        const int handed = db->readRows(sql, params, [&](const FieldPlaces& fields, const Variant* row) {
            // Stops only this callback: a row beyond those of the snapshot fails here before any
            // field of the snapshot is read.
            ASSERT_FALSE(all->eof()) << sql;
            EXPECT_EQ(fields.fieldShape(), all->fieldShape()) << sql;
            for (int i = 0; i < all->fieldNames().size(); ++i)
                EXPECT_EQ(row[i], RecordAccess::FieldAt(*all, i)) << sql << " field " << i;
            // The snapshot moves in step with the callback, so each handed row is compared with
            // the one at the same position in the query's order.
            all->moveNext();
        });
        EXPECT_EQ(handed, all->recordCount()) << sql;
        EXPECT_TRUE(all->eof()) << sql;
    }
    EXPECT_EQ(errorOf([&] { db->readRows("DELETE FROM T_ALL", {}, [](const FieldPlaces&, const Variant*) {}); }),
              DaoError::NotSupported);
    EXPECT_EQ(db->openTable("T_ALL")->recordCount(), 3);
}

// A row added without a recordset stores, converts and refuses as a table recordset's addNew does.
TEST_F(DaoRecordsets, ANewRowInsertsAsAddNewAndUpdateDo)
{
    NewRow row(*db, "t_all");
    // Equal shapes mean that a place looked up in one holds for the other.
    EXPECT_EQ(row.fieldShape(), db->openTable("T_ALL")->fieldShape());
    row.setFieldAt(row.fieldIndex("F_CODE"), "7");
    row.setField("F_INT", 7.5);
    row.setField("F_TEXT", 123);
    struct Refusal {
        const char* field;
        Variant value;
        DaoError::Code error;
    };
    const Refusal refusals[] = {
        {"F_TEXT", "eleven chars", DaoError::FieldTooSmall},
        {"F_LONG", "abc", DaoError::TypeConversion},
        {"F_BYTE", 300, DaoError::TypeConversion},
        {"F_NONE", 1, DaoError::ItemNotFound},
    };
    // The refusals come after the good values are set, so the insert below also shows that a
    // refused store leaves the row as it was.
    for (const Refusal& r : refusals)
        EXPECT_EQ(errorOf([&] { row.setField(r.field, r.value); }), r.error) << r.field;
    EXPECT_EQ(errorOf([&] { row.setFieldAt(99, 1); }), DaoError::ItemNotFound);
    row.insert();
    EXPECT_EQ(valueOf(7, "F_INT"), Variant(std::int16_t(8))) << "7.5 goes to the even neighbour";
    EXPECT_EQ(valueOf(7, "F_TEXT"), Variant("123")) << "the refused text left the stored one";
    EXPECT_EQ(valueOf(7, "F_LONG"), Variant(0)) << "a field never set takes its default";
    // Another default, in a column whose name holds a hyphen; SQL would read that as a minus sign
    // unless the name is quoted.
    EXPECT_EQ(valueOf(7, "F_HY-PHEN"), Variant("none"));

    // A refused insert leaves nothing behind for the next row, which starts empty.
    row.setField("F_CODE", 2);
    row.setField("F_MEMO", "lost");
    EXPECT_EQ(errorOf([&] { row.insert(); }), DaoError::DuplicateKey);
    // F_MEMO is not set again, so it reads back null only if the refused row's values were
    // dropped.
    row.setField("F_CODE", 8);
    row.insert();
    EXPECT_TRUE(valueOf(8, "F_MEMO").isNull());
    EXPECT_EQ(valueOf(2, "F_TEXT"), Variant("row 2"));

    EXPECT_EQ(errorOf([&] { NewRow(*db, "T_NONE"); }), DaoError::TableNotFound);
    db->close();
    EXPECT_EQ(errorOf([&] { row.insert(); }), DaoError::ObjectClosed);
    EXPECT_EQ(errorOf([&] { NewRow(*db, "T_ALL"); }), DaoError::ObjectClosed);
}

TEST_F(DaoRecordsets, FieldsByPlaceFollowEachRecordsetsShape)
{
    db->createTable("T_PAIR", {field("F_CODE", FieldType::Long), field("F_TEXT", FieldType::Text, 10)});
    // The snapshot is a temporary that is gone when the call returns, so shapes are compared after
    // their recordsets.
    const auto shapeOf = [&](const char* sql) { return db->openSnapshot(sql)->fieldShape(); };
    // Same names in the same places share a shape, whatever the statement or the table.
    EXPECT_EQ(shapeOf("SELECT * FROM T_ALL"), db->openTable("T_ALL")->fieldShape());
    EXPECT_EQ(shapeOf("SELECT * FROM T_ALL"), shapeOf("SELECT * FROM T_ALL WHERE F_CODE > 1"));
    EXPECT_EQ(shapeOf("SELECT F_CODE, F_TEXT FROM T_ALL"), db->openTable("T_PAIR")->fieldShape());
    // The same names in another order make another shape, and so does a shorter list of them.
    EXPECT_NE(shapeOf("SELECT F_CODE, F_TEXT FROM T_ALL"), shapeOf("SELECT F_TEXT, F_CODE FROM T_ALL"));
    EXPECT_NE(shapeOf("SELECT F_CODE FROM T_ALL"), shapeOf("SELECT F_CODE, F_TEXT FROM T_ALL"));

    auto rs = db->openSnapshot("SELECT F_TEXT, F_CODE FROM T_ALL WHERE F_CODE = 5");
    EXPECT_EQ(rs->fieldIndex("f_code"), 1);
    EXPECT_EQ(rs->fieldIndex("F_NONE"), -1);
    EXPECT_EQ(RecordAccess::FieldAt(*rs, 0), Variant("row 5"));
    EXPECT_EQ(RecordAccess::FieldAt(*rs, 1), Variant(5));
    // The query has two columns, places 0 and 1, so these are the nearest places outside. -1 is
    // also what fieldIndex gives for an unknown name, which therefore cannot read a field by
    // mistake.
    for (int outside : {-1, 2})
        EXPECT_EQ(errorOf([&] { RecordAccess::FieldAt(*rs, outside); }), DaoError::ItemNotFound) << outside;

    // A store by place converts and refuses as a store by name does.
    auto table = db->openTable("T_ALL");
    table->addNew();
    table->setFieldAt(table->fieldIndex("F_CODE"), "9");
    table->setFieldAt(table->fieldIndex("F_INT"), 7.5);
    EXPECT_EQ(errorOf([&] { table->setFieldAt(table->fieldIndex("F_TEXT"), "eleven chars"); }), DaoError::FieldTooSmall);
    EXPECT_EQ(errorOf([&] { table->setFieldAt(99, 1); }), DaoError::ItemNotFound);
    // The refused F_TEXT does not spoil the pending row; the values stored before it still go in.
    table->update();
    EXPECT_EQ(valueOf(9, "F_INT").toLong(), 8) << "7.5 goes to the even neighbour";
}

TEST_F(DaoRecordsets, FieldValuesAreTheRowFieldAtGivesByPlace)
{
    // Functions rather than open recordsets, so each kind is opened when its turn comes. The
    // conditions leave the snapshot and the dynaset only row 5, while the table goes through all
    // three rows.
    const std::pair<const char*, std::function<dao::RecordsetPtr()>> kinds[] = {
        {"snapshot", [&] { return db->openSnapshot("SELECT * FROM T_ALL WHERE F_CODE >= 4 ORDER BY F_CODE"); }},
        {"dynaset", [&] { return db->openDynaset("T_ALL", "F_CODE >= ?", {4}, "F_CODE"); }},
        {"table", [&] { return db->openTable("T_ALL"); }},
    };
    for (const auto& [kind, open] : kinds) {
        auto rs = open();
        for (; !rs->eof(); rs->moveNext()) {
            const Variant* row = RecordAccess::FieldValues(*rs);
            for (int i = 0; i < rs->fieldNames().size(); ++i)
                EXPECT_EQ(row[i], RecordAccess::FieldAt(*rs, i)) << kind << " field " << i;
        }
        EXPECT_EQ(errorOf([&] { RecordAccess::FieldValues(*rs); }), DaoError::NoCurrentRecord) << kind;
        // The recordset is closed while already past its end, so the check shows that being closed
        // is reported ahead of having no current row.
        rs->close();
        EXPECT_EQ(errorOf([&] { RecordAccess::FieldValues(*rs); }), DaoError::ObjectClosed) << kind;
    }
    // While a row is pending, the pending values.
    auto table = db->openTable("T_ALL");
    table->edit();
    table->setField("F_TEXT", "pending");
    EXPECT_EQ(RecordAccess::FieldValues(*table)[table->fieldIndex("F_TEXT")], Variant("pending"));
    table->cancelUpdate();
    EXPECT_EQ(RecordAccess::FieldValues(*table)[table->fieldIndex("F_TEXT")], RecordAccess::Field(*table, "F_TEXT"));
    EXPECT_NE(RecordAccess::Field(*table, "F_TEXT"), Variant("pending"));
}

TEST_F(DaoRecordsets, ClosedRecordsetRefusesEverything)
{
    auto rs = db->openTable("T_ALL");
    rs->close();
    EXPECT_EQ(errorOf([&] { rs->eof(); }), DaoError::ObjectClosed);
    EXPECT_EQ(errorOf([&] { rs->addNew(); }), DaoError::ObjectClosed);
    // Closing is the exception: a second close does nothing instead of being refused.
    EXPECT_NO_THROW(rs->close());
}

TEST_F(DaoRecordsets, ExecuteBindsParametersAndMapsEngineErrors)
{
    // Codes 2 and 5 are above 1, hence two changed rows. The quote in the bound text needs no
    // escaping.
    EXPECT_EQ(db->execute("UPDATE T_ALL SET F_TEXT = ? WHERE F_CODE > ?", {"it's", 1}), 2);
    EXPECT_EQ(valueOf(5, "F_TEXT"), Variant("it's"));
    // SQLite's own change counter would still hold 2 from the update, so a statement that changes
    // no rows has to be told apart from it.
    EXPECT_EQ(db->execute("CREATE TABLE T_X (A INT)"), 0);

    struct Case {
        const char* sql;
        QList<Variant> params;
        int error;
    };
    // The update with two marks and one value must be refused, because SQLite would take the
    // missing code as null, match nothing and report success.
    const Case cases[] = {
        {"DELETE FROM T_NONE", {}, DaoError::TableNotFound},
        {"UPDATE T_ALL SET F_NONE = 1", {}, DaoError::ItemNotFound},
        {"DELETE * FROM T_ALL", {}, DaoError::SyntaxError},
        {"INSERT INTO T_ALL (F_CODE) VALUES (?)", {1}, DaoError::DuplicateKey},
        {"INSERT INTO T_ALL (F_CODE) VALUES (?)", {Variant::null()}, DaoError::NullInRequired},
        {"UPDATE T_ALL SET F_TEXT = ? WHERE F_CODE = ?", {"x"}, DaoError::TooFewParameters},
        {"CREATE TABLE T_ALL (A INT)", {}, DaoError::TableExists},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { db->execute(c.sql, c.params); }), c.error) << c.sql;
    EXPECT_EQ(errorOf([&] { db->openTable("T_NONE"); }), DaoError::TableNotFound);
    EXPECT_EQ(errorOf([&] { db->openDynaset("T_NONE"); }), DaoError::TableNotFound);
}
