// A price, a rent, an area, a gross income, an expense or a cost, the months of a deposit, a term in
// years, a correction, a share of a whole and a rate of return are never negative, on the indirect,
// direct and cost sheets alike: every grid column, grid cell and box of one takes its lowest value
// from the quantity its column list declares; a net income or a computed difference may be negative.
#include "income_cost/SheetGrids.h"
#include "income_cost/ShuekiChokuControls.h"
#include "records/ColumnTable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The lowest value a sheet's grid cell of a field takes.
double gridMinimum(const char* sheet, const QString& field)
{
    const SheetGrids& grids = SheetGrids::of(QString::fromLatin1(sheet));
    const SheetGrids::Place at = grids.placeOf(field);
    EXPECT_GE(at.grid, 0) << field.toStdString();
    return at.grid < 0 ? 0 : grids.grids()[at.grid].columns[at.col - 1].minimum.toDouble();
}

// The lowest value the direct sheet's edit box of a field takes.
double boxMinimum(const QString& field)
{
    const ShuekiChokuControls& table = ShuekiChokuControls::get();
    for (const ShuekiChokuControls::Box& box : table.boxes()) {
        if (box.field == field && box.role == ShuekiChokuControls::Role::Edit)
            return table.boxClass(box).minimum;
    }
    ADD_FAILURE() << "no box edits " << field.toStdString();
    return 0;
}

// The lowest value the direct sheet's floor (grid 0) or rental-case (grid 1) cell of a field takes.
double cellMinimum(int grid, const QString& field)
{
    const ShuekiChokuControls& table = ShuekiChokuControls::get();
    const auto [col, row] = table.cellOf(grid, field);
    EXPECT_GT(col, 0) << field.toStdString();
    return table.cellClass(grid, col).number.minimum;
}

bool neverNegative(const char* table, const QString& field)
{
    const auto columns = ColumnTable::of(QString::fromLatin1(table));
    const int index = columns->indexOf(field);
    EXPECT_GT(index, 0) << table << " " << field.toStdString();
    return index > 0 && columns->columns()[index - 1].neverNegative;
}

TEST(NeverNegative, RentsAreasIncomesExpensesAndTermsAreNeverNegativeOnEverySheet)
{
    enum Where { Kan, Sekisan, Box, Floor, RentalCase };
    const struct {
        const char* field;
        Where where;
        double minimum;
    } cases[] = {
        {"F_TAKU1_SOUHIYOU", Kan, 0},   // (b) 総費用, every case row alike
        {"F_TAKU4_SOUHIYOU", Kan, 0},
        {"F_TAKU2_SHIKICHI", Kan, 0},   // (f) 敷地面積
        {"F_NOU_KEIEIHI", Kan, 0},      // 農業経営費
        {"F_RIN_ZORIN", Kan, 0},        // 造林費の後価合計
        {"F_RIN_SHIHON", Kan, 0},       // (f) 管理資本費
        {"F_TAKU1_SOUSHUEKI", Kan, 0},  // (a) 総収益
        {"F_NOU_SOSHUNYU", Kan, 0},     // 粗収入
        {"F_RIN_BATSUSHUNYU", Kan, 0},  // 伐期収入
        {"F_RIN_KANBATSU", Kan, 0},     // 間伐収入
        {"F_RIN_KANGEN_U", Kan, 0},     // u, a term in years
        {"F_NOU_RIMAWARI", Kan, 0.01},  // (d) 還元利回り, a yield: above 0, at the box's two places
        {"F_TAKU3_RIMAWARI", Kan, 0.01}, // (g) 土地の還元利回り, every case row alike
        {"F_RIN_KANGEN", Kan, 0},       // (e) 収益還元率, a computed rate
        {"F_TAKU1_TATEMONO", Kan, -99999999999}, // (d) a net income may be negative
        {"F_TAKU2_JUNSHUEKI", Kan, -99999999999}, // (c) so may a computed one
        {"F_TAKU3_ZOSEI", Sekisan, 0},  // 造成工事費等
        {"F_DAN_SOCHI", Sekisan, 0},    // 素地取得価格
        {"F_DAN_ZOSEI", Sekisan, 0},
        {"F_DAN_YUKOUM2", Sekisan, 0},  // 有効宅地面積
        {"F_MIKOM_ZOSEI", Sekisan, 0},
        {"F_TAKU1_SEKISAN", Sekisan, 0}, // 積算価格 typed for a case, every case row alike
        {"F_TAKU3_SEKISAN", Sekisan, 0},
        {"F_TAKU1_KAKAKU", Sekisan, 0}, // 事例価格, a price
        {"F_TAKU2_JIJYO", Sekisan, 0},  // 事情補正, a correction
        {"F_MIKOM_SARACHI", Sekisan, 0}, // (a) 転換後の更地価格
        {"F_MIKOM_ZOSEIGENKA", Sekisan, -99999999999}, // (j) 造成原価, a computed difference
        {"F_MIKOM_FUTAI", Sekisan, 0},  // (h) 付帯費用割合
        {"F_MIKOM_TOUKA_N", Sekisan, 0}, // n, a term in years
        {"F_MIKOM_TOUKA_C", Sekisan, 0},       // c, a rate of return
        {"F_SOU_HIYOU", Box, 0},        // 総費用
        {"F_SOU_HIYOUM2", Box, 0},
        {"F_SHUZEN", Box, 0},           // 修繕費
        {"F_KOUSO_TATE", Box, 0},       // 公租公課（建物）
        {"F_TORIKOWASHI", Box, 0},
        {"F_CHISEKI", Box, 0},          // 地積
        {"F_NOBEM2_YUKO", Box, 0},
        {"F_NEN_SHIHARAI", Box, 0},     // 年額支払賃料
        {"F_TOUSHI", Box, 0},
        {"F_SOU_SHUEKI", Box, 0},       // 総収益
        {"F_ETC_SHUNYU", Box, 0},       // その他の収入
        {"F_JUN_SHUEKI", Box, -99999999999},
        {"F_SHIHARAIM2_3", Floor, 0},   // ㎡当たり月額支払賃料
        {"F_YUKAM2_1", Floor, 0},       // 床面積
        {"F_YUKOUM2_7", Floor, 0},
        {"F_HOSHO_MONTH2", Floor, 0},   // 保証金等(月数)
        {"F_KENRI_MONTH5", Floor, 0},   // 権利金等(月数)
        {"F_YUKOU3", Floor, 0},         // 有効率
        {"F_JISSHITSU2", RentalCase, 0}, // 実質賃料
        {"F_SHIHARAI3", RentalCase, 0},  // 支払賃料
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const QString field = QString::fromLatin1(c.field);
        switch (c.where) {
        case Kan: EXPECT_EQ(gridMinimum("ShuekiKan", field), c.minimum); break;
        case Sekisan: EXPECT_EQ(gridMinimum("Sekisan", field), c.minimum); break;
        case Box: EXPECT_EQ(boxMinimum(field), c.minimum); break;
        case Floor: EXPECT_EQ(cellMinimum(0, field), c.minimum); break;
        case RentalCase: EXPECT_EQ(cellMinimum(1, field), c.minimum); break;
        }
        const char* table = c.where == Kan ? "T_SHUEKIKAN" : c.where == Sekisan ? "T_SEKISAN" : "T_SHUEKICHOKU";
        EXPECT_EQ(neverNegative(table, field), c.minimum >= 0);
    }
}

// No box or cell of the direct sheet lets a column declared never negative go below 0 (a yield or
// a rent's correction starts above it).
TEST(NeverNegative, EveryDirectSheetBoxAndCellOfSuchAColumnStartsAtZero)
{
    const ShuekiChokuControls& table = ShuekiChokuControls::get();
    int shown = 0;
    for (const ColInfo& column : ColumnTable::of(u"T_SHUEKICHOKU"_s)->columns()) {
        if (!column.neverNegative)
            continue;
        SCOPED_TRACE(column.fieldName.toStdString());
        for (const ShuekiChokuControls::Box& box : table.boxes()) {
            if (box.field == column.fieldName && box.role == ShuekiChokuControls::Role::Edit) {
                EXPECT_GE(table.boxClass(box).minimum, 0);
                ++shown;
            }
        }
        for (int grid : {0, 1}) {
            if (const auto [col, row] = table.cellOf(grid, column.fieldName); col > 0) {
                EXPECT_GE(table.cellClass(grid, col).number.minimum, 0);
                ++shown;
            }
        }
    }
    EXPECT_GT(shown, 60);
}

TEST(NeverNegative, AFigureIsNeverNegativeAsItsQuantityIs)
{
    const auto columns = ColumnTable::of(u"T_SHUEKICHOKU"_s);
    ASSERT_TRUE(columns->quantityOf(u"F_ETC_HIYOU"));
    EXPECT_EQ(columns->quantityOf(u"F_ETC_HIYOU")->name, u"amount"_s);
    EXPECT_EQ(columns->quantityOf(u"F_JUN_SHUEKI")->name, u"balance"_s);
    EXPECT_FALSE(columns->quantityOf(u"F_TAKU5_SOUHIYOU_X")); // no such column
    EXPECT_FALSE(columns->quantityOf(u"F_CODE"));             // a key, no quantity
}

// A quantity belongs to figures, and is one the program declares: a text or a key with one, or a
// quantity of another name, refuses the list.
TEST(NeverNegative, OnlyAFigureDeclaresAQuantity)
{
    const QByteArray head = "No\tField\tCaption\tType\tTextLength\tDBLength\tFigure\tKind\n";
    EXPECT_TRUE(ColumnTable::parse(u"T"_s, head + "1\tF_A\ta\tDouble\t0\t0\t0\tfigure price\n")
                    ->columns()[0]
                    .neverNegative);
    EXPECT_FALSE(ColumnTable::parse(u"T"_s, head + "1\tF_A\ta\tDouble\t0\t0\t1\tfigure balance\n")
                     ->columns()[0]
                     .neverNegative);
    EXPECT_ANY_THROW(ColumnTable::parse(u"T"_s, head + "1\tF_A\ta\tString\t10\t10\t\tfigure price\n"));
    EXPECT_ANY_THROW(ColumnTable::parse(u"T"_s, head + "1\tF_A\ta\tLong\t0\t0\t0\tkey price\n"));
    EXPECT_ANY_THROW(ColumnTable::parse(u"T"_s, head + "1\tF_A\ta\tDouble\t0\t0\t0\tfigure never negative\n"));
}

} // namespace

// α (possible above 1 where g passes r) and c (possible from 0.5) are taken whatever their size
// and said to be unusual past what their tables declare; other figures have no such bound.
TEST(UsualBound, AlphaAndTheReturnOnCapitalDeclareTheirUsualValues)
{
    const ShuekiChokuControls& table = ShuekiChokuControls::get();
    const auto boxUsual = [&table](const QString& field) {
        for (const ShuekiChokuControls::Box& box : table.boxes())
            if (box.field == field && box.role == ShuekiChokuControls::Role::Edit)
                return table.boxClass(box).usual;
        ADD_FAILURE() << "no box edits " << field.toStdString();
        return UsualBound{};
    };
    const auto cellUsual = [](const char* sheet, const QString& field) {
        const SheetGrids& grids = SheetGrids::of(QString::fromLatin1(sheet));
        const SheetGrids::Place at = grids.placeOf(field);
        return at.grid < 0 ? UsualBound{} : grids.grids()[at.grid].columns[at.col - 1].usual;
    };
    const struct {
        UsualBound usual;
        double value;
        bool usualValue;
    } cases[] = {
        {boxUsual(u"F_ALPHA"_s), 1, true},
        {boxUsual(u"F_ALPHA"_s), 1.0001, false},
        {cellUsual("Sekisan", u"F_MIKOM_TOUKA_C"_s), 0.4999, true},
        {cellUsual("Sekisan", u"F_MIKOM_TOUKA_C"_s), 0.5, false},
        {boxUsual(u"F_SHOKAN"_s), 9999, true},
        {cellUsual("ShuekiKan", u"F_TAKU1_RIMAWARI"_s), 20, true},  // a yield, usually 0.5 to 20 %
        {cellUsual("ShuekiKan", u"F_TAKU1_RIMAWARI"_s), 20.01, false},
        {cellUsual("ShuekiKan", u"F_TAKU1_RIMAWARI"_s), 0.05, false}, // a fraction typed into a % box
        {cellUsual("Sekisan", u"F_TAKU1_JIJYO"_s), 150, true},      // a correction, usually 50 to 150 %
        {cellUsual("Sekisan", u"F_TAKU1_JIJYO"_s), 151, false},
        {cellUsual("Sekisan", u"F_TAKU1_JIJYO"_s), 0, false},       // passed over, and said so
        {boxUsual(u"F_UNYO_RIMAWARI"_s), 0.5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.usual.holds(c.value), c.usualValue) << c.value;
    EXPECT_EQ(boxUsual(u"F_ALPHA"_s).said(1.2), u"通常は 1 以下の値です。入力した値で計算します。"_s);
    EXPECT_EQ(boxUsual(u"F_ALPHA"_s).said(1), QString());
    EXPECT_EQ(cellUsual("Sekisan", u"F_TAKU1_JIJYO"_s).said(0),
              u"0 はこの補正を行わない（100 と同じ）として計算します。"_s);
    EXPECT_EQ(cellUsual("ShuekiKan", u"F_TAKU1_RIMAWARI"_s).said(55),
              u"通常は 0.5 以上 20 以下の値です。入力した値で計算します。"_s);
}
