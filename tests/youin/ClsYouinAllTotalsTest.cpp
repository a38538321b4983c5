// Differences from the comparison tables, condition and overall totals and corrected prices of
// the factor data, on fixture cards of region kind 1 and the standard residential use.
#include "YouinFixture.h"
#include "records/RecordAccess.h"

using namespace youin;

namespace {

// Builds a neighbourhood with its subject lands or a similar region in temporary databases, loads
// them into a tree-mode object and checks the figures it derives. Entry 1 is the neighbourhood and
// later entries are compared with it. Ranks select a table cell, which gives the computed
// difference. Decided differences are set separately, and the corrected price follows from those.
// Differences are addressed by entry number, totals by a grid column of the entry. Factor rows and
// table cells are stored before LoadData, which reads them.
const QString kMaguchi = u"間口狭小"_s;
const QString kOkuyuki = u"奥行逓減"_s;

struct Totals : CardFolder {
    // Record code of the test's neighbourhood, 0 until the test or SetUp adds one; factor rows
    // name it as their parent and readRegion loads by it.
    qint32 jyokyo = 0;

    // Copies every computed difference of the entry's flagged rows into its decided difference.
    static void decideAsComputed(ClsYouinAll& obj, qint32 entry, std::initializer_list<std::pair<QString, QString>> keys)
    {
        for (const auto& [jyoken, komoku] : keys)
            obj.ShuseiKakusa(entry, jyoken, komoku, obj.CalcKakusa(entry, jyoken, komoku));
    }
};

TEST_F(Totals, WorkedExampleProductConditionAndGroupTotal)
{
    jyokyo = addNeighbourhood(1, 85000);
    const qint32 land = addLand(jyokyo, u"A"_s, 1);
    // Entry 1 ranks 普通 in all three items, so the cells looked up below all lie in row 普通.
    for (const QString& komoku : {kMaguchi, kOkuyuki})
        addFactor(*card, u"T_JYOKYO_HYOJUN"_s, jyokyo, kKakuchi, komoku, {}, u"普通"_s);
    addFactor(*card, u"T_JYOKYO_HYOJUN"_s, jyokyo, kGairo, kFukuin, {}, u"普通"_s);
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, land, kKakuchi, kMaguchi, {}, u"やや劣る"_s);
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, land, kKakuchi, kOkuyuki, {}, u"優る"_s);
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, land, kGairo, kFukuin, {}, u"優る"_s);
    addCell(addItem(kKakuchi, kMaguchi), u"普通"_s, u"やや劣る"_s, -3.456);
    addCell(addItem(kKakuchi, kOkuyuki), u"普通"_s, u"優る"_s, 2.5);
    addCell(addItem(kGairo, kFukuin), u"普通"_s, u"優る"_s, 3);

    auto obj = treeObject(1);
    obj->LoadData(*readRegion<ClsTTRJyokyo>(jyokyo));
    ASSERT_EQ(obj->TreeCnt(), 2);
    const qint32 col = obj->DataColFromIndex(2);
    // The cell holds -3.456; the third decimal is cut off, not rounded, which would give -3.46.
    EXPECT_DOUBLE_EQ(obj->CalcKakusa(2, kKakuchi, kMaguchi), -3.45);
    // Differences within a condition multiply as ratios: 0.9655 × 1.025 = 0.98964, so -1.04 at two
    // decimals. Adding -3.45 and 2.5 would give -0.95.
    EXPECT_DOUBLE_EQ(obj->JyokenCalcKakusa(col, kKakuchi), -1.04);
    // Conditions multiply too: 0.9896 × 1.03 is about 1.0193, hence 1.93 and not the sum 1.96.
    EXPECT_DOUBLE_EQ(obj->TotalCalcKakusa(col), 1.93);
    // The object never copies a computed difference into the decided one.
    EXPECT_DOUBLE_EQ(obj->TotalShuseiKakusa(col), 0);
    // With no decided difference the price equals entry 1's valuation, although the computed total
    // is already 1.93.
    EXPECT_DOUBLE_EQ(obj->ShuseiKakaku(2), 85000);

    decideAsComputed(*obj, 2, {{kKakuchi, kMaguchi}, {kKakuchi, kOkuyuki}, {kGairo, kFukuin}});
    EXPECT_DOUBLE_EQ(obj->JyokenShuseiKakusa(col, kKakuchi), -1.04);
    EXPECT_DOUBLE_EQ(obj->TotalShuseiKakusa(col), 1.93);
    // 85000 × 1.0193 = 86640.5, and the half is not carried up.
    EXPECT_DOUBLE_EQ(obj->ShuseiKakaku(2), 86640);
    EXPECT_DOUBLE_EQ(obj->ShuseiKakaku(1), 85000);
    // An item's text is the signed difference, while condition and overall totals are written as
    // ratios to 100: -1.04 becomes 98.96 and 1.93 becomes 101.93.
    EXPECT_EQ(obj->ShuseiKakusaString(2, kKakuchi, kMaguchi), u"-3.45"_s);
    EXPECT_EQ(obj->JyokenShuseiKakusaString(2, kKakuchi), u"98.96"_s);
    EXPECT_EQ(obj->TotalShuseiKakusaString(2), u"101.93"_s);
    // Entries count from 1, so entry 0 yields an empty text.
    EXPECT_EQ(obj->TotalShuseiKakusaString(0), QString());

    // Entry 1's price is its record's valuation, read when asked.
    obj->DataObj(1)->COLDATA("F_HYOKA_KAKAKU", 90000);
    EXPECT_DOUBLE_EQ(obj->ShuseiKakaku(1), 90000);
}

TEST_F(Totals, OnlyComparisonTableRowsCountInTheirCondition)
{
    jyokyo = addNeighbourhood();
    addLand(jyokyo, u"A"_s, 1);
    auto obj = treeObject(1);
    obj->LoadData(*readRegion<ClsTTRJyokyo>(jyokyo));
    const qint32 col = obj->DataColFromIndex(2);
    const struct {
        QString komoku;
        bool counts;
    } cases[] = {{u"袋地"_s, true},    // flagged in region kind 1 without a catalogue item
                 {u"崖地等"_s, true},
                 {kMaguchi, true},      // a catalogue item
                 {u"間口"_s, false},    // data only
                 {u"高圧線下地-総面積に対し"_s, false}}; // flagged in region kind 5 only
    for (const auto& c : cases) {
        SCOPED_TRACE(c.komoku.toStdString());
        obj->ShuseiKakusa(2, kKakuchi, c.komoku, -10);
        // The item keeps its decided difference in every case, even where the condition total
        // leaves it out.
        EXPECT_DOUBLE_EQ(obj->ShuseiKakusa(2, kKakuchi, c.komoku), -10);
        EXPECT_DOUBLE_EQ(obj->JyokenShuseiKakusa(col, kKakuchi), c.counts ? -10 : 0);
        // Back to 0, so that this item's -10 cannot multiply into the next case's condition total.
        obj->ShuseiKakusa(2, kKakuchi, c.komoku, 0);
    }
}

// Land A beats the neighbourhood in road width and equals it in station access; land B is worse in
// both. Their expected computed totals are 2.5 and -8.28.
struct TwoLands : Totals {
    qint32 landA = 0, landB = 0;

    void SetUp() override
    {
        jyokyo = addNeighbourhood();
        landA = addLand(jyokyo, u"A"_s, 1);
        landB = addLand(jyokyo, u"B"_s, 2);
        addFactor(*card, u"T_JYOKYO_HYOJUN"_s, jyokyo, kGairo, kFukuin, u"6"_s, u"普通"_s);
        addFactor(*card, u"T_JYOKYO_HYOJUN"_s, jyokyo, kKoutsu, kEki, u"500"_s, u"普通"_s);
        addFactor(*card, u"T_TAISHO_HYOJUN"_s, landA, kGairo, kFukuin, u"8"_s, u"優る"_s);
        addFactor(*card, u"T_TAISHO_HYOJUN"_s, landA, kKoutsu, kEki, u"500"_s, u"普通"_s);
        addFactor(*card, u"T_TAISHO_HYOJUN"_s, landB, kGairo, kFukuin, u"4"_s, u"劣る"_s);
        addFactor(*card, u"T_TAISHO_HYOJUN"_s, landB, kKoutsu, kEki, u"900"_s, u"やや劣る"_s);
        const qint32 fukuin = addItem(kGairo, kFukuin);
        addCell(fukuin, u"普通"_s, u"優る"_s, 2.5);
        addCell(fukuin, u"普通"_s, u"劣る"_s, -5);
        // Land A must get 2.5 from row 普通, column 優る; a lookup with row and column swapped would
        // give 9.
        addCell(fukuin, u"優る"_s, u"普通"_s, 9); // the transposed cell
        addCell(addItem(kKoutsu, kEki), u"普通"_s, u"やや劣る"_s, -3.456);
        addCell(fukuin, u"普通"_s, u"普通"_s, 7); // equal ranks never read the table
    }
};

TEST_F(TwoLands, ComputedTotalsDecidedPricesAndTheSavedSubjectLand)
{
    auto obj = treeObject(1);
    obj->LoadData(*readRegion<ClsTTRJyokyo>(jyokyo));
    ASSERT_EQ(obj->TreeCnt(), 3);
    // TreeIndex turns a land's record code into its entry number; land B follows the neighbourhood
    // and land A.
    EXPECT_EQ(obj->TreeIndex(landB), 3);
    // The totals accept different columns of an entry: here the computed-difference column, below
    // the rank column.
    EXPECT_DOUBLE_EQ(obj->TotalCalcKakusa(obj->CalcKakusaColFromIndex(2)), 2.5);
    // 0.95 × 0.9655 = 0.917225, which is -8.28 at two decimals.
    EXPECT_DOUBLE_EQ(obj->TotalCalcKakusa(obj->RankColFromIndex(3)), -8.28);
    EXPECT_DOUBLE_EQ(obj->CalcKakusa(2, kKoutsu, kEki), 0); // equal ranks

    for (qint32 entry : {2, 3})
        decideAsComputed(*obj, entry, {{kGairo, kFukuin}, {kKoutsu, kEki}});
    EXPECT_DOUBLE_EQ(obj->ShuseiKakaku(2), 102500);
    // 100000 × 0.9172, with the total already cut to two decimals; the unrounded product would
    // give 91722.
    EXPECT_DOUBLE_EQ(obj->ShuseiKakaku(3), 91720);

    obj->SaveData();
    const auto rs = card->openSnapshot(
        u"SELECT F_HYOJUN_SHUSEI_KAKUSA, F_HYOJUN_CALC_KAKUSA, F_SHISAN_KAKAKU FROM T_TAISHO WHERE F_CODE = ?"_s,
        {landB});
    // Reads land B's own record back: SaveData writes both totals and the corrected price to the
    // land, not just to its factor rows.
    EXPECT_DOUBLE_EQ(RecordAccess::Field(*rs, "F_HYOJUN_SHUSEI_KAKUSA").toDouble(), -8.28);
    EXPECT_DOUBLE_EQ(RecordAccess::Field(*rs, "F_HYOJUN_CALC_KAKUSA").toDouble(), -8.28);
    EXPECT_EQ(RecordAccess::Field(*rs, "F_SHISAN_KAKAKU").toLong(), 91720);
}

TEST_F(TwoLands, WithoutTheLoadPassEveryComputedDifferenceIsZero)
{
    // Stored computed differences are never read back.
    card->execute(u"UPDATE T_TAISHO_HYOJUN SET F_CALC_KAKUSA = 12.5, F_SHUSEI_KAKUSA = -1.239"_s);
    auto obj = treeObject(1);
    // Set before LoadData, because the pass it switches off belongs to the load.
    obj->LoadHijunCalc(false);
    obj->LoadData(*readRegion<ClsTTRJyokyo>(jyokyo));
    for (qint32 entry : {2, 3}) {
        EXPECT_DOUBLE_EQ(obj->CalcKakusa(entry, kGairo, kFukuin), 0);
        EXPECT_DOUBLE_EQ(obj->TotalCalcKakusa(obj->DataColFromIndex(entry)), 0);
        // Decided differences as stored, truncated at the group's two decimals.
        EXPECT_DOUBLE_EQ(obj->ShuseiKakusa(entry, kGairo, kFukuin), -1.23);
    }
    // Setting entry 1's rank again runs the pass for every compared entry.
    obj->RankValue(1, kGairo, kFukuin, u"普通"_s);
    EXPECT_DOUBLE_EQ(obj->CalcKakusa(2, kGairo, kFukuin), 2.5);
    EXPECT_DOUBLE_EQ(obj->CalcKakusa(3, kGairo, kFukuin), -5);
    // A compared entry's own rank recomputes that entry only.
    obj->RankValue(3, kGairo, kFukuin, u"優る"_s);
    EXPECT_DOUBLE_EQ(obj->CalcKakusa(3, kGairo, kFukuin), 2.5);
}

TEST_F(TwoLands, SimilarRegionsReadTheTransposedCell)
{
    const QString area = u"街路条件"_s;
    const qint32 similar = CaseDb::addSimilar(*card, jyokyo, u"R1"_s, 1);
    addFactor(*card, u"T_JYOKYO_CHIIKI"_s, jyokyo, area, kFukuin, {}, u"普通"_s);
    addFactor(*card, u"T_RUIJI_CHIIKI"_s, similar, area, kFukuin, {}, u"優る"_s);
    // The last argument stores the item under kind 2, the area factors, apart from the kind 1
    // items SetUp added.
    const qint32 item = addItem(area, kFukuin, 1, 2);
    addCell(item, u"普通"_s, u"優る"_s, 4);
    addCell(item, u"優る"_s, u"普通"_s, -4.567);

    auto obj = treeObject(3, 2);
    obj->LoadData(*readRegion<ClsTTRJyokyo>(jyokyo));
    ASSERT_EQ(obj->TreeCnt(), 2);
    EXPECT_EQ(obj->DataKbn(2), 2);
    // Here the similar region's rank 優る picks the row and entry 1's 普通 the column, the reverse of
    // subject lands: -4.567 is cut to -4.56, where the other cell would give 4.
    EXPECT_DOUBLE_EQ(obj->CalcKakusa(2, area, kFukuin), -4.56);
    // The individual data of the regions is read too, without ranks.
    obj->YouinKbn(1);
    EXPECT_EQ(obj->DataValue(1, kGairo, kFukuin), u"6"_s);
    EXPECT_EQ(obj->RankValue(1, kGairo, kFukuin), QString());
    // Back to area factors before the edit, since YouinKbn selects which set of factors the
    // accessors work on.
    obj->YouinKbn(2);
    // The decided area total goes into the similar region's record at once.
    obj->ShuseiKakusa(2, area, kFukuin, -4.56);
    // Checked before SaveData, so the value can only come from the edit itself.
    EXPECT_DOUBLE_EQ(RecordAccess::Value(*(obj->DataObj(2)), "F_CHIIKI_SHUSEI_KAKUSA").toDouble(), -4.56);
    obj->SaveData();
    const auto rs = card->openSnapshot(u"SELECT F_CHIIKI_SHUSEI_KAKUSA, F_CHIIKI_CALC_KAKUSA FROM T_RUIJI"_s);
    EXPECT_DOUBLE_EQ(RecordAccess::Field(*rs, "F_CHIIKI_SHUSEI_KAKUSA").toDouble(), -4.56);
    EXPECT_DOUBLE_EQ(RecordAccess::Field(*rs, "F_CHIIKI_CALC_KAKUSA").toDouble(), -4.56);
}

} // namespace
