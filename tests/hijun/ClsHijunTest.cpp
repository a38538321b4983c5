// One comparison-table item read from Hijun.MDB: the nine-part key, its ranks, cells and values.
#include "../records/RecordsTestSupport.h"
#include "hijun/ClsHijun.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMidashi.h"

using namespace Qt::StringLiterals;

namespace {

struct Key {
    qint32 kbn = 1;
    qint32 jrKbn = 2;
    qint32 jyokyo = 5;
    QString ruiji = u"A'1"_s;
    qint32 chiiki = 1;
    QString youto = u"優良'住宅地域"_s;
    QString hijun = u"表\"甲'"_s;
    QString jyoken = u"街路条件"_s;
    QString komoku = u"幅員'"_s;
};

struct HijunDb : RecordsDb {
    qint32 next = 100; // F_CODE of the child rows

    void SetUp() override
    {
        createTableOf(*db, ClsTHijunMain());
        createTableOf(*db, ClsTHijunMidashi());
        createTableOf(*db, ClsTHijunKakusa());
        createTableOf(*db, ClsTHijunJyoken());
    }

    static void setKey(ClsTHijunMain& obj, const Key& k)
    {
        obj.COLDATA("F_KBN", k.kbn);
        obj.COLDATA("F_JR_KBN", k.jrKbn);
        obj.COLDATA("F_JYOKYO_FUGOU", k.jyokyo);
        obj.COLDATA("F_RUIJI_FUGOU", k.ruiji);
        obj.COLDATA("F_CHIIKI_KBN", k.chiiki);
        obj.COLDATA("F_YOUTO_NAME", k.youto);
        obj.COLDATA("F_HIJUN_NAME", k.hijun);
        obj.COLDATA("F_JYOKEN_NAME", k.jyoken);
        obj.COLDATA("F_KOMOKU_NAME", k.komoku);
    }

    void addItem(qint32 code, const Key& k)
    {
        addRow(*db, "T_MAIN", {{"F_CODE", code}, {"F_KBN", k.kbn}, {"F_JR_KBN", k.jrKbn}, {"F_JYOKYO_FUGOU", k.jyokyo},
                               {"F_RUIJI_FUGOU", k.ruiji}, {"F_CHIIKI_KBN", k.chiiki}, {"F_YOUTO_NAME", k.youto},
                               {"F_HIJUN_NAME", k.hijun}, {"F_JYOKEN_NAME", k.jyoken}, {"F_KOMOKU_NAME", k.komoku}});
    }
    void addRank(qint32 parent, qint32 row, const QString& title, double kakusa = 0)
    {
        addRow(*db, "T_MIDASHI", {{"F_CODE", next++}, {"F_PARENT_CODE", parent}, {"F_ROW", row},
                                  {"F_ROW_TITLE", title}, {"F_KAKUSA", kakusa}});
    }
    void addCell(qint32 parent, qint32 col, qint32 row, const QString& rowTitle, const QString& colTitle, double kakusa)
    {
        addRow(*db, "T_KAKUSA", {{"F_CODE", next++}, {"F_PARENT_CODE", parent}, {"F_ROW", row}, {"F_COL", col},
                                 {"F_ROW_TITLE", rowTitle}, {"F_COL_TITLE", colTitle}, {"F_KAKUSA", kakusa}});
    }
    void addValue(qint32 parent, qint32 col, qint32 row, const QString& value)
    {
        addRow(*db, "T_JYOKEN",
               {{"F_CODE", next++}, {"F_PARENT_CODE", parent}, {"F_ROW", row}, {"F_COL", col}, {"F_VALUE", value}});
    }

    // Adds the item of the key as code 1 and loads it into `item`.
    void loadItem(ClsHijun& item, const Key& k = {})
    {
        addItem(1, k);
        item.DBObj(db);
        ClsTHijunMain key;
        setKey(key, k);
        ASSERT_TRUE(item.LoadData(key));
    }
};

void expectKey(const ClsHijun& item, const Key& k)
{
    EXPECT_EQ(item.Kbn(), k.kbn);
    EXPECT_EQ(item.JRKbn(), k.jrKbn);
    EXPECT_EQ(item.JyokyoFugou(), k.jyokyo);
    EXPECT_EQ(item.RuijiFugou(), k.ruiji);
    EXPECT_EQ(item.ChiikiKbn(), k.chiiki);
    EXPECT_EQ(item.YoutoName(), k.youto);
    EXPECT_EQ(item.HijunName(), k.hijun);
    EXPECT_EQ(item.JyokenName(), k.jyoken);
    EXPECT_EQ(item.KomokuName(), k.komoku);
}

} // namespace

TEST_F(HijunDb, EveryItemIsFoundByAllNineKeyColumnsQuotesIncluded)
{
    // Items that differ from the first in one key column each; a lookup that ignored a column
    // would read an earlier item. The last is a table tied to no region.
    QList<Key> keys(11);
    keys[1].kbn = 2;
    keys[2].jrKbn = 1;
    keys[3].jyokyo = 6;
    keys[4].ruiji = u"A'2"_s;
    keys[5].chiiki = 2;
    keys[6].youto = u"優良'住宅地域 "_s;
    keys[7].hijun = u"表\"乙'"_s;
    keys[8].jyoken = u"交通・接近条件"_s;
    keys[9].komoku = u"幅員'2"_s;
    keys[10].jrKbn = 0;
    keys[10].jyokyo = 0;
    keys[10].ruiji.clear();
    for (qint32 i = 0; i < keys.size(); ++i) {
        addItem(i + 1, keys[i]);
        addRank(i + 1, 1, u"item %1"_s.arg(i + 1));
    }

    ClsHijun item;
    item.DBObj(db);
    for (qint32 i = keys.size() - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        ClsTHijunMain key;
        setKey(key, keys[i]);
        ASSERT_TRUE(item.LoadData(key));
        expectKey(item, keys[i]);
        EXPECT_EQ(item.Midashi(1), u"item %1"_s.arg(i + 1));
        EXPECT_EQ(item.Midashi(2), QString()); // the ranks of the item loaded before are gone
    }
}

TEST_F(HijunDb, IncompleteOrUnknownKeysGiveFalse)
{
    ClsHijun fresh;
    ClsTHijunMain complete;
    setKey(complete, {});
    EXPECT_FALSE(fresh.LoadData(complete)); // no database
    expectKey(fresh, {0, 0, 0, {}, 0, {}, {}, {}, {}});
    EXPECT_EQ(fresh.Midashi(1), QString());
    EXPECT_EQ(fresh.GetKakusa(u"優る"_s, u"劣る"_s), 0.0);

    ClsHijun item;
    addRank(1, 1, u"優る"_s);
    loadItem(item);

    // A key without one of its required parts is refused before anything is copied.
    const QList<std::function<void(Key&)>> incomplete{
        [](Key& k) { k.kbn = 0; },          [](Key& k) { k.chiiki = 0; },
        [](Key& k) { k.hijun.clear(); },    [](Key& k) { k.youto.clear(); },
        [](Key& k) { k.jyoken.clear(); },   [](Key& k) { k.komoku.clear(); },
    };
    for (qsizetype i = 0; i < incomplete.size(); ++i) {
        SCOPED_TRACE(i);
        Key k;
        incomplete[i](k);
        k.ruiji = u"other"_s; // would show if the key had been copied
        ClsTHijunMain key;
        setKey(key, k);
        EXPECT_FALSE(item.LoadData(key));
        expectKey(item, {});
        EXPECT_EQ(item.Midashi(1), u"優る"_s);
    }

    // A complete key of no item: the key is copied, the earlier rows stay.
    Key missing;
    missing.komoku = u"ない"_s;
    ClsTHijunMain key;
    setKey(key, missing);
    EXPECT_FALSE(item.LoadData(key));
    expectKey(item, missing);
    EXPECT_EQ(item.Midashi(1), u"優る"_s);
}

// Items of one table read together are, name by name, the items read one at a time: the first
// of two rows of a key, no item of another table, none for a name missing or incomplete, and the
// ranks, cells and values of each however the rows of the items lie in their tables.
TEST_F(HijunDb, ItemsReadTogetherAreTheItemsReadOneByOne)
{
    const auto named = [](const QString& jyoken, const QString& komoku) {
        Key k;
        k.jyoken = jyoken;
        k.komoku = komoku;
        return k;
    };
    Key otherTable = named(u"街路条件"_s, u"系統"_s);
    otherTable.kbn = 2;
    const Key items[] = {named(u"街路条件"_s, u"幅員'"_s), named(u"街路条件"_s, u"系統"_s),
                         named(u"街路条件"_s, u"幅員'"_s), otherTable, named(u"環境条件"_s, u"日照"_s)};
    for (qint32 i = 0; i < qint32(std::size(items)); ++i)
        addItem(i + 1, items[i]);
    // The children of items 1 to 5 interleaved, out of their order within an item.
    for (const qint32 parent : {2, 1, 3, 4, 5, 1, 2}) {
        addRank(parent, 3 - parent % 2, u"r%1-%2"_s.arg(parent).arg(next), parent + next);
        addRank(parent, parent % 2 + 1, u"s%1-%2"_s.arg(parent).arg(next), -next);
        addCell(parent, 2, 1, u"r%1"_s.arg(parent), u"s"_s, next);
        addCell(parent, 1, 2, u"r%1"_s.arg(parent), u"s"_s, -next);
        addValue(parent, 1, 1, u"v%1-%2"_s.arg(parent).arg(next));
        addValue(parent, 0, 1, u"w%1"_s.arg(next));
    }
    // Everything a loaded item answers.
    const auto answers = [](const ClsHijun& item) {
        QStringList out{QString::number(item.Kbn()), QString::number(item.JRKbn()), QString::number(item.JyokyoFugou()),
                        item.RuijiFugou(), QString::number(item.ChiikiKbn()), item.YoutoName(), item.HijunName(),
                        item.JyokenName(), item.KomokuName()};
        for (qint32 n = 0; n <= 5; ++n)
            out << item.Midashi(n) << QString::number(item.Kakusa(n));
        for (qint32 col = 0; col <= 2; ++col)
            for (qint32 row = 0; row <= 3; ++row)
                out << QString::number(item.HijunKakusa(col, row)) << item.JyokenTitle(col, row);
        for (qint32 parent = 1; parent <= 5; ++parent)
            out << QString::number(item.GetKakusa(u"r%1"_s.arg(parent), u"s"_s));
        return out;
    };
    const QList<ClsHijun::Names> names{{u"環境条件"_s, u"日照"_s}, {u"街路条件"_s, u"幅員'"_s}, {u"街路条件"_s, u"系統"_s},
                                       {u"街路条件"_s, u"ない"_s},   {QString(), u"幅員'"_s}};
    ClsTHijunMain table;
    setKey(table, named(QString(), QString()));
    const auto together = ClsHijun::LoadItems(db, table, names);
    ASSERT_EQ(together.size(), size_t(names.size()));
    for (const ClsHijun::Names& name : names) {
        SCOPED_TRACE(name.first.toStdString() + " " + name.second.toStdString());
        ClsHijun alone;
        alone.DBObj(db);
        ClsTHijunMain key;
        setKey(key, named(name.first, name.second));
        const ClsHijun* read = together.at(name).get();
        ASSERT_EQ(read != nullptr, alone.LoadData(key));
        if (read) {
            EXPECT_EQ(answers(*read), answers(alone));
        }
    }
    EXPECT_EQ(ClsHijun::LoadItems(nullptr, table, names).at({u"街路条件"_s, u"系統"_s}), nullptr);
}

TEST_F(HijunDb, GetKakusaMatchesTitlesAndTakesTheLastCell)
{
    // Row "普通" against the columns, the mirrored cell in row "劣る", and a stored diagonal.
    addCell(1, 3, 2, u"普通"_s, u"劣る"_s, -3);
    addCell(1, 1, 2, u"普通"_s, u"優る"_s, 3);
    addCell(1, 2, 2, u"普通"_s, u"普通"_s, 7);
    addCell(1, 2, 3, u"劣る"_s, u"普通"_s, 3);
    // One pair of titles in three cells, stored out of (column, row) order: (2,2) is the last.
    addCell(1, 2, 2, u"A"_s, u"B"_s, 22);
    addCell(1, 1, 3, u"A"_s, u"B"_s, 13);
    addCell(1, 2, 1, u"A"_s, u"B"_s, 21);
    ClsHijun item;
    loadItem(item);

    EXPECT_EQ(item.GetKakusa(u"普通"_s, u"劣る"_s), -3.0);
    EXPECT_EQ(item.GetKakusa(u"普通"_s, u"優る"_s), 3.0);
    // Row and column swapped read the mirrored cell (the caller's way to compare the other way).
    EXPECT_EQ(item.GetKakusa(u"劣る"_s, u"普通"_s), 3.0);
    EXPECT_EQ(item.GetKakusa(u"優る"_s, u"普通"_s), 0.0); // no such cell
    EXPECT_EQ(item.GetKakusa(u"普通"_s, u"普通"_s), 0.0); // equal titles, whatever is stored
    EXPECT_EQ(item.GetKakusa(u"普通"_s, u"やや劣る"_s), 0.0);
    EXPECT_EQ(item.GetKakusa(u"普通"_s, QString()), 0.0);
    EXPECT_EQ(item.GetKakusa(u"普通 "_s, u"劣る"_s), 0.0); // titles compare exactly
    EXPECT_EQ(item.GetKakusa(u"A"_s, u"B"_s), 22.0);

    // By numbers the first cell of (column, row) in list order.
    EXPECT_EQ(item.HijunKakusa(2, 2), 7.0);
    EXPECT_EQ(item.HijunKakusa(2, 3), 3.0);
    EXPECT_EQ(item.HijunKakusa(3, 3), 0.0);
}

TEST_F(HijunDb, RowZeroHoldsOnlyConditionValuesAndRanksAreCountedByPlace)
{
    addRank(1, 5, u"普通"_s, 0);
    addRank(1, 0, u"見出し"_s, 9);
    addRank(1, 9, u"劣る"_s, -4);
    addRank(1, 2, u"優る"_s, 4.5);
    addCell(1, 1, 0, u"X"_s, u"Y"_s, 8);
    addValue(1, 2, 0, u"m未満"_s);
    addValue(1, 1, 0, u"m以上"_s);
    addValue(1, 1, 2, u"4"_s);
    addValue(1, 1, 2, u"second"_s);
    ClsHijun item;
    loadItem(item);

    const QStringList titles{item.Midashi(0), item.Midashi(1), item.Midashi(2), item.Midashi(3), item.Midashi(4)};
    EXPECT_EQ(titles, (QStringList{{}, u"優る"_s, u"普通"_s, u"劣る"_s, {}}));
    const QList<double> kakusa{item.Kakusa(0), item.Kakusa(1), item.Kakusa(2), item.Kakusa(3), item.Kakusa(4)};
    EXPECT_EQ(kakusa, (QList<double>{0, 4.5, 0, -4, 0}));

    EXPECT_EQ(item.GetKakusa(u"X"_s, u"Y"_s), 0.0);
    EXPECT_EQ(item.HijunKakusa(1, 0), 0.0);
    EXPECT_EQ(item.JyokenTitle(1, 0), u"m以上"_s);
    EXPECT_EQ(item.JyokenTitle(2, 0), u"m未満"_s);
    EXPECT_EQ(item.JyokenTitle(1, 2), u"4"_s); // the first of two
    EXPECT_EQ(item.JyokenTitle(2, 2), QString());
    EXPECT_EQ(item.GetRank(u"4"_s), QString());
}

TEST_F(HijunDb, ASecondLoadReflectsTheEditedTable)
{
    addRank(1, 1, u"優る"_s);
    addRank(1, 2, u"劣る"_s);
    addCell(1, 2, 1, u"優る"_s, u"劣る"_s, -5);
    addValue(1, 1, 1, u"10"_s);
    ClsHijun item;
    loadItem(item);
    ASSERT_EQ(item.GetKakusa(u"優る"_s, u"劣る"_s), -5.0);

    db->execute("UPDATE T_KAKUSA SET F_KAKUSA = -7.5");
    db->execute("UPDATE T_JYOKEN SET F_VALUE = '12'");
    db->execute("DELETE FROM T_MIDASHI WHERE F_ROW = 2");
    ClsTHijunMain key;
    setKey(key, {});
    ASSERT_TRUE(item.LoadData(key));
    EXPECT_EQ(item.GetKakusa(u"優る"_s, u"劣る"_s), -7.5);
    EXPECT_EQ(item.JyokenTitle(1, 1), u"12"_s);
    EXPECT_EQ(item.Midashi(2), QString());

    // An engine error after the item was found reaches the caller.
    db->execute("DROP TABLE T_JYOKEN");
    EXPECT_NE(errorOf([&] { item.LoadData(key); }), 0);
}
