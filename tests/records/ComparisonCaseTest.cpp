/*
 * Runs the four kinds of comparison case through lookup by number, insert, update and delete
 * against a real database. A table of factories lets the same test body work on whichever kind it
 * picks, through the common base class. Each test starts from the same seeded cases and factor
 * rows, sets key columns on a fresh record, calls one operation, and then compares the codes left
 * in the tables. The failure tests check that a case and its factor rows go together or not at
 * all.
 */
#include "RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKijunHyojun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTKoujiHyojun.h"
#include "records/ClsTShueki.h"
#include "records/ClsTShuekiHyojun.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTToriJireiHyojun.h"

namespace {
struct Kind {
    QString table;
    std::unique_ptr<ComparisonCaseRecord> (*create)();
    std::unique_ptr<RecordBase> (*factorRow)();
};

const QList<Kind> kKinds{
    {"T_KOUJI", &make<ComparisonCaseRecord, ClsTKouji>, &make<RecordBase, ClsTKoujiHyojun>},
    {"T_KIJUN", &make<ComparisonCaseRecord, ClsTKijun>, &make<RecordBase, ClsTKijunHyojun>},
    {"T_TORIJIREI", &make<ComparisonCaseRecord, ClsTToriJirei>, &make<RecordBase, ClsTToriJireiHyojun>},
    {"T_SHUEKI", &make<ComparisonCaseRecord, ClsTShueki>, &make<RecordBase, ClsTShuekiHyojun>},
};

// A comparison-case database with all four kinds: cases 1 and 2 in each table, factor rows
// 11, 12 under case 1 and 21, 22 under case 2.
struct CaseDb : ::testing::Test {
    TempDir dir;
    dao::DatabasePtr db = dao::Database::create(dir.file("Hikaku.MDB"));

    void SetUp() override
    {
        for (const Kind& kind : kKinds) {
            createTableOf(*db, *kind.create());
            createTableOf(*db, *kind.factorRow());
        }
        seed();
    }

    void seed()
    {
        for (const Kind& kind : kKinds) {
            // Emptying both tables first lets a test call seed() again halfway through without
            // clashing with the rows already there.
            db->execute("DELETE FROM " + kind.table);
            db->execute("DELETE FROM " + kind.table + "_HYOJUN");
            // Case 2 gets No.2 with the numbers 0 and 2 and an empty date; its factor rows get the
            // codes 2 * 10 + 1 = 21 and 22, which no case uses.
            for (int code : {1, 2}) {
                addRow(*db, kind.table, {{"F_CODE", code}, {"F_NUMBER1", QString("No.%1").arg(code)}, {"F_NUMBER2", 0},
                                         {"F_NUMBER3", code}, {"F_JITEN", ""}, {"F_KEN", "東京都"}});
                for (int n : {1, 2})
                    addRow(*db, kind.table + "_HYOJUN", {{"F_CODE", code * 10 + n}, {"F_PARENT_CODE", code},
                                                         {"F_JYOKEN_NAME", "街路条件"}, {"F_KOMOKU_NAME", QString::number(n)}});
            }
        }
    }

    QList<qint32> codes(const QString& table) { return numbers(*db, "SELECT F_CODE FROM " + table + " ORDER BY F_CODE"); }

    static std::unique_ptr<ComparisonCaseRecord> number(const Kind& kind, const QString& n1, int n2, int n3, const QString& jiten)
    {
        // F_CODE stays unset, so a code found in the record after a read must have come from the
        // table.
        auto obj = kind.create();
        obj->COLDATA("F_NUMBER1", n1);
        obj->COLDATA("F_NUMBER2", n2);
        obj->COLDATA("F_NUMBER3", n3);
        obj->COLDATA("F_JITEN", jiten);
        return obj;
    }
};
}

TEST_F(CaseDb, ReadNoMatchesAllFourNumberParts)
{
    const Kind& kouji = kKinds[0];
    // Cases 5 and 6 differ in F_JITEN alone, so the date has to decide between them; case 7
    // carries a quote that would break a pasted statement.
    addRow(*db, "T_KOUJI", {{"F_CODE", 5}, {"F_NUMBER1", "世田谷"}, {"F_NUMBER2", 5}, {"F_NUMBER3", 3}, {"F_JITEN", "20240101"}});
    addRow(*db, "T_KOUJI", {{"F_CODE", 6}, {"F_NUMBER1", "世田谷"}, {"F_NUMBER2", 5}, {"F_NUMBER3", 3}, {"F_JITEN", "20230101"}});
    addRow(*db, "T_KOUJI", {{"F_CODE", 7}, {"F_NUMBER1", "O'Neil 1"}, {"F_NUMBER2", 5}, {"F_NUMBER3", 3}, {"F_JITEN", "20230101"}});
    struct Case { QString n1; int n2, n3; QString jiten; int found; };
    // A found of 0 means that no match is expected. The misses change one part each: 4 for 3, 0
    // for 5, a trailing blank in the name, and a date where the stored one is empty.
    for (const Case& c : {Case{"世田谷", 5, 3, "20230101", 6}, Case{"世田谷", 5, 3, "20240101", 5},
                          Case{"O'Neil 1", 5, 3, "20230101", 7}, Case{"No.2", 0, 2, "", 2},
                          Case{"世田谷", 5, 4, "20230101", 0}, Case{"世田谷", 0, 3, "20230101", 0},
                          Case{"世田谷 ", 5, 3, "20230101", 0}, Case{"No.2", 0, 2, "20230101", 0}}) {
        SCOPED_TRACE(c.n1.toStdString() + " " + c.jiten.toStdString());
        auto obj = number(kouji, c.n1, c.n2, c.n3, c.jiten);
        // Not part of the key: a hit may overwrite it, but a miss must leave it alone.
        obj->COLDATA("F_KEN", "caller's");
        EXPECT_EQ(obj->ReadNo(*db), c.found != 0);
        if (c.found) {
            EXPECT_EQ(RecordAccess::Value(*obj, "F_CODE").toLong(), c.found);
        } else { // the object keeps what the caller set
            EXPECT_TRUE(RecordAccess::Value(*obj, "F_CODE").isEmpty());
            EXPECT_EQ(RecordAccess::Value(*obj, "F_KEN"), Variant("caller's"));
            EXPECT_EQ(RecordAccess::Value(*obj, "F_NUMBER1"), Variant(c.n1));
        }
    }
}

// A slot's date read from bytes that are not UTF-8 matches no stored date: the slot's case is the
// one case of its other numbers; none where several dates share them or none has them. A date
// that merely holds U+FFFD, or another date, still matches only by all four parts.
TEST_F(CaseDb, ReadSlotNoTakesTheOneCaseOfTheNumbersWhenTheDateCannotBeRead)
{
    const Kind& kouji = kKinds[0];
    addRow(*db, "T_KOUJI", {{"F_CODE", 5}, {"F_NUMBER1", "世田谷"}, {"F_NUMBER2", 5}, {"F_NUMBER3", 3}, {"F_JITEN", "20240101"}});
    addRow(*db, "T_KOUJI", {{"F_CODE", 6}, {"F_NUMBER1", "世田谷"}, {"F_NUMBER2", 5}, {"F_NUMBER3", 3}, {"F_JITEN", "20230101"}});
    addRow(*db, "T_KOUJI", {{"F_CODE", 7}, {"F_NUMBER1", "O'Neil 1"}, {"F_NUMBER2", 5}, {"F_NUMBER3", 3}, {"F_JITEN", "20230101"}});
    db->execute("CREATE TABLE SLOT (F_JITEN TEXT)");
    // The byte FF never occurs in UTF-8, so this text cannot be decoded, although the digits after
    // it equal the date of case 7.
    db->execute("INSERT INTO SLOT VALUES (CAST(x'ff' || '20230101' AS TEXT))");
    const QString unreadable = RecordAccess::Field(*(db->openSnapshot("SELECT F_JITEN FROM SLOT")), "F_JITEN").toString();
    ASSERT_TRUE(dao::holdsUnreadableText(unreadable));
    struct Case { QString n1; QString jiten; int found; };
    // O'Neil 1 with 5 and 3 has one case, so the unreadable date still finds 7; 世田谷 has both 5 and
    // 6, so neither is picked; 練馬 has none. A readable date gets no such leniency, which is why
    // 20240101 misses case 7.
    for (const Case& c : {Case{"O'Neil 1", unreadable, 7}, Case{"世田谷", unreadable, 0}, Case{"練馬", unreadable, 0},
                          Case{"O'Neil 1", QChar(QChar::ReplacementCharacter) + QString("20240101"), 0}, Case{"O'Neil 1", "20240101", 0},
                          Case{"世田谷", "20240101", 5}}) {
        SCOPED_TRACE(c.n1.toStdString() + " " + c.jiten.toStdString());
        auto obj = number(kouji, c.n1, 5, 3, c.jiten);
        EXPECT_EQ(obj->ReadSlotNo(*db), c.found != 0);
        // On a miss the unset code converts to 0, so one comparison serves hits and misses alike.
        EXPECT_EQ(RecordAccess::Value(*obj, "F_CODE").toLong(), c.found);
    }
}

TEST_F(CaseDb, ImportInsertsAnUnknownNumberAndUpdatesAKnownOneInPlace)
{
    const Kind& jirei = kKinds[2];
    auto fresh = number(jirei, "新規'1", 0, 9, "");
    ASSERT_FALSE(fresh->ReadNo(*db));
    fresh->COLDATA("F_CODE", 1); // taken: InsertRec gives a new code
    fresh->COLDATA("F_JIREI_KAKAKU", 120000);
    ASSERT_TRUE(fresh->InsertRec(*db));
    // Codes 1 and 2 are seeded, so the next one is 3, and the record itself carries it after the
    // insert.
    EXPECT_EQ(RecordAccess::Value(*fresh, "F_CODE"), Variant(3));
    EXPECT_EQ(codes("T_TORIJIREI"), (QList<qint32>{1, 2, 3}));

    auto known = number(jirei, "新規'1", 0, 9, "");
    // Reading first is what makes the update possible: it puts the stored F_CODE into the record,
    // and UpdateRec goes by that code.
    ASSERT_TRUE(known->ReadNo(*db));
    EXPECT_EQ(RecordAccess::Value(*known, "F_CODE").toLong(), 3);
    EXPECT_EQ(RecordAccess::Value(*known, "F_JIREI_KAKAKU").toLong(), 120000);
    known->COLDATA("F_JIREI_KAKAKU", 99000);
    ASSERT_TRUE(known->UpdateRec(*db));
    EXPECT_EQ(codes("T_TORIJIREI"), (QList<qint32>{1, 2, 3}));
    auto back = jirei.create();
    back->COLDATA("F_CODE", 3);
    ASSERT_TRUE(back->ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(*back, "F_JIREI_KAKAKU").toLong(), 99000);

    back->COLDATA("F_CODE", 42);
    // The number parts still match case 3, yet with no row 42 the update returns false and does
    // not insert one either.
    EXPECT_FALSE(back->UpdateRec(*db));
    EXPECT_EQ(codes("T_TORIJIREI"), (QList<qint32>{1, 2, 3}));
}

TEST_F(CaseDb, ClearedCaseIsWrittenWithItsDefaults)
{
    auto obj = kKinds[3].create();
    // The 1 and the 100 expected below come from these defaults; an insert that merely wrote 0 for
    // unset columns would fail.
    obj->Clear();
    ASSERT_TRUE(obj->InsertRec(*db));
    auto rs = db->openSnapshot("SELECT * FROM T_SHUEKI WHERE F_CODE = 3");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(RecordAccess::Field(*rs, "F_JIREI_TATE_KBN").toDouble(), 1);
    EXPECT_EQ(RecordAccess::Field(*rs, "F_JIREI_TATE_HOSEI").toDouble(), 0);
    EXPECT_EQ(RecordAccess::Field(*rs, "F_JIREI_JIJYO_HOSEI").toDouble(), 100);
    EXPECT_EQ(RecordAccess::Field(*rs, "F_KOUKI_KAKAKU").toDouble(), 0);
    EXPECT_EQ(RecordAccess::Field(*rs, "F_NUMBER1"), Variant(QString()));
}

TEST_F(CaseDb, DeleteRemovesTheCaseWithItsOwnFactorRowsOnly)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.table.toStdString());
        // The previous round deleted a case, so each kind starts from the full set again.
        seed();
        auto obj = kind.create();
        obj->COLDATA("F_CODE", 1);
        ASSERT_TRUE(obj->DeletePrimary(*db));
        EXPECT_EQ(RecordAccess::Value(*obj, "F_KEN"), Variant("東京都")); // the object holds the deleted row
        for (const Kind& other : kKinds) {
            // Both loops refer to elements of the same list, so comparing addresses tells whether
            // this is the kind just deleted from.
            const bool deleted = &other == &kind;
            const QList<qint32> cases = deleted ? QList<qint32>{2} : QList<qint32>{1, 2};
            // The four kinds share the same codes, so a delete that reached another kind's table
            // would show here.
            const QList<qint32> factors = deleted ? QList<qint32>{21, 22} : QList<qint32>{11, 12, 21, 22};
            EXPECT_EQ(codes(other.table), cases) << other.table.toStdString();
            EXPECT_EQ(codes(other.table + "_HYOJUN"), factors) << other.table.toStdString();
        }
    }
}

TEST_F(CaseDb, DeleteOfAMissingCodeTouchesNothing)
{
    auto obj = kKinds[1].create();
    obj->COLDATA("F_CODE", 11); // a factor-row code, not a case
    // Having nothing to delete counts as success. Row 11 does exist in the factor table, so a
    // delete that took the case code for a factor-row code would remove it.
    EXPECT_TRUE(obj->DeletePrimary(*db));
    EXPECT_EQ(codes("T_KIJUN"), (QList<qint32>{1, 2}));
    EXPECT_EQ(codes("T_KIJUN_HYOJUN"), (QList<qint32>{11, 12, 21, 22}));
}

TEST_F(CaseDb, FailedDeleteLeavesTheCaseAndItsFactorRows)
{
    // the case row refuses to go after its factor rows went: both stay
    db->execute("CREATE TRIGGER keep BEFORE DELETE ON T_KOUJI BEGIN SELECT RAISE(ABORT, 'locked'); END");
    auto obj = kKinds[0].create();
    obj->COLDATA("F_CODE", 1);
    // RAISE(ABORT) undoes only the failing statement, so the factor rows deleted before it come
    // back only if one transaction covers both deletes.
    EXPECT_FALSE(obj->DeletePrimary(*db));
    EXPECT_EQ(codes("T_KOUJI"), (QList<qint32>{1, 2}));
    EXPECT_EQ(codes("T_KOUJI_HYOJUN"), (QList<qint32>{11, 12, 21, 22}));

    // the factor-row table is missing
    db->execute("DROP TABLE T_KIJUN_HYOJUN");
    auto kijun = kKinds[1].create();
    kijun->COLDATA("F_CODE", 1);
    // The factor rows cannot be deleted here, and the case must not then be removed on its own.
    EXPECT_FALSE(kijun->DeletePrimary(*db));
    EXPECT_EQ(codes("T_KIJUN"), (QList<qint32>{1, 2}));
}
