/*
 * Checks the comparison tables: a main row found by nine key columns, and three child tables whose
 * rows point to it through F_PARENT_CODE. ItemKey supplies the same key values for inserting rows
 * and for filling the records that look them up, and the tests vary one column at a time to prove
 * that it counts. Deleting a table by name has to take its main rows and their children in one
 * step, or leave everything as it was. The child classes are then tested alone for lookup, new
 * codes and deletion by item.
 */
#include "RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/ClsTHijunSettei.h"

using namespace Qt::StringLiterals;

namespace {

// The nine key columns of an item.
struct ItemKey {
    qint32 kbn = 1;
    qint32 jrKbn = 2;
    qint32 jyokyoFugou = 0;
    QString ruijiFugou = u"A'"_s;
    qint32 chiikiKbn = 1;
    QString youto = u"住宅地"_s;
    QString hijun = u"O'Brien表"_s;
    QString jyoken = u"街路条件"_s;
    QString komoku = u"幅員'(m)"_s;

    // Serves both inserting rows and filling records, so the two sides of a lookup name the same
    // nine columns.
    QList<std::pair<QString, Variant>> values() const
    {
        return {{"F_KBN", kbn},           {"F_JR_KBN", jrKbn},         {"F_JYOKYO_FUGOU", jyokyoFugou},
                {"F_RUIJI_FUGOU", ruijiFugou}, {"F_CHIIKI_KBN", chiikiKbn}, {"F_YOUTO_NAME", youto},
                {"F_HIJUN_NAME", hijun},  {"F_JYOKEN_NAME", jyoken},   {"F_KOMOKU_NAME", komoku}};
    }
    void setInto(RecordBase& obj) const
    {
        for (const auto& [field, value] : values())
            obj.COLDATA(field, value);
    }
};

struct HijunDb : RecordsDb {
    void SetUp() override
    {
        createTableOf(*db, ClsTHijunMain());
        createTableOf(*db, ClsTHijunMidashi());
        createTableOf(*db, ClsTHijunKakusa());
        createTableOf(*db, ClsTHijunJyoken());
    }

    void addItem(qint32 code, const ItemKey& key)
    {
        auto values = key.values();
        // The code doubles as F_SEQ, so a read can also be checked on a column outside the key.
        values << std::pair<QString, Variant>{"F_CODE", code} << std::pair<QString, Variant>{"F_SEQ", code};
        addRow(*db, "T_MAIN", values);
    }

    // One rank, one matrix cell and one condition cell of an item; their codes from the item's.
    void addChildren(qint32 parent)
    {
        // Child codes equal the item's code, so each child table can be compared with the same
        // list of kept items.
        addRow(*db, "T_MIDASHI", {{"F_CODE", parent}, {"F_PARENT_CODE", parent}, {"F_ROW", 1}});
        addRow(*db, "T_KAKUSA", {{"F_CODE", parent}, {"F_PARENT_CODE", parent}, {"F_ROW", 1}, {"F_COL", 1}});
        addRow(*db, "T_JYOKEN", {{"F_CODE", parent}, {"F_PARENT_CODE", parent}, {"F_ROW", 1}, {"F_COL", 1}});
    }

    QList<qint32> parents(const QString& table)
    {
        return numbers(*db, u"SELECT F_PARENT_CODE FROM "_s + table + u" ORDER BY 1"_s);
    }
};

// The base key and, for each of the nine columns, a key that differs from it in that column only.
QList<ItemKey> keyVariants()
{
    // Ten default-built keys, all equal to the base at first; entry 0 stays so, and each of the
    // others changes one column.
    QList<ItemKey> keys(10);
    keys[1].kbn = 2;
    keys[2].jrKbn = 1;
    keys[3].jyokyoFugou = 7;
    // Only the quote is dropped, so a lookup that stripped quotes would take this for the base
    // key.
    keys[4].ruijiFugou = u"A"_s;
    keys[5].chiikiKbn = 2;
    keys[6].youto = u"商業地"_s;
    keys[7].hijun = u"OBrien表"_s;
    keys[8].jyoken = u"環境条件"_s;
    keys[9].komoku = u"幅員"_s;
    return keys;
}

} // namespace

TEST(ComparisonTableColumns, EachClassCarriesItsTablesList)
{
    const ClsTHijunMain main;
    const ClsTHijunMidashi midashi;
    const ClsTHijunKakusa kakusa;
    const ClsTHijunJyoken jyoken;
    const ClsTHijunSettei settei;
    const QList<std::tuple<const RecordBase*, QString, qint32>> cases{
        {&main, u"T_MAIN"_s, 13}, {&midashi, u"T_MIDASHI"_s, 5}, {&kakusa, u"T_KAKUSA"_s, 7},
        {&jyoken, u"T_JYOKEN"_s, 5}, {&settei, u"T_HIJUNSETTEI"_s, 9}};
    for (const auto& [obj, table, count] : cases) {
        EXPECT_EQ(obj->TableName(), table);
        EXPECT_EQ(obj->ItemCount(), count) << table.toStdString();
        EXPECT_EQ(obj->ColName(1), u"F_CODE"_s);
    }
    EXPECT_EQ(main.ColTitle("F_JR_KBN"), u"同一状況地域・類似地域区分"_s);
    EXPECT_EQ(jyoken.FieldLength("F_VALUE"), 255);
    // A column can be named or given by its position, counted from 1; 9 is the last column of this
    // table.
    EXPECT_EQ(settei.ColTitle(9), u"計算基準設定区分"_s);
}

TEST_F(HijunDb, ItemIsFoundByAllNineKeyColumnsQuotesIncluded)
{
    const QList<ItemKey> keys = keyVariants();
    // All ten rows go in before the first read: a lookup that ignored a column would then have two
    // candidates, such as 100 and 104 if F_RUIJI_FUGOU were left out.
    for (qint32 i = 0; i < keys.size(); ++i)
        addItem(100 + i, keys[i]);
    for (qint32 i = 0; i < keys.size(); ++i) {
        ClsTHijunMain item;
        keys[i].setInto(item);
        ASSERT_TRUE(item.ReadOtherKey(*db)) << "variant " << i;
        EXPECT_EQ(RecordAccess::Value(item, "F_CODE"), Variant(100 + i)) << "variant " << i;
        EXPECT_EQ(RecordAccess::Value(item, "F_SEQ"), Variant(100 + i));
    }

    ClsTHijunMain absent;
    ItemKey other;
    other.komoku = u"奥行"_s;
    other.setInto(absent);
    absent.COLDATA("F_CODE", 999);
    EXPECT_FALSE(absent.ReadOtherKey(*db));
    EXPECT_EQ(RecordAccess::Value(absent, "F_CODE"), Variant(999));
    EXPECT_EQ(RecordAccess::Value(absent, "F_KOMOKU_NAME"), Variant(u"奥行"_s));
}

TEST_F(HijunDb, TableDeleteTakesBothFactorKindsWithTheirChildrenAndNothingElse)
{
    ItemKey doomed;
    doomed.ruijiFugou = u"B'"_s;
    ItemKey regional = doomed;
    // Differs in F_KBN and in the condition name, yet shares the table name, tie, region kind and
    // use, so it goes together with the first item.
    regional.kbn = 2;
    regional.jyoken = u"交通・接近条件"_s;
    ItemKey otherTie = doomed; // same name, region kind and use, tied to another similar region
    otherTie.ruijiFugou = u"C"_s;
    ItemKey otherUse = doomed;
    otherUse.youto = u"商業地"_s;
    ItemKey neighbourhood = doomed; // tied to a neighbourhood instead
    // The tie spans F_JR_KBN, F_JYOKYO_FUGOU and F_RUIJI_FUGOU; this item differs from the doomed
    // one in all three.
    neighbourhood.jrKbn = 1;
    neighbourhood.jyokyoFugou = 3;
    neighbourhood.ruijiFugou = QString();
    addItem(1, doomed);
    addItem(2, otherTie);
    addItem(3, regional);
    addItem(4, otherUse);
    addItem(5, neighbourhood);
    for (qint32 code = 1; code <= 5; ++code)
        addChildren(code);

    ClsTHijunMain table;
    doomed.setInto(table); // F_KBN 1: the regional factors go too
    ASSERT_TRUE(table.DeleteHijun_ChiikiKbn_Youto(*db));

    // Items 1 and 3 go. The children of 2, 4 and 5 must stay as well, although they hold the same
    // row and column numbers.
    const QList<qint32> kept{2, 4, 5};
    EXPECT_EQ(numbers(*db, u"SELECT F_CODE FROM T_MAIN ORDER BY 1"_s), kept);
    for (const QString& child : {u"T_MIDASHI"_s, u"T_KAKUSA"_s, u"T_JYOKEN"_s})
        EXPECT_EQ(parents(child), kept) << child.toStdString();
    EXPECT_EQ(RecordAccess::Value(table, "F_CODE"), Variant(3)); // the last item deleted
}

TEST_F(HijunDb, DeleteOfATableWithoutItemsDeletesNothing)
{
    addItem(1, ItemKey());
    addChildren(1);
    ClsTHijunMain table;
    ItemKey none;
    none.hijun = u"無い表"_s;
    none.setInto(table);
    // True means that nothing failed, not that something was deleted.
    EXPECT_TRUE(table.DeleteHijun_ChiikiKbn_Youto(*db));
    EXPECT_EQ(countRows(*db, "T_MAIN"), 1);
    EXPECT_EQ(countRows(*db, "T_MIDASHI"), 1);
}

TEST_F(RecordsDb, TableDeleteThatFailsPartWayLeavesEveryRow)
{
    createTableOf(*db, ClsTHijunMain()); // no T_JYOKEN: the third child delete fails
    createTableOf(*db, ClsTHijunMidashi());
    createTableOf(*db, ClsTHijunKakusa());
    ItemKey key;
    auto values = key.values();
    values << std::pair<QString, Variant>{"F_CODE", 1};
    addRow(*db, "T_MAIN", values);
    addRow(*db, "T_MIDASHI", {{"F_CODE", 1}, {"F_PARENT_CODE", 1}});
    addRow(*db, "T_KAKUSA", {{"F_CODE", 1}, {"F_PARENT_CODE", 1}});

    ClsTHijunMain table;
    key.setInto(table);
    // The T_MIDASHI and T_KAKUSA rows are deleted before the failure, so finding them again
    // requires the whole delete to be rolled back.
    EXPECT_FALSE(table.DeleteHijun_ChiikiKbn_Youto(*db));
    EXPECT_EQ(countRows(*db, "T_MAIN"), 1);
    EXPECT_EQ(countRows(*db, "T_MIDASHI"), 1);
    EXPECT_EQ(countRows(*db, "T_KAKUSA"), 1);
}

TEST_F(HijunDb, ChildRowsAreFoundOnlyByTheirWholeKey)
{
    addRow(*db, "T_MIDASHI", {{"F_CODE", 1}, {"F_PARENT_CODE", 5}, {"F_ROW", 1}, {"F_ROW_TITLE", u"優る"_s}, {"F_KAKUSA", 2.5}});
    ClsTHijunMidashi rank;
    rank.COLDATA("F_PARENT_CODE", 5);
    rank.COLDATA("F_ROW", 1);
    rank.COLDATA("F_ROW_TITLE", u"劣る"_s);
    // Item 5 and row 1 match; the title alone rules the row out.
    EXPECT_FALSE(rank.ReadOtherKey(*db));
    rank.COLDATA("F_ROW_TITLE", u"優る"_s);
    ASSERT_TRUE(rank.ReadOtherKey(*db));
    EXPECT_EQ(RecordAccess::Value(rank, "F_KAKUSA"), Variant(2.5));

    addRow(*db, "T_KAKUSA", {{"F_CODE", 1}, {"F_PARENT_CODE", 5}, {"F_ROW", 1}, {"F_COL", 2},
                             {"F_ROW_TITLE", u"優る"_s}, {"F_COL_TITLE", u"普通'"_s}});
    const QList<std::pair<QString, Variant>> cellKey{{"F_PARENT_CODE", 5}, {"F_COL", 2}, {"F_COL_TITLE", u"普通'"_s},
                                                     {"F_ROW", 1}, {"F_ROW_TITLE", u"優る"_s}};
    // Paired with cellKey by index: parent 6 for 5, column 1 for 2, a title without its quote, row
    // 2 for 1, and another row title.
    const QList<Variant> wrong{6, 1, u"普通"_s, 2, u"劣る"_s};
    for (qsizetype i = 0; i < cellKey.size(); ++i) {
        ClsTHijunKakusa cell;
        for (const auto& [field, value] : cellKey)
            cell.COLDATA(field, value);
        // With a single column wrong, a lookup that ignored it would find the cell and fail the
        // check.
        cell.COLDATA(cellKey[i].first, wrong[i]);
        EXPECT_FALSE(cell.ReadOtherKey(*db)) << cellKey[i].first.toStdString();
        // Putting one value back is enough only because the failed read left the other four
        // columns as they were.
        cell.COLDATA(cellKey[i].first, cellKey[i].second);
        EXPECT_TRUE(cell.ReadOtherKey(*db));
    }
}

TEST_F(HijunDb, ChildRowsAreInsertedWithNewCodesAndDeletedByTheirItem)
{
    // Belongs to another item, so it shows both that codes are counted over the whole table and
    // that the delete spares other items.
    addRow(*db, "T_JYOKEN", {{"F_CODE", 7}, {"F_PARENT_CODE", 9}, {"F_ROW", 1}, {"F_COL", 1}});
    ClsTHijunJyoken cell;
    cell.Clear();
    cell.COLDATA("F_PARENT_CODE", 3);
    cell.COLDATA("F_ROW", 2);
    cell.COLDATA("F_COL", 4);
    // 255 is the length F_VALUE declares, so this is the longest text that fits.
    const QString value(255, QChar(u'条'));
    cell.COLDATA("F_VALUE", value);
    ASSERT_TRUE(cell.InsertRec(*db));
    // The highest code, 7, plus 1, although item 3 had no cells before.
    EXPECT_EQ(RecordAccess::Value(cell, "F_CODE"), Variant(8));

    ClsTHijunJyoken found;
    found.COLDATA("F_PARENT_CODE", 3);
    found.COLDATA("F_ROW", 2);
    found.COLDATA("F_COL", 4);
    ASSERT_TRUE(found.ReadOtherKey(*db));
    EXPECT_EQ(RecordAccess::Value(found, "F_VALUE"), Variant(value));

    ClsTHijunJyoken item;
    item.COLDATA("F_PARENT_CODE", 42);
    // Item 42 has no cells: the delete succeeds and both rows remain.
    EXPECT_TRUE(item.DeleteParentCode(*db));
    EXPECT_EQ(countRows(*db, "T_JYOKEN"), 2);
    item.COLDATA("F_PARENT_CODE", 3);
    EXPECT_TRUE(item.DeleteParentCode(*db));
    EXPECT_EQ(parents(u"T_JYOKEN"_s), QList<qint32>{9});
}
