/*
 * Checks that record objects read, insert, update and delete their rows by code, by neighbourhood
 * or by a second key. A test builds the table from the record object itself, puts column values
 * into an object with COLDATA, calls a database method and compares what is left in the table.
 * Keys must be stored before the call, since the methods take them from the object. The last test
 * runs without tables and separates calls that raise from calls that answer false.
 */
#include "RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "records/ClsTKouji.h"
#include "records/ClsTKobetsuSettei.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTROpt02.h"
#include "records/ClsTTRSekisan.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/ClsTTRTaisho.h"
#include "records/ClsTTRTaishoHyojun.h"

namespace {
// Sorted by F_CODE, so a comparison does not depend on the order in which rows were written.
QList<qint32> codes(dao::Database& db, const QString& table)
{
    return numbers(db, "SELECT F_CODE FROM " + table + " ORDER BY F_CODE");
}

// Subject lands 1, 2, 3 of neighbourhood 10 and 4, 5 of neighbourhood 20; factor rows
// 11, 12 under land 1, 21 under 2, 31 under 3, 41 under 4; land 5 has none.
struct SubjectLands : RecordsDb {
    void SetUp() override
    {
        createTableOf(*db, ClsTTRTaisho());
        createTableOf(*db, ClsTTRTaishoHyojun());
        seed();
    }

    // Empties both tables first, so it can also run before each delete case: whatever the previous
    // case removed is back and nothing is doubled.
    void seed()
    {
        db->execute("DELETE FROM T_TAISHO");
        db->execute("DELETE FROM T_TAISHO_HYOJUN");
        for (const auto& [code, jyokyo] : {std::pair{1, 10}, {2, 10}, {3, 10}, {4, 20}, {5, 20}})
            addRow(*db, "T_TAISHO", {{"F_CODE", code}, {"F_JYOKYO_CODE", jyokyo}, {"F_GYO", code}, {"F_FUGOU", QString("A-%1").arg(code)}});
        for (const auto& [code, parent] : {std::pair{11, 1}, {12, 1}, {21, 2}, {31, 3}, {41, 4}})
            addRow(*db, "T_TAISHO_HYOJUN", {{"F_CODE", code}, {"F_PARENT_CODE", parent}});
    }
};
}

TEST_F(SubjectLands, DeletesTakeTheirFactorRowsAndNothingElse)
{
    struct Case { const char* what; const char* key; int value; QList<qint32> lands, factors; };
    // The key values are picked to overlap between columns. Land 41 does not exist but factor row
    // 41 does, and neighbourhood 1 does not exist but land 1 and its factor rows 11 and 12 do, so
    // a delete that compares the wrong column shows up as a missing row. Neighbourhood 10 holds
    // lands 1 to 3, whose factor rows are 11, 12, 21 and 31; that leaves lands 4 and 5 and factor
    // row 41.
    const Case cases[] = {
        {"one land", "F_CODE", 1, {2, 3, 4, 5}, {21, 31, 41}},
        {"land without factor rows", "F_CODE", 5, {1, 2, 3, 4}, {11, 12, 21, 31, 41}},
        {"missing land", "F_CODE", 41, {1, 2, 3, 4, 5}, {11, 12, 21, 31, 41}},
        {"neighbourhood", "F_JYOKYO_CODE", 10, {4, 5}, {41}},
        {"empty neighbourhood", "F_JYOKYO_CODE", 1, {1, 2, 3, 4, 5}, {11, 12, 21, 31, 41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seed();
        ClsTTRTaisho taisho;
        taisho.COLDATA(c.key, c.value);
        // F_CODE goes with DeletePrimary and F_JYOKYO_CODE with DeleteParentCode. Both answer true
        // even where no row matches, as in the two cases with an absent key.
        EXPECT_TRUE(QString(c.key) == "F_CODE" ? taisho.DeletePrimary(*db) : taisho.DeleteParentCode(*db));
        EXPECT_EQ(codes(*db, "T_TAISHO"), c.lands);
        EXPECT_EQ(codes(*db, "T_TAISHO_HYOJUN"), c.factors);
    }
}

TEST_F(SubjectLands, FailedDeleteLeavesEveryRow)
{
    // The trigger stops deletes on the lands only; factor rows could still go. Finding all five of
    // them afterwards shows that a failed delete of a land does not leave it without its factor
    // rows.
    db->execute("CREATE TRIGGER keep BEFORE DELETE ON T_TAISHO BEGIN SELECT RAISE(ABORT, 'locked'); END");
    ClsTTRTaisho taisho;
    taisho.COLDATA("F_JYOKYO_CODE", 10);
    EXPECT_FALSE(taisho.DeleteParentCode(*db));
    taisho.COLDATA("F_CODE", 1);
    EXPECT_FALSE(taisho.DeletePrimary(*db));
    EXPECT_EQ(codes(*db, "T_TAISHO"), (QList<qint32>{1, 2, 3, 4, 5}));
    EXPECT_EQ(codes(*db, "T_TAISHO_HYOJUN"), (QList<qint32>{11, 12, 21, 31, 41}));
}

TEST_F(SubjectLands, ReadAndUpdateByCode)
{
    ClsTTRTaisho taisho;
    taisho.COLDATA("F_CODE", 2);
    ASSERT_TRUE(taisho.ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(taisho, "F_FUGOU"), Variant("A-2"));
    taisho.COLDATA("F_SHISAN_KAKAKU", 85000);
    ASSERT_TRUE(taisho.UpdateRec(*db));
    EXPECT_EQ(numbers(*db, "SELECT F_SHISAN_KAKAKU FROM T_TAISHO WHERE F_CODE = 2"), QList<qint32>{85000});

    // No row has code 9: the update answers false and must not add the row, so the count stays at
    // 5.
    taisho.COLDATA("F_CODE", 9);
    EXPECT_FALSE(taisho.UpdateRec(*db));
    EXPECT_FALSE(taisho.ReadPrimary(*db));
    EXPECT_EQ(countRows(*db, "T_TAISHO"), 5);
}

TEST_F(RecordsDb, TimeCorrectionRowsSaveAndDeleteByNeighbourhood)
{
    createTableOf(*db, ClsTTRJitenShuseiCalc());
    // one object appends a region's rows, each under a new code
    ClsTTRJitenShuseiCalc row;
    // Neighbourhood 3 gets codes 1 to 3 and neighbourhood 4 gets 4 to 6. The object still carries
    // the code of the row before when InsertRec runs again, and must take a new one instead of
    // reusing it.
    for (int jyokyo : {3, 4}) {
        for (int kbn : {0, 1, 2}) {
            row.COLDATA("F_JYOKYO_CODE", jyokyo);
            row.COLDATA("F_KBN", kbn);
            row.COLDATA("F_FROM", "20240101");
            row.COLDATA("F_HENDO", 1.25);
            ASSERT_TRUE(row.InsertRec(*db));
        }
    }
    EXPECT_EQ(RecordAccess::Value(row, "F_CODE"), Variant(6));
    EXPECT_EQ(codes(*db, "T_JITENSHUSEICALC"), (QList<qint32>{1, 2, 3, 4, 5, 6}));

    // Row 2 was the second one of neighbourhood 3, so its F_KBN is 1.
    row.COLDATA("F_CODE", 2);
    ASSERT_TRUE(row.ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(row, "F_KBN").toLong(), 1);
    row.COLDATA("F_HENDO2", -0.5);
    ASSERT_TRUE(row.UpdateRec(*db));

    ClsTTRJitenShuseiCalc region;
    region.COLDATA("F_JYOKYO_CODE", 3);
    EXPECT_TRUE(region.DeleteParentCode(*db));
    EXPECT_EQ(codes(*db, "T_JITENSHUSEICALC"), (QList<qint32>{4, 5, 6}));
    region.COLDATA("F_JYOKYO_CODE", 99);
    EXPECT_TRUE(region.DeleteParentCode(*db));
    EXPECT_EQ(countRows(*db, "T_JITENSHUSEICALC"), 3);
}

TEST_F(RecordsDb, AdjustmentIsOneRowPerNeighbourhoodAndLandCategory)
{
    createTableOf(*db, ClsTTROpt02());
    // the save of the adjustment screen
    const auto save = [&](int jyokyo, const QString& chimoku, int tanka, const QString& riyu) {
        ClsTTROpt02 opt;
        opt.COLDATA("F_JYOKYO_CODE", jyokyo);
        opt.COLDATA("F_CHIMOKU", chimoku);
        // The second key is the pair F_JYOKYO_CODE and F_CHIMOKU; the answer decides between
        // update and insert.
        const bool found = opt.ReadOtherKey(*db);
        if (!found) {
            // Clear wipes the two key columns as well, so they are stored again before the insert.
            opt.Clear();
            opt.COLDATA("F_JYOKYO_CODE", jyokyo);
            opt.COLDATA("F_CHIMOKU", chimoku);
        }
        opt.COLDATA("F_TOUITSU_TANKA", tanka);
        opt.COLDATA("F_CHOSEI_RIYU", riyu);
        return found ? opt.UpdateRec(*db) : opt.InsertRec(*db);
    };
    const QString longReason(300, QChar(u'理'));
    ASSERT_TRUE(save(1, "宅地", 50000, "a"));
    ASSERT_TRUE(save(1, "田'畑", 3000, "b")); // a quote in the land category
    ASSERT_TRUE(save(2, "宅地", 42000, "c"));
    // The pair (1, 田'畑) already has row 2, so this save updates it and the codes stay at 1 to 3.
    ASSERT_TRUE(save(1, "田'畑", 3100, longReason));
    EXPECT_EQ(codes(*db, "T_OPTION02"), (QList<qint32>{1, 2, 3}));

    ClsTTROpt02 opt;
    opt.COLDATA("F_JYOKYO_CODE", 1);
    opt.COLDATA("F_CHIMOKU", "田'畑");
    ASSERT_TRUE(opt.ReadOtherKey(*db));
    EXPECT_EQ(RecordAccess::Value(opt, "F_CODE").toLong(), 2);
    EXPECT_EQ(RecordAccess::Value(opt, "F_TOUITSU_TANKA").toLong(), 3100);
    EXPECT_EQ(RecordAccess::Value(opt, "F_CHOSEI_RIYU"), Variant(longReason)); // a memo keeps it whole

    opt.COLDATA("F_CHIMOKU", "山林");
    // A read that finds nothing leaves the other columns as they were, which is why the save above
    // clears the object before it inserts.
    EXPECT_FALSE(opt.ReadOtherKey(*db));
    EXPECT_EQ(RecordAccess::Value(opt, "F_TOUITSU_TANKA").toLong(), 3100); // unchanged

    // the neighbourhood's delete takes all its categories and no other neighbourhood's
    ClsTTROpt02 gone;
    gone.COLDATA("F_JYOKYO_CODE", 1);
    EXPECT_TRUE(gone.DeleteParentCode(*db));
    EXPECT_EQ(codes(*db, "T_OPTION02"), QList<qint32>{3});
    // The object still holds neighbourhood 1, but DeletePrimary goes by F_CODE alone and takes row
    // 3 of neighbourhood 2.
    gone.COLDATA("F_CODE", 3);
    EXPECT_TRUE(gone.DeletePrimary(*db));
    EXPECT_EQ(countRows(*db, "T_OPTION02"), 0);
}

TEST_F(RecordsDb, SurveySettingsSavedAfterEmptyingTakeKeysInPageOrder)
{
    createTableOf(*db, ClsTKobetsuSettei());
    // A row with code 7 is written and removed again, so new keys have to start from the rows
    // present: an insert that went on from the highest code ever used would give 8.
    addRow(*db, "T_KOBETSUSETTEI", {{"F_CODE", 7}, {"F_PAGE", 1}});
    db->execute("DELETE FROM T_KOBETSUSETTEI");
    ClsTKobetsuSettei page;
    for (int n = 1; n <= 5; ++n) {
        page.COLDATA("F_PAGE", n);
        page.COLDATA("F_TANTOU", QString("担当%1").arg(n));
        ASSERT_TRUE(page.InsertRec(*db));
    }
    EXPECT_EQ(codes(*db, "T_KOBETSUSETTEI"), (QList<qint32>{1, 2, 3, 4, 5}));
    EXPECT_EQ(numbers(*db, "SELECT F_PAGE FROM T_KOBETSUSETTEI ORDER BY F_CODE"), (QList<qint32>{1, 2, 3, 4, 5}));

    page.COLDATA("F_CODE", 4);
    ASSERT_TRUE(page.ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(page, "F_TANTOU"), Variant("担当4"));
    page.COLDATA("F_NAISEN", "1234");
    EXPECT_TRUE(page.UpdateRec(*db));
    page.COLDATA("F_CODE", 6);
    EXPECT_FALSE(page.UpdateRec(*db));
}

TEST_F(RecordsDb, IncomeAndCostSheetsDeleteByNeighbourhood)
{
    // Built in a lambda because an initializer list can only be copied from, and unique_ptr cannot
    // be copied.
    const std::vector<std::unique_ptr<NeighbourhoodRecord>> sheets = [] {
        std::vector<std::unique_ptr<NeighbourhoodRecord>> v;
        v.push_back(std::make_unique<ClsTTRShuekiChoku>());
        v.push_back(std::make_unique<ClsTTRShuekiKan>());
        v.push_back(std::make_unique<ClsTTRSekisan>());
        return v;
    }();
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet->TableName().toStdString());
        createTableOf(*db, *sheet);
        for (const auto& [code, jyokyo] : {std::pair{1, 5}, {2, 6}, {3, 5}})
            addRow(*db, sheet->TableName(), {{"F_CODE", code}, {"F_JYOKYO_CODE", jyokyo}});
        sheet->COLDATA("F_JYOKYO_CODE", 5);
        EXPECT_EQ(RecordAccess::Value(*sheet, "F_JYOKYO_CODE"), Variant(5));
        EXPECT_TRUE(sheet->DeleteParentCode(*db));
        EXPECT_EQ(codes(*db, sheet->TableName()), QList<qint32>{2});
    }
}

TEST_F(RecordsDb, PlainDeletesRaiseAndGuardedMembersAnswerFalseWithoutTheirTable)
{
    ClsTTRTaishoHyojun factors;
    ClsTTRJitenShuseiCalc jiten;
    ClsTTROpt02 opt;
    ClsTTRSekisan sekisan;
    ClsTTRShuekiChoku choku;
    ClsTTRShuekiKan kan;
    ClsTTRTaisho taisho;
    ClsTKouji kouji;
    for (RecordBase* obj : std::initializer_list<RecordBase*>{&factors, &jiten, &opt, &sekisan, &choku, &kan, &taisho, &kouji}) {
        obj->Clear();
        obj->COLDATA("F_CODE", 1);
    }
    // These deletes pass the database error on to the caller, who must be ready for it.
    const std::pair<const char*, std::function<bool()>> plain[] = {
        {"factor DeleteParentCode", [&] { return factors.DeleteParentCode(*db); }},
        {"factor DeletePrimary", [&] { return factors.DeletePrimary(*db); }},
        {"time correction DeleteParentCode", [&] { return jiten.DeleteParentCode(*db); }},
        {"adjustment DeleteParentCode", [&] { return opt.DeleteParentCode(*db); }},
        {"direct income DeleteParentCode", [&] { return choku.DeleteParentCode(*db); }},
        {"indirect income DeleteParentCode", [&] { return kan.DeleteParentCode(*db); }},
        {"cost DeleteParentCode", [&] { return sekisan.DeleteParentCode(*db); }},
    };
    for (const auto& [what, call] : plain)
        EXPECT_NE(errorOf(call), 0) << what;

    // These keep the error to themselves and answer false; for a read or an update that is the
    // same answer as for a missing row.
    const std::pair<const char*, std::function<bool()>> guarded[] = {
        {"factor ReadPrimary", [&] { return factors.ReadPrimary(*db); }},
        {"factor ReadOtherKey", [&] { return factors.ReadOtherKey(*db); }},
        {"factor InsertRec", [&] { return factors.InsertRec(*db); }},
        {"factor UpdateRec", [&] { return factors.UpdateRec(*db); }},
        {"time correction InsertRec", [&] { return jiten.InsertRec(*db); }},
        {"adjustment ReadOtherKey", [&] { return opt.ReadOtherKey(*db); }},
        {"adjustment DeletePrimary", [&] { return opt.DeletePrimary(*db); }},
        {"subject land DeletePrimary", [&] { return taisho.DeletePrimary(*db); }},
        {"subject land DeleteParentCode", [&] { return taisho.DeleteParentCode(*db); }},
        {"subject land UpdateRec", [&] { return taisho.UpdateRec(*db); }},
        {"case ReadNo", [&] { return kouji.ReadNo(*db); }},
        {"case DeletePrimary", [&] { return kouji.DeletePrimary(*db); }},
    };
    for (const auto& [what, call] : guarded) {
        // Starts as true, so a false can only come from the call.
        bool result = true;
        EXPECT_EQ(errorOf([&result, &call = call] { result = call(); }), 0) << what;
        EXPECT_FALSE(result) << what;
    }
}
