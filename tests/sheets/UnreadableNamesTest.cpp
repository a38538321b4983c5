// The print-error box names a stored number no conversion takes by the screen that enters it and
// the field's name: for every number column of every table a sheet screen enters, the screen is
// the one the window's title names and the field's name reads as words that screen shows.
#include "PriceFixture.h"
#include "UnreadableNameCheck.h"

namespace {

struct UnreadableNames : PriceSheetTest {
    void SetUp() override
    {
        PriceSheetTest::SetUp();
        addNeighbourhoods(1);
    }
};

} // namespace

TEST_F(UnreadableNames, EveryNumberColumnIsNamedByWordsItsScreenShows)
{
    const struct {
        const char* table;
        const char* form;
    } screens[] = {{"T_SHUEKICHOKU", "FrmShuekiChoku"}, {"T_SHUEKIKAN", "FrmShuekiKan"}, {"T_SEKISAN", "FrmSekisan"},
                   {"T_OPTION02", "FrmChosei"},    {"T_JITENSHUSEICALC", "FrmJitenShusei"}};
    for (const auto& [table, form] : screens) {
        SCOPED_TRACE(form);
        auto* screen = openScreen<SheetScreen>(QString::fromLatin1(form));
        ASSERT_NE(screen, nullptr);
        if (auto* list = screen->findChild<QTreeWidget*>(u"Lvw"_s); list && list->topLevelItemCount() > 0)
            openItem(0);
        // a grid's row or case by its number, as the sheet's own note names it
        QSet<QString> rows;
        for (const SpreadGrid* grid : screen->findChildren<SpreadGrid*>())
            for (int row = 1; row <= grid->maxRows(); ++row)
                rows << u"%1行目"_s.arg(row) << u"事例%1"_s.arg(row);
        expectNamedByShownWords(QString::fromLatin1(table), *screen, rows);
        MduMain::UnloadFormInstance(screen);
    }
}
