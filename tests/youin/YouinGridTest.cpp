// The factor grid: layout by region kind and factor kind, cell types, locks and limits, value
// lists from the comparison tables, edits by grid cell with their redraws, and the copy of
// individual data into area factors.
#include "hijun/ClsKomokuData.h"
#include "widgets/WinColor.h"
#include "youin/grid/YouinCellSettings.h"
#include "youin/grid/YouinGrid.h"
#include "YouinFixture.h"

using namespace youin;

namespace {

constexpr std::int32_t kYellow = 0x00FFFF;
const QString kKeitou = u"系統及び連続性"_s;
const QString kTotal = u"合計"_s;

struct Grid : CardFolder {
    SpreadGrid spd;
    std::unique_ptr<ClsYouinAll> obj;
    std::unique_ptr<YouinGrid> grid;

    // A neighbourhood of the region kind and use with two subject lands (individual factors,
    // calculation kind 1) or two similar regions (area factors, calculation kind 3).
    void layOut(qint32 chiikiKbn, const QString& youto, qint32 youinKbn)
    {
        const qint32 jyokyo = CaseDb::addNeighbourhood(*card, 1, chiikiKbn, youto,
                                                       {{"F_HYOJUN_HIJUN_NAME", kHijun}, {"F_CHIIKI_HIJUN_NAME", kHijun}});
        for (qint32 i = 1; i <= 2; ++i) {
            if (youinKbn == 1)
                addLand(jyokyo, QString::number(i), i);
            else
                CaseDb::addSimilar(*card, jyokyo, u"R%1"_s.arg(i), i);
        }
        load(jyokyo, youinKbn == 1 ? 1 : 3, youinKbn);
        ASSERT_EQ(obj->TreeCnt(), 3);
    }
    void load(qint32 jyokyo, qint32 santeiKbn, qint32 youinKbn)
    {
        obj = treeObject(santeiKbn, youinKbn);
        obj->LoadData(*readRegion<ClsTTRJyokyo>(jyokyo));
        grid = std::make_unique<YouinGrid>(*obj);
        grid->SetSpdYouinTitle(&spd);
        grid->SetSpdFromLoadData();
    }
    ClaSpread& s() { return grid->YouinSpd(); }
    qint32 row(const QString& jyoken, const QString& komoku)
    {
        const qint32 r = grid->FindSpdRow(jyoken, komoku);
        EXPECT_NE(r, 0) << komoku.toStdString();
        return r;
    }
    // The system's grey-text background, locked.
    bool greyed(qint32 col, qint32 r)
    {
        const std::int32_t grey = WinColor::fromColor(WinColor::toColor(std::int32_t(0x80000011u)));
        return s().CellBackColor(col, r) == grey && s().CellLock(col, r);
    }
};

// For every region kind 1 to 4 and both factor kinds with three entries: the fixed and entry
// columns, a yellow totals row after every condition, rank combos that start with a blank.
// With VALMORA_GRID_SHOTS set to a folder, each grid is also saved there as a picture.
TEST_F(Grid, EveryKindLaysOutTheEntryGroupsAndTotals)
{
    const QString uses[] = {kYouto, u"別荘地域"_s, u"普通商業地域"_s, u"大工場地域"_s};
    for (qint32 youinKbn : {1, 2}) {
        for (qint32 kind = 1; kind <= 4; ++kind) {
            SCOPED_TRACE(kind * 10 + youinKbn);
            layOut(kind, uses[kind - 1], youinKbn);
            ASSERT_EQ(spd.maxCols(), 24);
            for (qint32 c : {1, 2, 3, 4, 11, 12})
                EXPECT_TRUE(spd.isColHidden(c)) << c;
            for (qint32 c = 13; c <= 24; ++c)
                EXPECT_FALSE(spd.isColHidden(c)) << c;
            EXPECT_EQ(obj->HojyoColFromIndex(2), 13);

            const QVector<YouinLayoutRow> items = YouinItemCatalogue::layoutRows(youinKbn, kind, uses[kind - 1]);
            qint32 totals = 0, combos = 0;
            for (qint32 r = 1; r <= spd.maxRows(); ++r) {
                if (grid->KomokuName(r) != kTotal) {
                    if (s().CellType(10, r) == 8) {
                        EXPECT_TRUE(s().CellCboData(10, r).startsWith(u" \t"_s));
                        EXPECT_EQ(s().CellCboData(22, r), s().CellCboData(10, r)); // copied to entry 3
                        ++combos;
                    }
                    continue;
                }
                ++totals;
                EXPECT_EQ(spd.text(1, r), u"0"_s);
                EXPECT_EQ(spd.text(6, r), grid->JyokenName(r) + kTotal);
                EXPECT_EQ(s().CellBackColor(20, r), kYellow);
                EXPECT_NE(grid->JyokenName(r), grid->JyokenName(r + 1)); // ends its condition
            }
            EXPECT_EQ(spd.maxRows(), items.size() + totals);
            EXPECT_EQ(grid->KomokuName(spd.maxRows()), kTotal);
            EXPECT_GT(combos, 0);

            if (const QString shots = qEnvironmentVariable("VALMORA_GRID_SHOTS"); !shots.isEmpty()) {
                spd.resize(1400, 900);
                spd.grab().save(u"%1/grid-kind%2-%3.png"_s.arg(shots).arg(kind).arg(youinKbn == 1 ? "kobetsu" : "chiiki"));
            }
        }
    }
}

// Locks and difference limits follow the item and the total digit setting of entry 1's group.
TEST_F(Grid, LocksAndLimitsFollowItemAndDigitSetting)
{
    const struct {
        qint32 keta;
        QString max, min;
        qint16 places;
    } cases[] = {{1, u"999"_s, u"-999"_s, 0},        {2, u"999.9"_s, u"-999.9"_s, 1},
                 {3, u"999.99"_s, u"-999.99"_s, 2},   {4, u"999.999"_s, u"-999.999"_s, 3},
                 {5, u"999.9999"_s, u"-999.9999"_s, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keta);
        hijun->execute(u"DELETE FROM T_HIJUNSETTEI"_s);
        addRow(*hijun, u"T_HIJUNSETTEI"_s, {{"F_CODE", 1}, {"F_KBN", 1}, {"F_CHIIKI_KBN", 1}, {"F_YOUTO_NAME", kYouto},
                                             {"F_JYOKEN_NAME", u""_s}, {"F_KETA", c.keta}, {"F_WASEKI_KBN", 2},
                                             {"F_HASU", 1}, {"F_CALC_KIJUN", 0}});
        layOut(1, kYouto, 1);
        const qint32 r = row(kGairo, kFukuin);
        for (qint32 col : {17, 18}) { // entry 2's decided and computed differences
            EXPECT_EQ(s().CellType(col, r), 2);
            EXPECT_EQ(s().CellFloatMax(col, r), c.max);
            EXPECT_EQ(s().CellFloatMin(col, r), c.min);
            EXPECT_EQ(s().CellFloatPlaces(col, r), c.places);
            EXPECT_TRUE(s().CellFloatSeparator(col, r));
            EXPECT_FALSE(s().CellFloatMoney(col, r));
        }
    }

    // The lock map of the last grid: an item with ranks is open in data, rank and both
    // differences; a data row only in its data; a totals row in rank and decided difference.
    const qint32 ranked = row(kGairo, kFukuin), station = row(kKoutsu, u"最寄駅への接近性-場所"_s),
                 total = row(kGairo, kTotal);
    const struct {
        qint32 r, col;
        bool locked;
    } locks[] = {{ranked, 14, false},  {ranked, 16, false}, {ranked, 17, false}, {ranked, 18, false},
                 {station, 14, false}, {station, 16, true}, {station, 17, true}, {station, 18, true},
                 {total, 14, true},    {total, 16, false},  {total, 17, false},  {total, 18, true},
                 {ranked, 13, true},   {ranked, 15, true},  {ranked, 6, true}};
    for (const auto& l : locks)
        EXPECT_EQ(s().CellLock(l.col, l.r), l.locked) << l.r << "," << l.col;
    EXPECT_TRUE(greyed(16, station)); // no ranks: the rank cell is a grey edit cell
    EXPECT_EQ(s().CellType(16, station), 1);
    // Entry 1's frontage ratio is the object's own: grey, empty and locked; entry 2's is open.
    const qint32 ratio = row(kKakuchi, u"間口狭小"_s);
    EXPECT_TRUE(greyed(8, ratio));
    EXPECT_FALSE(s().CellLock(14, ratio));
}

TEST_F(Grid, FixedListsReplaceTheCatalogue)
{
    load(CaseDb::addNeighbourhood(*card, 1, 4, u"大工場地域"_s, {{"F_CHIIKI_HIJUN_NAME", kHijun}}), 3, 2);
    const qint32 r = row(kGairo, u"種類"_s);
    EXPECT_EQ(s().CellType(8, r), 8);
    const QStringList entries = s().CellCboData(8, r).split(u'\t');
    EXPECT_EQ(entries.size(), 15);
    EXPECT_EQ(entries.count(u"県道"_s), 2);
    EXPECT_EQ(entries[4], u"県道"_s);
    EXPECT_EQ(entries[9], u"県道"_s);

    // The settings name their kinds: "every kind but 6" and kind-6-only rows part there.
    const YouinCellSetting* kind6 = YouinCellSettings::Find(6, 1, kKoutsu, kEki);
    const YouinCellSetting* kind1 = YouinCellSettings::Find(1, 1, kKoutsu, kEki);
    ASSERT_TRUE(kind6 && kind1);
    EXPECT_EQ(kind6->places, 1);
    EXPECT_EQ(kind1->places, 0);
    EXPECT_EQ(YouinCellSettings::Find(1, 2, u"交通・接近条件"_s, u"公共施設等の接近性"_s), nullptr);
    ASSERT_TRUE(YouinCellSettings::Find(3, 2, kGairo, u"舗装"_s));
    EXPECT_EQ(YouinCellSettings::Find(3, 1, kGairo, u"舗装"_s), nullptr);
}

// A text item offers the non-blank condition values of the adopted table, in row order and
// without trailing blanks; another table's values are not offered.
TEST_F(Grid, TextItemsOfferTheConditionValuesOfTheTable)
{
    const qint32 item = addItem(kGairo, kKeitou);
    addValue(item, 1, 2, u"幹線  "_s);
    addValue(item, 1, 3, u"  "_s);
    addValue(item, 1, 1, u"準幹線"_s);
    addValue(addItem(kGairo, kKeitou, 2), 1, 1, u"他の表"_s);
    const qint32 plain = addItem(kKoutsu, u"最寄駅への接近性-場所"_s, 2);
    addValue(plain, 1, 1, u"他の駅"_s);
    layOut(1, kYouto, 1);

    const qint32 r = row(kGairo, kKeitou);
    EXPECT_EQ(s().CellType(8, r), 8);
    EXPECT_EQ(s().CellCboData(8, r), u"準幹線\t幹線"_s);
    EXPECT_EQ(s().CellCboData(14, r), u"準幹線\t幹線"_s);
    const qint32 station = row(kKoutsu, u"最寄駅への接近性-場所"_s);
    EXPECT_EQ(s().CellType(8, station), 1);
    EXPECT_EQ(s().CellLength(8, station), 20);

    // Every value of the query is bound: a table name with a quote finds its own values.
    const QString quotedName = u"表'B"_s;
    const qint32 quoted = CaseDb::addNeighbourhood(*card, 2, 1, kYouto, {{"F_HYOJUN_HIJUN_NAME", quotedName}});
    addRow(*hijun, u"T_MAIN"_s, {{"F_CODE", 90}, {"F_KBN", 1}, {"F_CHIIKI_KBN", 1}, {"F_JR_KBN", 1},
                                  {"F_JYOKYO_FUGOU", 2}, {"F_RUIJI_FUGOU", u""_s}, {"F_HIJUN_NAME", quotedName},
                                  {"F_YOUTO_NAME", kYouto}, {"F_JYOKEN_NAME", kGairo}, {"F_KOMOKU_NAME", kKeitou}});
    addValue(90, 1, 1, u"引用"_s);
    load(quoted, 1, 1);
    EXPECT_EQ(s().CellCboData(8, row(kGairo, kKeitou)), u"引用"_s);
}

// A rank list is " " and the item's ranks; an item whose only rank is 補正 has none, and the
// frontage item of kind 5 takes no rank or difference although it has ranks.
TEST_F(Grid, RankCellsByItem)
{
    const struct {
        qint32 kind;
        QString use, komoku;
        bool rankGreyed, kakusaGreyed;
    } cases[] = {{5, u"大中規模開発地域"_s, u"道路の位置・規模・系統等-接面のとき"_s, true, true},
                 {7, u"田地地域"_s, u"地積"_s, false, false},
                 {7, u"田地地域"_s, u"高圧線下地減価"_s, true, false}};
    // The reduction items of kinds 7 and 8 are plain edit cells, even with table values.
    addRow(*hijun, u"T_MAIN"_s, {{"F_CODE", 90}, {"F_KBN", 1}, {"F_CHIIKI_KBN", 7}, {"F_JR_KBN", 1},
                                  {"F_JYOKYO_FUGOU", 1}, {"F_RUIJI_FUGOU", u""_s}, {"F_HIJUN_NAME", kHijun},
                                  {"F_YOUTO_NAME", u"田地地域"_s}, {"F_JYOKEN_NAME", kKakuchi},
                                  {"F_KOMOKU_NAME", u"高圧線下地減価"_s}});
    addValue(90, 1, 1, u"線下"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.komoku.toStdString());
        layOut(c.kind, c.use, 1);
        const qint32 r = row(kKakuchi, c.komoku);
        for (qint32 col : {10, 16}) {
            EXPECT_EQ(greyed(col, r), c.rankGreyed) << col;
            EXPECT_EQ(s().CellType(col, r), c.rankGreyed ? 1 : 8) << col;
        }
        EXPECT_EQ(greyed(17, r), c.kakusaGreyed);
        EXPECT_EQ(greyed(18, r), c.kakusaGreyed);
        if (c.rankGreyed) {
            EXPECT_EQ(spd.text(16, r), QString());
            continue;
        }
        ClsKomokuData catalogue;
        ASSERT_TRUE(catalogue.SeekYouinData(c.kind, c.use, 1, kKakuchi, c.komoku));
        QStringList ranks{u" "_s};
        for (qint32 i = 1; i <= catalogue.RankCnt(); ++i)
            ranks << catalogue.Rank(i);
        EXPECT_EQ(s().CellCboData(16, r), ranks.join(u'\t'));
        EXPECT_FALSE(s().CellLock(16, r));
        EXPECT_FALSE(s().CellLock(18, r));
    }
    const qint32 r = row(kKakuchi, u"高圧線下地減価"_s);
    EXPECT_EQ(s().CellType(8, r), 1);
    EXPECT_EQ(s().CellLength(8, r), 20);
}

// Edits by grid cell: a typed rank gives its entry's difference and condition totals, which
// the rank redraw shows; the data redraw shows a linked value.
TEST_F(Grid, TypedRanksAndDataReachTheModelAndTheCells)
{
    const qint32 item = addItem(kGairo, kFukuin);
    addCell(item, u"普通"_s, u"優る"_s, 3);
    addCell(item, u"普通"_s, u"劣る"_s, -2.5);
    layOut(1, kYouto, 1);
    QObject::connect(obj.get(), &ClsYouinAll::ChangeData, grid.get(), &YouinGrid::RedrawData);
    QObject::connect(obj.get(), &ClsYouinAll::ChangeRank, grid.get(), &YouinGrid::RedrawRank);
    const qint32 r = row(kGairo, kFukuin), total = row(kGairo, kTotal);

    grid->RankValueRow(10, r, u"普通"_s);
    grid->RankValueRow(14, r, u"優る"_s); // a rank typed into the data column is not stored
    EXPECT_EQ(grid->RankValueRow(16, r), QString());
    grid->RankValueRow(16, r, u"優る"_s);
    grid->RankValueRow(22, r, u"劣る"_s);
    EXPECT_EQ(grid->RankValueRow(13, r), u"優る"_s); // any column of the entry reads
    EXPECT_DOUBLE_EQ(grid->CalcKakusaRow(18, r), 3);
    EXPECT_DOUBLE_EQ(obj->JyokenCalcKakusa(18, kGairo), 3);
    EXPECT_DOUBLE_EQ(obj->TotalCalcKakusa(24), -2.5);
    grid->RedrawRow(r);
    EXPECT_EQ(spd.value(18, r), u"3"_s);
    EXPECT_EQ(spd.value(18, total), u"3"_s);
    EXPECT_EQ(spd.value(24, total), u"-2.5"_s);
    EXPECT_EQ(spd.text(16, r), u"優る"_s);
    // A totals row addresses no factor row.
    EXPECT_DOUBLE_EQ(grid->CalcKakusaRow(18, total), 0);

    // The blank entry clears the rank and the difference with it.
    grid->RankValueRow(16, r, u" "_s);
    EXPECT_EQ(obj->RankValue(2, kGairo, kFukuin), QString());
    grid->RedrawRow(r);
    EXPECT_EQ(spd.text(18, r), QString());
    EXPECT_EQ(spd.text(18, total), QString());

    // Typed frontage and depth: the compared entry's ratio is redrawn through ChangeData.
    grid->DataValueRow(8, row(kKakuchi, u"間口"_s), u"10"_s);
    grid->DataValueRow(14, row(kKakuchi, u"間口"_s), u"8"_s);
    grid->DataValueRow(16, row(kKakuchi, u"間口"_s), u"9"_s); // a rank column stores no data
    EXPECT_EQ(obj->DataValue(2, kKakuchi, u"間口"_s), u"8"_s);
    EXPECT_EQ(spd.value(14, row(kKakuchi, u"間口狭小"_s)), u"0.8"_s);
    EXPECT_EQ(spd.text(8, row(kKakuchi, u"間口狭小"_s)), QString()); // entry 1's stays grey and empty
}

TEST_F(Grid, StoredValuesFillTheirCells)
{
    const qint32 jyokyo = addNeighbourhood();
    const qint32 land = addLand(jyokyo, u"A"_s, 1);
    addFactor(*card, u"T_JYOKYO_HYOJUN"_s, jyokyo, kGairo, kFukuin, u"12.5m"_s, u"普通"_s);
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, land, kGairo, kFukuin, u"m"_s, u"優る"_s, 1.5);
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, land, kKoutsu, kEki, {}, {});
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, land, kKoutsu, u"最寄駅への接近性-場所"_s, u"東駅"_s, {});
    // A stored text whose radix number overflows: its number cell stays empty, as one typed would.
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, land, kKakuchi, u"間口"_s, u"&H123456789"_s, {});
    load(jyokyo, 1, 1);
    const qint32 r = row(kGairo, kFukuin);
    EXPECT_EQ(spd.value(8, r), u"12.5"_s);
    EXPECT_EQ(spd.value(14, r), u"0"_s);
    EXPECT_EQ(spd.text(16, r), u"優る"_s);
    EXPECT_EQ(spd.value(17, r), u"1.5"_s);
    EXPECT_EQ(spd.text(18, r), QString()); // a difference of 0 shows nothing
    EXPECT_EQ(spd.text(14, row(kKoutsu, kEki)), QString()); // no data: no 0 in a number cell
    EXPECT_EQ(spd.text(14, row(kKoutsu, u"最寄駅への接近性-場所"_s)), u"東駅"_s);
    EXPECT_EQ(spd.text(7, row(kKoutsu, u"最寄駅への接近性-場所"_s)), u"駅名"_s);
    EXPECT_EQ(spd.text(14, row(kKakuchi, u"間口"_s)), QString());
    EXPECT_EQ(obj->DataValue(2, kKakuchi, u"間口"_s), u"&H123456789"_s);
    EXPECT_EQ(grid->UnshownData(), QStringList{u"画地条件 間口：&H123456789"_s});
}

// A stored number the frontage cell (one decimal, within ±99999.9) cannot show stays blank and is
// named with its row; the data keeps what was stored.
TEST_F(Grid, StoredNumbersTheCellCannotShowAreBlankAndNamed)
{
    const struct {
        QString stored;
        QString shown; // the cell's value; "" for blank
        bool named;
    } cases[] = {
        {u"12.5"_s, u"12.5"_s, false},
        {u"99999.9"_s, u"99999.9"_s, false},
        {u"-99999.9"_s, u"-99999.9"_s, false},
        {u"12.5m"_s, u"12.5"_s, false},
        {u"1e308"_s, QString(), true},
        {u"-1e308"_s, QString(), true},
        {u"1234567890123456789"_s, QString(), true},
        {u"100000"_s, QString(), true},
        {u"&H123456789"_s, QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const qint32 jyokyo = addNeighbourhood();
        const qint32 land = addLand(jyokyo, u"A"_s, 1);
        addFactor(*card, u"T_TAISHO_HYOJUN"_s, land, kKakuchi, u"間口"_s, c.stored, {});
        load(jyokyo, 1, 1);
        const qint32 r = row(kKakuchi, u"間口"_s);
        EXPECT_EQ(spd.value(14, r), c.shown);
        EXPECT_EQ(grid->UnshownData(), c.named ? QStringList{u"画地条件 間口："_s + c.stored} : QStringList());
        EXPECT_EQ(obj->DataValue(2, kKakuchi, u"間口"_s), c.stored);
    }
}

TEST_F(Grid, SingleCaseShowsDataOnly)
{
    const qint32 kouji = CaseDb::addCase(*hikaku, CaseDb::Kouji, u"東京"_s, 5, 12, u"20240101"_s);
    addFactor(*hikaku, u"T_KOUJI_HYOJUN"_s, kouji, kGairo, kFukuin, u"6"_s, u"普通"_s);
    obj = std::make_unique<ClsYouinAll>();
    obj->Tree(false);
    obj->DBPath(dir.path());
    obj->DBObj(hikaku);
    obj->YouinKbn(1);
    obj->HyojunHikakuKbn(2);
    obj->HikakuKbn(1);
    ClsTKouji kase;
    kase.COLDATA("F_CODE", kouji);
    ASSERT_TRUE(kase.ReadPrimary(*hikaku));
    grid = std::make_unique<YouinGrid>(*obj);
    // The case screen loads and lays out again for each region kind it is given.
    const auto layOutKind = [&](qint32 kind) {
        obj->ChiikiKbn(kind);
        obj->LoadData(kase);
        grid->SetSpdYouinTitle(&spd);
        grid->SetSpdFromLoadData();
    };

    layOutKind(1);
    EXPECT_EQ(spd.maxCols(), 9);
    EXPECT_EQ(spd.maxRows(), 54);
    EXPECT_EQ(grid->FindSpdRow(kGairo, kTotal), 0);
    const qint32 r = row(kGairo, kFukuin);
    EXPECT_EQ(spd.value(8, r), u"6"_s);
    EXPECT_EQ(s().CellFloatMax(8, r), u"9999.9"_s);
    EXPECT_FALSE(s().CellLock(8, r));
    layOutKind(2);
    EXPECT_EQ(spd.maxRows(), 28);
    EXPECT_EQ(spd.maxCols(), 9);
    // No region kind: the six fixed columns and no row, and no entry columns after them.
    layOutKind(0);
    EXPECT_EQ(spd.maxRows(), 0);
    EXPECT_EQ(spd.maxCols(), 6);
}

// Individual data goes into the area factors of the same entry; an empty individual value
// leaves the area value, and the area rank follows the copied data.
TEST_F(Grid, CopyIntoAreaFactors)
{
    const qint32 jyokyo = addNeighbourhood();
    const struct {
        QString jyoken, komoku, data;
    } kobetsu[] = {{kGairo, kFukuin, u"6.0"_s}, {kGairo, u"舗装"_s, {}}, {kKakuchi, u"地積"_s, u"180"_s},
                   {kGairo, kKeitou, u"連続"_s}};
    for (const auto& k : kobetsu)
        addFactor(*card, u"T_JYOKYO_HYOJUN"_s, jyokyo, k.jyoken, k.komoku, k.data, {});
    addFactor(*card, u"T_JYOKYO_CHIIKI"_s, jyokyo, kGairo, u"舗装"_s, u"舗装済"_s, {});
    const qint32 item = addItem(kGairo, kKeitou, 1, 2);
    addValue(item, 1, 1, u"連続"_s);
    load(jyokyo, 3, 2);
    auto events = record(*obj);

    grid->CopyKobetsuToChiiki(1);
    const struct {
        QString jyoken, komoku, data;
    } expected[] = {{kGairo, kFukuin, u"6.0"_s},
                    {kGairo, u"舗装"_s, u"舗装済"_s},
                    {u"環境条件"_s, u"画地の標準的面積"_s, u"180"_s},
                    {kGairo, kKeitou, u"連続"_s}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.komoku.toStdString());
        EXPECT_EQ(obj->DataValue(1, e.jyoken, e.komoku), e.data);
    }
    EXPECT_EQ(spd.value(8, row(kGairo, kFukuin)), u"6"_s);
    EXPECT_EQ(obj->RankValue(1, kGairo, kKeitou), u"優る"_s);
    EXPECT_TRUE(events->contains(Event{u"R"_s, 1, kGairo, kKeitou}));
    obj->YouinKbn(1);
    EXPECT_EQ(obj->DataValue(1, kGairo, u"舗装"_s), QString()); // the individual rows stay
    obj->YouinKbn(2);

    // Copying again gives the same data.
    grid->CopyKobetsuToChiiki(1);
    for (const auto& e : expected)
        EXPECT_EQ(obj->DataValue(1, e.jyoken, e.komoku), e.data);
    // Every region kind has its pairs, 106 in all, each naming rows of both lists.
    qsizetype pairs = 0;
    for (int kind = 1; kind <= 8; ++kind) {
        for (const YouinCopyPair& p : YouinItemCatalogue::copyPairs(kind)) {
            ++pairs;
            const auto has = [](int youinKbn, const QString& j, const QString& k) {
                for (const YouinItem& i : YouinItemCatalogue::items(youinKbn, 0)) {
                    if (i.jyokenName == j && i.komokuName == k)
                        return true;
                }
                return false;
            };
            EXPECT_TRUE(has(1, p.kobetsuJyoken, p.kobetsuKomoku)) << p.kobetsuKomoku.toStdString();
            EXPECT_TRUE(has(2, p.chiikiJyoken, p.chiikiKomoku)) << p.chiikiKomoku.toStdString();
        }
    }
    EXPECT_EQ(pairs, 106);
}

} // namespace
