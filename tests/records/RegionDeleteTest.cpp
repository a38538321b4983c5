/*
 * Tests that deleting a neighbourhood or a similar region removes the rows that belong to it,
 * through the tables in between, and no others. CardFixture fills thirteen tables with a small
 * card and keeps a snapshot of their owner keys in initial; the delete tests compare a new
 * snapshot with the old one less the rows expected to go. Tests that try several deletes wrap each
 * in a transaction and roll it back, so that each starts from the same card. The last test checks
 * that a reused key finds no rows left behind.
 */
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/RecordAccess.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRJyokyoChiiki.h"
#include "records/ClsTTRJyokyoHyojun.h"
#include "records/ClsTTROpt02.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRRuijiChiiki.h"
#include "records/ClsTTRRuijiHyojun.h"
#include "records/ClsTTRSekisan.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/ClsTTRTaisho.h"
#include "records/ClsTTRTaishoHyojun.h"
#include "records/MduDBCom.h"
#include "RecordsTestSupport.h"

#include <QMap>
#include <functional>

namespace {

// Each table of the card with the column that ties a row to its owner.
const QList<std::pair<QString, QString>> kLinks{
    {"T_JYOKYO", "F_CODE"},           {"T_TAISHO", "F_CODE"},           {"T_TAISHO_HYOJUN", "F_PARENT_CODE"},
    {"T_RUIJI", "F_CODE"},            {"T_RUIJI_HYOJUN", "F_PARENT_CODE"}, {"T_RUIJI_CHIIKI", "F_PARENT_CODE"},
    {"T_JYOKYO_HYOJUN", "F_PARENT_CODE"}, {"T_JYOKYO_CHIIKI", "F_PARENT_CODE"}, {"T_JITENSHUSEICALC", "F_JYOKYO_CODE"},
    {"T_OPTION02", "F_JYOKYO_CODE"},  {"T_SHUEKICHOKU", "F_JYOKYO_CODE"}, {"T_SHUEKIKAN", "F_JYOKYO_CODE"},
    {"T_SEKISAN", "F_JYOKYO_CODE"},
};

using CardRows = QMap<QString, QList<qint32>>;

// A small card of two neighbourhoods, 1 and 2, whose subject lands and similar regions reuse the
// same small codes, so that a delete by the wrong key shows.
struct CardFixture : RecordsDb {
    void SetUp() override
    {
        ClsTTRJyokyo jyokyo;
        ClsTTRRuiji ruiji;
        ClsTTRTaisho taisho;
        ClsTTRTaishoHyojun taishoHyojun;
        ClsTTRRuijiHyojun ruijiHyojun;
        ClsTTRRuijiChiiki ruijiChiiki;
        ClsTTRJyokyoHyojun jyokyoHyojun;
        ClsTTRJyokyoChiiki jyokyoChiiki;
        ClsTTRJitenShuseiCalc jiten;
        ClsTTROpt02 option;
        ClsTTRShuekiChoku choku;
        ClsTTRShuekiKan kan;
        ClsTTRSekisan sekisan;
        for (const RecordBase* t : std::initializer_list<const RecordBase*>{
                 &jyokyo, &ruiji, &taisho, &taishoHyojun, &ruijiHyojun, &ruijiChiiki, &jyokyoHyojun, &jyokyoChiiki,
                 &jiten, &option, &choku, &kan, &sekisan})
            createTableOf(*db, *t);

        addRow(*db, "T_JYOKYO", {{"F_CODE", 1}, {"F_FUGOU", 11}});
        addRow(*db, "T_JYOKYO", {{"F_CODE", 2}, {"F_FUGOU", 12}});
        const auto owned = [&](const char* table, qint32 code, qint32 neighbourhood) {
            addRow(*db, table, {{"F_CODE", code}, {"F_JYOKYO_CODE", neighbourhood}});
        };
        // Codes are crossed with owners: land 1 belongs to neighbourhood 2, lands 2 and 3 to
        // neighbourhood 1. A delete of neighbourhood 1 that took its own code for the parent of
        // land factors would remove the factor of land 1 and leave those of 2 and 3.
        owned("T_TAISHO", 1, 2);
        owned("T_TAISHO", 2, 1);
        owned("T_TAISHO", 3, 1);
        owned("T_RUIJI", 1, 2);
        owned("T_RUIJI", 2, 1);
        owned("T_RUIJI", 3, 2);
        // One counter runs on through the tables below, so T_TAISHO_HYOJUN takes 1 to 4 and
        // T_JITENSHUSEICALC starts at 14. In that table and the four after it, a delete by F_CODE
        // 1 or 2 would therefore remove nothing and show up.
        qint32 code = 0;
        const auto factors = [&](const char* table, std::initializer_list<qint32> parents) {
            for (qint32 parent : parents)
                addRow(*db, table, {{"F_CODE", ++code}, {"F_PARENT_CODE", parent}});
        };
        factors("T_TAISHO_HYOJUN", {1, 2, 2, 3});
        factors("T_RUIJI_HYOJUN", {1, 2, 3});
        factors("T_RUIJI_CHIIKI", {1, 2});
        factors("T_JYOKYO_HYOJUN", {1, 2});
        factors("T_JYOKYO_CHIIKI", {1, 2});
        for (const char* table : {"T_JITENSHUSEICALC", "T_OPTION02", "T_SHUEKICHOKU", "T_SHUEKIKAN", "T_SEKISAN"}) {
            owned(table, ++code, 1);
            owned(table, ++code, 2);
        }
        owned("T_JITENSHUSEICALC", ++code, 1);
        // Gives each region a text of its own, R1 to R3, by which a later test tells which one was
        // read.
        db->execute("UPDATE T_RUIJI SET F_FUGOU = 'R' || F_CODE");
        initial = rows();
    }

    // Every table's owner keys, sorted.
    CardRows rows()
    {
        CardRows out;
        for (const auto& [table, column] : kLinks)
            out[table] = numbers(*db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(column, table));
        return out;
    }

    CardRows without(const CardRows& removed) const
    {
        CardRows out = initial;
        for (auto it = removed.begin(); it != removed.end(); ++it) {
            // removeOne takes out one match per listed key, so duplicates must be listed as often
            // as they go: 2, 2, 3 taken from 1, 2, 2, 3 leaves 1. An emptied table keeps its entry
            // with an empty list, just as rows() reports it.
            for (qint32 key : it.value())
                out[it.key()].removeOne(key);
        }
        return out;
    }

    CardRows initial;
};

} // namespace

TEST_F(CardFixture, CascadingDeletesRemoveExactlyTheirChildren)
{
    struct Case {
        const char* name;
        std::function<bool(dao::Database&)> act;
        CardRows removed;
    };
    const auto neighbourhood = [](qint32 code) {
        return [code](dao::Database& d) {
            ClsTTRJyokyo j;
            j.COLDATA("F_CODE", code);
            return j.DeletePrimary(d);
        };
    };
    const auto region = [](qint32 code) {
        return [code](dao::Database& d) {
            ClsTTRRuiji r;
            r.COLDATA("F_CODE", code);
            return r.DeletePrimary(d);
        };
    };
    const auto regionsOf = [](qint32 neighbourhood) {
        return [neighbourhood](dao::Database& d) {
            ClsTTRRuiji r;
            r.COLDATA("F_JYOKYO_CODE", neighbourhood);
            return r.DeleteParentCode(d);
        };
    };
    // For neighbourhood 1, lands 2 and 3 go with their factors, whose parents are 2, 2 and 3, and
    // region 2 goes with its two factor rows. A code that matches nothing still counts as success.
    const Case cases[] = {
        {"neighbourhood 1", neighbourhood(1),
         {{"T_JYOKYO", {1}}, {"T_TAISHO", {2, 3}}, {"T_TAISHO_HYOJUN", {2, 2, 3}}, {"T_RUIJI", {2}},
          {"T_RUIJI_HYOJUN", {2}}, {"T_RUIJI_CHIIKI", {2}}, {"T_JYOKYO_HYOJUN", {1}}, {"T_JYOKYO_CHIIKI", {1}},
          {"T_JITENSHUSEICALC", {1, 1}}, {"T_OPTION02", {1}}, {"T_SHUEKICHOKU", {1}}, {"T_SHUEKIKAN", {1}},
          {"T_SEKISAN", {1}}}},
        {"neighbourhood 2", neighbourhood(2),
         {{"T_JYOKYO", {2}}, {"T_TAISHO", {1}}, {"T_TAISHO_HYOJUN", {1}}, {"T_RUIJI", {1, 3}},
          {"T_RUIJI_HYOJUN", {1, 3}}, {"T_RUIJI_CHIIKI", {1}}, {"T_JYOKYO_HYOJUN", {2}}, {"T_JYOKYO_CHIIKI", {2}},
          {"T_JITENSHUSEICALC", {2}}, {"T_OPTION02", {2}}, {"T_SHUEKICHOKU", {2}}, {"T_SHUEKIKAN", {2}},
          {"T_SEKISAN", {2}}}},
        {"no such neighbourhood", neighbourhood(9), {}},
        {"similar region 2", region(2), {{"T_RUIJI", {2}}, {"T_RUIJI_HYOJUN", {2}}, {"T_RUIJI_CHIIKI", {2}}}},
        {"similar region 3, no area factors", region(3), {{"T_RUIJI", {3}}, {"T_RUIJI_HYOJUN", {3}}}},
        {"no such similar region", region(9), {}},
        {"similar regions of neighbourhood 2", regionsOf(2),
         {{"T_RUIJI", {1, 3}}, {"T_RUIJI_HYOJUN", {1, 3}}, {"T_RUIJI_CHIIKI", {1}}}},
        {"neighbourhood without similar regions", regionsOf(7), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The delete runs inside this transaction, and the rollback restores the card for the next
        // case. EXPECT goes on after a failed check, so the rollback is still reached.
        db->beginTrans();
        EXPECT_TRUE(c.act(*db));
        EXPECT_EQ(rows(), without(c.removed));
        db->rollback();
    }
}

TEST_F(CardFixture, DeletedNeighbourhoodLeavesItsRowInTheObject)
{
    ClsTTRJyokyo j;
    j.Clear();
    j.COLDATA("F_CODE", 2);
    ASSERT_TRUE(j.DeletePrimary(*db));
    // The object was given only its code, so 12 shows that DeletePrimary read the row before
    // deleting it.
    EXPECT_EQ(RecordAccess::Value(j, "F_FUGOU"), Variant(12));

    ClsTTRRuiji r;
    // Neighbourhood 1 has a single region, number 2, which the delete above leaves alone, so the
    // text read can only be R2.
    r.COLDATA("F_JYOKYO_CODE", 1);
    r.COLDATA("F_FUGOU", "before");
    ASSERT_TRUE(r.DeleteParentCode(*db));
    EXPECT_EQ(RecordAccess::Value(r, "F_JYOKYO_CODE"), Variant(1));
    EXPECT_EQ(RecordAccess::Value(r, "F_FUGOU"), Variant("R2")); // the region read
}

TEST_F(CardFixture, AFailingChildDeleteLeavesEveryRow)
{
    for (const char* missing : {"T_SEKISAN", "T_RUIJI_CHIIKI", "T_OPTION02"}) {
        SCOPED_TRACE(missing);
        db->beginTrans();
        // The dropped table makes one step of the cascade fail. The delete must then return false
        // with the other tables' rows as they were, all within the outer transaction, whose
        // rollback also brings the table back.
        db->execute(QStringLiteral("DROP TABLE ") + missing);
        ClsTTRJyokyo j;
        j.COLDATA("F_CODE", 1);
        EXPECT_FALSE(j.DeletePrimary(*db));
        CardRows expected = initial;
        // rows() would query the dropped table, so the snapshot is built here without it. The
        // expected entry goes too, since a map holding an empty list differs from one without the
        // key.
        expected.remove(missing);
        CardRows now;
        for (const auto& [table, column] : kLinks) {
            if (table != missing)
                now[table] = numbers(*db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(column, table));
        }
        EXPECT_EQ(now, expected);
        db->rollback();
    }
}

TEST_F(CardFixture, NeighbourhoodReusingADeletedKeyStartsEmpty)
{
    ClsTTRJyokyo old;
    old.COLDATA("F_CODE", 2);
    ASSERT_TRUE(old.DeletePrimary(*db));

    qint32 last = 0;
    const qint32 code = MduDBCom::GetNewCode(*db, "T_JYOKYO", last);
    ASSERT_EQ(code, 2); // the freed key comes back
    ClsTTRJyokyo fresh;
    fresh.Clear();
    fresh.COLDATA("F_CODE", code);
    {
        auto rs = db->openTable("T_JYOKYO");
        rs->addNew();
        fresh.ObjToRs(*rs);
        rs->update();
    }
    // Each column here holds a neighbourhood's code, so T_TAISHO and T_RUIJI use F_JYOKYO_CODE and
    // not F_CODE as in kLinks. The factor tables of lands and regions are absent: a parent of 2
    // there means land 2 or region 2, which belong to neighbourhood 1 and remain.
    const QList<std::pair<QString, QString>> ownedByNeighbourhood{
        {"T_TAISHO", "F_JYOKYO_CODE"},        {"T_RUIJI", "F_JYOKYO_CODE"},    {"T_JYOKYO_HYOJUN", "F_PARENT_CODE"},
        {"T_JYOKYO_CHIIKI", "F_PARENT_CODE"}, {"T_JITENSHUSEICALC", "F_JYOKYO_CODE"}, {"T_OPTION02", "F_JYOKYO_CODE"},
        {"T_SHUEKICHOKU", "F_JYOKYO_CODE"},   {"T_SHUEKIKAN", "F_JYOKYO_CODE"}, {"T_SEKISAN", "F_JYOKYO_CODE"},
    };
    for (const auto& [table, column] : ownedByNeighbourhood) {
        EXPECT_EQ(numbers(*db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 2").arg(table, column)).first(), 0)
            << table.toStdString();
    }
}
