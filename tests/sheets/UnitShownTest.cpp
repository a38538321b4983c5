// Every number box and number column of the sheet screens shows the unit it reads numbers in:
// the word beside a box (its buddy label) and the unit in a column's header are the unit the box
// or cell reads with. "5", "5%", "0.05" and "500" (a value 100 times off) each give what the
// shown unit says, or a refusal that names that unit.
#include "FigureInputs.h"
#include "income_cost/SheetGrids.h"
#include "income_cost/ShuekiChokuControls.h"
#include "PriceFixture.h"
#include "ShownUnits.h"

#include <QHBoxLayout>
#include <gtest/gtest-spi.h>

namespace {

struct UnitShown : PriceSheetTest {
    void SetUp() override
    {
        PriceSheetTest::SetUp();
        addNeighbourhoods(1);
    }
};

} // namespace

TEST_F(UnitShown, EveryNumberBoxAndColumnShowsTheUnitItReadsIn)
{
    const char* const screens[] = {"FrmShuekiChoku", "FrmShuekiKan", "FrmSekisan", "FrmHyojunKakaku",
                                   "FrmHijunKakaku", "FrmChosei",    "FrmBaishuKakaku", "FrmJitenShusei"};
    for (const char* form : screens) {
        SCOPED_TRACE(form);
        auto* sheet = open<SheetScreen>(QString::fromLatin1(form));
        ASSERT_NE(sheet, nullptr);
        openListItem(sheet, 0);
        EXPECT_GT(ShownUnits::checkBoxes(*sheet, form), 0);
        for (const SpreadGrid* grid : sheet->findChildren<SpreadGrid*>()) {
            if (grid->objectName() != u"Spd(1)"_s || QLatin1String(form) != QLatin1String("FrmShuekiChoku")) {
                ShownUnits::checkGrid(*grid, form);
                continue;
            }
            // a rental case's correction is headed once over both of its lines in the two label rows
            ShownUnits::checkGrid(*grid, form, [](const SpreadGrid& g, int col, int row) {
                const QString lower = g.text(col, 2);
                return row % 2 || lower.isEmpty() ? g.text(col, 1) : lower;
            });
        }
        MduMain::UnloadFormInstance(sheet);
    }
}

// Every number box and cell a user types into on the direct, indirect and cost sheets takes what
// the figure it stores is: a price, a correction, a yield … each typed text refused saying why, or
// taken, with a word where the value is unusual (FigureInputs, worked by hand per quantity).
TEST_F(UnitShown, EveryFigureBoxAndCellTakesWhatItsQuantityAllows)
{
    const struct {
        const char* form;
        const char* table;
        const char* grids;      // the grid table's name; "" for the direct sheet's own grids
        const char* priceField; // of the price box beside the grids
    } screens[] = {{"FrmShuekiChoku", "T_SHUEKICHOKU", "", ""},
                   {"FrmShuekiKan", "T_SHUEKIKAN", "ShuekiKan", "F_SHUEKI"},
                   {"FrmSekisan", "T_SEKISAN", "Sekisan", "F_SEKISAN"}};
    const ShuekiChokuControls& direct = ShuekiChokuControls::get();
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.form);
        const QString table = QString::fromLatin1(screen.table);
        auto* sheet = open<SheetScreen>(QString::fromLatin1(screen.form));
        ASSERT_NE(sheet, nullptr);
        openListItem(sheet, 0);
        int checked = 0;
        for (const NumberInput* box : sheet->findChildren<NumberInput*>()) {
            if (box->isReadOnly())
                continue;
            const QString field = *screen.grids ? QString::fromLatin1(screen.priceField) : direct.boxField(box->objectName());
            ASSERT_FALSE(field.isEmpty()) << box->objectName().toStdString();
            FigureInputs::check({box->minimum(), box->maximum(), box->decimals(), box->unit(), box->usual()},
                                FigureInputs::quantityOf(table, field),
                                screen.form + (" " + box->objectName().toStdString()));
            ++checked;
        }
        for (const SpreadGrid* grid : sheet->findChildren<SpreadGrid*>()) {
            const int index = grid->objectName().mid(4, 1).toInt();
            for (int col = 1; col <= grid->maxCols(); ++col) {
                for (int row = 1; row <= grid->maxRows(); ++row) {
                    const SpreadCellStyle& cell = grid->cellStyle(col, row);
                    const QString field = *screen.grids
                                              ? SheetGrids::of(QString::fromLatin1(screen.grids)).field(index, col, row)
                                              : direct.cellField(index, col, row);
                    if (!isNumericKind(cell.kind) || cell.locked || field.isEmpty())
                        continue;
                    FigureInputs::check(SpreadText::rangeOf(cell), FigureInputs::quantityOf(table, field),
                                        screen.form + (" " + field.toStdString()));
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 20);
        MduMain::UnloadFormInstance(sheet);
    }
}

// A published or base land price is a price per ㎡: its column reads and shows 円/㎡.
TEST_F(UnitShown, APublishedPriceIsReadPerSquareMetre)
{
    auto* sheet = open<SheetScreen>(u"FrmJitenShusei"_s);
    ASSERT_NE(sheet, nullptr);
    openListItem(sheet, 0);
    for (const char* grid : {"Spd(0)", "Spd(1)"}) {
        SCOPED_TRACE(grid);
        const auto* spd = sheet->findChild<SpreadGrid*>(QString::fromLatin1(grid));
        ASSERT_NE(spd, nullptr);
        EXPECT_EQ(SpreadText::unitOf(spd->cellStyle(3, -1)), NumberUnit::YenPerSquareMetre);
        EXPECT_EQ(ShownUnits::shownIn(spd->text(3, 0), true), NumberUnit::YenPerSquareMetre) << spd->text(3, 0).toStdString();
    }
    MduMain::UnloadFormInstance(sheet);
}

// The check reads the caption before a box with its unit label: a caption that names another unit
// fails it, as a user would read 「(％)」 before a box of 割合.
TEST(UnitShownCheck, ACaptionNamingAnotherUnitThanTheBoxReadsFails)
{
    for (const auto& [caption, fails] : {std::pair{u"⑧α:修正率(％)"_s, true}, {u"⑧α:修正率"_s, false}}) {
        SCOPED_TRACE(caption.toStdString());
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        row->addWidget(new QLabel(caption));
        auto* box = new NumberInput(NumberUnit::Fraction);
        box->setRange(0, 9.9999);
        box->setDecimals(4);
        row->addWidget(box);
        row->addWidget(box->unitLabel());
        window.show();
        QApplication::processEvents();
        if (fails)
            EXPECT_NONFATAL_FAILURE(ShownUnits::checkBoxes(window, "alpha"), "names another unit");
        else
            EXPECT_EQ(ShownUnits::checkBoxes(window, "alpha"), 1);
    }
}
