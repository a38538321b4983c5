// The print-error box names a stored number of the card's title and masters by the menu panel
// that opens its screen and by words that screen shows: each screen is opened once from the
// browser's panel of the name the box gives.
#include "BrowserFixture.h"
#include "UnreadableNameCheck.h"
#include "screens/ScreenForm.h"

#include <QFileInfo>
#include <QMap>

namespace {

struct UnreadableNames : Browser {};

} // namespace

TEST_F(UnreadableNames, TheTitleAndMasterNumbersAreNamedByTheirPanelAndWordsItsScreenShows)
{
    const struct {
        const char* table;
        QStringList unshown; // stored, shown by no screen
    } tables[] = {
        {"T_TITLE", {u"F_KAMI3"_s, u"F_MARUME_KBN"_s, u"F_M1"_s, u"F_M2"_s, u"F_M3"_s, u"F_M4"_s, u"F_M5"_s, u"F_M6"_s, u"F_M7"_s}},
        {"T_KEN", {}},
        {"T_SHI", {}},
        {"T_ERA", {}},
        {"T_BUNSHO", {u"F_SEQ"_s}},
        {"T_TOCHIYOUTO", {}},
        {"T_YOUTOCHIIKI", {}},
    };
    start();
    click(card());
    QMap<QString, ScreenForm*> screens; // by the name the box gives
    const auto screenNamed = [&](const QString& name) -> ScreenForm* {
        if (ScreenForm* open = screens.value(name))
            return open;
        for (int i = 0; i < PanMenu::PanelCount; ++i) {
            if (menu()->sspMenu(i)->caption() != name)
                continue;
            const QList<ScreenForm*> before = MDIFormMain::Instance()->findChildren<ScreenForm*>();
            menu()->sspMenu_Click(i);
            for (ScreenForm* form : MDIFormMain::Instance()->findChildren<ScreenForm*>())
                if (!before.contains(form))
                    screens.insert(name, form);
        }
        return screens.value(name);
    };
    for (const auto& [table, unshown] : tables) {
        SCOPED_TRACE(table);
        const QString name = QString::fromLatin1(table);
        QStringList checked;
        QSet<QString> names;
        for (const QString& column : unreadableColumns(name))
            names << UnreadableNumberScreen(name, column);
        for (const QString& screenName : names) {
            SCOPED_TRACE(screenName.toStdString());
            ScreenForm* screen = screenNamed(screenName);
            ASSERT_NE(screen, nullptr) << "no panel opens a screen of that name";
            checked << expectNamedAsShown(*screen, screenName, name, {}, unshown);
        }
        checked.sort();
        QStringList all = unreadableColumns(name);
        all.sort();
        EXPECT_EQ(checked, all);
    }
}

// The box's name finds the box: no two number columns of one table get the same line, on every
// table the program keeps a column list of.
TEST(UnreadableNamesOfEveryTable, NoTwoColumnsOfATableShareAName)
{
    ShellForms::Register();
    const QString reason = u"範囲外の数値です"_s;
    for (const QString& file : QDir(u":/columns"_s).entryList({u"*.tsv"_s})) {
        const QString table = QFileInfo(file).completeBaseName();
        QMap<QString, QStringList> columnsOf; // by the line that names them
        for (const ColInfo& column : ColumnTable::of(table)->columns())
            if (unreadableColumns(table).contains(column.fieldName))
                columnsOf[FieldLabels::OfUnreadable(
                              {UnreadableNumberScreen(table, column.fieldName), QString(), column.fieldName, column.caption, reason, table})]
                    << column.fieldName;
        for (auto it = columnsOf.cbegin(); it != columnsOf.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << table.toStdString() << " " << it.key().toStdString() << ": "
                                            << it.value().join(u" "_s).toStdString();
    }
}
