// The difference table of one comparison-table item: the matrix derived from the rank
// differences, the values as they are saved, and when a recalculation is due.
#include "hijun/HijunKakusaTable.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Ranks are numbered from 1, so a table of these names has ranks 1 to 3, and rank 4 lies outside
// it.
const QStringList kThree{u"優る"_s, u"普通"_s, u"劣る"_s};

// Makes one rank per difference, named R1, R2 and so on, and sets the digits, the rounding and the
// differences, but leaves the matrix uncalculated. It returns a pointer because the table is a
// QObject, which cannot be copied.
std::unique_ptr<HijunKakusaTable> tableOf(const QList<double>& differences, qint32 keta = 1, qint32 hasu = 1)
{
    QStringList ranks;
    for (qsizetype i = 0; i < differences.size(); ++i)
        ranks << u"R%1"_s.arg(i + 1);
    auto table = std::make_unique<HijunKakusaTable>(ranks);
    table->Keta(keta);
    table->Hasu(hasu);
    for (qint32 r = 1; r <= ranks.size(); ++r)
        table->Kakusa(r, differences[r - 1]);
    return table;
}

} // namespace

TEST(HijunKakusaTable, ReCalcSetsEveryOffDiagonalCellFromTheTwoRanks)
{
    struct Case {
        const char* label;
        QList<double> differences;
        qint32 keta;
        qint32 hasu;
        qint32 col, row;
        double expected;
    };
    // The cell is ((100 + column difference) / (100 + row difference) - 1) x 100. Column 1, row 3
    // of {10, 0, -10} is 110 / 90, which gives 22.22 and rounds to 22 at setting 1, 22.2 at
    // setting 2. The 12.99 case fixes the order of steps: cut first it stays 12.9, whereas
    // rounding the raw value would give 13.0.
    const Case cases[] = {
        {"(110 / 90 - 1) x 100", {10, 0, -10}, 1, 1, 1, 3, 22},
        {"(90 / 110 - 1) x 100", {10, 0, -10}, 1, 1, 3, 1, -18},
        {"one decimal", {10, 0, -10}, 2, 1, 1, 3, 22.2},
        {"two decimals", {10, 0, -10}, 3, 1, 3, 1, -18.18},
        {"a digit setting of 0 counts as one decimal", {10, 0, -10}, 0, 1, 1, 3, 22.2},
        {"rounded half up: -2.9126", {0, 3}, 1, 1, 1, 2, -3},
        {"truncated toward zero: -2.9126", {0, 3}, 1, 2, 1, 2, -2},
        {"the differences are truncated first: 12.99 as 12.9", {12.99, 0}, 2, 1, 1, 2, 12.9},
        {"all differences 0", {0, 0, 0}, 1, 1, 2, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto table = tableOf(c.differences, c.keta, c.hasu);
        // A value none of the cases expects, so that a cell ReCalc did not touch fails, also where
        // the result is 0.
        table->HijunKakusa(c.col, c.row, 99);
        table->ReCalc();
        EXPECT_DOUBLE_EQ(table->HijunKakusa(c.col, c.row), c.expected);
    }
}

TEST(HijunKakusaTable, ReCalcRaisesChangeDataForEachCellItSetsAndLeavesTheRest)
{
    // A row rank of -100 makes the divisor 100 - 100 = 0, so row 2 has no result. As a column the
    // same rank is only the numerator and gives -100.
    const auto made = tableOf({10, -100, -10});
    HijunKakusaTable& table = *made;
    for (qint32 r = 1; r <= 3; ++r)
        table.HijunKakusa(r, r, 7); // the diagonal
    table.HijunKakusa(1, 2, 5);      // row rank 2 is 100 points down: no ratio
    table.HijunKakusa(3, 2, 5);
    // Attached after the cells are filled by hand, so that those writes are not among the recorded
    // signals.
    QSignalSpy changes(&table, &HijunKakusaTable::ChangeData);
    table.ReCalc();

    QList<std::pair<qint32, qint32>> cells;
    for (const QList<QVariant>& change : changes)
        cells.append({change[0].toInt(), change[1].toInt()});
    // Of nine cells, three are on the diagonal and two more lie in row 2, which leaves four.
    // Comparing lists checks the order of the signals too.
    const QList<std::pair<qint32, qint32>> expected{{1, 3}, {2, 1}, {2, 3}, {3, 1}};
    EXPECT_EQ(cells, expected) << "column outer; neither the diagonal nor a row rank of -100";
    EXPECT_DOUBLE_EQ(table.HijunKakusa(2, 1), -100); // (0 / 110 - 1) x 100
    EXPECT_DOUBLE_EQ(table.HijunKakusa(1, 2), 5);
    EXPECT_DOUBLE_EQ(table.HijunKakusa(3, 2), 5);
    for (qint32 r = 1; r <= 3; ++r)
        EXPECT_DOUBLE_EQ(table.HijunKakusa(r, r), 7);
}

TEST(HijunKakusaTable, SavedValuesAreTruncatedToTheDigitSetting)
{
    struct Case {
        qint32 keta;
        double written;
        double saved;
    };
    // Cutting goes toward zero on both sides: -0.05 with one decimal becomes 0, not -0.1, and
    // -7.259 with two becomes -7.25. Setting 0 again counts as one decimal.
    const Case cases[] = {{1, 12.9, 12}, {1, -12.9, -12}, {2, 12.99, 12.9}, {2, -0.05, 0}, {3, -7.259, -7.25}, {0, 3.46, 3.4}};
    HijunKakusaTable table(kThree);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        table.Keta(c.keta);
        table.Kakusa(2, c.written);
        table.HijunKakusa(3, 1, c.written);
        EXPECT_DOUBLE_EQ(table.SavedKakusa(2), c.saved);
        EXPECT_DOUBLE_EQ(table.SavedHijunKakusa(3, 1), c.saved);
    }
    EXPECT_EQ(table.Kakusa(4), 0) << "outside the ranks";
    // A write outside the ranks is dropped without an error, and reading the cell back gives 0.
    table.HijunKakusa(4, 1, 3);
    EXPECT_EQ(table.HijunKakusa(4, 1), 0);
}

TEST(HijunKakusaTable, AReCalcIsDueOnceTheSavedDifferencesLeaveThoseOfTheMatrix)
{
    HijunKakusaTable table(kThree);
    table.Keta(3);
    table.Kakusa(1, 12.34);
    EXPECT_TRUE(table.IsReCalcDue()) << "a difference changed";
    // Takes the present differences as those the matrix belongs to, without calculating anything.
    table.MarkCalculated();
    EXPECT_FALSE(table.IsReCalcDue()) << "a loaded item";

    struct Step {
        const char* label;
        std::function<void()> act;
        bool due;
    };
    // The steps share one table and build on each other, so their order matters. At setting 3 the
    // change from 12.34 to 12.345 is still saved as 12.34, so nothing is due. At setting 2 it is
    // saved as 12.3, which differs from the 12.34 of the last ReCalc, and going back to 3 restores
    // the match.
    const Step steps[] = {
        {"a matrix cell typed over", [&] { table.HijunKakusa(2, 1, 4); }, false},
        {"a difference changed", [&] { table.Kakusa(3, -5); }, true},
        {"recalculated", [&] { table.ReCalc(); }, false},
        {"a change below the digit setting", [&] { table.Kakusa(1, 12.345); }, false},
        {"a coarser digit setting cuts a difference", [&] { table.Keta(2); }, true},
        {"the setting back", [&] { table.Keta(3); }, false},
        {"changed and changed back", [&] { table.Kakusa(2, 1); table.Kakusa(2, 0); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.act();
        EXPECT_EQ(table.IsReCalcDue(), step.due);
    }
}
