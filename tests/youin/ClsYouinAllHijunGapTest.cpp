// The rows whose difference the adopted comparison table cannot give, and the table a region
// adopts by default, on a residential neighbourhood of symbol 1 with one subject land.
#include "YouinFixture.h"
#include "records/RecordAccess.h"

using namespace youin;

namespace {

struct HijunGaps : CardFolder {
    qint32 jyokyo = addNeighbourhood(1, 85000);
    qint32 land = addLand(jyokyo, u"A"_s, 1);

    std::unique_ptr<ClsYouinAll> loaded()
    {
        auto obj = treeObject(1);
        obj->LoadData(*readRegion<ClsTTRJyokyo>(jyokyo));
        return obj;
    }
    static QStringList gaps(ClsYouinAll& obj)
    {
        QStringList keys;
        for (const ClsYouinAll::HijunGap& gap : obj.HijunGaps())
            keys << gap.JyokenName + u"："_s + gap.KomokuName;
        return keys;
    }
};

// A ranked table row of the region is a gap when its table has no item for the region's side
// and symbol, whatever the reason; an unranked row or a region compared with nothing is not.
TEST_F(HijunGaps, ARankedRowIsAGapWhenTheTableHoldsNoItemForTheRegion)
{
    addFactor(*card, u"T_JYOKYO_HYOJUN"_s, jyokyo, kGairo, kFukuin, {}, u"普通"_s);
    addFactor(*card, u"T_JYOKYO_HYOJUN"_s, jyokyo, kKakuchi, u"間口狭小"_s, {}, u"普通"_s);
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, land, kGairo, kFukuin, {}, u"優る"_s);
    addCell(addItem(kKakuchi, u"間口狭小"_s), u"普通"_s, u"優る"_s, 1);
    const QString fukuin = kGairo + u"："_s + kFukuin;
    const QString reason = u"比準表「表A」に近隣地域1の項目がありません"_s;
    const QString gairoRate = kGairo + u"の格差率及び総合格差率"_s, bothRates = kGairo + u"、"_s + kKakuchi + u"の格差率及び総合格差率"_s;
    const struct {
        const char* label;
        std::function<void()> change;
        QStringList gaps;
        QString reason;
        QString rates; // the rates summed over a gap, as the survey sheets name them
    } cases[] = {
        {"item of another neighbourhood only", [&] { addCell(addItem(kGairo, kFukuin, 2), u"普通"_s, u"優る"_s, 3); },
         {fukuin}, reason, gairoRate},
        {"no table named: the default, the first holding the region's items",
         [&] { card->execute(u"UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = ''"_s); }, {fukuin}, reason, gairoRate},
        {"the adopted table gone", [&] { card->execute(u"UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = '表Z'"_s); },
         {fukuin, kKakuchi + u"：間口狭小"_s}, u"比準表「表Z」がありません"_s, bothRates},
        {"no table named and none holding the region's items",
         [&] { card->execute(u"UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = NULL, F_FUGOU = 3"_s); },
         {fukuin, kKakuchi + u"：間口狭小"_s}, u"近隣地域3に採用された比準表がありません"_s, bothRates},
        {"the item added", [&] {
             card->execute(u"UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = ?, F_FUGOU = 1"_s, {Variant(kHijun)});
             addCell(addItem(kGairo, kFukuin), u"普通"_s, u"優る"_s, 3);
         }, {}, reason, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.change();
        auto obj = loaded();
        EXPECT_EQ(gaps(*obj), c.gaps);
        EXPECT_EQ(obj->HijunGapReason(), c.reason);
        EXPECT_EQ(obj->IsHijunGap(kGairo, kFukuin), !c.gaps.isEmpty());
        EXPECT_DOUBLE_EQ(obj->CalcKakusa(2, kGairo, kFukuin), c.gaps.isEmpty() ? 3 : 0);
        // the survey sheets print it blank, never "0.00"
        EXPECT_EQ(obj->ShuseiKakusaString(2, kGairo, kFukuin).isEmpty(), !c.gaps.isEmpty());
        // and every rate summed over it, each named after the factors; a rate over none prints
        EXPECT_EQ(obj->JyokenShuseiKakusaString(2, kGairo).isEmpty(), c.rates.contains(kGairo));
        // the land has no rank for 間口狭小: its 画地条件 rate rests on no gap and prints
        EXPECT_FALSE(obj->JyokenShuseiKakusaString(2, kKakuchi).isEmpty());
        EXPECT_EQ(obj->TotalShuseiKakusaString(2).isEmpty(), !c.rates.isEmpty());
        QStringList lines;
        for (const QString& name : c.rates.isEmpty() ? c.gaps : c.gaps + QStringList{c.rates})
            lines << c.reason + u"：個別的要因 "_s + name;
        EXPECT_EQ(obj->HijunGapLines(true), lines);
        EXPECT_EQ(obj->HijunGapLines(), lines.mid(0, c.gaps.size()));
    }

    card->execute(u"UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = '', F_FUGOU = 3"_s);
    auto obj = loaded();
    obj->RankValue(1, kGairo, kFukuin, QString());
    EXPECT_EQ(gaps(*obj), QStringList{kKakuchi + u"：間口狭小"_s}); // an unranked row computes nothing
    card->execute(u"DELETE FROM T_TAISHO"_s);
    EXPECT_EQ(gaps(*loaded()), QStringList()); // compared with nothing
}

// A gap is marked for the entries compared on it, not for the region: a second land without a
// rank for the factor keeps its difference, its rates and its total.
TEST_F(HijunGaps, OnlyTheEntriesComparedOnAGapRestOnIt)
{
    const qint32 other = addLand(jyokyo, u"B"_s, 2);
    addFactor(*card, u"T_JYOKYO_HYOJUN"_s, jyokyo, kGairo, kFukuin, {}, u"普通"_s);
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, land, kGairo, kFukuin, {}, u"優る"_s);
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, other, kGairo, kFukuin, {}, QString());
    addCell(addItem(kGairo, kFukuin, 2), u"普通"_s, u"優る"_s, 3); // another neighbourhood's item only
    auto obj = loaded();
    ASSERT_EQ(obj->TreeCnt(), 3);
    ASSERT_TRUE(obj->IsHijunGap(kGairo, kFukuin));
    for (const auto& [entry, rests] : {std::pair{2, true}, std::pair{3, false}}) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(obj->IsHijunGapOf(entry, kGairo, kFukuin), rests);
        EXPECT_EQ(obj->RestsOnHijunGap(entry), rests);
        EXPECT_EQ(obj->ShuseiKakusaString(entry, kGairo, kFukuin).isEmpty(), rests);
        EXPECT_EQ(obj->JyokenShuseiKakusaString(entry, kGairo).isEmpty(), rests);
        EXPECT_EQ(obj->TotalShuseiKakusaString(entry).isEmpty(), rests);
    }
}

// A decided difference stored without a figure leaves its entry's rate and total without one,
// said apart from a gap (which its own line names); the other entry keeps its figures.
TEST_F(HijunGaps, ADecidedDifferenceWithoutAFigureIsToldApartFromAGap)
{
    const qint32 other = addLand(jyokyo, u"B"_s, 2);
    addFactor(*card, u"T_JYOKYO_HYOJUN"_s, jyokyo, kGairo, kFukuin, {}, u"普通"_s);
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, land, kGairo, kFukuin, {}, u"優る"_s);
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, other, kGairo, kFukuin, {}, u"優る"_s);
    addCell(addItem(kGairo, kFukuin), u"普通"_s, u"優る"_s, 3);
    card->execute(u"UPDATE T_TAISHO_HYOJUN SET F_SHUSEI_KAKUSA = NULL WHERE F_PARENT_CODE = ?"_s, {Variant(land)});
    auto obj = loaded();
    ASSERT_EQ(obj->TreeCnt(), 3);
    ASSERT_FALSE(obj->IsHijunGap(kGairo, kFukuin));
    for (const auto& [entry, none] : {std::pair{2, true}, std::pair{3, false}}) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(obj->HasNoFigureOf(entry, kGairo, kFukuin), none);
        EXPECT_EQ(obj->HasNoFigureOf(entry, kGairo, QString()), none);
        EXPECT_EQ(obj->HasNoFigureOf(entry, QString(), QString()), none);
        EXPECT_EQ(obj->TotalShuseiKakusaString(entry).isEmpty(), none);
    }
    // the same row as a gap is named by the gap's line only
    card->execute(u"UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = '表Z'"_s);
    obj = loaded();
    ASSERT_TRUE(obj->IsHijunGapOf(2, kGairo, kFukuin));
    EXPECT_FALSE(obj->HasNoFigureOf(2, kGairo, kFukuin));
    EXPECT_FALSE(obj->HasNoFigureOf(2, QString(), QString()));
}

// A region naming no table adopts the first holding items for its side and symbol; none when no
// table does. Nothing is written into its record.
TEST_F(HijunGaps, TheDefaultTableHoldsItemsForTheRegion)
{
    card->execute(u"UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = NULL"_s);
    const auto item = [&](const QString& table, qint32 jrKbn, qint32 fugou, const QString& ruiji) {
        addRow(*hijun, u"T_MAIN"_s, {{"F_CODE", nextHijunCode++}, {"F_KBN", 1}, {"F_CHIIKI_KBN", 1}, {"F_JR_KBN", jrKbn},
                                      {"F_JYOKYO_FUGOU", fugou}, {"F_RUIJI_FUGOU", ruiji}, {"F_HIJUN_NAME", table},
                                      {"F_YOUTO_NAME", kYouto}, {"F_JYOKEN_NAME", kGairo}, {"F_KOMOKU_NAME", kFukuin}});
    };
    item(u"表2"_s, 1, 2, QString());
    item(u"表R"_s, 2, 0, u"1"_s);
    EXPECT_EQ(loaded()->HijunName(), QString());
    item(u"表1"_s, 1, 1, QString());
    item(u"表0"_s, 2, 0, u"1"_s); // a similar region's
    auto obj = loaded();
    EXPECT_EQ(obj->HijunName(), u"表1"_s);
    EXPECT_EQ(RecordAccess::Value(*(obj->DataObj(1)), u"F_HYOJUN_HIJUN_NAME"_s).toString(), QString()) << "nothing written";
}

} // namespace
