// Loading the entries of a region and saving them back: rank conversion, case slots, a case in
// two slots, a save that fails half way and a save-then-load round trip.
#include "YouinFixture.h"
#include "records/RecordAccess.h"
#include "records/ColumnTable.h"

#include <cmath>

using namespace youin;

namespace {

// Each test adds the region itself, because the slot columns are filled when its row is written;
// jyokyo must therefore be set before load. The region lies in card, while its slots name cases in
// hikaku by number.
struct Slots : CardFolder {
    qint32 jyokyo = 0;

    // Fills a transaction slot (1 to 5) with a case number and symbol.
    static void fillTransaction(CaseDb::Values& values, int nn, const QString& no1, qint32 no2, const QString& fugou)
    {
        // The slot number is padded to two digits, so slot 1 fills F_TJIREI_01_NO1.
        const QString slot = u"F_TJIREI_%1"_s.arg(nn, 2, 10, QLatin1Char('0'));
        values << std::pair{slot + u"_NO1"_s, Variant(no1)} << std::pair{slot + u"_NO2"_s, Variant(no2)}
               << std::pair{slot + u"_JITEN"_s, Variant(QString())} << std::pair{slot + u"_FUGOU"_s, Variant(fugou)};
    }
    // The argument picks what the region is compared with: 4 brings in the cases of its slots, 1
    // its subject lands.
    std::unique_ptr<ClsYouinAll> load(qint32 santeiKbn)
    {
        auto obj = treeObject(santeiKbn);
        obj->LoadData(*readRegion<ClsTTRJyokyo>(jyokyo));
        return obj;
    }
};

// Both loads read the same stored row and neither saves, so the turned rank comes from the reading
// and not from a change to the row.
TEST_F(Slots, MenDaiRankIsReadAsAHigherValueOnlyAgainstSubjectLands)
{
    jyokyo = addNeighbourhood();
    addFactor(*card, u"T_JYOKYO_HYOJUN"_s, jyokyo, u"画地条件"_s, u"面大増価"_s, {}, u"極端に劣る"_s);
    EXPECT_EQ(load(1)->RankValue(1, kKakuchi, u"面大増価"_s), u"特に優る"_s);
    EXPECT_EQ(load(4)->RankValue(1, kKakuchi, u"面大増価"_s), u"極端に劣る"_s);
}

// Slot 1 names a case that hikaku does not hold and takes no entry, so the case of slot 2 becomes
// entry 2. The F_KOUJI case follows as entry 3 although its columns are listed first.
TEST_F(Slots, FilledSlotsLoadInSlotOrderAndADeletedCaseIsSkipped)
{
    CaseDb::Values values{{"F_KOUJI_NO1", u"東京"_s}, {"F_KOUJI_NO2", 5}, {"F_KOUJI_NO3", 12},
                          {"F_KOUJI_JITEN", u"20240101"_s}, {"F_KOUJI_FUGOU", u"公1"_s}};
    fillTransaction(values, 1, u"GONE"_s, 1, u"取1"_s); // no such case
    fillTransaction(values, 2, u"A12"_s, 3, u"取2"_s);
    jyokyo = addNeighbourhood(1, 100000, values);
    const qint32 kouji = CaseDb::addCase(*hikaku, CaseDb::Kouji, u"東京"_s, 5, 12, u"20240101"_s);
    const qint32 torijirei = CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"A12"_s, 0, 3, {});
    addFactor(*hikaku, u"T_TORIJIREI_HYOJUN"_s, torijirei, kGairo, kFukuin, u"4.5"_s, u"劣る"_s);

    auto obj = load(4);
    ASSERT_EQ(obj->TreeCnt(), 3);
    EXPECT_EQ(obj->DataKbn(2), 5);
    EXPECT_EQ(RecordAccess::Value(*(obj->DataObj(2)), "F_CODE").toLong(), torijirei);
    EXPECT_EQ(obj->DataKbn(3), 3);
    EXPECT_EQ(RecordAccess::Value(*(obj->DataObj(3)), "F_CODE").toLong(), kouji);
    EXPECT_EQ(obj->HojyoColFromIndex(2), 13);
    EXPECT_EQ(obj->CalcKakusaColFromIndex(3), 24);
    EXPECT_EQ(obj->DataValue(2, kGairo, kFukuin), u"4.5"_s);
    // This text is built from the case's own numbers, while the printed symbol is the one written
    // in the region's slot, so one entry has two different names.
    EXPECT_EQ(obj->FugouStringFromIndex(2), u"A12－3"_s);
    EXPECT_EQ(obj->FugouStringFromIndex(3), u"東京－5－12"_s);
    EXPECT_EQ(obj->PrintFugouFromIndex(2), u"取2"_s);
    EXPECT_EQ(obj->PrintFugouFromIndex(3), u"公1"_s);
    EXPECT_EQ(obj->DataKbnStringFromIndex(2), u"取引事例"_s);
    EXPECT_EQ(obj->FugouStringFromIndex(1), u"標準地7"_s);

    // Without cases in its slots the region loads alone.
    card->execute(u"UPDATE T_JYOKYO SET F_TJIREI_02_NO1 = '', F_KOUJI_NO1 = ''"_s);
    EXPECT_EQ(load(4)->TreeCnt(), 1);
}

// Entries 2 and 3 are the same case seen through slots 1 and 3. Their totals go to region columns
// chosen by slot number, F_TJ01 and F_TJ03, so 2.5 and -5 must both survive the save.
TEST_F(Slots, OneCaseInTwoSlotsGivesEachSlotItsOwnTotals)
{
    CaseDb::Values values;
    fillTransaction(values, 1, u"A12"_s, 3, u"取1"_s);
    fillTransaction(values, 3, u"A12"_s, 3, u"取3"_s);
    jyokyo = addNeighbourhood(1, 100000, values);
    CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"A12"_s, 0, 3, {});

    auto obj = load(4);
    ASSERT_EQ(obj->TreeCnt(), 3);
    EXPECT_EQ(obj->PrintFugouFromIndex(2), u"取1"_s);
    EXPECT_EQ(obj->PrintFugouFromIndex(3), u"取3"_s);
    obj->ShuseiKakusa(2, kGairo, kFukuin, 2.5);
    obj->ShuseiKakusa(3, kGairo, kFukuin, -5);
    obj->SaveData();
    const auto rs = card->openSnapshot(u"SELECT F_TJ01_SHUSEI_KAKUSA, F_TJ03_SHUSEI_KAKUSA FROM T_JYOKYO"_s);
    EXPECT_DOUBLE_EQ(RecordAccess::Field(*rs, "F_TJ01_SHUSEI_KAKUSA").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(RecordAccess::Field(*rs, "F_TJ03_SHUSEI_KAKUSA").toDouble(), -5);
    // Both entries' rows are stored under the one case.
    EXPECT_EQ(countRows(*hikaku, u"T_TORIJIREI_HYOJUN"_s), 169);
}

// Members are initialised in the order declared, so jyokyo must stay above the lands that use its
// code. Once loaded, land A is entry 2 and land B entry 3.
struct Saving : CardFolder {
    qint32 jyokyo = addNeighbourhood();
    qint32 landA = addLand(jyokyo, u"A"_s, 1);
    qint32 landB = addLand(jyokyo, u"B"_s, 2);

    void SetUp() override
    {
        addFactor(*card, u"T_JYOKYO_HYOJUN"_s, jyokyo, kGairo, kFukuin, u"6"_s, u"普通"_s);
        addFactor(*card, u"T_TAISHO_HYOJUN"_s, landA, kGairo, kFukuin, u"8"_s, u"優る"_s, 1.5);
        addFactor(*card, u"T_TAISHO_HYOJUN"_s, landB, kGairo, kFukuin, u"4"_s, u"劣る"_s, -2);
        // The table gives 2.5 for 優る against 普通 while land A has 1.5 stored, so a decided
        // difference can be told from a calculated one.
        addCell(addItem(kGairo, kFukuin), u"普通"_s, u"優る"_s, 2.5);
    }
    // Every stored row of the tables the save writes, as text.
    QStringList stored()
    {
        QStringList rows;
        for (const QString& table : {u"T_JYOKYO_HYOJUN"_s, u"T_TAISHO_HYOJUN"_s, u"T_TAISHO"_s, u"T_JYOKYO"_s}) {
            // Sorting by F_CODE lets two snapshots be compared as lists. The code is among the
            // fields, so rows deleted and written again under new codes would count as a change.
            for (auto rs = card->openSnapshot(u"SELECT * FROM %1 ORDER BY F_CODE"_s.arg(table)); !rs->eof();
                 rs->moveNext()) {
                QStringList fields;
                for (const QString& name : rs->fieldNames())
                    fields << RecordAccess::Field(*rs, name).debugText();
                rows << table + u": "_s + fields.join(u", "_s);
            }
        }
        return rows;
    }
    std::unique_ptr<ClsYouinAll> load()
    {
        auto obj = treeObject(1);
        obj->LoadData(*readRegion<ClsTTRJyokyo>(jyokyo));
        return obj;
    }
};

TEST_F(Saving, AFailureHalfWayLeavesEveryStoredRowAsItWas)
{
    // In SQLite, ABORT undoes only the refused statement, so whatever was written before land B's
    // rows must be taken back by the save itself.
    card->execute(u"CREATE TRIGGER refuse BEFORE INSERT ON T_TAISHO_HYOJUN WHEN NEW.F_PARENT_CODE = %1 "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s.arg(landB));
    const QStringList before = stored();
    auto obj = load();
    obj->DataValue(1, kGairo, kFukuin, u"7"_s);
    obj->ShuseiKakusa(2, kGairo, kFukuin, 2.5);
    EXPECT_ANY_THROW(obj->SaveData());
    EXPECT_EQ(stored(), before);

    card->execute(u"DROP TRIGGER refuse"_s);
    // The same object saves again, so its edits must have outlived the failed save. The comparison
    // after it also proves that stored() notices a change.
    obj->SaveData();
    EXPECT_NE(stored(), before);
}

// What the save computes into the region and land rows goes to figure columns; a valuation price
// kept as the text "NaN" stops nothing, and the trial prices made from it are stored as none.
TEST_F(Saving, TheSaveWritesItsResultsIntoFigureColumnsAndNoneWhereThereIsNoFigure)
{
    const auto rows = [&](const QString& table) {
        QList<QList<Variant>> all;
        for (auto rs = card->openSnapshot(u"SELECT * FROM %1 ORDER BY F_CODE"_s.arg(table)); !rs->eof(); rs->moveNext()) {
            QList<Variant> row;
            // Fields are read in the order of the column list, so index c of a row matches
            // columns[c] in the check below.
            for (const ColInfo& column : ColumnTable::of(table)->columns())
                row << RecordAccess::Field(*rs, column.fieldName);
            all << row;
        }
        return all;
    };
    const QStringList tables{u"T_TAISHO"_s, u"T_JYOKYO"_s};
    QList<QList<QList<Variant>>> before;
    for (const QString& table : tables)
        before << rows(table);
    auto saved = load();
    saved->ShuseiKakusa(2, kGairo, kFukuin, 2.5);
    saved->SaveData();
    int changed = 0;
    for (qsizetype t = 0; t < tables.size(); ++t) {
        const auto after = rows(tables[t]);
        ASSERT_EQ(after.size(), before[t].size());
        const QVector<ColInfo>& columns = ColumnTable::of(tables[t])->columns();
        for (qsizetype r = 0; r < after.size(); ++r)
            for (qsizetype c = 0; c < columns.size(); ++c)
                if (!columns[c].text && !(after[r][c] == before[t][r][c])) {
                    ++changed;
                    EXPECT_TRUE(columns[c].figure) << tables[t].toStdString() << " " << columns[c].fieldName.toStdString();
                }
    }
    // Without a changed column the loop above would pass having tested nothing.
    EXPECT_GT(changed, 0);
    card->execute(u"UPDATE T_JYOKYO SET F_HYOKA_KAKAKU = 'NaN'"_s);
    auto obj = load();
    obj->ShuseiKakusa(2, kGairo, kFukuin, 2.5);
    EXPECT_TRUE(std::isnan(obj->ShuseiKakaku(2)));
    EXPECT_NO_THROW(obj->SaveData());
    const auto rs = card->openSnapshot(u"SELECT F_SHISAN_KAKAKU FROM T_TAISHO WHERE F_CODE = ?"_s, {landA});
    EXPECT_TRUE(RecordAccess::Field(*rs, u"F_SHISAN_KAKAKU"_s).isNull());
}

// The edits cover data, a rank, a decided difference and entry 1's frontage, which feeds derived
// ratios. Values are compared exactly, with no tolerance for the differences either, so anything
// rounded on its way through storage fails.
TEST_F(Saving, SaveThenLoadReproducesEveryValue)
{
    auto obj = load();
    obj->DataValue(2, kGairo, kFukuin, u"8.5"_s);
    obj->RankValue(3, kGairo, kFukuin, u"優る"_s);
    obj->ShuseiKakusa(3, kGairo, kFukuin, 2.5);
    obj->DataValue(1, kKakuchi, u"間口"_s, u"12"_s);
    obj->SaveData();
    // Every row of the lists is stored, empty ones included, and the other factor kind is untouched.
    EXPECT_EQ(countRows(*card, u"T_JYOKYO_HYOJUN"_s), 169);
    EXPECT_EQ(countRows(*card, u"T_JYOKYO_CHIIKI"_s), 0);

    auto again = load();
    ASSERT_EQ(again->TreeCnt(), obj->TreeCnt());
    for (const auto& item : YouinItemCatalogue::items(1, 1)) {
        for (qint32 entry = 1; entry <= obj->TreeCnt(); ++entry) {
            SCOPED_TRACE(testing::Message() << entry << " " << item.komokuName.toStdString());
            const auto& j = item.jyokenName;
            const auto& k = item.komokuName;
            ASSERT_EQ(again->DataValue(entry, j, k), obj->DataValue(entry, j, k));
            ASSERT_EQ(again->RankValue(entry, j, k), obj->RankValue(entry, j, k));
            ASSERT_EQ(again->ShuseiKakusa(entry, j, k), obj->ShuseiKakusa(entry, j, k));
            ASSERT_EQ(again->CalcKakusa(entry, j, k), obj->CalcKakusa(entry, j, k));
        }
    }
    for (qint32 entry = 2; entry <= obj->TreeCnt(); ++entry)
        EXPECT_EQ(again->ShuseiKakaku(entry), obj->ShuseiKakaku(entry));
    // 102,500 is 100,000 raised by the 2.5 percent set on land B in place of its stored -2.
    EXPECT_DOUBLE_EQ(again->ShuseiKakaku(3), 102500);
}

} // namespace

namespace {

// With the tree off, the case itself is entry 1 and the object works directly on hikaku. Nothing
// stands beside it to compare, hence the expected column 0 for the difference and the empty use
// name.
TEST_F(Slots, SingleCaseModeEditsOneCaseWithoutComparison)
{
    const qint32 kouji = CaseDb::addCase(*hikaku, CaseDb::Kouji, u"東京"_s, 5, 12, u"20240101"_s);
    addFactor(*hikaku, u"T_KOUJI_HYOJUN"_s, kouji, kGairo, kFukuin, u"6"_s, u"普通"_s, 1.239);
    ClsYouinAll obj;
    obj.Tree(false);
    obj.DBPath(dir.path());
    obj.DBObj(hikaku);
    obj.YouinKbn(1);
    obj.HyojunHikakuKbn(2);
    obj.HikakuKbn(1);
    obj.ChiikiKbn(1);
    ClsTKouji kase;
    kase.COLDATA("F_CODE", kouji);
    ASSERT_TRUE(kase.ReadPrimary(*hikaku));
    obj.LoadData(kase);
    ASSERT_EQ(obj.TreeCnt(), 1);
    EXPECT_EQ(obj.DataKbn(1), 3);
    EXPECT_EQ(obj.RankColFromIndex(1), 10);
    EXPECT_EQ(obj.ShuseiKakusaColFromIndex(1), 0);
    EXPECT_EQ(obj.YoutoName(), QString());
    EXPECT_EQ(obj.RankValue(1, kGairo, kFukuin), u"普通"_s);
    // The stored 1.239 is cut to two decimals; rounding would give 1.24.
    EXPECT_DOUBLE_EQ(obj.ShuseiKakusa(1, kGairo, kFukuin), 1.23);

    // The ratio still follows frontage and depth; no rank comes without a use name.
    auto events = record(obj);
    obj.DataValue(1, kKakuchi, u"間口"_s, u"10"_s);
    obj.DataValue(1, kKakuchi, u"奥行"_s, u"25"_s);
    EXPECT_EQ(obj.DataValue(1, kKakuchi, u"奥行/間口"_s), u"2.5"_s);
    for (const Event& e : *events)
        EXPECT_EQ(e.kind, u"D"_s);

    obj.SaveData();
    EXPECT_EQ(countRows(*hikaku, u"T_KOUJI_HYOJUN"_s), 169);
    // The proportion was derived and not typed, so it is read back from the table to show that 25
    // / 10 = 2.5 is stored like typed data.
    const auto rs = hikaku->openSnapshot(
        u"SELECT F_DATA FROM T_KOUJI_HYOJUN WHERE F_PARENT_CODE = ? AND F_KOMOKU_NAME = ?"_s, {kouji, u"奥行/間口"_s});
    EXPECT_EQ(RecordAccess::Field(*rs, "F_DATA").toString(), u"2.5"_s);
}

} // namespace
