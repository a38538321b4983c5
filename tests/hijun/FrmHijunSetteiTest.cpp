// The calculation-settings screen: the group list and its filters, opening, editing and saving a
// settings group, switching groups, the toolbar, and what the screen says when something fails.
#include "../records/RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "CaptionCheck.h"
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/ClsHijunSettei.h"
#include "hijun/forms/FrmHijunSettei.h"
#include "hijun/forms/HijunForms.h"
#include "platform/AppPaths.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunSettei.h"
#include "records/ClsTVer.h"
#include "screens/ClaSpread.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "ScriptedMessages.h"
#include "ShownWords.h"
#include "widgets/grid/SpreadGrid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// These are the shown texts. In the table the combination is stored as 1 for 和 and 2 for 積, and
// the base as 0 for kOnDiff and 1 for kOnBase100.
const QString kSum = u"和"_s;
const QString kProduct = u"積"_s;
const QString kOnDiff = u"格差(+,-)に対しての丸め計算を実行"_s;
const QString kOnBase100 = u"格差(100基準)に対しての丸め計算を実行"_s;

// Qt holds back deleteLater until control returns to an event loop, which a test body does not do
// by itself. Sending the events by type destroys the closed screens at once.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Stands in for the screen the settings are opened from. It is hidden while they are open, and on
// their closing it is shown again with one LoadData call, which the counter records.
class SetteiOpener : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void LoadData() { ++loads; }
    int loads = 0;
};

// A main window that only counts the requests to close it.
class CountingFrame : public MainFrame {
public:
    int closes = 0;

protected:
    QString statusText() const override { return m_text; }
    void setStatusText(const QString& text) override { m_text = text; }
    void addChild(QWidget* form) override { form->showMaximized(); }
    // Only counts and closes nothing, so a test can tell that leaving the settings screen did not
    // ask the main window to close.
    void closeFromCode() override { ++closes; }

private:
    QString m_text;
};

// The fields run factor kind, region kind, use, but the key runs the other way: kJutakuChiiki, {2,
// 1, 標準住宅地域}, has the key 標準住宅地域\1\2. The same use under another factor kind is therefore a
// separate group.
struct Group {
    qint32 youin;
    qint32 chiiki;
    QString youto;
    QString key() const { return youto + u'\\' + QString::number(chiiki) + u'\\' + QString::number(youin); }
};

const Group kJutaku{1, 1, u"標準住宅地域"_s};
const Group kYuryo{1, 1, u"優良住宅地域"_s};
const Group kJutakuChiiki{2, 1, u"標準住宅地域"_s};
const Group kKoudo{1, 3, u"高度商業地域"_s};
const Group kFutsu{1, 3, u"普通商業地域"_s};
const Group kJunKoudoChiiki{2, 3, u"準高度商業地域"_s};
const Group kKoujouNoItems{1, 4, u"大工場地域"_s}; // settings only, no items

// Each test gets a fresh Hijun.MDB in a temporary folder, a main window and an opener form. The
// helpers work the screen through its named child widgets, as a user would, and turn the list,
// grid and combos into plain strings. What was saved is checked separately with storedRows, over a
// second connection. Answers to message boxes must be queued in messages before the step that
// raises the box.
struct SetteiScreen : ::testing::Test {
    TempDir program;
    TempDir folder;
    ScriptedMessages messages;
    CountingFrame frame;
    QPointer<SetteiOpener> opener;
    // Shared by both tables and rising with each insert, so F_CODE also records the order in which
    // the rows were added.
    int nextCode = 1;

    void SetUp() override
    {
        // Set before any form is created, so that window settings such as WindowPos.ini land in
        // the temporary folder.
        AppPaths::setProgramFolder(program.path());
        HijunForms::Register();
        MduMain::RegisterForm(u"SetteiOpener"_s, [] { return new SetteiOpener; });
        // The static_cast holds because the factory registered just above makes exactly this type.
        // The QPointer turns null should the form be deleted.
        opener = static_cast<SetteiOpener*>(MduMain::CreateFormByName(u"SetteiOpener"_s));
        opener->show();

        dao::DatabasePtr db = dao::Database::create(folder.file(u"Hijun.MDB"_s));
        createTableOf(*db, ClsTVer());
        db->execute(u"INSERT INTO T_VER (F_CODE, F_APPNAME) VALUES (1, 'VALMORA_V7')"_s);
        createTableOf(*db, ClsTHijunMain());
        createTableOf(*db, ClsTHijunSettei());
        // Two items of one group count once.
        for (const Group& g : {kJutaku, kJutaku, kYuryo, kJutakuChiiki, kFutsu, kKoudo, kJunKoudoChiiki})
            addItem(*db, g);
        // Region kind 4 appears in this settings row and in no item, so neither the list nor the
        // region filter may show it.
        addSetting(*db, kKoujouNoItems, QString(), 1, 1, 1, 0);
    }
    void TearDown() override
    {
        // The forms are unloaded and then destroyed while the fixture's folders and main window
        // still exist, since those members go only after TearDown.
        for (QWidget* form : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(form);
        runDeferredDeletes();
        AppPaths::setProgramFolder(QString());
    }

    void addItem(dao::Database& db, const Group& g)
    {
        ::addRow(db, u"T_MAIN"_s, {{u"F_CODE"_s, nextCode++}, {u"F_KBN"_s, g.youin}, {u"F_CHIIKI_KBN"_s, g.chiiki},
                                  {u"F_YOUTO_NAME"_s, g.youto}, {u"F_HIJUN_NAME"_s, u"表1"_s},
                                  {u"F_JYOKEN_NAME"_s, u"街路条件"_s}, {u"F_KOMOKU_NAME"_s, u"幅員"_s}});
    }
    // The four numbers are in the order storedRows prints them. An empty condition name marks the
    // row that holds the totals' settings, and a named one the row of that condition.
    void addSetting(dao::Database& db, const Group& g, const QString& jyoken, qint32 keta, qint32 waSeki, qint32 hasu,
                    qint32 kijun)
    {
        ::addRow(db, u"T_HIJUNSETTEI"_s,
                 {{u"F_CODE"_s, nextCode++}, {u"F_KBN"_s, g.youin}, {u"F_CHIIKI_KBN"_s, g.chiiki},
                  {u"F_YOUTO_NAME"_s, g.youto}, {u"F_JYOKEN_NAME"_s, jyoken}, {u"F_KETA"_s, keta},
                  {u"F_WASEKI_KBN"_s, waSeki}, {u"F_HASU"_s, hasu}, {u"F_CALC_KIJUN"_s, kijun}});
    }

    // A second connection to the folder's database, beside the screen's.
    dao::DatabasePtr database() const { return dao::Database::open(folder.file(u"Hijun.MDB"_s)); }

    // The group's stored rows in the order written: condition|keta|combination|rounding|base.
    QStringList storedRows(const Group& g) const
    {
        QStringList out;
        // Sorting by F_CODE lets the tests check the sequence of a save: the totals' row comes
        // first, its text starting with a bare separator as in "|2|1|7|1", then the conditions in
        // grid order.
        auto rs = database()->openSnapshot(
            u"SELECT * FROM T_HIJUNSETTEI WHERE F_KBN = ? AND F_CHIIKI_KBN = ? AND F_YOUTO_NAME = ? ORDER BY F_CODE"_s,
            {g.youin, g.chiiki, g.youto});
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells{RecordAccess::Field(*rs, u"F_JYOKEN_NAME"_s).toString()};
            for (const char* col : {"F_KETA", "F_WASEKI_KBN", "F_HASU", "F_CALC_KIJUN"})
                cells << RecordAccess::Field(*rs, QString::fromLatin1(col)).toString();
            out << cells.join(u'|');
        }
        return out;
    }

    FrmHijunSettei* open()
    {
        // The cast gives null when no screen of this type came back, so callers assert the result
        // before using it.
        return qobject_cast<FrmHijunSettei*>(
            ScreenForm::Open(opener, u"FrmHijunSettei"_s, folder.path()));
    }

    template <typename T>
    static T* child(QWidget* screen, const QString& name)
    {
        T* found = screen->findChild<T*>(name);
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        // The message names the widget that was not found.
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }

    // The list rows: use/region kind name/factor kind name.
    static QStringList listed(QWidget* screen)
    {
        QStringList out;
        auto* lvw = child<QTreeWidget>(screen, u"Lvw"_s);
        for (int i = 0; i < lvw->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = lvw->topLevelItem(i);
            out << item->text(0) + u'/' + item->text(1) + u'/' + item->text(2);
        }
        return out;
    }
    // Takes the kind names from MduValmora, so the expected rows follow its wording instead of
    // repeating it.
    static QString row(const Group& g)
    {
        return g.youto + u'/' + MduValmora::RegionKindName(g.chiiki) + u'/' + MduValmora::YouinKindName(g.youin);
    }

    // Fills the list with every group and opens the given one as a user would.
    static void openGroup(FrmHijunSettei* screen, const Group& g)
    {
        // Option 0 and region 0 filter nothing out, so whatever an earlier step had set, the
        // search lists every group that has items.
        child<QRadioButton>(screen, u"OptKbn0"_s)->setChecked(true);
        child<QComboBox>(screen, u"CboChiiki"_s)->setCurrentIndex(0);
        child<QPushButton>(screen, u"CsCmdSearch"_s)->click();
        auto* lvw = child<QTreeWidget>(screen, u"Lvw"_s);
        lvw->clearSelection();
        for (int i = 0; i < lvw->topLevelItemCount(); ++i) {
            // Rows carry 'K' plus the group key in their user data; the match uses that because
            // the shown use name alone is not unique. For a group that is not listed nothing gets
            // selected and the open group stays, which the callers' checks on OpenKey or its
            // effects reveal.
            if (lvw->topLevelItem(i)->data(0, Qt::UserRole).toString() == u'K' + g.key())
                lvw->topLevelItem(i)->setSelected(true);
        }
        // Selecting from code emits no itemClicked, the signal that enables this button, and
        // click() on a disabled button does nothing. Without this line the group would not open.
        child<QPushButton>(screen, u"CsCmdOpen"_s)->setEnabled(true);
        child<QPushButton>(screen, u"CsCmdOpen"_s)->click();
    }

    // The condition grid: name|combination|rounding|base, with "*" after a locked base cell.
    static QStringList gridRows(QWidget* screen)
    {
        auto* grid = child<SpreadGrid>(screen, u"Spd"_s);
        QStringList out;
        for (int r = 1; r <= grid->maxRows(); ++r) {
            // Rows and columns of the grid count from 1. The star depends on the lock of column 4
            // alone, since that is the cell whose lock changes with the combination.
            QStringList cells;
            for (int c = 1; c <= 4; ++c)
                cells << grid->text(c, r);
            out << cells.join(u'|') + (grid->cellStyle(4, r).locked ? u"*"_s : QString());
        }
        return out;
    }
    // The totals' combos: digit setting, combination, rounding kind, base (shown texts).
    static QStringList totals(QWidget* screen)
    {
        QStringList out;
        // Same order as the numbers in storedRows, so the two can be read side by side: 小数点２桁, 積,
        // 四捨五入, kOnDiff corresponds to 3|2|1|0.
        for (const char* name : {"CboKeta", "CboWaSekiKbn", "CboCalcType", "CboCalcKijun"})
            out << child<QComboBox>(screen, QString::fromLatin1(name))->currentText();
        return out;
    }
    static bool edit(QWidget* screen, int col, int r, const QString& text)
    {
        // Writes by way of user input, so a locked cell refuses the text and the result is false.
        // The column comes before the row.
        return child<SpreadGrid>(screen, u"Spd"_s)->model()->userWrite(col, r, text);
    }
    static void choose(QWidget* screen, const char* combo, const QString& text)
    {
        auto* box = child<QComboBox>(screen, QString::fromLatin1(combo));
        const int index = box->findText(text);
        // A fatal failure here leaves only this helper, and the calling test runs on. The check
        // keeps a misspelt text from becoming index -1, which would clear the combo.
        ASSERT_GE(index, 0) << text.toStdString();
        // Emits currentIndexChanged when the index changes, but not activated, which Qt keeps for
        // choices made by the user.
        box->setCurrentIndex(index);
    }
};

} // namespace

TEST_F(SetteiScreen, OpensWithAnEmptyListAndTheFiltersSet)
{
    FrmHijunSettei* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(opener->isVisible());
    EXPECT_EQ(screen->windowTitle(), u"比準計算設定:【"_s + folder.path() + u"】"_s);
    EXPECT_TRUE(child<QRadioButton>(screen, u"OptKbn1"_s)->isChecked()) << "個別的要因 first";
    auto* region = child<QComboBox>(screen, u"CboChiiki"_s);
    QStringList regions;
    for (int i = 0; i < region->count(); ++i)
        regions << region->itemText(i);
    EXPECT_EQ(regions, (QStringList{u"(全ての地域)"_s, MduValmora::RegionKindName(1), MduValmora::RegionKindName(3)}))
        << "the region kinds of the items only, not those of settings alone";
    EXPECT_EQ(region->currentIndex(), 0);
    EXPECT_TRUE(listed(screen).isEmpty());
    EXPECT_FALSE(child<QPushButton>(screen, u"CsCmdOpen"_s)->isEnabled());
    EXPECT_TRUE(screen->OpenKey().isEmpty());
    EXPECT_FALSE(child<QWidget>(screen, u"PanRightBody"_s)->isVisible());
    EXPECT_EQ(child<QLabel>(screen, u"LblNoGroup"_s)->text(),
              u"左の比準表の一覧より編集したい比準表を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n"
              u"他のﾌｫﾙﾀﾞよりﾃﾞｰﾀを取り込む場合は『ﾃﾞｰﾀ取込』のﾎﾞﾀﾝを押して下さい。\r\n"
              u"比準表の選択は『絞込み』を使うとより一層見つけやすくなります。\r\n"_s);

    // A click on an item enables the open button; a double click opens the item.
    child<QPushButton>(screen, u"CsCmdSearch"_s)->click();
    auto* lvw = child<QTreeWidget>(screen, u"Lvw"_s);
    ASSERT_GT(lvw->topLevelItemCount(), 0);
    QTreeWidgetItem* first = lvw->topLevelItem(0);
    // The signal is emitted by hand and selects nothing, so this shows that the click alone
    // enables the button.
    emit lvw->itemClicked(first, 0);
    EXPECT_TRUE(child<QPushButton>(screen, u"CsCmdOpen"_s)->isEnabled());
    // A real double click would also select the row; the emitted signal does not, so the selection
    // is made first.
    first->setSelected(true);
    emit lvw->itemDoubleClicked(first, 0);
    // With the individual factors preselected, the first row is 優良住宅地域, which sorts ahead of
    // 標準住宅地域 in the same region kind.
    EXPECT_EQ(screen->OpenKey(), kYuryo.key());
}

TEST_F(SetteiScreen, ListShowsTheGroupsWithItemsThatPassTheFilter)
{
    FrmHijunSettei* screen = open();
    ASSERT_TRUE(screen);
    // Sorted by region kind, factor kind and use number (not by name: 普通 < 準高度 < 高度 there).
    const struct {
        // OptKbn0 passes both factor kinds, OptKbn1 only kind 1 and OptKbn2 only kind 2.
        const char* option;
        // 0 is all regions, 1 is region kind 1 and 2 is region kind 3, the kinds the items
        // contain. OptKbn2 with index 2 therefore leaves one group, kJunKoudoChiiki.
        int region; // index in the region filter
        QStringList expected;
    } cases[] = {
        {"OptKbn0", 0, {row(kYuryo), row(kJutaku), row(kJutakuChiiki), row(kKoudo), row(kFutsu), row(kJunKoudoChiiki)}},
        {"OptKbn1", 0, {row(kYuryo), row(kJutaku), row(kKoudo), row(kFutsu)}},
        {"OptKbn2", 2, {row(kJunKoudoChiiki)}},
        {"OptKbn0", 2, {row(kKoudo), row(kFutsu), row(kJunKoudoChiiki)}},
        {"OptKbn2", 1, {row(kJutakuChiiki)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << ' ' << c.region);
        child<QRadioButton>(screen, QString::fromLatin1(c.option))->setChecked(true);
        child<QComboBox>(screen, u"CboChiiki"_s)->setCurrentIndex(c.region);
        child<QPushButton>(screen, u"CsCmdSearch"_s)->click();
        EXPECT_EQ(listed(screen), c.expected);
        // The screen must accept input again after the search and no progress text may stay in the
        // status bar.
        EXPECT_TRUE(screen->isEnabled());
        EXPECT_EQ(MainFrame::SBarMsg(), QString());
    }
}

TEST_F(SetteiScreen, OpenEditSaveAndOpenAgainShowsTheSavedValues)
{
    FrmHijunSettei* screen = open();
    ASSERT_TRUE(screen);
    openGroup(screen, kJutaku); // no stored settings: the defaults
    ASSERT_EQ(screen->OpenKey(), kJutaku.key());
    EXPECT_TRUE(child<QWidget>(screen, u"PanRightBody"_s)->isVisible());
    EXPECT_FALSE(child<QLabel>(screen, u"LblNoGroup"_s)->isVisible());
    EXPECT_EQ(child<QLabel>(screen, u"PanGuide"_s)->text(), u"個別的要因－住宅地域－標準住宅地域"_s);
    showAsScreen(*screen);
    checkCaptions(*screen, u"FrmHijunSettei"_s);
    const QString round = u"四捨五入"_s;
    // With no stored rows the conditions start from defaults. Only 画地条件 starts as 積, and so it is
    // the only row whose base cell is open; under 和 the base is locked.
    EXPECT_EQ(gridRows(screen), (QStringList{
                                    u"街路条件|和|四捨五入|"_s + kOnDiff + u'*',
                                    u"交通・接近条件|和|四捨五入|"_s + kOnDiff + u'*',
                                    u"環境条件|和|四捨五入|"_s + kOnDiff + u'*',
                                    u"画地条件|積|四捨五入|"_s + kOnDiff,
                                    u"行政的条件|和|四捨五入|"_s + kOnDiff + u'*',
                                    u"その他条件|和|四捨五入|"_s + kOnDiff + u'*',
                                }));
    EXPECT_EQ(totals(screen), (QStringList{u"小数点２桁"_s, kProduct, round, kOnDiff}));
    EXPECT_EQ(child<QLabel>(screen, u"LblKijunMsg"_s)->text(),
              u"例：93.1125＝-6.8875→小数点第3位切り捨て→-68.77＝93.12"_s);
    EXPECT_TRUE(storedRows(kJutaku).isEmpty()) << "opening writes nothing";

    // Editing: the base cell follows the combination of its row.
    EXPECT_FALSE(edit(screen, 4, 1, kOnBase100)) << "a locked base cell refuses input";
    // The order matters: changing the combination to 積 unlocks the base cell, and only then does
    // the next edit succeed.
    ASSERT_TRUE(edit(screen, 2, 1, kProduct));
    ASSERT_TRUE(edit(screen, 4, 1, kOnBase100));
    ASSERT_TRUE(edit(screen, 3, 2, u"切り上げ"_s));
    ASSERT_TRUE(edit(screen, 4, 4, kOnBase100));
    // The row's base was set to kOnBase100 just before. Going back to 和 locks that cell but leaves
    // its text in the grid until the group is opened again.
    ASSERT_TRUE(edit(screen, 2, 4, kSum)); // its base goes back to 0 when stored
    choose(screen, "CboKeta", u"小数点１桁"_s);
    choose(screen, "CboWaSekiKbn", kSum);
    choose(screen, "CboCalcType", u"丸め計算"_s);
    // Unlike in the grid, the base of the totals does not depend on their combination: it is
    // chosen under 和 here and is stored as 1.
    choose(screen, "CboCalcKijun", kOnBase100);
    EXPECT_EQ(child<QLabel>(screen, u"LblKijunMsg"_s)->text(), u"例：93.1125→小数点第3位切り捨て→93.11"_s);
    EXPECT_EQ(gridRows(screen).value(0), u"街路条件|積|四捨五入|"_s + kOnBase100);
    EXPECT_EQ(gridRows(screen).value(3), u"画地条件|和|四捨五入|"_s + kOnBase100 + u'*');

    // Taken before the save, to prove that rows of another group are left alone.
    const QStringList others = storedRows(kKoujouNoItems);
    screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    // In the totals' row, 2 is 小数点１桁, 1 is 和, 7 is 丸め計算 and 1 is kOnBase100. The digit setting is
    // repeated in each condition's row. 街路条件 keeps base 1 because it is 積, while 画地条件, now 和, is
    // written with base 0 although the grid still shows kOnBase100. 切り上げ is stored as 6.
    const QStringList saved{
        u"|2|1|7|1"_s,           u"街路条件|2|2|1|1"_s,   u"交通・接近条件|2|1|6|0"_s, u"環境条件|2|1|1|0"_s,
        u"画地条件|2|1|1|0"_s,   u"行政的条件|2|1|1|0"_s, u"その他条件|2|1|1|0"_s,
    };
    EXPECT_EQ(storedRows(kJutaku), saved);
    EXPECT_EQ(storedRows(kKoujouNoItems), others);
    EXPECT_TRUE(storedRows(kJutakuChiiki).isEmpty()) << "the other factor kind of the same use is its own group";

    // A new screen shows what was saved; closing it unchanged writes the same rows again.
    screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    // Closing through the toolbar has to write the pane width at once, as it is read here before
    // the old screen is destroyed.
    EXPECT_NE(MduMain::ReadIniString(u"FrmHijunSettei"_s, u"SptPanesWidth:Spt:0"_s, program.file(u"WindowPos.ini"_s)),
              QString()) << "the list pane's width is kept";
    // Destroys the closed screen, so the values checked next can only come from the database.
    runDeferredDeletes();
    screen = open();
    ASSERT_TRUE(screen);
    openGroup(screen, kJutaku);
    // Differs from the grid before the save in 画地条件: its stored base of 0 now shows as kOnDiff.
    EXPECT_EQ(gridRows(screen), (QStringList{
                                    u"街路条件|積|四捨五入|"_s + kOnBase100,
                                    u"交通・接近条件|和|切り上げ|"_s + kOnDiff + u'*',
                                    u"環境条件|和|四捨五入|"_s + kOnDiff + u'*',
                                    u"画地条件|和|四捨五入|"_s + kOnDiff + u'*',
                                    u"行政的条件|和|四捨五入|"_s + kOnDiff + u'*',
                                    u"その他条件|和|四捨五入|"_s + kOnDiff + u'*',
                                }));
    EXPECT_EQ(totals(screen), (QStringList{u"小数点１桁"_s, kSum, u"丸め計算"_s, kOnBase100}));
    EXPECT_TRUE(screen->close());
    EXPECT_EQ(storedRows(kJutaku), saved);
}

TEST_F(SetteiScreen, SavingReplacesEveryStoredRowOfTheGroup)
{
    {
        // The inner block releases this connection before the screen opens its own.
        dao::DatabasePtr db = database();
        // The group gets its totals and 街路条件 twice plus a condition unknown to the grid, so a save
        // that updated rows in place or only added new ones would leave surplus rows behind.
        addSetting(*db, kKoudo, QString(), 1, 1, 2, 0);
        addSetting(*db, kKoudo, u"街路条件"_s, 5, 2, 6, 1);
        addSetting(*db, kKoudo, u"旧条件"_s, 1, 2, 2, 1); // a condition the list does not have
        addSetting(*db, kKoudo, QString(), 1, 1, 2, 0);
        addSetting(*db, kKoudo, u"街路条件"_s, 5, 2, 6, 1);
    }
    FrmHijunSettei* screen = open();
    ASSERT_TRUE(screen);
    openGroup(screen, kKoudo);
    EXPECT_EQ(totals(screen), (QStringList{u"小数点なし"_s, kSum, u"切り捨て"_s, kOnDiff}));
    ASSERT_TRUE(screen->SaveData());
    // Seven rows remain, one for the totals and six for the conditions. 街路条件 keeps its 2|6|1, but
    // its digit setting changes from 5 to the totals' 1. Conditions that had no row are written
    // with their defaults, hence the 2 for 画地条件.
    EXPECT_EQ(storedRows(kKoudo), (QStringList{u"|1|1|2|0"_s, u"街路条件|1|2|6|1"_s, u"交通・接近条件|1|1|1|0"_s,
                                               u"環境条件|1|1|1|0"_s, u"画地条件|1|2|1|0"_s, u"行政的条件|1|1|1|0"_s,
                                               u"その他条件|1|1|1|0"_s}));
}

TEST_F(SetteiScreen, SwitchingGroupsSavesTheOpenOneFirst)
{
    FrmHijunSettei* screen = open();
    ASSERT_TRUE(screen);
    openGroup(screen, kJutaku);
    // These two edits are not saved by hand; the opening of the next group must do it.
    choose(screen, "CboKeta", u"小数点なし"_s);
    ASSERT_TRUE(edit(screen, 3, 1, u"切り捨て"_s));

    openGroup(screen, kJutakuChiiki);
    EXPECT_EQ(screen->OpenKey(), kJutakuChiiki.key());
    // Only the digit setting differs from the defaults 3|2|1|0.
    EXPECT_EQ(storedRows(kJutaku).value(0), u"|1|2|1|0"_s);
    // Carries the totals' digit setting of 1 and, from the grid edit, rounding 2 for 切り捨て.
    EXPECT_EQ(storedRows(kJutaku).value(1), u"街路条件|1|1|2|0"_s);
    EXPECT_EQ(gridRows(screen).size(), 5) << "地域要因 of a residential area has five conditions";
    EXPECT_EQ(totals(screen).value(0), u"小数点２桁"_s) << "the new group's own settings";
    EXPECT_EQ(child<QLabel>(screen, u"PanGuide"_s)->text(), u"地域要因－住宅地域－標準住宅地域"_s);

    // Back to the first group: the unsaved change of the second is saved, the first shows its own.
    choose(screen, "CboCalcType", u"切り上げ"_s);
    openGroup(screen, kJutaku);
    // 切り上げ became 6, while the digit setting 3 shows that nothing leaked over from the first
    // group, which has 1.
    EXPECT_EQ(storedRows(kJutakuChiiki).value(0), u"|3|2|6|0"_s);
    EXPECT_EQ(totals(screen).value(0), u"小数点なし"_s);
    EXPECT_EQ(gridRows(screen).value(0), u"街路条件|和|切り捨て|"_s + kOnDiff + u'*');

    // Several selected: the last in list order opens.
    auto* lvw = child<QTreeWidget>(screen, u"Lvw"_s);
    // Rows 0 and 1 are 優良住宅地域 and 標準住宅地域. Opening the first of them instead would change the key
    // checked below.
    for (int i = 0; i < lvw->topLevelItemCount(); ++i)
        lvw->topLevelItem(i)->setSelected(i < 2);
    screen->CsCmdOpen_Click();
    EXPECT_EQ(screen->OpenKey(), kJutaku.key()) << "優良 then 標準 of kind 1 individual factors";
    lvw->clearSelection();
    screen->CsCmdOpen_Click();
    EXPECT_EQ(screen->OpenKey(), kJutaku.key()) << "nothing selected: nothing happens";
}

// A save that fails shows the unexpected-error box and changes nothing: neither the stored rows,
// nor the open group, nor the screen, whichever step asked for the save.
TEST_F(SetteiScreen, AFailedSaveKeepsTheRowsTheGroupAndTheScreen)
{
    // The four ways to trigger a save. The last three would also leave the group or the screen, so
    // they must stop when the save fails.
    const struct {
        const char* name;
        std::function<void(FrmHijunSettei*)> act;
    } cases[] = {
        {"save", [](FrmHijunSettei* s) { s->TBar_ToolClick(u"ID_FILE_SAVE"_s); }},
        {"another group", [](FrmHijunSettei* s) { openGroup(s, kKoudo); }},
        {"home", [](FrmHijunSettei* s) { s->TBar_ToolClick(u"ID_FILE_HOME"_s); }},
        {"exit", [](FrmHijunSettei* s) { s->TBar_ToolClick(u"ID_FILE_EXIT"_s); }},
    };
    // The DELETE matches the use name alone and so clears both factor kinds of it. The group then
    // holds a totals' row |3|2|1|0 and one condition.
    const auto restore = [this] {
        dao::DatabasePtr db = database();
        db->execute(u"DELETE FROM T_HIJUNSETTEI WHERE F_YOUTO_NAME = ?"_s, {kJutaku.youto});
        addSetting(*db, kJutaku, QString(), 3, 2, 1, 0);
        addSetting(*db, kJutaku, u"街路条件"_s, 3, 1, 2, 0);
    };
    restore();
    const QStringList before = storedRows(kJutaku);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrmHijunSettei* screen = open();
        ASSERT_TRUE(screen);
        openGroup(screen, kJutaku);
        choose(screen, "CboKeta", u"小数点なし"_s);
        // The database refuses the second row written, after the group's rows went.
        database()->execute(u"CREATE TRIGGER refuse AFTER INSERT ON T_HIJUNSETTEI WHEN NEW.F_JYOKEN_NAME = "
                            u"'街路条件' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);

        messages.answer(MessageAnswer::Ok);
        // The message list grows over the passes, so the number of new boxes is counted from here.
        const qsizetype shown = messages.shown().size();
        c.act(screen);
        // Asserted, because last() on the next line needs an entry.
        ASSERT_EQ(messages.shown().size(), shown + 1);
        EXPECT_TRUE(messages.shown().last().text.startsWith(u"原因不明のｴﾗｰが発生しました。\r\n"_s));
        EXPECT_EQ(storedRows(kJutaku), before);
        EXPECT_EQ(screen->OpenKey(), kJutaku.key());
        EXPECT_EQ(totals(screen).value(0), u"小数点なし"_s) << "the edit is still on screen";
        EXPECT_TRUE(MduMain::IsFormLoaded(screen));
        EXPECT_FALSE(opener->isVisible());
        EXPECT_EQ(MainFrame::SBarMsg(), QString());

        // Once the save goes through the screen closes.
        database()->execute(u"DROP TRIGGER refuse"_s);
        // Closing saves again, now with success. The edit that survived the failure reaches the
        // table as digit setting 1 in place of 3, with the other values as restored.
        EXPECT_TRUE(screen->close());
        EXPECT_TRUE(opener->isVisible());
        EXPECT_EQ(storedRows(kJutaku).value(0), u"|1|2|1|0"_s);
        runDeferredDeletes();
        // Puts the digit setting back to 3; otherwise the next pass would find rows that differ
        // from before.
        restore();
    }
}

// A setting stored outside its set, of the totals or of a condition, is named where the settings
// are used by the words this screen shows it under: its frame or column, and its row or frame.
TEST_F(SetteiScreen, ASettingReadAsItsDefaultIsNamedByTheCaptionsOfThisScreen)
{
    {
        auto db = database();
        // Not one of these four values belongs to its set: digits 0, combination 3, rounding 9,
        // base -1. In the condition's row below, the digit setting 3 is an ordinary one.
        addSetting(*db, kJutaku, QString(), 0, 3, 9, -1);
        addSetting(*db, kJutaku, u"街路条件"_s, 3, 3, 9, -1);
    }
    FrmHijunSettei* screen = open();
    ASSERT_TRUE(screen);
    openGroup(screen, kJutaku);
    ASSERT_EQ(screen->OpenKey(), kJutaku.key());
    // Collected while the group is open, because the settings panel is hidden until then.
    const QSet<QString> words = shownWords(*screen);

    auto db = database();
    ClsHijunSettei settei;
    settei.DBObj(db);
    settei.YouinKbn(kJutaku.youin);
    settei.ChiikiKbn(kJutaku.chiiki);
    settei.YoutoName(kJutaku.youto);
    // Called last, after the connection and the three parts of the group's key have been set.
    settei.SetData();
    const QStringList notes = settei.SettingsNotes();
    // Four notes for the totals and three for 街路条件.
    EXPECT_EQ(notes.size(), 7) << notes.join(u'\n').toStdString();
    for (const QString& note : notes)
        EXPECT_EQ(unshownPart(settingNamed(note), words), QString()) << note.toStdString();
}

TEST_F(SetteiScreen, AGroupWhoseSettingsCannotBeReadIsNotOpened)
{
    FrmHijunSettei* screen = open();
    ASSERT_TRUE(screen);
    // Dropped only after the screen is open. The list is built from the items in T_MAIN and still
    // fills, so the failure falls on reading the settings.
    database()->execute(u"DROP TABLE T_HIJUNSETTEI"_s);
    messages.answer(MessageAnswer::Ok);
    openGroup(screen, kJutaku);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, u"読み込もうとしたﾃﾞｰﾀは\r\n移動または削除されているため存在しません。"_s);
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(screen->OpenKey(), QString());
    EXPECT_FALSE(child<QWidget>(screen, u"PanRightBody"_s)->isVisible());
    // The failed opening must also clear any status text it had set.
    EXPECT_EQ(MainFrame::SBarMsg(), QString());
    EXPECT_TRUE(screen->close()) << "nothing open, nothing to save";
}

TEST_F(SetteiScreen, AFolderWithoutItsDatabaseShowsNoScreen)
{
    ASSERT_TRUE(QFile::remove(folder.file(u"Hijun.MDB"_s)));
    messages.answer(MessageAnswer::Ok);
    // A QPointer, because the screen may already be destroyed when open returns. Null and no
    // longer loaded are both accepted, and the null test comes first to guard the other.
    QPointer<FrmHijunSettei> screen = open();
    EXPECT_TRUE(!screen || !MduMain::IsFormLoaded(screen));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(u"原因不明のｴﾗｰが発生しました。"_s));
    EXPECT_TRUE(opener->isVisible());
}

TEST_F(SetteiScreen, ToolbarCommands)
{
    // Completes the text around the command id, giving for example "[ ID_FILE_PRINT ] が存在しません！".
    const QString noSuch = u" ] が存在しません！"_s;
    const struct {
        const char* id;
        bool closes;
        bool saves;
        QString message; // "" for none
    } cases[] = {
        {"ID_FILE_HOME", true, true, {}},
        {"ID_FILE_EXIT", true, true, {}}, // only the screen: the main window stays
        {"ID_FILE_SAVE", false, true, {}},
        {"ID_FILE", false, false, {}},    // menu headings do nothing
        {"ID_EDIT", false, false, {}},
        {"ID_EDIT_SELECT", false, false, u"[ ID_EDIT_SELECT"_s + noSuch},
        {"ID_EDIT_SELECTAS", false, false, u"[ ID_EDIT_SELECTAS"_s + noSuch},
        {"ID_EDIT_SELECTCLA", false, false, u"[ ID_EDIT_SELECTCLA"_s + noSuch},
        {"ID_FILE_PRINT", false, false, u"[ ID_FILE_PRINT"_s + noSuch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Closing a screen at the end of a pass writes the group's rows, so they are cleared here;
        // any rows found after the command then come from the command itself.
        database()->execute(u"DELETE FROM T_HIJUNSETTEI"_s);
        FrmHijunSettei* screen = open();
        ASSERT_TRUE(screen);
        openGroup(screen, kFutsu);
        // The opener lives through all passes and its counter keeps rising, so only the difference
        // tells what this command caused.
        const int loads = opener->loads;
        if (!c.message.isEmpty())
            messages.answer(MessageAnswer::Ok);
        const qsizetype shown = messages.shown().size();

        screen->TBar_ToolClick(QString::fromLatin1(c.id));
        EXPECT_EQ(MduMain::IsFormLoaded(screen), !c.closes);
        EXPECT_EQ(opener->isVisible(), c.closes);
        EXPECT_EQ(opener->loads - loads, c.closes ? 1 : 0);
        EXPECT_EQ(frame.closes, 0);
        // Seven rows are the totals plus six conditions. With the table emptied first, 0 proves
        // that a command did not save.
        EXPECT_EQ(storedRows(kFutsu).size(), c.saves ? 7 : 0);
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages.shown().size(), shown);
        } else {
            ASSERT_EQ(messages.shown().size(), shown + 1);
            EXPECT_EQ(messages.shown().last().text, c.message);
            EXPECT_EQ(messages.shown().last().icon, MessageIcon::Critical);
        }
        if (!c.closes) {
            // Commands that leave the screen open need this, so that the next pass starts with the
            // opener visible and no settings screen loaded.
            EXPECT_TRUE(screen->close());
        }
        runDeferredDeletes();
    }

    // The menus and tools as shown.
    FrmHijunSettei* screen = open();
    ASSERT_TRUE(screen);
    const struct {
        const char* id;
        bool visible;
        // Compared only for visible actions, so the value given for a hidden one has no effect.
        bool enabled;
    } tools[] = {
        {"ID_FILE_HOME", true, true},    {"ID_FILE_SAVE", true, true},     {"ID_FILE_PREVIEW", false, true},
        {"ID_FILE_PRINT", false, true},  {"ID_FILE_COMPACT", true, false}, {"ID_FILE_EXIT", false, true},
        {"ID_EDIT_CUT", false, true},    {"ID_EDIT_SELECT", true, true},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.id);
        auto* action = child<QAction>(screen, QString::fromLatin1(t.id));
        ASSERT_TRUE(action);
        EXPECT_EQ(action->isVisible(), t.visible);
        if (t.visible) { // a hidden action reads as disabled
            EXPECT_EQ(action->isEnabled(), t.enabled);
        }
    }
}

#include "FrmHijunSetteiTest.moc"
