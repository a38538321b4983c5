// The print-error box names a stored number no conversion takes by the screen that enters it and
// the field's name: for every number column of every table a sheet screen, the survey-date screen
// or the comparison-settings screen enters, the screen is the one the window's title names and the
// field's name reads as words that screen shows.
#include "PriceFixture.h"
#include "UnreadableNameCheck.h"
#include "hijun/forms/HijunForms.h"
#include "records/ClsTKobetsuSettei.h"
#include "reports/screens/ReportForms.h"

#include <QComboBox>

namespace {

struct UnreadableNames : PriceSheetTest {
    void SetUp() override
    {
        PriceSheetTest::SetUp();
        ReportForms::Register();
        HijunForms::Register();
        const qint32 n1 = addNeighbourhoods(1).value(0);
        auto d = db();
        const ClsTKobetsuSettei settei;
        CaseDb::createTables(*d, {&settei});
        CaseDb::addSimilar(*d, n1, u"R1"_s, 1, {});
        auto hijun = dao::Database::open(card.file(u"Hijun.MDB"_s));
        addRow(*hijun, u"T_MAIN"_s, {{"F_CODE", 1}, {"F_KBN", 1}, {"F_CHIIKI_KBN", 1}, {"F_YOUTO_NAME", u"標準住宅地域"_s},
                                     {"F_HIJUN_NAME", u"表1"_s}, {"F_JYOKEN_NAME", u"街路条件"_s}, {"F_KOMOKU_NAME", u"幅員"_s}});
    }

    // The settings screen with its first group open, its grid headed.
    static void openFirstGroup(ScreenForm& screen)
    {
        child<QComboBox>(&screen, u"CboChiiki"_s)->setCurrentIndex(0);
        child<QPushButton>(&screen, u"CsCmdSearch"_s)->click();
        auto* list = child<QTreeWidget>(&screen, u"Lvw"_s);
        ASSERT_GT(list->topLevelItemCount(), 0);
        list->topLevelItem(0)->setSelected(true);
        emit list->itemDoubleClicked(list->topLevelItem(0), 0);
        ASSERT_GT(child<SpreadGrid>(&screen, u"Spd"_s)->maxRows(), 0);
    }
};

} // namespace

TEST_F(UnreadableNames, EveryNumberColumnIsNamedByWordsItsScreenShows)
{
    const struct {
        const char* table;
        const char* form;
    } screens[] = {{"T_SHUEKICHOKU", "FrmShuekiChoku"},  {"T_SHUEKIKAN", "FrmShuekiKan"},
                   {"T_SEKISAN", "FrmSekisan"},          {"T_OPTION02", "FrmChosei"},
                   {"T_JITENSHUSEICALC", "FrmJitenShusei"}, {"T_KOBETSUSETTEI", "FrmKobetsuSettei"},
                   {"T_HIJUNSETTEI", "FrmHijunSettei"}};
    for (const auto& [table, form] : screens) {
        SCOPED_TRACE(form);
        opener = MduMain::CreateFormByName(u"ProbeSheetOpener"_s);
        opener->show();
        ScreenForm* screen = ScreenForm::Open(opener, QString::fromLatin1(form), card.path());
        ASSERT_NE(screen, nullptr);
        sheet = qobject_cast<SheetScreen*>(screen);
        if (auto* list = screen->findChild<QTreeWidget*>(u"Lvw"_s); sheet && list && list->topLevelItemCount() > 0)
            openItem(0);
        if (screen->objectName() == u"FrmHijunSettei"_s)
            openFirstGroup(*screen);
        // a grid's row or case by its number, as the sheet's own note names it
        QSet<QString> rows;
        for (const SpreadGrid* grid : screen->findChildren<SpreadGrid*>())
            for (int row = 1; row <= grid->maxRows(); ++row)
                rows << u"%1行目"_s.arg(row) << u"事例%1"_s.arg(row);
        const QString name = QString::fromLatin1(table);
        EXPECT_EQ(expectNamedByShownWords(name, *screen, rows), unreadableColumns(name));
        MduMain::UnloadFormInstance(screen);
    }
}
