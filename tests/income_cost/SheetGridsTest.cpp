/*
 * Checks the layout tables of two sheets against the record classes and the calculators' rule
 * tables. sheets() supplies a factory, the columns expected off the grids and the grid sizes; the
 * tests walk from the record's columns to the cells and back, so a column without a cell or a cell
 * naming no column shows up. The set of locked cells must equal the set of rule results that have
 * a cell.
 */
#include "income_cost/CalcSekisan.h"
#include "income_cost/CalcShuekiKan.h"
#include "income_cost/DependencyTable.h"
#include "income_cost/SheetGrids.h"
#include "platform/VbError.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct GridSheet {
    const char* name;
    std::function<std::unique_ptr<CalcRecord>()> make;
    QSet<QString> offGrid; // the columns no cell shows
    QList<std::pair<int, int>> shape; // rows and columns of each grid
};

QList<GridSheet> sheets()
{
    // Columns the record holds but no grid shows; the loop adds the four F_TAKUn_SHOZAI names.
    QSet<QString> kanOff{u"F_CODE"_s, u"F_JYOKYO_CODE"_s, u"F_SAIYO"_s, u"F_SHUEKI"_s, u"F_RIYU"_s};
    for (int n = 1; n <= 4; ++n)
        kanOff << u"F_TAKU%1_SHOZAI"_s.arg(n);
    return {
        {"ShuekiKan", [] { return std::make_unique<CalcShuekiKan>(); }, kanOff, {{4, 14}, {1, 6}, {1, 10}}},
        {"Sekisan",
         [] { return std::make_unique<CalcSekisan>(); },
         {u"F_CODE"_s, u"F_JYOKYO_CODE"_s, u"F_SAIYO"_s, u"F_SEKISAN"_s, u"F_RIYU"_s},
         {{3, 12}, {1, 6}, {1, 18}}},
    };
}

TEST(SheetGrids, EveryColumnOfTheSheetHasOneCellAndEveryCellAColumn)
{
    for (const GridSheet& s : sheets()) {
        SCOPED_TRACE(s.name);
        const SheetGrids& table = SheetGrids::of(QString::fromLatin1(s.name));
        const std::unique_ptr<CalcRecord> rec = s.make();
        // A reference into the record that rec owns, so rec has to outlive its use.
        const RecordBase& row = rec->Record();
        QSet<QString> columns;
        for (qint32 i = 1; i <= row.ItemCount(); ++i) {
            const QString field = row.ColName(i);
            columns << field;
            const SheetGrids::Place at = table.placeOf(field);
            // A negative grid number means no cell. The comparison works both ways: a column
            // without a cell must be in offGrid, and one in offGrid must have no cell.
            EXPECT_EQ(at.grid < 0, s.offGrid.contains(field)) << field.toStdString();
            if (at.grid >= 0) {
                EXPECT_EQ(table.field(at.grid, at.col, at.row), field);
            }
        }
        // ASSERT, because the loop below indexes shape by the grid number and would run past its
        // end on a mismatch.
        ASSERT_EQ(table.grids().size(), s.shape.size());
        for (int g = 0; g < table.grids().size(); ++g) {
            const SheetGrids::Grid& grid = table.grids()[g];
            EXPECT_EQ(grid.rows, s.shape[g].first);
            ASSERT_EQ(grid.columns.size(), s.shape[g].second);
            // The first column clears its row and shows nothing; outside the grid there is no field.
            EXPECT_EQ(grid.columns[0].cell, SheetGrids::Cell::Button);
            EXPECT_EQ(table.field(g, 1, 1), QString());
            EXPECT_EQ(table.field(g, 2, 0), QString());
            EXPECT_EQ(table.field(g, 2, grid.rows + 1), QString());
            EXPECT_EQ(table.field(g, int(grid.columns.size()) + 1, 1), QString());
            for (const SheetGrids::Column& c : grid.columns) {
                for (int r = 1; r <= grid.rows; ++r) {
                    const QString field = table.field(g, c.col, r);
                    // An empty name passes, since the button column has none.
                    EXPECT_EQ(field.isEmpty() || columns.contains(field), true) << field.toStdString();
                }
                if (c.cell == SheetGrids::Cell::Number) {
                    EXPECT_LT(c.minimum.toDouble(), c.maximum.toDouble()) << c.header.toStdString();
                }
            }
        }
    }
}

TEST(SheetGrids, TheLockedCellsAreTheCalculatorsResults)
{
    for (const GridSheet& s : sheets()) {
        SCOPED_TRACE(s.name);
        const SheetGrids& table = SheetGrids::of(QString::fromLatin1(s.name));
        QSet<QString> locked;
        for (int g = 0; g < table.grids().size(); ++g) {
            const SheetGrids::Grid& grid = table.grids()[g];
            for (const SheetGrids::Column& c : grid.columns) {
                // c.locked sits in the loop condition, so an unlocked column adds nothing.
                for (int r = 1; r <= grid.rows && c.locked; ++r)
                    locked << table.field(g, c.col, r);
            }
        }
        QSet<QString> results;
        for (const DependencyRule& rule : DependencyTable::of(QString::fromLatin1(s.name))->rules()) {
            // Results shown off the grids, such as F_SEKISAN, have no cell to lock.
            if (table.placeOf(rule.result).grid >= 0)
                results << rule.result;
        }
        EXPECT_EQ(locked, results);
        // Without this, two empty sets would pass as equal.
        EXPECT_FALSE(results.isEmpty());
    }
}

TEST(SheetGrids, AnUnknownTableIsAnError)
{
    EXPECT_THROW(SheetGrids::of(u"Nothing"_s), VbError);
}

} // namespace
