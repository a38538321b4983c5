// An expense is never negative, on the indirect and on the direct income sheet alike: every grid
// column and every box of an expense takes its lowest value from the one rule; other figures keep
// their declared range.
#include "income_cost/ExpenseRule.h"
#include "income_cost/SheetGrids.h"
#include "income_cost/ShuekiChokuControls.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The lowest value the indirect sheet's cell of a field takes.
double gridMinimum(const QString& field)
{
    const SheetGrids& grids = SheetGrids::of(u"ShuekiKan"_s);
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

TEST(ExpenseRule, AnExpenseIsNeverNegativeOnEitherSheet)
{
    const struct {
        const char* field;
        bool direct;
        double minimum;
    } cases[] = {
        {"F_TAKU1_SOUHIYOU", false, 0},   // (b) 総費用, every case row alike
        {"F_TAKU4_SOUHIYOU", false, 0},
        {"F_NOU_KEIEIHI", false, 0},      // 農業経営費
        {"F_RIN_ZORIN", false, 0},        // 造林費の後価合計
        {"F_TAKU1_SOUSHUEKI", false, -9999999999}, // income keeps its range
        {"F_TAKU1_TATEMONO", false, -9999999999},
        {"F_SOU_HIYOU", true, 0},         // 総費用
        {"F_SOU_HIYOUM2", true, 0},
        {"F_SHUZEN", true, 0},            // 修繕費
        {"F_KOUSO_TATE", true, 0},        // 公租公課（建物）
        {"F_TORIKOWASHI", true, 0},
        {"F_SOU_SHUEKI", true, -99999999999}, // 総収益 keeps its range
        {"F_JUN_SHUEKI", true, -99999999999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const QString field = QString::fromLatin1(c.field);
        EXPECT_EQ(c.direct ? boxMinimum(field) : gridMinimum(field), c.minimum);
        EXPECT_EQ(ExpenseRule::IsExpense(field), c.minimum == 0);
    }
}

TEST(ExpenseRule, ARangeThatAlreadyExcludesNegativesStays)
{
    EXPECT_EQ(ExpenseRule::Minimum(u"F_ETC_HIYOU"_s, 0), 0);
    EXPECT_EQ(ExpenseRule::Minimum(u"F_ETC_HIYOU"_s, 5), 5);
    EXPECT_EQ(ExpenseRule::Minimum(u"F_ETC_HIYOU"_s, -1), 0);
    EXPECT_EQ(ExpenseRule::Minimum(u"F_SOU_SHUEKI"_s, -1), -1);
    EXPECT_FALSE(ExpenseRule::IsExpense(u"F_TAKU5_SOUHIYOU_X"_s));
}

} // namespace
