// The print-error box names a stored number no conversion takes by the screen that enters it and
// the field's name: for every number column of every table a sheet screen, the survey-date screen
// or the comparison-settings screen enters, and for the region columns the box places on a sheet,
// the screen is the one the window's title names and the field's name reads as words that screen
// shows.
#include "PriceFixture.h"
#include "RegionSheetScreens.h"
#include "UnreadableNameCheck.h"
#include "hijun/forms/HijunForms.h"
#include "records/ClsTKobetsuSettei.h"
#include "reports/screens/ReportForms.h"
#include "youin/YouinSlots.h"

#include <QComboBox>
#include <QMap>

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
    // each screen once, with the tables whose values it enters: all of its own table's, and those
    // of a region's the box places on it
    struct Shown {
        QString table;
        QString screen = {}; // "": the screen of the table's rows
    };
    QMap<QString, QList<Shown>> screens{
        {u"FrmShuekiChoku"_s, {{u"T_SHUEKICHOKU"_s}}}, {u"FrmShuekiKan"_s, {{u"T_SHUEKIKAN"_s}}},
        {u"FrmSekisan"_s, {{u"T_SEKISAN"_s}}},         {u"FrmChosei"_s, {{u"T_OPTION02"_s}}},
        {u"FrmJitenShusei"_s, {{u"T_JITENSHUSEICALC"_s}}}, {u"FrmKobetsuSettei"_s, {{u"T_KOBETSUSETTEI"_s}}},
        {u"FrmHijunSettei"_s, {{u"T_HIJUNSETTEI"_s}}}};
    for (const RegionSheetScreen& region : kRegionSheetScreens)
        if (region.mode == 0)
            screens[QString::fromLatin1(region.form)] << Shown{QString::fromLatin1(region.table), QString::fromUtf16(region.screen)};
    // a case slot by the name the case selection gives it: the comparison-price sheet's rows are
    // the slots in that order
    QSet<QString> slotNames;
    for (qint32 n = 1; const YouinSlots::Slot* slot = YouinSlots::slot(n); ++n)
        slotNames << slot->caption.normalized(QString::NormalizationForm_KC);
    for (auto it = screens.cbegin(); it != screens.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        opener = MduMain::CreateFormByName(u"ProbeSheetOpener"_s);
        opener->show();
        ScreenForm* screen = ScreenForm::Open(opener, it.key(), card.path());
        ASSERT_NE(screen, nullptr);
        sheet = qobject_cast<SheetScreen*>(screen);
        if (auto* list = screen->findChild<QTreeWidget*>(u"Lvw"_s); sheet && list && list->topLevelItemCount() > 0)
            openItem(0);
        if (screen->objectName() == u"FrmHijunSettei"_s)
            openFirstGroup(*screen);
        // a grid's row or case by its number, as the sheet's own note names it
        QSet<QString> rows = slotNames;
        for (const SpreadGrid* grid : screen->findChildren<SpreadGrid*>())
            for (int row = 1; row <= grid->maxRows(); ++row)
                rows << u"%1行目"_s.arg(row) << u"事例%1"_s.arg(row);
        for (const auto& [table, screenName] : it.value()) {
            SCOPED_TRACE(table.toStdString());
            const QStringList checked = expectNamedByShownWords(table, *screen, rows, {}, {}, screenName);
            if (screenName.isEmpty())
                EXPECT_EQ(checked, unreadableColumns(table));
            else
                EXPECT_FALSE(checked.isEmpty()); // the box places some of the table's columns there
        }
        MduMain::UnloadFormInstance(screen);
    }
}
