// The comparison-case screen: the guide state of each kind, the search, creating, saving,
// renaming and deleting cases of each kind, the key change that the card's slots follow, the
// region kind of a case, the question on an incomplete transaction date, and a save that fails.
#include "CaptionCheck.h"
#include "records/RecordAccess.h"
#include "foundation/MduValmora.h"
#include "regions/cases/CaseListView.h"
#include "regions/cases/FrmHikaku.h"
#include "regions/FrmHikakuNumber.h"
#include "RegionScreenFixture.h"
#include "TabWalk.h"
#include "screens/MduMainForms.h"
#include "ScriptedMessages.h"
#include "ShownUnits.h"
#include "ShownWords.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"
#include "youin/ClsYouinAll.h"
#include "youin/grid/YouinGrid.h"
#include "youin/YouinItemCatalogue.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTemporaryDir>

#include <tuple>

namespace {

using CaseDb::column;
using CaseDb::dump;

// boxTexts is compared with whole strings, so this must match the screen's question to the last
// character.
const QString kMissingDate = u"取引時点の入力が完全ではありませんが保存しますか？"_s;
const QString kShogyo = u"商業施設"_s; // laid out for region kind 1 only
const QString kJiban = u"地盤の高低等"_s; // laid out for region kind 5 only

// A key as the case-number dialog takes it.
struct Key {
    // The first part is free text. The second counts only for kinds 1 and 2, whose cases read like
    // K12－5－1; for kinds 3 and 4 it stays 0 and the list shows only the first and third parts, as
    // in A12－1.
    QString number1;
    qint32 number2 = 0;
    qint32 number3 = 0;
    qint32 year = 0, month = 0, day = 0; // 令和, kinds 1 and 2 only
    // Gives the date as the F_JITEN columns hold it: year 6, month 1, day 1 becomes 2018 + 6 =
    // 2024 and then 20240101, the month and day padded to two digits. Year 0 stands for no date
    // and gives an empty string, which is what keys of kinds 3 and 4 need. Nothing is
    // range-checked here.
    QString jiten() const { return year ? u"%1%2%3"_s.arg(2018 + year).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')) : QString(); }
};

// Fixture for tests that drive the screen through its own handlers and then read the case file and
// the card's database directly. What a test expects therefore comes from the stored rows as well
// as from the widgets, and a value that only looks right on screen does not pass.
struct FrmHikakuTest : RegionScreenTest<FrmHikaku> {
    void SetUp() override
    {
        RegionScreenTest::SetUp();
        // The import wizard is known to the registry before it is built.
        MduMain::DeclareForm(u"FrmWizHikakuImport"_s);
        loadMasters(card.path());
        // Both case files are closed as soon as they are made, so that a test starts with no
        // connection left over from the set-up.
        CaseDb::createHikaku(card.path())->close();
        CaseDb::createHijun(card.path())->close();
    }

    // Each call opens another connection. Used as a temporary, as in hikaku()->execute(...), it
    // lasts to the end of that statement; a test that keeps one while it fills the file does so in
    // a block, so that it is gone before the screen opens.
    dao::DatabasePtr hikaku() const { return dao::Database::open(card.file(u"Hikaku.MDB"_s)); }

    // Having the same name, this hides the base class's open, which is why the call inside has to
    // be qualified.
    FrmHikaku* open(int kind) { return RegionScreenTest::open(u"FrmHikaku"_s, kind); }
    CaseListView* list() const { return child<CaseListView>(u"Lvw"_s); }
    // One string per row with the columns joined by a bar. Kinds 1 and 2 have a second column, so
    // a row reads number|price date; kinds 3 and 4 have one column and no bar.
    QStringList listed() const
    {
        QStringList rows;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            QStringList cols;
            for (int c = 0; c < list()->columnCount(); ++c)
                cols << list()->topLevelItem(i)->text(c);
            rows << cols.join(u'|');
        }
        return rows;
    }
    // Searches; no search asks anything, an empty one neither.
    void search(const QString& text)
    {
        // The script lives only inside this helper. A test that wants to answer boxes raised by
        // opening a case creates its own script after searching, so that the two never overlap.
        ScriptedMessages boxes;
        child<TextInput>(u"ImTxtSearchValue"_s)->setText(text);
        screen->CmdSearch_Click();
        EXPECT_EQ(boxTexts(boxes), QStringList{});
    }
    // The rows given become the whole selection, because the old one is cleared first. The click
    // handler is called by hand, since selecting an item from code is not a click. Each row must
    // exist: topLevelItem returns null past the end of the list and is dereferenced here.
    void select(std::initializer_list<int> rows) const
    {
        list()->clearSelection();
        for (int i : rows)
            list()->topLevelItem(i)->setSelected(true);
        screen->Lvw_ItemClick();
    }
    // The opening may be turned down, for instance when the question about the case being left is
    // answered with No, so callers that care look at OpenTag afterwards.
    void openAt(int row) const
    {
        select({row});
        screen->CsCmdOpen_Click();
    }
    QString guide() const { return child<QLabel>(u"PanGuide"_s)->text(); }

    // Answers the case-number dialog once it is up with the key and OK; no key cancels.
    static void answerNumber(std::optional<Key> key)
    {
        // The function has to schedule itself again, so it lives on the heap and knows itself
        // through a weak pointer; a strong one would form a cycle and never be freed. The pending
        // timer holds the strong reference that keeps it alive between tries.
        auto act = std::make_shared<std::function<void()>>();
        *act = [key, weak = std::weak_ptr<std::function<void()>>(act)] {
            // The cast also gives null when some other modal window is up, and that is treated
            // like no dialog at all: try again later.
            auto* dialog = qobject_cast<FrmHikakuNumber*>(QApplication::activeModalWidget());
            if (!dialog) {
                // The lock succeeds because the timer callback now running still owns the
                // function. The tries repeat every 5 ms without a limit, so this helper belongs
                // directly before an action that does bring up the dialog.
                if (auto again = weak.lock())
                    QTimer::singleShot(5, [again] { (*again)(); });
                return;
            }
            if (!key) {
                dialog->CsCmdCancel_Click();
                return;
            }
            dialog->ImTxt(0)->setText(key->number1);
            dialog->ImNum(1)->setValue(key->number2);
            dialog->ImNum(2)->setValue(key->number3);
            // Only keys of kinds 1 and 2 carry a year; for the others the date boxes are left
            // alone.
            if (key->year) {
                dialog->ImTxt(3)->setText(u"令和"_s);
                dialog->ImNum(4)->setValue(key->year);
                dialog->ImNum(5)->setValue(key->month);
                dialog->ImNum(6)->setValue(key->day);
            }
            dialog->CsCmdOK_Click();
            // A dialog still visible after OK has not accepted the key. Cancelling it ends its
            // modal loop, so the test goes on to fail at its own checks instead of hanging.
            if (dialog->isVisible())
                dialog->CsCmdCancel_Click();
        };
        // The timer fires once an event loop runs, and that is the loop of the modal dialog
        // itself. The answer must therefore be queued before the click that opens the dialog,
        // because that click does not return until the dialog is closed.
        QTimer::singleShot(0, [act] { (*act)(); });
    }

    static void addFactor(dao::Database& db, const QString& table, qint32 parent, const QString& jyoken,
                          const QString& komoku, const QString& data)
    {
        // The row is written straight into the table without passing through the screen, so a test
        // can store data that the grid could not show, such as 1e308.
        qint32 last = 0;
        addRow(db, table, {{"F_CODE", MduDBCom::GetNewCode(db, table, last)}, {"F_PARENT_CODE", parent},
                           {"F_JYOKEN_NAME", jyoken}, {"F_KOMOKU_NAME", komoku}, {"F_PRINT_KBN", 0}, {"F_DATA", data}});
    }
    QString storedData(dao::Database& db, const QString& table, qint32 parent, const QString& komoku) const
    {
        auto rs = db.openSnapshot(u"SELECT F_DATA FROM %1 WHERE F_PARENT_CODE = ? AND F_KOMOKU_NAME = ?"_s.arg(table),
                                  {parent, komoku});
        return rs->eof() ? u"<none>"_s : RecordAccess::Field(*rs, "F_DATA").toString();
    }
};

// The tables, texts and slot columns of each kind.
struct KindCase {
    // The number that open and addCase take; kinds 1 and 2 are treated as land cases, with a
    // second number part and a price date.
    int kind;
    // The texts are compared exactly, half-width kana included. The noun already ends in its
    // particle because the guide sentence is built around it, and the prefix is what the open
    // card's guide line starts with.
    QString table, factorTable, title, listTitle, head, guideNoun, importHint, guidePrefix, dataName;
    QString slot, ruijiSlot; // slot column prefixes of a neighbourhood and of a similar region
};

// Kinds 1 and 2 use one prefix for both region tables, while kinds 3 and 4 are tested on a
// different numbered slot in each, such as F_TJIREI_02 for the neighbourhood and F_TJIREI_01 for
// the similar region. Kind 4 mixes two nouns in its texts, so they cannot be derived from one
// another.
const KindCase kKinds[] = {
    {1, u"T_KOUJI"_s, u"T_KOUJI_HYOJUN"_s, u"公示地ﾃﾞｰﾀ登録"_s, u"公示地ﾃﾞｰﾀ編集"_s, u"公示地番号"_s, u"公示地の"_s,
     u"他のﾌｫﾙﾀﾞより公示地を取り込む際に取り込むときに押して下さい。"_s, u"公示地："_s, u"公示地ﾃﾞｰﾀ"_s, u"F_KOUJI"_s,
     u"F_KOUJI"_s},
    {2, u"T_KIJUN"_s, u"T_KIJUN_HYOJUN"_s, u"基準地ﾃﾞｰﾀ登録"_s, u"基準地ﾃﾞｰﾀ編集"_s, u"基準地番号"_s, u"基準地の"_s,
     u"他のﾌｫﾙﾀﾞより基準地を取り込む際に取り込むときに押して下さい。"_s, u"基準地："_s, u"基準地ﾃﾞｰﾀ"_s, u"F_KIJUN"_s,
     u"F_KIJUN"_s},
    {3, u"T_TORIJIREI"_s, u"T_TORIJIREI_HYOJUN"_s, u"取引事例ﾃﾞｰﾀ登録"_s, u"取引事例ﾃﾞｰﾀ編集"_s, u"取引事例番号"_s,
     u"取引事例地の"_s, u"他のﾌｫﾙﾀﾞより取引事例地を取り込む際に取り込むときに押して下さい。"_s, u"取引事例："_s,
     u"取引事例ﾃﾞｰﾀ"_s, u"F_TJIREI_02"_s, u"F_TJIREI_01"_s},
    {4, u"T_SHUEKI"_s, u"T_SHUEKI_HYOJUN"_s, u"収益事例ﾃﾞｰﾀ登録"_s, u"収益還元地ﾃﾞｰﾀ編集"_s, u"収益事例番号"_s,
     u"収益還元地の"_s, u"他のﾌｫﾙﾀﾞより収益事例地を取り込む際に取り込むときに押して下さい。"_s, u"収益還元地："_s,
     u"収益還元地ﾃﾞｰﾀ"_s, u"F_SJIREI_05"_s, u"F_SJIREI_01"_s},
};

TEST_F(FrmHikakuTest, EachKindOpensInTheGuideStateWithItsTextsAndPanel)
{
    for (const KindCase& k : kKinds) {
        // All kinds share one test body, so the trace is what tells which of them a failure
        // belongs to.
        SCOPED_TRACE(k.kind);
        ASSERT_NE(open(k.kind), nullptr);
        EXPECT_EQ(screen->windowTitle(), k.title + u"【"_s + card.path() + u"】"_s);
        EXPECT_EQ(child<QLabel>(u"PanMainTitle"_s)->text(), k.title);
        EXPECT_EQ(child<QLabel>(u"PanLvwTitle"_s)->text(), k.listTitle);
        EXPECT_EQ(child<QLabel>(u"PanLayerListGuide(2)"_s)->text(), k.importHint);
        QStringList headers;
        for (int c = 0; c < list()->columnCount(); ++c)
            headers << list()->headerItem()->text(c);
        // The price date column exists only for the kinds whose cases have such a date.
        EXPECT_EQ(headers, (k.kind <= 2 ? QStringList{k.head, u"価格時点"_s} : QStringList{k.head}));
        EXPECT_EQ(list()->topLevelItemCount(), 0);
        // The list's picture name tells its state: LvwMsg1 before a search, LvwMsg2 after a search
        // without a result, and empty while cases are listed.
        EXPECT_EQ(list()->picture(), u"LvwMsg1"_s);
        EXPECT_FALSE(CaseListView::pictureText(u"LvwMsg1"_s).isEmpty());
        EXPECT_EQ(child<QLabel>(u"PanRightText"_s)->text(),
                  u"左の"_s + k.guideNoun + u"一覧より編集したい番号を選んで『開く』のﾎﾞﾀﾝを押すか\r\n"
                  "新しく作成する場合は『新規作成』のﾎﾞﾀﾝを押して下さい。\r\n\r\n"
                  "他のﾌｫﾙﾀﾞよりﾃﾞｰﾀを取り込む場合は『ﾃﾞｰﾀ取込』のﾎﾞﾀﾝを押して下さい。\r\n"_s);
        EXPECT_TRUE(child<QWidget>(u"PanRightBody"_s)->isHidden());
        EXPECT_FALSE(child<QPushButton>(u"CsCmdOpen"_s)->isEnabled());
        // isVisibleTo asks about the panel relative to the scroll area. Plain isVisible would be
        // false for both panels as soon as anything above them is hidden, and could not tell them
        // apart.
        EXPECT_EQ(child<QWidget>(u"PanCard(1)"_s)->isVisibleTo(screen->findChild<QWidget*>(u"Scr"_s)), k.kind <= 2);
        EXPECT_EQ(child<QWidget>(u"PanCard(2)"_s)->isVisibleTo(screen->findChild<QWidget*>(u"Scr"_s)), k.kind >= 3);
        EXPECT_EQ(child<QAction>(u"ID_EDIT_RENAME"_s)->text(), u"番号の変更(&M)"_s);
        EXPECT_FALSE(child<QAction>(u"ID_FILE_PRINT"_s)->isEnabled());
        EXPECT_FALSE(child<QAction>(u"ID_FILE_EXIT"_s)->isVisible());
        // The delete command is enabled even though nothing has been searched or selected yet.
        EXPECT_TRUE(child<QAction>(u"ID_EDIT_CUT"_s)->isEnabled());
        // The screen is closed before the next kind, so that each kind is seen in a newly opened
        // screen.
        unload(screen);
    }
}

TEST_F(FrmHikakuTest, SearchMatchesTheFirstNumberPartAndTakesQuotesAndPercentLiterally)
{
    {
        auto db = hikaku();
        // The numbers are chosen to trip the search: B carries 12 only in its third part, and one
        // number each holds a quote and a percent sign.
        for (const auto& [n1, n3] : {std::pair{u"A12"_s, 1}, {u"B"_s, 12}, {u"O'Neil"_s, 2}, {u"a%b"_s, 3}, {u"x12"_s, 4}})
            CaseDb::addCase(*db, CaseDb::ToriJirei, n1, 0, n3, QString());
        // A land case whose number also contains 12 sits in another table, so it would show up
        // below if the search ignored the kind.
        CaseDb::addCase(*db, CaseDb::Kouji, u"K12"_s, 5, 1, u"20240101"_s);
    }
    ASSERT_NE(open(CaseDb::ToriJirei), nullptr);
    // An empty or blank text lists every case at once, as the list's guide says.
    for (const QString& empty : {QString(), u"  "_s}) {
        // The narrower search comes first, so that the full list afterwards can only come from the
        // empty search having refilled it.
        search(u"12"_s);
        search(empty);
        EXPECT_EQ(listed(), (QStringList{u"A12－1"_s, u"B－12"_s, u"O'Neil－2"_s, u"a%b－3"_s, u"x12－4"_s}));
        EXPECT_EQ(list()->picture(), QString());
    }

    // Only the first number part is searched, anywhere in it.
    search(u"12"_s);
    EXPECT_EQ(listed(), (QStringList{u"A12－1"_s, u"x12－4"_s}));
    search(u"'"_s);
    EXPECT_EQ(listed(), QStringList{u"O'Neil－2"_s});
    // Taken as a wildcard, the percent sign would list all five cases; taken as a character, it is
    // found in a%b alone.
    search(u"%"_s);
    EXPECT_EQ(listed(), QStringList{u"a%b－3"_s});
    // The question mark, unlike the percent sign, does stand for a character: 1? finds the 12 in
    // A12 and in x12, though neither holds a question mark.
    search(u"1?"_s);
    EXPECT_EQ(listed(), (QStringList{u"A12－1"_s, u"x12－4"_s}));
    // Each character occurs in some number but never the two side by side, so this search comes up
    // empty and the list shows its second picture.
    search(u"%'"_s);
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(list()->picture(), u"LvwMsg2"_s);
    unload(screen);

    // Published land prices show their price date; an empty search lists them too.
    ASSERT_NE(open(CaseDb::Kouji), nullptr);
    // A small k finds K12, so letter case does not matter.
    search(u"k"_s);
    EXPECT_EQ(listed(), QStringList{u"K12－5－1|"_s + MduTBL::FormatWareki(u"20240101"_s)});
    search(u"zz"_s);
    EXPECT_EQ(listed(), QStringList());
    search(QString());
    EXPECT_EQ(listed(), QStringList{u"K12－5－1|"_s + MduTBL::FormatWareki(u"20240101"_s)});
}

TEST_F(FrmHikakuTest, EachKindCreatesSavesRenamesWithTheCardsSlotsAndDeletes)
{
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.kind);
        const bool land = k.kind <= 2;
        // For land kinds the case 旧－5－3 of 2024-01-01 is renamed to 新'－5－4 of 2025-01-01, which
        // changes every part except the second number. For the others 旧－3 becomes 新'－4. The quote
        // in the new name also has to get through the updates of the slots.
        const Key old{u"旧"_s, land ? 5 : 0, 3, land ? 6 : 0, 1, 1};
        const Key renamed{u"新'"_s, land ? 5 : 0, 4, land ? 7 : 0, 1, 1};
        const Key created{u"作"_s, land ? 3 : 0, 1, land ? 6 : 0, 7, 1};
        // Builds the columns by which a region's slot names a case. Land slots hold all three
        // number parts and the date. The slots of kinds 3 and 4 have no place for the unused
        // second part, so their _NO2 holds the third: 旧－3 is stored as _NO1 = 旧 and _NO2 = 3.
        const auto slotValues = [&](const QString& prefix, const Key& key) {
            CaseDb::Values v{{prefix + u"_NO1"_s, key.number1}, {prefix + u"_JITEN"_s, key.jiten()}};
            if (land)
                v << std::pair{prefix + u"_NO2"_s, Variant(key.number2)} << std::pair{prefix + u"_NO3"_s, Variant(key.number3)};
            else
                v << std::pair{prefix + u"_NO2"_s, Variant(key.number3)};
            return v;
        };
        qint32 oldCode = 0, jyokyo = 0, ruiji = 0;
        {
            auto db = hikaku();
            oldCode = CaseDb::addCase(*db, k.kind, old.number1, old.number2, old.number3, old.jiten());
            auto c = RegionScreenTest::db();
            // The kind doubles as the neighbourhood's number, so the neighbourhoods that earlier
            // rounds leave in the card do not clash with this one.
            jyokyo = CaseDb::addNeighbourhood(*c, k.kind, 1, u"標準住宅地域"_s, slotValues(k.slot, old));
            ruiji = CaseDb::addSimilar(*c, jyokyo, u"a"_s, 1, slotValues(k.ruijiSlot, old));
        }
        ASSERT_NE(open(k.kind), nullptr);

        // New: the dialog's key, region kind 0, opened at once with an empty grid.
        answerNumber(created);
        screen->CsCmdNew_Click();
        // OpenTag holds the code of the open case as text and is empty when none is open. toInt
        // turns empty into 0, so the assertion below stops the test if the dialog did not create a
        // case.
        const qint32 code = screen->OpenTag().toInt();
        ASSERT_NE(code, 0);
        auto db = hikaku();
        EXPECT_EQ(column(*db, k.table, code, u"F_NUMBER1"_s), created.number1);
        EXPECT_EQ(column(*db, k.table, code, u"F_JITEN"_s), created.jiten());
        EXPECT_EQ(column(*db, k.table, code, u"F_CHIIKI_KBN"_s), u"0"_s);
        // The new case is appended to the list and selected there, without a search.
        EXPECT_TRUE(list()->topLevelItem(list()->topLevelItemCount() - 1)->isSelected());
        EXPECT_TRUE(guide().startsWith(k.guidePrefix + created.number1 + u"－"_s)) << guide().toStdString();
        // Region kind 0 has no entry in the list, so nothing is chosen, and without a region kind
        // the grid has no rows.
        EXPECT_EQ(child<QComboBox>(u"CboChiikiKbn"_s)->currentIndex(), -1);
        EXPECT_EQ(child<SpreadGrid>(u"Spd"_s)->maxRows(), 0);

        // The card written back: texts, lists, and the other-box rule.
        child<QComboBox>(u"Cbo(0)"_s)->setEditText(u"東京都"_s);
        // The quote checks that the text is stored literally and does not end a string in the SQL.
        child<TextInput>(u"ImTxt(2)"_s)->setText(u"所在'1"_s);
        if (land) {
            child<NumberInput>(u"ImNum(23)"_s)->setValue(123456);
        } else {
            auto* era = child<QComboBox>(u"Cbo(10)"_s);
            era->setCurrentIndex(era->findText(u"令和"_s));
            child<NumberInput>(u"ImNum(11)"_s)->setValue(6);
            child<NumberInput>(u"ImNum(12)"_s)->setValue(2);
            child<NumberInput>(u"ImNum(13)"_s)->setValue(3);
            child<NumberInput>(u"ImNum(14)"_s)->setValue(50000);
            auto* houhou = child<QComboBox>(u"Cbo(6)"_s);
            houhou->setCurrentIndex(houhou->findText(u"売主"_s));
            // This text belongs to the free entry beside the list. As 売主 is chosen from the list,
            // the save must drop it, which the empty F_JIREI_HOUHOU_ETC shows below.
            child<TextInput>(u"ImTxt(7)"_s)->setText(u"残り"_s);
        }
        screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);
        EXPECT_EQ(column(*db, k.table, code, u"F_KEN"_s), u"東京都"_s);
        EXPECT_EQ(column(*db, k.table, code, u"F_SHOZAI"_s), u"所在'1"_s);
        EXPECT_EQ(column(*db, k.table, code, u"F_NUMBER1"_s), created.number1);
        if (land) {
            EXPECT_EQ(column(*db, k.table, code, u"F_KOUKI_KAKAKU"_s), u"123456"_s);
        } else {
            EXPECT_EQ(column(*db, k.table, code, u"F_JIREI_JITEN_ERA"_s), u"令和"_s);
            EXPECT_EQ(column(*db, k.table, code, u"F_JIREI_JITEN_DD"_s), u"3"_s);
            EXPECT_EQ(column(*db, k.table, code, u"F_JIREI_KAKAKU"_s), u"50000"_s);
            EXPECT_EQ(column(*db, k.table, code, u"F_JIREI_HOUHOU"_s), u"売主"_s);
            EXPECT_EQ(column(*db, k.table, code, u"F_JIREI_HOUHOU_ETC"_s), QString());
        }
        // The save writes one row per catalogue item for region kind 0, although the grid shows
        // none. Counting the whole table works because the old case was added without factor rows.
        EXPECT_EQ(countRows(*db, k.factorTable), qint32(YouinItemCatalogue::items(1, 0).size()));

        // Rename the listed old case: its row and the card's slots that named it.
        search(old.number1);
        // The new case is still open at this point; the rename acts on the selected row and not on
        // the open card.
        ASSERT_EQ(list()->topLevelItemCount(), 1);
        select({0});
        answerNumber(renamed);
        screen->TBar_ToolClick(u"ID_EDIT_RENAME"_s);
        EXPECT_EQ(column(*db, k.table, oldCode, u"F_NUMBER1"_s), renamed.number1);
        EXPECT_EQ(column(*db, k.table, oldCode, u"F_JITEN"_s), renamed.jiten());
        // The list shows the new number without another search, even though the last search was
        // for the old one.
        EXPECT_TRUE(listed().first().startsWith(renamed.number1 + u"－"_s)) << listed().first().toStdString();
        auto c = RegionScreenTest::db();
        // The expected values come from the same helper that filled the slots, now given the new
        // key, so every column that identifies the case is compared, the date included.
        for (const auto& [field, value] : slotValues(k.slot, renamed))
            EXPECT_EQ(column(*c, u"T_JYOKYO"_s, jyokyo, field), value.toString()) << field.toStdString();
        for (const auto& [field, value] : slotValues(k.ruijiSlot, renamed))
            EXPECT_EQ(column(*c, u"T_RUIJI"_s, ruiji, field), value.toString()) << field.toStdString();

        // Delete the open case: no save first, its factor rows go with it, the card closes.
        search(created.number1);
        select({0});
        {
            ScriptedMessages boxes;
            // Answers are used up in the order the boxes appear: first the question, then the
            // message with the count.
            boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
            screen->TBar_ToolClick(u"ID_EDIT_CUT"_s);
            EXPECT_EQ(boxTexts(boxes), (QStringList{u"選択された1件の"_s + k.dataName + u"を削除します。\r\nよろしいですか？"_s,
                                                    u"1件のﾃﾞｰﾀを削除しました。"_s}));
        }
        EXPECT_EQ(column(*db, k.table, code, u"F_CODE"_s), u"<none>"_s);
        // The table is empty again, so the next kind's count also starts from zero.
        EXPECT_EQ(countRows(*db, k.factorTable), 0);
        EXPECT_EQ(screen->OpenTag(), QString());
        EXPECT_EQ(list()->topLevelItemCount(), 0);
        unload(screen);
        db->execute(u"DELETE FROM %1"_s.arg(k.table));
    }
}

TEST_F(FrmHikakuTest, TheDeletionQuestionOfEachKindNamesTheRegionsWhoseSlotsNameTheCaseAndYesEmptiesThem)
{
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.kind);
        const bool land = k.kind <= 2;
        const Key used{u"使"_s, land ? 5 : 0, 3, land ? 6 : 0, 1, 1};
        // The same numbers and date as the used case, only the first part differs, so a lookup
        // that skipped that part would report regions for this case too.
        const Key unused{u"空"_s, land ? 5 : 0, 3, land ? 6 : 0, 1, 1};
        // As in the test above, with the slot's symbol added, because the deletion question quotes
        // it and the deletion empties it.
        const auto slotValues = [&](const QString& prefix, const Key& key, const QString& symbol) {
            CaseDb::Values v{{prefix + u"_NO1"_s, key.number1}, {prefix + u"_JITEN"_s, key.jiten()}, {prefix + u"_FUGOU"_s, symbol}};
            if (land)
                v << std::pair{prefix + u"_NO2"_s, Variant(key.number2)} << std::pair{prefix + u"_NO3"_s, Variant(key.number3)};
            else
                v << std::pair{prefix + u"_NO2"_s, Variant(key.number3)};
            return v;
        };
        {
            auto db = hikaku();
            CaseDb::addCase(*db, k.kind, used.number1, used.number2, used.number3, used.jiten());
            CaseDb::addCase(*db, k.kind, unused.number1, unused.number2, unused.number3, unused.jiten());
            auto c = RegionScreenTest::db();
            // Neighbourhood 2 names the case with symbol x, and its similar region b names it with
            // symbol y; these two are what the question has to list.
            const qint32 two = CaseDb::addNeighbourhood(*c, 2, 1, u"標準住宅地域"_s, slotValues(k.slot, used, u"x"_s));
            CaseDb::addSimilar(*c, two, u"b"_s, 1, slotValues(k.ruijiSlot, used, u"y"_s));
            // a slot naming another third number names another case
            CaseDb::addNeighbourhood(*c, 3, 1, u"標準住宅地域"_s, slotValues(k.slot, {used.number1, used.number2, 9, 0, 0, 0}, u"z"_s));
        }
        ASSERT_NE(open(k.kind), nullptr);
        search(QString());
        ASSERT_EQ(list()->topLevelItemCount(), 2);
        // Both texts are read before anything is deleted; the expected question for two rows
        // quotes the used case as the list shows it.
        const QString usedText = list()->topLevelItem(0)->text(0), unusedText = list()->topLevelItem(1)->text(0);
        const QString head = u"選択された%1件の"_s + k.dataName + u"を削除します。\r\n"_s;
        const QString named = u"次の地域が使用しています。削除するとこれらの地域の事例と符号は空になります。\r\n"_s;
        // The three forms of the question: a case no region uses gets the plain one; a single used
        // case gets a line per region; with several rows selected, each region line starts with
        // the case it belongs to, so the reader can tell which one is meant.
        const struct {
            std::initializer_list<int> rows;
            QString question;
        } cases[] = {
            {{1}, head.arg(1) + u"よろしいですか？"_s},
            {{0}, head.arg(1) + named + u"　近隣地域2（符号 x）\r\n　類似地域b（近隣地域2）（符号 y）\r\nよろしいですか？"_s},
            {{0, 1}, head.arg(2) + named + u"　"_s + usedText + u"：近隣地域2（符号 x）\r\n　"_s + usedText
                          + u"：類似地域b（近隣地域2）（符号 y）\r\nよろしいですか？"_s},
        };
        for (const auto& c : cases) {
            select(c.rows);
            ScriptedMessages boxes;
            // No leaves everything in place, so one set of rows serves all three questions, and
            // the count of 2 after the loop confirms it.
            boxes.answer(MessageAnswer::No);
            screen->TBar_ToolClick(u"ID_EDIT_CUT"_s);
            EXPECT_EQ(boxTexts(boxes), QStringList{c.question});
        }
        EXPECT_EQ(list()->topLevelItemCount(), 2) << unusedText.toStdString();

        // Yes empties the slots the question named, and only those.
        qint32 two = 0, b = 0, three = 0;
        {
            auto c = RegionScreenTest::db();
            // In T_JYOKYO this column is the region's number, not the symbol of a slot. Taking the
            // first result relies on exactly one such region being present, which the clean-up at
            // the end of each round ensures.
            two = numbers(*c, u"SELECT F_CODE FROM T_JYOKYO WHERE F_FUGOU = 2"_s).first();
            three = numbers(*c, u"SELECT F_CODE FROM T_JYOKYO WHERE F_FUGOU = 3"_s).first();
            b = numbers(*c, u"SELECT F_CODE FROM T_RUIJI"_s).first();
        }
        select({0});
        {
            ScriptedMessages boxes;
            boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
            screen->TBar_ToolClick(u"ID_EDIT_CUT"_s);
            // value(1) gives an empty string if only one box came up, so the comparison fails
            // instead of reading past the end.
            EXPECT_EQ(boxTexts(boxes).value(1), u"1件のﾃﾞｰﾀを削除しました。"_s);
        }
        {
            auto c = RegionScreenTest::db();
            for (const auto& [table, code, prefix] : {std::tuple{u"T_JYOKYO"_s, two, k.slot}, std::tuple{u"T_RUIJI"_s, b, k.ruijiSlot}}) {
                EXPECT_EQ(column(*c, table, code, prefix + u"_NO1"_s), QString()) << table.toStdString();
                EXPECT_EQ(column(*c, table, code, prefix + u"_FUGOU"_s), QString()) << table.toStdString();
            }
            // Region 3 names third number 9 where the deleted case has 3, so its slot belongs to
            // another case and must keep its symbol.
            EXPECT_EQ(column(*c, u"T_JYOKYO"_s, three, k.slot + u"_FUGOU"_s), u"z"_s);
        }
        EXPECT_EQ(list()->topLevelItemCount(), 1);
        unload(screen);
        hikaku()->execute(u"DELETE FROM %1"_s.arg(k.table));
        auto c = RegionScreenTest::db();
        // The next kind adds regions numbered 2 and 3 again, so the ones of this round have to go
        // first.
        c->execute(u"DELETE FROM T_JYOKYO"_s);
        c->execute(u"DELETE FROM T_RUIJI"_s);
    }
}

TEST_F(FrmHikakuTest, InTheCardStorageFolderARenameChangesOnlyTheCase)
{
    // Makes the test's own folder the storage folder. Cases are then edited outside any one
    // valuation, and a rename must leave region slots alone.
    MduValmora::SetCardFolder(card.path());
    qint32 code = 0, jyokyo = 0;
    {
        auto db = hikaku();
        code = CaseDb::addCase(*db, CaseDb::ToriJirei, u"A"_s, 0, 3, QString());
        jyokyo = CaseDb::addNeighbourhood(*RegionScreenTest::db(), 1, 1, u"標準住宅地域"_s,
                                          {{"F_TJIREI_01_NO1", u"A"_s}, {"F_TJIREI_01_NO2", 3}});
    }
    ASSERT_NE(open(CaseDb::ToriJirei), nullptr);
    // Merely opening the screen here must not hold a connection to the card's database.
    EXPECT_EQ(openConnections(card.file(u"Terrion.MDB"_s)), 0);
    search(u"A"_s);
    select({0});
    answerNumber(Key{u"A"_s, 0, 4});
    screen->TBar_ToolClick(u"ID_EDIT_RENAME"_s);
    // The case goes from A－3 to A－4 while the slot in the neighbourhood still says 3; outside the
    // storage folder the slot would have followed.
    EXPECT_EQ(column(*hikaku(), u"T_TORIJIREI"_s, code, u"F_NUMBER3"_s), u"4"_s);
    EXPECT_EQ(column(*db(), u"T_JYOKYO"_s, jyokyo, u"F_TJIREI_01_NO2"_s), u"3"_s);
}

TEST_F(FrmHikakuTest, ACaseGoneFromTheListWarnsAndTheOpenOneStays)
{
    qint32 b = 0;
    {
        auto db = hikaku();
        CaseDb::addCase(*db, CaseDb::Kouji, u"A"_s, 5, 1, u"20240101"_s);
        b = CaseDb::addCase(*db, CaseDb::Kouji, u"B"_s, 5, 1, u"20240101"_s);
    }
    ASSERT_NE(open(CaseDb::Kouji), nullptr);
    search(QString());
    // The row is removed behind the screen's back after the list was filled, so the list still
    // offers a case that no longer exists.
    hikaku()->execute(u"DELETE FROM T_KOUJI WHERE F_CODE = ?"_s, {b});
    const QString missing = u"読み込もうとした番号は\r\n移動または削除されているため存在しません。"_s;
    // The first round has no case open and the tag must stay empty; the second opens A first, and
    // A must stay open with its card showing.
    for (const bool withOpenCase : {false, true}) {
        SCOPED_TRACE(withOpenCase);
        if (withOpenCase)
            openAt(0);
        const QString tag = screen->OpenTag();
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        openAt(1);
        EXPECT_EQ(boxTexts(boxes), QStringList{missing});
        EXPECT_EQ(screen->OpenTag(), tag);
        EXPECT_EQ(child<QWidget>(u"PanRightBody"_s)->isHidden(), !withOpenCase);
    }
}

TEST_F(FrmHikakuTest, ARenameOfTheOpenCaseIsKeptByItsNextSave)
{
    {
        auto db = hikaku();
        // The full date matters: without it the save further down would ask about an incomplete
        // date, and this test gives no answer to that.
        CaseDb::addCase(*db, CaseDb::Shueki, u"S"_s, 0, 1, QString(),
                        {{"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 6}, {"F_JIREI_JITEN_MM", 1},
                         {"F_JIREI_JITEN_DD", 1}});
    }
    ASSERT_NE(open(CaseDb::Shueki), nullptr);
    search(u"S"_s);
    openAt(0);
    const qint32 code = screen->OpenTag().toInt();
    answerNumber(Key{u"T"_s, 0, 9});
    screen->TBar_ToolClick(u"ID_EDIT_RENAME"_s);
    EXPECT_EQ(guide(), u"収益還元地：S－1"_s) << "the card is not read again";
    child<TextInput>(u"ImTxt(2)"_s)->setText(u"後で"_s);
    // The card still shows the old number, so this save would bring S－1 back if it wrote the key
    // from what the card displays.
    ASSERT_TRUE(screen->SaveCurrent());
    auto db = hikaku();
    EXPECT_EQ(column(*db, u"T_SHUEKI"_s, code, u"F_NUMBER1"_s), u"T"_s);
    EXPECT_EQ(column(*db, u"T_SHUEKI"_s, code, u"F_NUMBER3"_s), u"9"_s);
    EXPECT_EQ(column(*db, u"T_SHUEKI"_s, code, u"F_SHOZAI"_s), u"後で"_s);
}

TEST_F(FrmHikakuTest, ChangingTheRegionKindSavesTheCaseOpensItAgainAndKeepsItsRows)
{
    qint32 code = 0;
    {
        auto db = hikaku();
        code = CaseDb::addCase(*db, CaseDb::Kouji, u"P"_s, 5, 7, u"20240101"_s, {{"F_CHIIKI_KBN", 1}});
        // One stored row for an item that only region kind 1 lays out and one for an item that
        // only kind 5 does, so whichever kind is chosen, one of the two has no grid row.
        addFactor(*db, u"T_KOUJI_HYOJUN"_s, code, u"交通・接近条件"_s, kShogyo, u"近い"_s);
        addFactor(*db, u"T_KOUJI_HYOJUN"_s, code, u"その他条件"_s, kJiban, u"高い"_s);
    }
    ASSERT_NE(open(CaseDb::Kouji), nullptr);
    search(u"P"_s);
    openAt(0);
    auto* combo = child<QComboBox>(u"CboChiikiKbn"_s);
    EXPECT_EQ(combo->currentData().toInt(), 1);
    SpreadGrid& spd = *child<SpreadGrid>(u"Spd"_s);
    // Checks that the grid fits a region kind by its row count and by the two telltale items.
    // FindSpdRow returns 0 for an item without a row, so 商业施設 is found only under kind 1 and
    // 地盤の高低等 only under kind 5.
    const auto laidOut = [&](qint32 kind) {
        EXPECT_EQ(spd.maxRows(), YouinItemCatalogue::layoutRows(1, kind, QString()).size());
        EXPECT_EQ(spd.maxCols(), 9);
        EXPECT_EQ(screen->Grid().FindSpdRow(u"交通・接近条件"_s, kShogyo) != 0, kind == 1);
        EXPECT_EQ(screen->Grid().FindSpdRow(u"その他条件"_s, kJiban) != 0, kind == 5);
    };
    laidOut(1);
    EXPECT_EQ(spd.value(8, screen->Grid().FindSpdRow(u"交通・接近条件"_s, kShogyo)), u"近い"_s);
    // Typed but not saved; the change of region kind has to store it before the case is read
    // again, or the text would be lost.
    child<TextInput>(u"ImTxt(2)"_s)->setText(u"変更前に入力"_s);
    // Going to 5 and back to 1 shows that the row hidden in between was neither dropped nor
    // emptied by the saves.
    for (int kind : {5, 1}) {
        SCOPED_TRACE(kind);
        combo->setCurrentIndex(combo->findData(kind));
        screen->CboChiikiKbn_Click();
        auto db = hikaku();
        EXPECT_EQ(column(*db, u"T_KOUJI"_s, code, u"F_CHIIKI_KBN"_s), QString::number(kind));
        EXPECT_EQ(column(*db, u"T_KOUJI"_s, code, u"F_SHOZAI"_s), u"変更前に入力"_s);
        EXPECT_EQ(screen->OpenTag(), QString::number(code));
        EXPECT_EQ(screen->Youin().ChiikiKbn(), kind);
        // Rows of items laid out for another region kind stay stored and loaded.
        EXPECT_EQ(storedData(*db, u"T_KOUJI_HYOJUN"_s, code, kShogyo), u"近い"_s);
        EXPECT_EQ(storedData(*db, u"T_KOUJI_HYOJUN"_s, code, kJiban), u"高い"_s);
        EXPECT_EQ(screen->Youin().DataValue(1, u"交通・接近条件"_s, kShogyo), u"近い"_s);
        EXPECT_EQ(screen->Youin().DataValue(1, u"その他条件"_s, kJiban), u"高い"_s);
        laidOut(kind);
    }
}

TEST_F(FrmHikakuTest, TypedGridCellsReachTheFactorDataAndRecomputedItemsShowAtOnce)
{
    qint32 code = 0;
    {
        auto db = hikaku();
        code = CaseDb::addCase(*db, CaseDb::ToriJirei, u"A"_s, 0, 1, QString(),
                               {{"F_CHIIKI_KBN", 1}, {"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 6},
                                {"F_JIREI_JITEN_MM", 1}, {"F_JIREI_JITEN_DD", 1}});
    }
    ASSERT_NE(open(CaseDb::ToriJirei), nullptr);
    search(u"A"_s);
    openAt(0);
    SpreadGrid& spd = *child<SpreadGrid>(u"Spd"_s);
    const auto rowOf = [&](const QString& komoku) { return screen->Grid().FindSpdRow(u"画地条件"_s, komoku); };
    // Translates the index under which DataValue keeps the case's data into the grid column that
    // shows it.
    const qint32 dataCol = screen->Youin().DataColFromIndex(1);
    // The ratio expected below is 25 / 10 = 2.5, which needs both cells and so appears only after
    // the second is entered.
    for (const auto& [komoku, value] : {std::pair{u"間口"_s, u"10"_s}, {u"奥行"_s, u"25"_s}}) {
        ASSERT_NE(rowOf(komoku), 0);
        screen->Spread().CellValue(dataCol, rowOf(komoku), Variant(value));
        // The cell is filled from code, so the test announces the change itself; the signal is
        // what carries the value on into the factor data.
        emit spd.changed(dataCol, rowOf(komoku));
    }
    EXPECT_EQ(screen->Youin().DataValue(1, u"画地条件"_s, u"奥行"_s), u"25"_s);
    // The ratio follows at once in its own cell.
    EXPECT_EQ(spd.value(dataCol, rowOf(u"奥行/間口"_s)), u"2.5"_s);
    ASSERT_TRUE(screen->SaveCurrent());
    EXPECT_EQ(storedData(*hikaku(), u"T_TORIJIREI_HYOJUN"_s, code, u"奥行/間口"_s), u"2.5"_s);
}

// Stored factor data its number cell cannot show opens blank and is named once, as the case opens.
TEST_F(FrmHikakuTest, StoredNumbersTheGridCannotShowAreNamedAsTheCaseOpens)
{
    {
        auto db = hikaku();
        const qint32 code = CaseDb::addCase(*db, CaseDb::Kouji, u"P"_s, 5, 7, u"20240101"_s, {{"F_CHIIKI_KBN", 1}});
        // A valid double, yet beyond what the number cell can show; the neighbouring 25 is
        // ordinary and must come through untouched.
        addFactor(*db, u"T_KOUJI_HYOJUN"_s, code, u"画地条件"_s, u"間口"_s, u"1e308"_s);
        addFactor(*db, u"T_KOUJI_HYOJUN"_s, code, u"画地条件"_s, u"奥行"_s, u"25"_s);
    }
    ASSERT_NE(open(CaseDb::Kouji), nullptr);
    search(u"P"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    openAt(0);
    EXPECT_EQ(boxTexts(boxes), QStringList{u"次の値は表示できないため、空欄にしました。\r\n\r\n画地条件 間口：1e308"_s});
    // each value by its condition and item, as the grid shows them
    const QSet<QString> words = shownWords(*screen);
    // The first two lines are the heading and a blank one. Of 画地条件 間口：1e308 the part before the
    // colon is split at the space, and both words must appear on the screen, so the user can find
    // the cell that the message names.
    for (const QString& line : boxTexts(boxes).value(0).split(u"\r\n"_s).mid(2))
        for (const QString& part : line.section(u'：', 0, 0).split(u' '))
            EXPECT_EQ(unshownPart(part, words), QString()) << line.toStdString();
    SpreadGrid& spd = *child<SpreadGrid>(u"Spd"_s);
    const qint32 dataCol = screen->Youin().DataColFromIndex(1);
    EXPECT_EQ(spd.text(dataCol, screen->Grid().FindSpdRow(u"画地条件"_s, u"間口"_s)), QString());
    EXPECT_EQ(spd.value(dataCol, screen->Grid().FindSpdRow(u"画地条件"_s, u"奥行"_s)), u"25"_s);
}

// A stored transaction date or region kind the card cannot show is named once, as the case opens;
// of the date boxes a part that is none on its own (month 13) is blank and the others show as
// stored, parts that name no day together (2/30) are all blank; never a conversion error that
// keeps the case shut.
TEST_F(FrmHikakuTest, StoredDatePartsAndKindsTheCardCannotShowAreNamedAsTheCaseOpens)
{
    const Variant null = Variant::null();
    const Variant whole = Variant(6.0), march = Variant(3.0), ides = Variant(15.0);
    // Each entry overwrites a valid base row with one SQL assignment. M1, for example, sets month
    // 13: the year 6 and the day 15 stay visible, the month box is blank, and the message quotes
    // the date as stored.
    const struct {
        const char* number;
        const char* set;
        Variant shown[3]; // year, month, day boxes
        const char16_t* named; // "" for none
    } cases[] = {{"M0", "F_CHIIKI_KBN = 1", {whole, march, ides}, u""},
                 {"M1", "F_JIREI_JITEN_MM = 13", {whole, null, ides}, u"取引時点（令和6年13月15日：日付になりません）"},
                 {"M2", "F_JIREI_JITEN_MM = 2, F_JIREI_JITEN_DD = 30", {null, null, null},
                  u"取引時点（令和6年2月30日：日付になりません）"},
                 {"M3", "F_JIREI_JITEN_YY = 'abc'", {null, march, ides}, u"取引時点（令和abc年3月15日：日付になりません）"},
                 // the column keeps "1e999" as infinity, which has no text
                 {"M4", "F_JIREI_JITEN_DD = '1e999'", {whole, march, null}, u"取引時点（令和6年3月日：日付になりません）"},
                 {"M5", "F_CHIIKI_KBN = 'abc'", {whole, march, ides}, u"地域名（abc：数値ではありません）"},
                 {"M6", "F_CHIIKI_KBN = '1e999'", {whole, march, ides}, u"地域名（範囲外の数値です）"},
                 {"M7", "F_CHIIKI_KBN = 99", {whole, march, ides}, u"地域名（99：選択肢にない値です）"},
                 {"M8", "F_JIREI_KAKAKU = 'abc'", {whole, march, ides}, u"土地価格（abc：数値ではありません）"},
                 {"M9", "F_JIREI_JIJYO_HOSEI = '1e999'", {whole, march, ides}, u"事情補正（範囲外の数値です）"}};
    {
        auto db = hikaku();
        for (const auto& c : cases) {
            // Every case starts from 令和6年3月15日 and region kind 1, so whatever is reported comes
            // from the one assignment applied next.
            const qint32 code = CaseDb::addCase(*db, CaseDb::ToriJirei, QString::fromLatin1(c.number), 0, 7, QString(),
                                                {{"F_CHIIKI_KBN", 1}, {"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 6},
                                                 {"F_JIREI_JITEN_MM", 3}, {"F_JIREI_JITEN_DD", 15}});
            // The values go in by a plain UPDATE because the screen's own boxes would not let text
            // such as abc into a number column.
            db->execute(u"UPDATE T_TORIJIREI SET %1 WHERE F_CODE = ?"_s.arg(QLatin1String(c.set)), {code});
        }
    }
    ASSERT_NE(open(CaseDb::ToriJirei), nullptr);
    // Carries over from one round to the next. After M1 the month is blank, so opening M2 first
    // asks about M1's date and only then names M2's own value; told is built in that same order.
    bool dateLeftBlank = false; // the case open before: leaving it saves its date as the card shows it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // The first number parts are all different, so the search leaves one case and row 0 is the
        // one meant.
        search(QString::fromLatin1(c.number));
        ScriptedMessages boxes;
        QStringList told;
        if (dateLeftBlank) {
            boxes.answer(MessageAnswer::Yes);
            told << u"取引時点の入力が完全ではありませんが保存しますか？"_s;
        }
        // Tests the first character: M0 has an empty text, so it expects no message about its
        // values.
        if (*c.named) {
            boxes.answer(MessageAnswer::Ok);
            told << u"次の値は表示できないため、空欄にしました。\r\n\r\n"_s + QString::fromUtf16(c.named);
        }
        openAt(0);
        EXPECT_EQ(boxTexts(boxes), told);
        dateLeftBlank = false;
        for (int i = 0; i < 3; ++i) {
            const Variant shown = child<NumberInput>(u"ImNum(%1)"_s.arg(11 + i))->value();
            EXPECT_EQ(shown, c.shown[i]) << i;
            dateLeftBlank = dateLeftBlank || shown.isNull();
        }
        const bool kindShown = !QString::fromUtf16(c.named).startsWith(u"地域名"); // each case names one value
        EXPECT_EQ(child<QComboBox>(u"CboChiikiKbn"_s)->currentIndex() >= 0, kindShown);
    }
}

// A stored building-attached correction kind outside its set opens as none (the box ticked, the
// rate locked), named as the case opens, and the card names it in red, in the words the price
// sheet uses; a kind of the set opens as stored, unnamed; a save, or a click on the box, drops the
// note, the kind now the one chosen.
TEST_F(FrmHikakuTest, AStoredCorrectionKindOutsideItsSetOpensAsNoneAndIsNamed)
{
    const struct {
        const char* number;
        const char* stored;
        // True only for a stored 1: the box is ticked and the rate box disabled. Every other
        // stored value in the table leaves the box unticked and the rate open for input.
        bool none;
        const char* as; // the value as the note names it, and why; "" for no note
    } cases[] = {{"K1", "1", true, ""}, // the correction applies unless the kind is 1
                 {"K2", "0", false, ""},
                 // another number corrects as well, named: no box shows it as it is
                 {"K3", "2", false, "2：範囲外の値です"},
                 {"K4", "-1", false, "-1：範囲外の値です"},
                 {"K5", "'abc'", false, "abc：数値ではありません"},
                 {"K6", "NULL", false, "値がありません"}};
    {
        auto db = hikaku();
        for (const auto& c : cases) {
            const qint32 code = CaseDb::addCase(*db, CaseDb::ToriJirei, QString::fromLatin1(c.number), 0, 7, QString(),
                                                {{"F_JIREI_TATE_HOSEI", 95}, {"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 6},
                                                 {"F_JIREI_JITEN_MM", 3}, {"F_JIREI_JITEN_DD", 15}});
            db->execute(u"UPDATE T_TORIJIREI SET F_JIREI_TATE_KBN = %1 WHERE F_CODE = ?"_s.arg(QString::fromLatin1(c.stored)),
                        {code});
        }
    }
    ASSERT_NE(open(CaseDb::ToriJirei), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        search(QString::fromLatin1(c.number));
        const QString as = QString::fromUtf8(c.as);
        ScriptedMessages boxes;
        if (!as.isEmpty())
            boxes.answer(MessageAnswer::Ok);
        openAt(0);
        EXPECT_EQ(boxTexts(boxes), as.isEmpty() ? QStringList()
                                                : QStringList{u"次の値は表示できないため、空欄にしました。\r\n\r\n建付減価補正：/（%1）"_s.arg(as)});
        auto* note = child<QLabel>(u"LblTateNote"_s);
        EXPECT_EQ(child<QCheckBox>(u"Chk(19)"_s)->isChecked(), c.none);
        // The rate can be edited exactly when the box is not ticked.
        EXPECT_EQ(child<NumberInput>(u"ImNum(20)"_s)->isEnabled(), !c.none);
        EXPECT_EQ(note->isVisibleTo(screen), !as.isEmpty());
        // K1 and K2 have no note, so there is nothing left to check for them and they are not
        // saved.
        if (as.isEmpty())
            continue;
        // For K3 the note begins K3－7 and gives 2：範囲外の値です as the reason, the same words the
        // message used when the case opened.
        EXPECT_EQ(note->text(), u"%1－7の建付減価補正が読めません（%2）。建付減価補正ありで計算しています。"_s
                                    .arg(QString::fromLatin1(c.number), as));
        EXPECT_EQ(unshownPart(settingNamed(note->text()), shownWords(*screen, note)), QString());
        EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(Qt::red));
        // saved, the kind is stored as the card shows it and the note goes
        screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);
        EXPECT_FALSE(note->isVisibleTo(screen));
        auto db = hikaku();
        // The entries that get this far all show an unticked box, so the unreadable value is
        // replaced by 0, and the next opening has nothing to report.
        EXPECT_EQ(RecordAccess::Field(*(db->openSnapshot(u"SELECT F_JIREI_TATE_KBN FROM T_TORIJIREI WHERE F_NUMBER1 = ?"_s, {QString::fromLatin1(c.number)})), u"F_JIREI_TATE_KBN"_s)
                      .toDouble(),
                  c.none ? 1.0 : 0.0);
    }
    // The save in the loop replaced K5's text with 0, so it is put back to try the other way of
    // removing the note: a click on the box without a save.
    hikaku()->execute(u"UPDATE T_TORIJIREI SET F_JIREI_TATE_KBN = 'abc' WHERE F_NUMBER1 = 'K5'"_s);
    search(u"K5"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    openAt(0);
    ASSERT_TRUE(child<QLabel>(u"LblTateNote"_s)->isVisibleTo(screen));
    child<QCheckBox>(u"Chk(19)"_s)->click();
    EXPECT_FALSE(child<QLabel>(u"LblTateNote"_s)->isVisibleTo(screen));
}

// A full-width width typed into the case's 幅員 cell, key by key or through the input method, is
// its number: the cell, the factor data and the stored row hold 3.5, never the text "３．５".
TEST_F(FrmHikakuTest, AFullWidthNumberTypedIntoANumberCellIsStoredAsItsNumber)
{
    for (const bool composed : {false, true}) {
        SCOPED_TRACE(composed ? "composed" : "typed");
        qint32 code = 0;
        {
            auto db = hikaku();
            // The two rounds use different first numbers because the case of the first round stays
            // in the table, and the search must list only the current one.
            code = CaseDb::addCase(*db, CaseDb::ToriJirei, composed ? u"B"_s : u"A"_s, 0, 1, QString(),
                                   {{"F_CHIIKI_KBN", 1}, {"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 6},
                                    {"F_JIREI_JITEN_MM", 1}, {"F_JIREI_JITEN_DD", 1}});
        }
        ASSERT_NE(open(CaseDb::ToriJirei), nullptr);
        showAsScreen(*screen);
        // The keys below are sent to the application's focus widget, which exists only while one
        // of its windows is active.
        QApplication::setActiveWindow(screen->window());
        search(composed ? u"B"_s : u"A"_s);
        openAt(0);
        SpreadGrid& spd = *child<SpreadGrid>(u"Spd"_s);
        const qint32 col = screen->Youin().DataColFromIndex(1);
        const qint32 row = screen->Grid().FindSpdRow(u"街路条件"_s, u"幅員"_s);
        ASSERT_NE(row, 0);
        if (composed) {
            composeInto(col, row, u"３．５"_s);
        } else {
            spd.setFocus();
            spd.setActiveCell(col, row);
            // The first key goes to the grid's view and may open an editor that takes the focus,
            // so each later key goes to whatever has the focus by then. The events are built by
            // hand because a full-width character has no key code of its own; only the text they
            // carry matters.
            for (QWidget* target = spd.viewOf(col, row); const QChar c : u"３．５"_s) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(target, &press);
                target = QApplication::focusWidget();
            }
            // Return ends the edit and hands the cell's content over; the checks below read the
            // committed value.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        EXPECT_EQ(spd.value(col, row), u"3.5"_s);
        EXPECT_EQ(screen->Youin().DataValue(1, u"街路条件"_s, u"幅員"_s), u"3.5"_s);
        ASSERT_TRUE(screen->SaveCurrent());
        EXPECT_EQ(storedData(*hikaku(), u"T_TORIJIREI_HYOJUN"_s, code, u"幅員"_s), u"3.5"_s);
        unload(screen);
    }
}

TEST_F(FrmHikakuTest, AnIncompleteTransactionDateIsSavedOnlyAfterYes)
{
    qint32 a = 0;
    {
        auto db = hikaku();
        // A has year and month but no day, B has no date at all; both count as incomplete.
        a = CaseDb::addCase(*db, CaseDb::ToriJirei, u"A"_s, 0, 1, QString(),
                            {{"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 6}, {"F_JIREI_JITEN_MM", 4}});
        CaseDb::addCase(*db, CaseDb::ToriJirei, u"B"_s, 0, 1, QString());
    }
    ASSERT_NE(open(CaseDb::ToriJirei), nullptr);
    search(u"A"_s);
    openAt(0);
    // The list now shows both cases, A in row 0 and B in row 1, while A stays open with its
    // unsaved text.
    search(QString());
    child<TextInput>(u"ImTxt(2)"_s)->setText(u"入力"_s);
    {
        ScriptedMessages boxes;
        // No stops the move altogether: A stays open, and nothing typed reaches its row.
        boxes.answer(MessageAnswer::No);
        openAt(1);
        EXPECT_EQ(boxTexts(boxes), QStringList{kMissingDate});
    }
    EXPECT_EQ(screen->OpenTag(), QString::number(a));
    EXPECT_EQ(column(*hikaku(), u"T_TORIJIREI"_s, a, u"F_SHOZAI"_s), QString());
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Yes);
        openAt(1);
        EXPECT_EQ(boxTexts(boxes), QStringList{kMissingDate});
    }
    // After Yes the incomplete date is stored with day 0, and only then does the other case open.
    EXPECT_NE(screen->OpenTag(), QString::number(a));
    EXPECT_EQ(column(*hikaku(), u"T_TORIJIREI"_s, a, u"F_SHOZAI"_s), u"入力"_s);
    EXPECT_EQ(column(*hikaku(), u"T_TORIJIREI"_s, a, u"F_JIREI_JITEN_DD"_s), u"0"_s);

    // a complete date that does not exist is refused, and the case stays open
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Yes); // leaving B, whose date is incomplete
        openAt(0);
    }
    ASSERT_EQ(screen->OpenTag(), QString::number(a));
    // Completes the date to 令和6年4月31日. April has 30 days, so the save is refused with a message,
    // and no question is offered.
    child<NumberInput>(u"ImNum(13)"_s)->setValue(31);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        EXPECT_FALSE(screen->SaveCurrent());
        EXPECT_EQ(boxTexts(boxes), QStringList{u"令和6年4月31日という日付はありません。"_s});
    }
    // so is an incomplete one whose day does not fit its month, before the question
    child<NumberInput>(u"ImNum(11)"_s)->setValue(0);
    child<NumberInput>(u"ImNum(12)"_s)->setValue(2);
    child<NumberInput>(u"ImNum(13)"_s)->setValue(30);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        EXPECT_FALSE(screen->SaveCurrent());
        EXPECT_EQ(boxTexts(boxes), QStringList{u"2月30日という日付はありません。"_s});
    }
    // Neither refused save wrote anything; the day is still the 0 stored earlier.
    EXPECT_EQ(column(*hikaku(), u"T_TORIJIREI"_s, a, u"F_JIREI_JITEN_DD"_s), u"0"_s);
}

// An income case whose date lacks its day: the question comes once; after Yes the saves that
// follow (the save command, a change of region kind) say nothing until the date is changed.
TEST_F(FrmHikakuTest, AnIncompleteDateIsAskedAboutOnceUntilItChanges)
{
    {
        auto db = hikaku();
        CaseDb::addCase(*db, CaseDb::Shueki, u"S"_s, 0, 1, QString(),
                        {{"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 6}, {"F_JIREI_JITEN_MM", 4}, {"F_CHIIKI_KBN", 1}});
    }
    ASSERT_NE(open(CaseDb::Shueki), nullptr);
    search(u"S"_s);
    openAt(0);
    auto* combo = child<QComboBox>(u"CboChiikiKbn"_s);
    // The steps run in order on the same open case and build on each other: asked says whether the
    // answer given earlier still covers the date at that point.
    const struct {
        const char* label;
        std::function<void()> leave;
        bool asked;
    } steps[] = {
        {"the save command", [&] { screen->TBar_ToolClick(u"ID_FILE_SAVE"_s); }, true},
        {"the save command again", [&] { screen->TBar_ToolClick(u"ID_FILE_SAVE"_s); }, false},
        {"another region kind", [&] {
             combo->setCurrentIndex(combo->findData(5));
             screen->CboChiikiKbn_Click();
         }, false},
        {"the month typed anew", [&] {
             // The month is entered with real key strokes and left by Tab, as a user would do it.
             // Going from 4 to 5 still leaves the day missing, but the date is no longer the one
             // that was confirmed, so the question returns.
             auto* month = child<NumberInput>(u"ImNum(12)"_s);
             month->setFocus(Qt::TabFocusReason);
             month->selectAll();
             QTest::keyClicks(month, u"5"_s);
             QTest::keyClick(month, Qt::Key_Tab);
             screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);
         }, true},
        {"and saved again", [&] { screen->TBar_ToolClick(u"ID_FILE_SAVE"_s); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        // A script of its own for each step, so that a box coming up in a later step cannot be
        // counted for an earlier one.
        ScriptedMessages boxes;
        if (step.asked)
            boxes.answer(MessageAnswer::Yes);
        step.leave();
        EXPECT_EQ(boxTexts(boxes), step.asked ? QStringList{kMissingDate} : QStringList{});
    }
    EXPECT_EQ(column(*hikaku(), u"T_SHUEKI"_s, screen->OpenTag().toInt(), u"F_JIREI_JITEN_MM"_s), u"5"_s);
}

TEST_F(FrmHikakuTest, ASaveThatFailsLeavesTheStoredCaseAndItsRowsUnchanged)
{
    qint32 code = 0;
    {
        auto db = hikaku();
        code = CaseDb::addCase(*db, CaseDb::Kijun, u"K"_s, 3, 1, u"20240701"_s, {{"F_CHIIKI_KBN", 1}});
        addFactor(*db, u"T_KIJUN_HYOJUN"_s, code, u"画地条件"_s, u"高圧線下地"_s, u"有"_s);
        // The trigger makes SQLite abort any update that sets F_SHOZAI to 拒否. It gives the test a
        // save that fails inside the database and can be made to succeed by typing another text.
        db->execute(u"CREATE TRIGGER refuse BEFORE UPDATE OF F_SHOZAI ON T_KIJUN WHEN NEW.F_SHOZAI = '拒否' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    }
    ASSERT_NE(open(CaseDb::Kijun), nullptr);
    search(u"K"_s);
    openAt(0);
    const QStringList tables{u"T_KIJUN"_s, u"T_KIJUN_HYOJUN"_s};
    // Both tables are captured, because a save writes the case row and the factor rows together
    // and a failure must undo both.
    const QStringList before = dump(*hikaku(), tables);
    // With the value as a fourth argument DataValue sets the item instead of reading it, so the
    // failing save has a changed factor row to write as well.
    screen->Youin().DataValue(1, u"画地条件"_s, u"高圧線下地"_s, u"無"_s);
    child<TextInput>(u"ImTxt(2)"_s)->setText(u"拒否"_s);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        EXPECT_FALSE(screen->SaveCurrent());
        ASSERT_EQ(boxes.shown().size(), 1);
        // Only the beginning is fixed; the rest of the message is not compared.
        EXPECT_TRUE(boxes.shown().first().text.startsWith(u"原因不明のｴﾗｰが発生しました。"_s));
    }
    EXPECT_EQ(dump(*hikaku(), tables), before);

    // The case stays open; corrected, it is saved whole.
    EXPECT_EQ(screen->OpenTag(), QString::number(code));
    child<TextInput>(u"ImTxt(2)"_s)->setText(u"可"_s);
    // The changed factor value was kept in memory through the failed save and is stored now,
    // without being entered again.
    ASSERT_TRUE(screen->SaveCurrent());
    EXPECT_EQ(storedData(*hikaku(), u"T_KIJUN_HYOJUN"_s, code, u"高圧線下地"_s), u"無"_s);
    EXPECT_EQ(column(*hikaku(), u"T_KIJUN"_s, code, u"F_SHOZAI"_s), u"可"_s);
}

// A case opened with the card pane made small and scrolled down for the one before starts at its
// location, focused and in view.
TEST_F(FrmHikakuTest, ANewCaseOpensAtItsLocationWhateverThePanes)
{
    ASSERT_NE(open(CaseDb::ToriJirei), nullptr);
    showAsScreen(*screen);
    screen->activateWindow();
    QApplication::setActiveWindow(screen->window());
    auto* panes = child<QSplitter>(u"SptData"_s);
    // The sizes, the scroll position and the focus are all set against the expected result, so the
    // new case has to correct each of them itself.
    panes->setSizes({120, 600});
    auto* card = screen->findChild<QScrollArea*>();
    ASSERT_NE(card, nullptr);
    card->verticalScrollBar()->setValue(card->verticalScrollBar()->maximum());
    child<SpreadGrid>(u"Spd"_s)->setFocus();

    answerNumber(Key{u"N"_s, 0, 1});
    screen->CsCmdNew_Click();
    ASSERT_FALSE(screen->OpenTag().isEmpty());
    auto* ken = child<QComboBox>(u"Cbo(0)"_s);
    EXPECT_TRUE(hasFocus(ken));
    // The box's rectangle in the coordinates of the visible part of the scroll area. contains
    // needs all of it inside, so a box cut off at the edge fails too.
    const QRect shown(ken->mapTo(card->viewport(), QPoint(0, 0)), ken->size());
    EXPECT_TRUE(card->viewport()->rect().contains(shown)) << "the box lies outside the card's view";
}

// The split between the card and the factor grid is window state: it comes back after a
// restart, also when a session in between closed the screen without opening a case.
TEST_F(FrmHikakuTest, TheFactorGridKeepsItsHeightAcrossRestarts)
{
    CaseDb::addCase(*hikaku(), CaseDb::ToriJirei, u"A"_s, 0, 1, QString());
    // One run of the screen, closed by the caller with unload. Pending events are processed at the
    // end so that the layout has settled before the sizes are read.
    const auto session = [&](bool openCase) {
        EXPECT_NE(open(CaseDb::ToriJirei), nullptr);
        showAsScreen(*screen);
        if (openCase) {
            search(QString());
            openAt(0);
        }
        QApplication::processEvents();
    };
    session(true);
    auto* panes = child<QSplitter>(u"SptData"_s);
    const int total = panes->sizes().value(0) + panes->sizes().value(1);
    // Makes sure that a grid of 250 leaves at least some room for the card; otherwise the splitter
    // could not keep the sizes asked for.
    ASSERT_GT(total, 300);
    panes->setSizes({total - 250, 250});
    // setSizes does not emit splitterMoved, as only dragging does, so the test sends it to have
    // the new position noticed.
    emit panes->splitterMoved(total - 250, 1);
    unload(screen);

    // Without a case the grid never gets its real height, and this session must not replace the
    // remembered 250 with whatever it has.
    session(false); // only opened and closed
    unload(screen);

    session(true);
    EXPECT_EQ(child<QSplitter>(u"SptData"_s)->sizes().value(1), 250);
}

TEST_F(FrmHikakuTest, ImportOpensTheWizardByNameAndEnterWalksTheCard)
{
    {
        auto db = hikaku();
        CaseDb::addCase(*db, CaseDb::Kouji, u"P"_s, 5, 7, u"20240101"_s);
    }
    ASSERT_NE(open(CaseDb::Kouji), nullptr);
    search(u"P"_s);
    openAt(0);
    {
        ScriptedMessages boxes;
        // SetUp only declares the wizard, so the registry knows its name but cannot build it, and
        // the screen reports that.
        boxes.answer(MessageAnswer::Ok);
        screen->CsCmdImport_Click();
        EXPECT_EQ(boxTexts(boxes), QStringList{u"この画面はまだ使用できません。"_s});
    }
    EXPECT_EQ(list()->topLevelItemCount(), 1);
    EXPECT_FALSE(screen->OpenTag().isEmpty());

    // a finished import lists the new cases at once
    MduMain::RegisterForm(u"FrmWizHikakuImport"_s, [this] {
        // Adding the case while the form is being built stands in for an import, so that the list
        // has something new when the wizard returns.
        CaseDb::addCase(*hikaku(), CaseDb::Kouji, u"P2"_s, 5, 8, u"20240101"_s);
        return new QWidget;
    });
    screen->CsCmdImport_Click();
    // The list had been searched for P, which P2 also matches, so both are shown; the case that
    // was open is closed.
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_TRUE(screen->OpenTag().isEmpty());
    MduMain::RegisterForm(u"FrmWizHikakuImport"_s, {}); // declared only, as before

    screen->activateWindow();
    QApplication::setActiveWindow(screen->window());
    auto* last = child<QComboBox>(u"CboChiikiKbn"_s);
    last->setFocus();
    // From the region kind, the last stop, Enter goes round to the first box of the card.
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_TRUE(hasFocus(child<QComboBox>(u"Cbo(0)"_s)));
    auto* jyukyo = child<TextInput>(u"ImTxt(3)"_s);
    jyukyo->setFocus();
    // The key goes to the focus widget and not to the input itself, since the input may pass its
    // focus to a widget inside it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(hasFocus(child<QComboBox>(u"Cbo(26)"_s)));
}

} // namespace

namespace {

TEST_F(FrmHikakuTest, PictureOfATransactionCase)
{
    {
        auto db = hikaku();
        CaseDb::addCase(*db, CaseDb::ToriJirei, u"世田谷"_s, 0, 12, QString(),
                        {{"F_KEN", u"東京都"_s}, {"F_SHI", u"世田谷区"_s}, {"F_SHOZAI", u"桜新町二丁目1234番5"_s},
                         {"F_JIREI_HOUHOU", u"仲介者"_s}, {"F_JIREI_RUIKEI", u"更地"_s},
                         {"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 6}, {"F_JIREI_JITEN_MM", 3},
                         {"F_JIREI_JITEN_DD", 15}, {"F_JIREI_KAKAKU", 512000}, {"F_JIREI_JIJYO_NAIYO", u"正常"_s},
                         {"F_JIREI_KOTEI", 301000.0}, {"F_JIREI_SOURO", 420000.0}, {"F_CHIIKI_KBN", 1}});
        CaseDb::addCase(*db, CaseDb::ToriJirei, u"世田谷"_s, 0, 13, QString());
    }
    ASSERT_NE(open(CaseDb::ToriJirei), nullptr);
    // A fixed size makes the picture and the room for captions independent of the desktop the test
    // runs on.
    screen->resize(1280, 860);
    search(u"世田谷"_s);
    openAt(0);
    // Both cases match the search, so this confirms that row 0 is number 12, the one with the
    // filled card.
    EXPECT_EQ(guide(), u"取引事例：世田谷－12"_s);
    const QImage picture = screen->grab().toImage();
    checkCaptions(*screen, u"FrmHikaku"_s);
    // The jump buttons bring a panel's top to the top of the view, as far as the view scrolls.
    QScrollBar* bar = child<QScrollArea>(u"Scr"_s)->verticalScrollBar();
    // If the card fitted without scrolling, the bar would stay at 0 and the jump checks would
    // prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    screen->PanJump_Click(1);
    // A panel near the end cannot reach the top of the view, because the bar stops at its maximum;
    // the smaller of the two values is the position to expect.
    EXPECT_EQ(bar->value(), std::min(child<QWidget>(u"PanCard(2)"_s)->y(), bar->maximum()));
    screen->PanJump_Click(0);
    EXPECT_EQ(bar->value(), 0);
    // The folder is removed with this object, so the check covers only that the picture can be
    // written.
    const QTemporaryDir pictures;
    EXPECT_TRUE(picture.save(pictures.filePath(u"hikaku-torijirei.png"_s)));
}

} // namespace

namespace {

// Each kind's card, land cases and the others, is walked by Tab as it is laid out.
TEST_F(FrmHikakuTest, TabWalksTheCardInItsLayoutOrder)
{
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.kind);
        {
            auto db = hikaku();
            CaseDb::addCase(*db, k.kind, u"T"_s, 1, 1, u"20240101"_s);
        }
        ASSERT_NE(open(k.kind), nullptr);
        showAsScreen(*screen);
        QApplication::setActiveWindow(screen->window());
        search(u"T"_s);
        openAt(0);
        // With no case open the walk would run over a hidden card, so the test stops here first.
        ASSERT_FALSE(screen->OpenTag().isEmpty());
        TabWalk::expectLayoutOrder(child<QWidget>(u"PanCardBody"_s));
        unload(screen);
    }
}

} // namespace

TEST_F(FrmHikakuTest, EveryNumberBoxOfTheCardShowsTheUnitItReadsIn)
{
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.kind);
        ASSERT_NE(open(k.kind), nullptr);
        // The check returns how many boxes it looked at; requiring more than 0 keeps a screen
        // where none were found from passing.
        EXPECT_GT(ShownUnits::checkBoxes(*screen, "FrmHikaku"), 0);
        for (const SpreadGrid* grid : screen->findChildren<SpreadGrid*>())
            ShownUnits::checkGrid(*grid, "FrmHikaku");
        unload(screen);
    }
}
