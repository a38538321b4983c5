/*
 * Checks the table that ties a screen's boxes and grid cells to the record's columns, and the
 * averages of the rent cases. The lookups run both ways: from box or cell to column name, and from
 * column name to cell, with an empty name or (0, 0) as the answer for nothing. The averages take a
 * plain list of cases and need no sheet.
 */
#include "income_cost/CalcShuekiChoku.h"
#include "income_cost/RentAverages.h"
#include "income_cost/ShuekiChokuControls.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Controls = ShuekiChokuControls;

TEST(ShuekiChokuControls, EveryColumnButTheUnusedOnesHasAControlAndEveryFieldIsAColumn)
{
    const Controls& table = Controls::get();
    const CalcShuekiChoku row;
    QSet<QString> columns;
    for (qint32 i = 1; i <= row.ItemCount(); ++i)
        columns << row.ColName(i);

    QSet<QString> shown;
    for (const Controls::Box& box : table.boxes()) {
        SCOPED_TRACE(box.name.toStdString());
        // An Average box stores into no column, so its field must be empty and the column check is
        // skipped.
        if (box.role == Controls::Role::Average) {
            EXPECT_TRUE(box.field.isEmpty());
            continue;
        }
        EXPECT_TRUE(columns.contains(box.field)) << box.field.toStdString();
        shown << box.field;
    }
    for (const QString& column : columns) {
        // cellOf answers (0, 0) for a column outside the grid; cells count from 1, so a positive
        // first number means found.
        if (table.cellOf(0, column).first > 0 || table.cellOf(1, column).first > 0)
            shown << column;
    }
    // Exempt from the check below, which does not prove that they lack a control.
    const QSet<QString> unused{u"F_CODE"_s,        u"F_JYOKYO_CODE"_s, u"F_JIREI1_NO2"_s,     u"F_JIREI2_NO2"_s,
                               u"F_JIREI3_NO2"_s,  u"F_KUBUN8"_s,      u"F_SHITA8"_s,         u"F_UE8"_s,
                               u"F_SHIHARAIM2_8"_s, u"F_HOSHO_MONTH8"_s, u"F_KENRI_MONTH8"_s};
    for (const QString& column : columns) {
        if (!unused.contains(column)) {
            EXPECT_TRUE(shown.contains(column)) << column.toStdString();
        }
    }
}

TEST(ShuekiChokuControls, CellsMapToTheirFieldsBothWays)
{
    struct Case {
        int grid, col, row;
        QString field;
    };
    // In grid 0, from column 3 on, the row is the number at the end of the column name. In grid 1
    // a case n takes two rows, 2n + 1 and 2n + 2: column 4 of case 2 has its field in row 6 and
    // nothing in row 5.
    const Case cases[] = {
        {0, 1, 1, {}},
        {0, 2, 5, u"F_KIJUN_KAI"_s},
        {0, 3, 1, u"F_KUBUN1"_s},
        {0, 6, 7, u"F_YUKAM2_7"_s},
        {0, 10, 8, u"F_SHIHARAI_8"_s},
        {0, 14, 8, u"F_KENRI8"_s},
        {1, 2, 1, {}},
        {1, 2, 3, u"F_JIREI1_NO1"_s},
        {1, 2, 4, {}},
        {1, 3, 4, u"F_SHIHARAI1"_s},
        {1, 4, 5, {}},
        {1, 4, 6, u"F_JIJYO2"_s},
        {1, 5, 7, u"F_JITEN3"_s},
        {1, 9, 7, u"F_CHIIKISLASH3"_s},
        {1, 11, 8, u"F_SHISANSHIHARAI3"_s},
    };
    const Controls& table = Controls::get();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid << "," << c.col << "," << c.row);
        EXPECT_EQ(table.cellField(c.grid, c.col, c.row), c.field);
        if (!c.field.isEmpty() && c.field != u"F_KIJUN_KAI"_s) {
            EXPECT_EQ(table.cellOf(c.grid, c.field), std::make_pair(c.col, c.row));
        }
    }
    // F_SHIHARAI1 sits in grid 1, so asking grid 0 finds nothing.
    EXPECT_EQ(table.cellOf(0, u"F_SHIHARAI1"_s), std::make_pair(0, 0));
    EXPECT_EQ(table.cellOf(1, u"F_JIREI1_NO2"_s), std::make_pair(0, 0));
}

TEST(ShuekiChokuControls, DisplayBoxesStoreNothingAndTheEnterOrderNamesEachControlOnce)
{
    const Controls& table = Controls::get();
    for (int i : {18, 21, 26, 45, 49, 51, 55, 58, 62, 66, 70, 73, 79, 80, 82, 90, 91, 92, 93})
        EXPECT_EQ(table.boxField(u"ImNum(%1)"_s.arg(i)), QString()) << i;
    EXPECT_EQ(table.boxField(u"ImNum(29)"_s), u"F_SOU_SHUEKI"_s);
    EXPECT_EQ(table.boxField(u"Cbo(2)"_s), u"F_KUIKI"_s);

    const QStringList& order = table.enterOrder();
    EXPECT_EQ(order.size(), 110);
    // A set drops repeats, so equal sizes mean that no control is named twice.
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), order.size());
    EXPECT_FALSE(order.contains(u"ImNum(90)"_s));
    EXPECT_FALSE(order.contains(u"ImNum(91)"_s));
    EXPECT_EQ(Controls::listItems(u"市街化区域|都市計画区域外"_s), (QStringList{u"市街化区域"_s, u"都市計画区域外"_s}));
}

TEST(RentAverages, CountOnlyNumberedCasesAndRoundHalfUp)
{
    struct Case {
        QList<RentCase> cases;
        double jisshitsu, shiharai;
    };
    // Cases without a number leave both the sum and the count, and an empty list gives 0 instead
    // of a division by 0. Halves go up: (900 + 905) ÷ 2 = 902.5 gives 903, where rounding to even
    // would give 902.
    const Case cases[] = {
        {{}, 0, 0},
        {{{{}, 3000, 2000}}, 0, 0}, // values without a case number do not count
        {{{u"R1"_s, 1000, 900}, {u"R2"_s, 1001, 902}}, 1001, 901},
        {{{u"R1"_s, 1000, 900}, {{}, 9999, 9999}, {u"R3"_s, 1003, 905}}, 1002, 903},
        {{{u"R1"_s, 100, 10}, {u"R2"_s, 100, 10}, {u"R3"_s, 101, 11}}, 100, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cases.size());
        const RentAverages averages = RentAverages::of(c.cases);
        EXPECT_EQ(averages.jisshitsu, c.jisshitsu);
        EXPECT_EQ(averages.shiharai, c.shiharai);
    }
}

} // namespace
