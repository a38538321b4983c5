// The neighbourhood registration screen: the list, creating, checking, saving, renaming and
// deleting neighbourhoods, and the subject-land grid of the open one.
#include "CaptionCheck.h"
#include "FigureInputs.h"
#include "records/RecordAccess.h"
#include "foundation/MduValmora.h"
#include "regions/FrmDlgFugou.h"
#include "regions/FrmJyokyo.h"
#include "RegionScreenFixture.h"
#include "ShownUnits.h"
#include "TabWalk.h"
#include "screens/ClaSpread.h"
#include "screens/MduMainForms.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

namespace {

// These texts are compared whole with what the screen shows, so rewording a message there fails
// the cases that expect it. The first four come from the check of the open neighbourhood. The last
// is the refusal given while the symbol dialog is up, which then stays open for another try.
const QString kMissingKind = u"地域が選択されていません。"_s;
const QString kMissingUse = u"用途が選択されていません。"_s;
const QString kMissingHyojun = u"標準地の符号が未入力です。入力を行ってください。"_s;
const QString kHyojunTaken = u"既に同じ符号が登録されています。"_s;
const QString kSymbolUsed = u"既に同じ番号で登録されています。"_s;

// Works on a real card database in a temporary folder: a test stores rows with the helpers, opens
// the screen, drives it through its own slots and reads the tables back. Rows go in before open()
// so that the list shows them. Message boxes and the symbol dialog would block the test, so their
// answers are queued before the command that raises them.
struct FrmJyokyoTest : RegionScreenTest<FrmJyokyo> {
    // The base fixture runs first because the card folder is needed for the path. Hijun.MDB gets
    // just its version data and is closed at once, so the fixture keeps no connection to it; the
    // closing test expects a close count for this file too.
    void SetUp() override
    {
        RegionScreenTest::SetUp();
        auto hijun = dao::Database::create(card.path() + u"/Hijun.MDB"_s);
        CaseDb::addVersion(*hijun);
        hijun->close();
    }

    // Neighbourhood with symbol, standard-land symbol, kind and use; its F_CODE.
    qint32 addRegion(qint32 fugou, qint32 hyojun, qint32 kind, const QString& use, const CaseDb::Values& more = {})
    {
        CaseDb::Values values{{"F_HYOJUN_FUGOU", hyojun}};
        values << more;
        return CaseDb::addNeighbourhood(*db(), fugou, kind, use, values);
    }
    // Stores one subject land under the neighbourhood whose F_CODE is jyokyo and returns the
    // land's own F_CODE. gyo is the row number that decides its place in the grid, so tests can
    // add lands in a different order from the one shown.
    qint32 addLand(qint32 jyokyo, qint32 gyo, const QString& fugou, const CaseDb::Values& more = {})
    {
        ClsTTRTaisho land;
        land.Clear();
        qint32 last = 0;
        auto d = db();
        const qint32 code = MduDBCom::GetNewCode(*d, u"T_TAISHO"_s, last);
        CaseDb::Values values{{"F_CODE", code}, {"F_JYOKYO_CODE", jyokyo}, {"F_GYO", gyo}, {"F_FUGOU", fugou}};
        values << more;
        addRow(*d, u"T_TAISHO"_s, values);
        return code;
    }

    FrmJyokyo* open() { return RegionScreenTest::open(u"FrmJyokyo"_s); }

    // One text per list row, its four columns joined by bars. An empty column leaves nothing
    // between its bars: a kind without a name gives "2|20||何か".
    QStringList listed() const
    {
        QStringList rows;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            QStringList cols;
            for (int c = 0; c < 4; ++c)
                cols << list()->topLevelItem(i)->text(c);
            rows << cols.join(u'|');
        }
        return rows;
    }
    // Selects the items at the list positions.
    void select(std::initializer_list<int> rows) const
    {
        // Positions count from 0 and must exist, since topLevelItem() gives null beyond the end.
        // The old selection is dropped first, so an empty list leaves nothing selected.
        list()->clearSelection();
        for (int i : rows)
            list()->topLevelItem(i)->setSelected(true);
        // Selecting by code sends no click, so the handler that brings the screen in line with the
        // selection is called by hand.
        screen->Lvw_ItemClick();
    }
    // Opening another neighbourhood also leaves the one that is open. If that one fails its check,
    // the screen stays on it and OpenTag() does not change.
    void openAt(int row) const
    {
        select({row});
        screen->CsCmdOpen_Click();
    }
    void choose(const QString& comboName, const QString& text) const
    {
        auto* combo = child<QComboBox>(comboName);
        // findText() gives -1 for a text the list does not have, which clears the selection
        // without failing. The kind therefore has to be chosen before the use, because each kind
        // brings its own list of uses.
        combo->setCurrentIndex(combo->findText(text));
    }
    QString guide() const { return child<QLabel>(u"PanGuide"_s)->text(); }

    // Answers the symbol dialog once it is up: each typed symbol is tried with OK in turn; an
    // empty list cancels. The proposal shown first comes back.
    static std::shared_ptr<qint32> answerSymbol(QList<qint32> typed)
    {
        // Stays -1 if the dialog never came up, which no expected proposal equals. It is shared
        // because the timer fills it in after this function has returned.
        auto proposal = std::make_shared<qint32>(-1);
        // The function must be able to queue itself again, so it needs a pointer to itself. It
        // captures a weak one; a shared one would make it own itself and never be freed.
        auto act = std::make_shared<std::function<void()>>();
        *act = [proposal, typed, weak = std::weak_ptr<std::function<void()>>(act)] {
            auto* dialog = qobject_cast<FrmDlgFugou*>(QApplication::activeModalWidget());
            if (!dialog) {
                // The dialog is not up yet, so another look is taken in 5 ms. The shared pointer
                // moves into the next timer's closure, which keeps the function alive until then.
                if (auto again = weak.lock())
                    QTimer::singleShot(5, [again] { (*again)(); });
                return;
            }
            *proposal = dialog->ImNum(0)->value().toLong();
            for (qint32 symbol : typed) {
                dialog->ImNum(0)->setValue(symbol);
                dialog->CsCmdOK_Click();
                // A refused symbol leaves the dialog open and the next one is tried. With symbols
                // 1, 2 and 5 stored and {2, 3} typed, 2 is refused and 3 closes the dialog. The
                // refusal's message box needs its own scripted answer.
                if (!dialog->isVisible())
                    return;
            }
            // Reached with an empty list, or when every typed symbol was refused. Without it the
            // modal dialog would stay up and the calling test would never go on.
            dialog->CsCmdCancel_Click();
        };
        // The timer fires only once an event loop runs, which here is the dialog's own. This
        // function therefore has to be called before the command that shows the dialog.
        QTimer::singleShot(0, [act] { (*act)(); });
        return proposal;
    }

    // A fresh card folder for the next case of a table.
    void reset()
    {
        // TearDown comes before the removal so that the files are deleted after the fixture has
        // finished with them. SetUp then leaves the fixture ready again, so the TearDown that
        // gtest runs at the end of the test still has its counterpart.
        TearDown();
        for (const char* file : {"Terrion.MDB", "Hijun.MDB", "TsSystem.ini"})
            QFile::remove(card.path() + u"/"_s + QString::fromLatin1(file));
        SetUp();
    }

    // Values are compared as text, so numbers appear as "10". A record that is not there gives an
    // empty map; looking up a field in it then yields an empty text, just as an empty field would,
    // so an empty value is better compared through the whole map.
    QMap<QString, QString> row(const QString& table, qint32 code, const QStringList& fields) const
    {
        QMap<QString, QString> out;
        auto rs = db()->openSnapshot(u"SELECT * FROM %1 WHERE F_CODE = ?"_s.arg(table), {Variant(code)});
        if (rs->eof())
            return out;
        for (const QString& f : fields)
            out.insert(f, RecordAccess::Field(*rs, f).toString());
        return out;
    }
};

TEST_F(FrmJyokyoTest, OpensInTheGuideStateWithTheListOrderedBySymbol)
{
    // Added as 5, 1, 2 so that the expected order 1, 2, 5 cannot come from the order of storing.
    // Kind 9 has no name, which leaves the third column of its row empty.
    addRegion(5, 50, 3, u"高度商業地域"_s);
    addRegion(1, 10, 1, u"優良住宅地域"_s);
    addRegion(2, 20, 9, u"何か"_s);
    ASSERT_NE(open(), nullptr);

    EXPECT_EQ(screen->windowTitle(), u"近隣地域登録:【"_s + card.path() + u"】"_s);
    EXPECT_EQ(listed(), (QStringList{u"1|10|住宅地域|優良住宅地域"_s, u"2|20||何か"_s, u"5|50|商業地域|高度商業地域"_s}));
    QStringList headers;
    for (int c = 0; c < list()->columnCount(); ++c)
        headers << list()->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{u"近隣地域符号"_s, u"標準地符号"_s, u"地域名"_s, u"用途名"_s}));
    EXPECT_EQ(child<QLabel>(u"PanRightText"_s)->text(),
              u"左の近隣地域の一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押すか\r\n"
              "新しく作成する場合は『新規作成』のﾎﾞﾀﾝを押して下さい。\r\n"_s);
    // isVisible() is true only when the window around the widget is shown as well, so the screen
    // is shown first. isHidden(), used for the other panels, does not depend on that.
    showAsScreen(*screen);
    ASSERT_TRUE(child<QLabel>(u"PanRightText"_s)->isVisible());
    EXPECT_EQ(caption_check::unknownButtonNames(*screen), QStringList()) << "the guide names the buttons there are";
    EXPECT_TRUE(child<QWidget>(u"PanRightBody"_s)->isHidden());
    EXPECT_FALSE(child<QPushButton>(u"CsCmdOpen"_s)->isEnabled());
    EXPECT_TRUE(child<QPushButton>(u"CsCmdImport"_s)->isHidden());
    EXPECT_EQ(screen->OpenTag(), QString());

    struct ToolState {
        const char* id;
        bool visible, enabled;
    };
    for (const ToolState& t : {ToolState{"ID_FILE_HOME", true, true}, {"ID_FILE_SAVE", true, true},
                               {"ID_FILE_PREVIEW", true, false}, {"ID_FILE_PRINT", true, false},
                               {"ID_FILE_COMPACT", true, false}, {"ID_FILE_EXIT", false, true},
                               {"ID_EDIT_CUT", true, true}, {"ID_EDIT_RENAME", true, true}}) {
        auto* action = child<QAction>(QString::fromLatin1(t.id));
        EXPECT_EQ(action->isVisible(), t.visible) << t.id;
        // The enabled state is compared for visible tools only; the entry for ID_FILE_EXIT, which
        // is hidden, plays no part.
        if (t.visible) {
            EXPECT_EQ(action->isEnabled(), t.enabled) << t.id;
        }
    }
    // Without the option print formats the land-category column is hidden.
    EXPECT_TRUE(screen->Spread().CellHidden(8, -4));

    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    // Two ids are sent but one box is expected: ID_EDIT passes silently, and ID_DATA_IO is
    // reported as not existing.
    screen->TBar_ToolClick(u"ID_EDIT"_s);
    screen->TBar_ToolClick(u"ID_DATA_IO"_s);
    ASSERT_EQ(boxTexts(boxes), QStringList{u"[ ID_DATA_IO ] が存在しません！"_s});
    EXPECT_EQ(boxes.shown().first().icon, MessageIcon::Critical);
}

TEST_F(FrmJyokyoTest, NewProposesTheNextSymbolAndOpensTheNewNeighbourhood)
{
    // The proposal is the highest symbol plus one, not the first gap: 1, 2 and 5 give 6 although 3
    // is free, and an empty card gives 1. A free lower symbol can still be typed, as the third
    // case does.
    struct Case {
        QList<qint32> existing;
        QList<qint32> typed; // empty: cancel
        qint32 proposal;
        QStringList messages;
        qint32 stored; // 0: nothing stored
    };
    const Case cases[] = {
        {{}, {1}, 1, {}, 1},
        {{1, 2, 5}, {6}, 6, {}, 6},
        {{1, 2, 5}, {2, 3}, 6, {kSymbolUsed}, 3},
        {{1, 2, 5}, {}, 6, {}, 0},
    };
    for (const Case& c : cases) {
        // Gives each case its own number: 1 for the empty card, then 31, 32 and 30 for three
        // stored symbols with one, two and no typed ones.
        SCOPED_TRACE(c.existing.size() * 10 + c.typed.size());
        reset();
        for (qint32 f : c.existing)
            addRegion(f, f * 10, 1, u"標準住宅地域"_s);
        ASSERT_NE(open(), nullptr);
        ScriptedMessages boxes;
        for (qsizetype i = 0; i < c.messages.size(); ++i)
            boxes.answer(MessageAnswer::Ok);
        auto proposal = answerSymbol(c.typed);
        screen->CsCmdNew_Click();
        EXPECT_EQ(*proposal, c.proposal);
        EXPECT_EQ(boxTexts(boxes), c.messages);
        EXPECT_EQ(countRows(*db(), u"T_JYOKYO"_s), c.existing.size() + (c.stored ? 1 : 0));
        if (!c.stored) {
            EXPECT_EQ(screen->OpenTag(), QString());
            continue;
        }
        // OpenTag() holds the F_CODE of the open neighbourhood as text and is empty when none is
        // open.
        const qint32 code = screen->OpenTag().toInt();
        EXPECT_EQ(row(u"T_JYOKYO"_s, code, {u"F_FUGOU"_s, u"F_CHIIKI_KBN"_s, u"F_YOUTO_NAME"_s, u"F_HYOJUN_FUGOU"_s}),
                  (QMap<QString, QString>{{u"F_FUGOU"_s, QString::number(c.stored)}, {u"F_CHIIKI_KBN"_s, u"0"_s},
                                          {u"F_YOUTO_NAME"_s, QString()}, {u"F_HYOJUN_FUGOU"_s, u"0"_s}}));
        // The new neighbourhood is appended to the list, not sorted in: in the third case symbol 3
        // stands after 5. Its kind and standard-land symbol are stored as 0 but appear as empty
        // columns.
        EXPECT_EQ(listed().last(), QString::number(c.stored) + u"|||"_s);
        EXPECT_TRUE(list()->topLevelItem(list()->topLevelItemCount() - 1)->isSelected());
        EXPECT_EQ(guide(), u"近隣地域："_s + QString::number(c.stored));
        EXPECT_TRUE(child<QWidget>(u"PanRightBody"_s)->isVisibleTo(screen));
        EXPECT_EQ(child<QComboBox>(u"CboChiikiKbn"_s)->currentIndex(), -1);
    }
}

TEST_F(FrmJyokyoTest, AnOpenNeighbourhoodThatFailsItsCheckCannotBeLeft)
{
    const qint32 a = addRegion(1, 10, 1, u"優良住宅地域"_s);
    addRegion(2, 20, 1, u"標準住宅地域"_s);
    struct Case {
        const char* name;
        std::function<void(FrmJyokyoTest&)> edit;
        QString message;
        // Left empty where the focus is not compared.
        QString focus;
    };
    const Case cases[] = {
        {"no kind", [](FrmJyokyoTest& t) { t.child<QComboBox>(u"CboChiikiKbn"_s)->setCurrentIndex(-1); }, kMissingKind,
         u"CboChiikiKbn"_s},
        {"kind changed, no use", [](FrmJyokyoTest& t) { t.choose(u"CboChiikiKbn"_s, u"商業地域"_s); }, kMissingUse,
         u"CboYoutoName"_s},
        {"no standard-land symbol", [](FrmJyokyoTest& t) { t.child<NumberInput>(u"ImNum(0)"_s)->setValue(Variant()); },
         kMissingHyojun, u"ImNum(0)"_s},
        {"symbol of another", [](FrmJyokyoTest& t) { t.child<NumberInput>(u"ImNum(0)"_s)->setValue(20); }, kHyojunTaken,
         QString()},
    };
    // Each way of leaving the record, each refused with the message of the check.
    const std::function<void(FrmJyokyoTest&)> leave[] = {
        [](FrmJyokyoTest& t) { t.openAt(1); },
        [](FrmJyokyoTest& t) { t.screen->CsCmdNew_Click(); },
        [](FrmJyokyoTest& t) { t.screen->TBar_ToolClick(u"ID_EDIT_RENAME"_s); },
        [](FrmJyokyoTest& t) { t.screen->TBar_ToolClick(u"ID_FILE_HOME"_s); },
    };
    ASSERT_NE(open(), nullptr);
    // Qt gives a widget the keyboard focus only in the active window, and the cases below compare
    // the focus.
    screen->activateWindow();
    for (const Case& c : cases) {
        // Four faults and four ways of leaving make sixteen rounds on one screen. Each round opens
        // the first neighbourhood again, which itself leaves the record repaired at the end of the
        // round before, so an incomplete repair would fail the next round.
        for (int way = 0; way < 4; ++way) {
            SCOPED_TRACE(std::string(c.name) + " way " + std::to_string(way));
            openAt(0);
            ASSERT_EQ(screen->OpenTag(), QString::number(a));
            c.edit(*this);
            // Made new for each round and after openAt(), so the one expected text belongs to this
            // attempt to leave.
            ScriptedMessages boxes;
            boxes.answer(MessageAnswer::Ok);
            leave[way](*this);
            ASSERT_EQ(boxTexts(boxes), QStringList{c.message});
            EXPECT_EQ(boxes.shown().first().icon, MessageIcon::Warning);
            EXPECT_EQ(screen->OpenTag(), QString::number(a));
            EXPECT_TRUE(MduMain::IsFormLoaded(screen));
            if (!c.focus.isEmpty()) {
                EXPECT_TRUE(hasFocus(child<QWidget>(c.focus)));
            }
            // Put right so that the next case can leave.
            choose(u"CboChiikiKbn"_s, u"住宅地域"_s);
            // Choosing the kind clears the use, so the use can only be put right after it.
            choose(u"CboYoutoName"_s, u"優良住宅地域"_s);
            child<NumberInput>(u"ImNum(0)"_s)->setValue(10);
        }
    }
    // No command follows the repair of the last round, in which 20 was typed. Had the refused
    // leaving stored it, 20 would still be here.
    EXPECT_EQ(row(u"T_JYOKYO"_s, a, {u"F_HYOJUN_FUGOU"_s}).value(u"F_HYOJUN_FUGOU"_s), u"10"_s);
}

// A stored kind the list has no entry for is named as the neighbourhood opens, with its use; the
// neighbourhood can be left and saved with other edits, its kind and use kept as stored, until a
// kind is chosen.
TEST_F(FrmJyokyoTest, AStoredKindWithoutAnEntryIsNamedAndKeptUntilOneIsChosen)
{
    const qint32 a = addRegion(1, 10, 1, u"優良住宅地域"_s);
    addRegion(2, 20, 1, u"標準住宅地域"_s);
    // stored is put into the SQL as a literal: the quotes make 'abc' a text, while 99 goes in as a
    // number. The quotes are removed again before the value read back is compared.
    const struct {
        const char* stored;
        const char16_t* named;
    } cases[] = {{"'abc'", u"地域名（abc：数値ではありません。地域名を選ぶまで保存されている値のまま残します）"},
                 {"99", u"地域名（99：該当する地域名がありません。地域名を選ぶまで保存されている値のまま残します）"}};
    ASSERT_NE(open(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written straight to the table while the first neighbourhood is not open: none is open in
        // the first round, and the second one is in the next. A later save of an open card can
        // therefore not overwrite it.
        db()->execute(u"UPDATE T_JYOKYO SET F_CHIIKI_KBN = %1 WHERE F_CODE = ?"_s.arg(QLatin1String(c.stored)), {a});
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        openAt(0);
        EXPECT_EQ(boxTexts(boxes), QStringList{u"次の値は表示できないため、空欄にしました。\r\n\r\n"_s + QString::fromUtf16(c.named)
                                               + u"\r\n用途名（優良住宅地域：地域名が読めないため選べません。地域名を選ぶまで保存されている値のまま残します）"_s});
        EXPECT_EQ(child<QComboBox>(u"CboChiikiKbn"_s)->currentIndex(), -1);
        checkCaptions(*screen, u"jyokyo-kind-kept"_s);
        // left for the other neighbourhood with an edit: saved, the kind and use as stored
        child<TextInput>(u"ImTxt(3)"_s)->setText(u"山田"_s);
        openAt(1);
        EXPECT_EQ(screen->OpenTag(), QString::number(a + 1)) << "left without a question";
        const auto stored = row(u"T_JYOKYO"_s, a, {u"F_CHIIKI_KBN"_s, u"F_YOUTO_NAME"_s, u"F_HYOJUN_SHOYU"_s});
        EXPECT_EQ(stored.value(u"F_CHIIKI_KBN"_s), QString::fromLatin1(c.stored).remove(u'\''));
        EXPECT_EQ(stored.value(u"F_YOUTO_NAME"_s), u"優良住宅地域"_s);
        EXPECT_EQ(stored.value(u"F_HYOJUN_SHOYU"_s), u"山田"_s);
    }
    // a kind chosen is checked and saved as any other
    ScriptedMessages boxes;
    // The last round left 99 stored, so opening names it once more and takes this answer. The
    // second answer is for the refusal, as choosing a kind ends the exemption and makes a use
    // necessary.
    boxes.answer(MessageAnswer::Ok);
    openAt(0);
    choose(u"CboChiikiKbn"_s, u"商業地域"_s);
    boxes.answer(MessageAnswer::Ok);
    openAt(1);
    EXPECT_EQ(boxTexts(boxes).last(), kMissingUse);
    choose(u"CboYoutoName"_s, u"高度商業地域"_s);
    openAt(1);
    EXPECT_EQ(row(u"T_JYOKYO"_s, a, {u"F_CHIIKI_KBN"_s}).value(u"F_CHIIKI_KBN"_s), u"3"_s);
}

TEST_F(FrmJyokyoTest, SavingWritesTheCardAndCarriesTheOtherColumnsThrough)
{
    // F_RUIKEI gets a text its list does not offer and is expected to be stored empty after the
    // save. F_HYOJUN_HIJUN_NAME and F_TJIREI_01_NO1 are not touched by any step below and must
    // come back unchanged.
    const qint32 a = addRegion(1, 10, 1, u"優良住宅地域"_s,
                               {{"F_RUIKEI", u"その他"_s}, {"F_HYOJUN_HIJUN_NAME", u"表A"_s},
                                {"F_TJIREI_01_NO1", u"T1"_s}, {"F_KOTEI", 1000}});
    // A row below the neighbourhood, counted after the save: saving has to rewrite the record
    // without taking away what hangs under it.
    addRow(*db(), u"T_JYOKYO_HYOJUN"_s, {{"F_CODE", 1}, {"F_PARENT_CODE", a}, {"F_JYOKEN_NAME", u"街路条件"_s}});
    ASSERT_NE(open(), nullptr);
    openAt(0);
    // A land condition outside the list shows no selection.
    EXPECT_EQ(child<QComboBox>(u"Cbo(4)"_s)->currentIndex(), -1);
    EXPECT_EQ(child<NumberInput>(u"ImNum(5)"_s)->value().toLong(), 1000);

    choose(u"CboChiikiKbn"_s, u"工業地域"_s);
    // The new kind brings its own two uses and clears the chosen one. Saving at this point would
    // be refused for the missing use.
    EXPECT_EQ(child<QComboBox>(u"CboYoutoName"_s)->count(), 2);
    EXPECT_EQ(child<QComboBox>(u"CboYoutoName"_s)->currentIndex(), -1);
    choose(u"CboYoutoName"_s, u"中小工場地域"_s);
    child<NumberInput>(u"ImNum(0)"_s)->setValue(11);
    // The apostrophe would end a text literal if the value were pasted into the SQL, so this also
    // tests how the text reaches the database.
    child<TextInput>(u"ImTxt(2)"_s)->setText(u"所在'1"_s);
    child<TextInput>(u"ImTxt(3)"_s)->setText(u"山田"_s);
    child<TextInput>(u"ImTxt(7)"_s)->setText(u"東京"_s);
    child<NumberInput>(u"ImNum(6)"_s)->setValue(2500);
    screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);

    EXPECT_EQ(row(u"T_JYOKYO"_s, a,
                  {u"F_CHIIKI_KBN"_s, u"F_YOUTO_NAME"_s, u"F_HYOJUN_FUGOU"_s, u"F_HYOJUN_SHOZAI"_s, u"F_HYOJUN_SHOYU"_s,
                   u"F_HYOJUN_SHOYU_ADDR"_s, u"F_RUIKEI"_s, u"F_KOTEI"_s, u"F_SOZOKU"_s, u"F_HYOJUN_HIJUN_NAME"_s,
                   u"F_TJIREI_01_NO1"_s, u"F_FUGOU"_s}),
              (QMap<QString, QString>{{u"F_CHIIKI_KBN"_s, u"4"_s},
                                      {u"F_YOUTO_NAME"_s, u"中小工場地域"_s},
                                      {u"F_HYOJUN_FUGOU"_s, u"11"_s},
                                      {u"F_HYOJUN_SHOZAI"_s, u"所在'1"_s},
                                      {u"F_HYOJUN_SHOYU"_s, u"山田"_s},
                                      {u"F_HYOJUN_SHOYU_ADDR"_s, u"東京"_s},
                                      {u"F_RUIKEI"_s, QString()},
                                      {u"F_KOTEI"_s, u"1000"_s},
                                      {u"F_SOZOKU"_s, u"2500"_s},
                                      {u"F_HYOJUN_HIJUN_NAME"_s, u"表A"_s},
                                      {u"F_TJIREI_01_NO1"_s, u"T1"_s},
                                      {u"F_FUGOU"_s, u"1"_s}}));
    EXPECT_EQ(countRows(*db(), u"T_JYOKYO_HYOJUN"_s), 1);
    // The list shows what was saved.
    EXPECT_EQ(listed(), QStringList{u"1|11|工業地域|中小工場地域"_s});
}

TEST_F(FrmJyokyoTest, OpeningANeighbourhoodDeletedMeanwhileWarns)
{
    addRegion(1, 10, 1, u"優良住宅地域"_s);
    const qint32 b = addRegion(2, 20, 1, u"優良住宅地域"_s);
    ASSERT_NE(open(), nullptr);
    openAt(0);
    const QString before = screen->OpenTag();
    // Deleted behind the screen's back: the list still has the item, so position 1 can be opened
    // and the loss shows only when the record is read.
    db()->execute(u"DELETE FROM T_JYOKYO WHERE F_CODE = ?"_s, {Variant(b)});
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    openAt(1);
    EXPECT_EQ(boxTexts(boxes), QStringList{u"読み込もうとした近隣地域は\r\n移動または削除されているため存在しません。"_s});
    // The neighbourhood opened before stays open when the wanted one cannot be read.
    EXPECT_EQ(screen->OpenTag(), before);
}

TEST_F(FrmJyokyoTest, RenameChangesTheSymbolOfTheFirstSelected)
{
    const qint32 a = addRegion(1, 10, 1, u"優良住宅地域"_s);
    const qint32 b = addRegion(2, 20, 1, u"優良住宅地域"_s);
    addRegion(3, 30, 1, u"優良住宅地域"_s);
    ASSERT_NE(open(), nullptr);
    openAt(0);

    ScriptedMessages boxes;
    // One answer serves the whole test. The count of 1 at the end shows that the later renames
    // raised no box.
    boxes.answer(MessageAnswer::Ok);
    // Another one: the open one's guide stays.
    select({1, 2});
    // Positions 1 and 2 are selected, and the first of them, symbol 2, is the one renamed; the
    // dialog proposes its present symbol. 3 belongs to the third neighbourhood and is refused,
    // then 7 is taken.
    auto proposal = answerSymbol({3, 7});
    screen->TBar_ToolClick(u"ID_EDIT_RENAME"_s);
    EXPECT_EQ(*proposal, 2);
    EXPECT_EQ(boxTexts(boxes), QStringList{kSymbolUsed});
    EXPECT_EQ(row(u"T_JYOKYO"_s, b, {u"F_FUGOU"_s}).value(u"F_FUGOU"_s), u"7"_s);
    EXPECT_EQ(list()->topLevelItem(1)->text(0), u"7"_s);
    // The selection shrinks to the renamed row, so position 2 is no longer selected.
    EXPECT_EQ(list()->selectedItems(), QList<QTreeWidgetItem*>{list()->topLevelItem(1)});
    EXPECT_EQ(guide(), u"近隣地域：1"_s);

    // The open one, keeping its own symbol allowed: the guide follows.
    select({0});
    // 1 is the symbol this neighbourhood already has. It is accepted at once and closes the
    // dialog, so 9 is never tried and the guide still reads 1.
    answerSymbol({1, 9});
    screen->TBar_ToolClick(u"ID_EDIT_RENAME"_s);
    EXPECT_EQ(guide(), u"近隣地域：1"_s);
    select({0});
    answerSymbol({9});
    screen->TBar_ToolClick(u"ID_EDIT_RENAME"_s);
    EXPECT_EQ(row(u"T_JYOKYO"_s, a, {u"F_FUGOU"_s}).value(u"F_FUGOU"_s), u"9"_s);
    EXPECT_EQ(guide(), u"近隣地域：9"_s);
    EXPECT_EQ(boxTexts(boxes).size(), 1);
}

TEST_F(FrmJyokyoTest, DeleteRemovesTheSelectedNeighbourhoodsWithEverythingUnderThem)
{
    struct Case {
        const char* name;
        std::initializer_list<int> selected;
        // The fault stops a deletion that would leave the open neighbourhood in place, but not one
        // that takes it along, since then there is nothing left to save.
        bool openFails; // the open neighbourhood (position 0) fails its check
        // Empty where the question is never reached.
        std::optional<MessageAnswer> answer;
        QStringList messages;
        // Serves for every table counted below, because each neighbourhood gets exactly one row in
        // each of them.
        qint32 left;
    };
    // the question names what goes with the neighbourhoods, kind by kind
    const QString question2 = u"選択された2件の近隣地域の符号を削除します。\r\nあわせて次のデータも削除されます。\r\n"
                              u"　対象地：2件\r\n　類似地域：2件\r\n　要因の行：2件\r\nよろしいですか？"_s;
    const Case cases[] = {
        {"nothing selected", {}, false, {}, {u"削除対象が選択されてません。"_s}, 3},
        {"answered No", {1, 2}, false, MessageAnswer::No, {question2}, 3},
        {"open one fails its check", {1, 2}, true, {}, {kMissingUse}, 3},
        {"the open one among them", {0, 2}, true, MessageAnswer::Yes, {question2, u"2件のﾃﾞｰﾀを削除しました。"_s}, 1},
        {"two others", {1, 2}, false, MessageAnswer::Yes, {question2, u"2件のﾃﾞｰﾀを削除しました。"_s}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        qint32 codes[3];
        for (int i = 0; i < 3; ++i) {
            codes[i] = addRegion(i + 1, (i + 1) * 10, 1, u"優良住宅地域"_s);
            const qint32 land = addLand(codes[i], 1, u"L"_s);
            // Hangs on the land, not on the neighbourhood, so the deletion has to reach it one
            // level further down.
            addRow(*db(), u"T_TAISHO_HYOJUN"_s, {{"F_CODE", i + 1}, {"F_PARENT_CODE", land}});
            CaseDb::addSimilar(*db(), codes[i], u"R"_s, 1);
            addRow(*db(), u"T_JYOKYO_CHIIKI"_s, {{"F_CODE", i + 1}, {"F_PARENT_CODE", codes[i]}});
        }
        ASSERT_NE(open(), nullptr);
        openAt(0);
        if (c.openFails)
            choose(u"CboChiikiKbn"_s, u"商業地域"_s);
        ScriptedMessages boxes;
        if (c.answer)
            boxes.answer(*c.answer);
        // Answers are used in the order queued. Where the question is asked it is the first
        // message and already has its answer, so the OKs start at the second; otherwise they start
        // at the first.
        for (qsizetype i = c.answer ? 1 : 0; i < c.messages.size(); ++i)
            boxes.answer(MessageAnswer::Ok);
        // Opening left position 0 selected. The rows to delete are selected afterwards and replace
        // it.
        select(c.selected);
        screen->TBar_ToolClick(u"ID_EDIT_CUT"_s);
        EXPECT_EQ(boxTexts(boxes), c.messages);
        EXPECT_EQ(countRows(*db(), u"T_JYOKYO"_s), c.left);
        EXPECT_EQ(list()->topLevelItemCount(), c.left);
        for (const char* table : {"T_TAISHO", "T_RUIJI"})
            EXPECT_EQ(countRows(*db(), QString::fromLatin1(table)), c.left) << table;
        for (const char* table : {"T_TAISHO_HYOJUN", "T_JYOKYO_CHIIKI"})
            EXPECT_EQ(countRows(*db(), QString::fromLatin1(table)), c.left) << table;
        // One is left only where the deletion went through. The card is then closed even when the
        // open neighbourhood was not among those deleted, as in the last case; after a refusal or
        // a No it stays open.
        if (c.left == 1) {
            EXPECT_EQ(screen->OpenTag(), QString());
            EXPECT_TRUE(child<QWidget>(u"PanRightBody"_s)->isHidden());
        } else {
            EXPECT_EQ(screen->OpenTag(), QString::number(codes[0]));
        }
    }
}

TEST_F(FrmJyokyoTest, SelectionCommands)
{
    for (int i = 1; i <= 3; ++i)
        addRegion(i, i * 10, 1, u"優良住宅地域"_s);
    ASSERT_NE(open(), nullptr);
    const auto selected = [this] {
        QList<bool> s;
        for (int i = 0; i < 3; ++i)
            s << list()->topLevelItem(i)->isSelected();
        return s;
    };
    select({1});
    // Turns the selection round: with only position 1 selected, 0 and 2 become selected. The next
    // two tools select everything and nothing, and the Open button has to follow each time.
    screen->TBar_ToolClick(u"ID_EDIT_SELECTAS"_s);
    EXPECT_EQ(selected(), (QList<bool>{true, false, true}));
    screen->TBar_ToolClick(u"ID_EDIT_SELECT"_s);
    EXPECT_EQ(selected(), (QList<bool>{true, true, true}));
    EXPECT_TRUE(child<QPushButton>(u"CsCmdOpen"_s)->isEnabled());
    screen->TBar_ToolClick(u"ID_EDIT_SELECTCLA"_s);
    EXPECT_EQ(selected(), (QList<bool>{false, false, false}));
    EXPECT_FALSE(child<QPushButton>(u"CsCmdOpen"_s)->isEnabled());
    // With several selected, Open takes the last in list order.
    select({0, 2});
    screen->CsCmdOpen_Click();
    EXPECT_EQ(guide(), u"近隣地域：3"_s);
}

TEST_F(FrmJyokyoTest, SubjectLandsAreLoadedInRowOrderAndSavedByTheirRowNumbers)
{
    // Set before the screen is opened, because without this option the land-category column,
    // number 8, is hidden.
    db()->execute(u"UPDATE T_TITLE SET F_OPTION_PRINT01 = 1"_s);
    const qint32 a = addRegion(1, 10, 1, u"優良住宅地域"_s);
    // The land with row number 5 is stored before the one with 2, so the grid order S1, S2 can
    // only come from F_GYO. The gap between the numbers is not shown: the lands stand in grid rows
    // 1 and 2.
    const qint32 second = addLand(a, 5, u"S2"_s, {{"F_CHIMOKU", u"宅地"_s}, {"F_BIKOU", u"備考"_s}, {"F_SHISAN_KAKAKU", 1234}});
    const qint32 first = addLand(a, 2, u"S1"_s, {{"F_RUIKEI", u"借地"_s}, {"F_CHISEKI", 12.34}});
    ASSERT_NE(open(), nullptr);
    openAt(0);
    ClaSpread& spd = screen->Spread();
    EXPECT_FALSE(spd.CellHidden(8, -4));
    ASSERT_EQ(spd.Spd->maxRows(), 2);
    // Column 1 carries the land's F_CODE and is empty in a row that has not been stored. It ties a
    // grid row to its record wherever the row stands.
    EXPECT_EQ(spd.CellValue(1, 1).toLong(), first);
    EXPECT_EQ(spd.CellValue(4, 1).toString(), u"S1"_s);
    EXPECT_EQ(spd.CellValue(7, 1).toString(), u"借地"_s);
    EXPECT_DOUBLE_EQ(spd.CellValue(6, 1).toDouble(), 12.34);
    EXPECT_EQ(spd.CellValue(8, 2).toString(), u"宅地"_s);
    EXPECT_EQ(spd.CellCboData(7, 2), u" \t更地\t建付地\t借地\t底地"_s);
    showAsScreen(*screen);
    checkCaptions(*screen, u"FrmJyokyo"_s);

    // Rows 3 (without a symbol) and 4 added; the first row's symbol erased.
    screen->CsCmd_Click(0);
    screen->CsCmd_Click(0);
    ASSERT_EQ(spd.Spd->maxRows(), 4);
    EXPECT_EQ(spd.CellCboData(7, 4), MduValmora::LandCondList());
    spd.CellValue(4, 1, QString());
    // Trailing spaces are cut from typed texts when they are stored, so "N1  " becomes "N1". The
    // single space in column 7 is kept, being an entry of the land-condition list.
    spd.CellValue(4, 4, u"N1  "_s);
    spd.CellValue(5, 4, u"所在  "_s);
    spd.CellValue(7, 4, u" "_s);
    spd.CellValue(8, 4, u"山林"_s);
    spd.CellValue(9, 4, 100000);
    spd.CellValue(11, 4, u"所有者 "_s);
    spd.CellValue(4, 2, u"S2b"_s);
    ASSERT_TRUE(screen->SaveCurrent());

    // Saving writes the new code back into column 1 of the added row. Row 3 has no symbol, is not
    // stored and so gets no code; two stored lands and one new one make three.
    const qint32 added = spd.CellValue(1, 4).toLong();
    EXPECT_GT(added, 0);
    EXPECT_EQ(spd.CellValue(1, 3).toString(), QString());
    EXPECT_EQ(countRows(*db(), u"T_TAISHO"_s), 3);
    const QStringList fields{u"F_JYOKYO_CODE"_s, u"F_GYO"_s,  u"F_FUGOU"_s, u"F_SHOZAI"_s, u"F_RUIKEI"_s,
                             u"F_CHIMOKU"_s,     u"F_KOTEI"_s, u"F_SOURO"_s, u"F_CHISEKI"_s, u"F_SHOYU"_s};
    // F_GYO is the grid row itself, here 4, not a count of the rows stored, so a skipped row
    // leaves a gap. Number columns that were not filled in are stored as 0.
    EXPECT_EQ(row(u"T_TAISHO"_s, added, fields),
              (QMap<QString, QString>{{u"F_JYOKYO_CODE"_s, QString::number(a)}, {u"F_GYO"_s, u"4"_s},
                                      {u"F_FUGOU"_s, u"N1"_s}, {u"F_SHOZAI"_s, u"所在"_s}, {u"F_RUIKEI"_s, u" "_s},
                                      {u"F_CHIMOKU"_s, u"山林"_s}, {u"F_KOTEI"_s, u"100000"_s}, {u"F_SOURO"_s, u"0"_s},
                                      {u"F_CHISEKI"_s, u"0"_s}, {u"F_SHOYU"_s, u"所有者"_s}}));
    // The row without a symbol keeps what is stored, row number included.
    EXPECT_EQ(row(u"T_TAISHO"_s, first, {u"F_GYO"_s, u"F_FUGOU"_s}),
              (QMap<QString, QString>{{u"F_GYO"_s, u"2"_s}, {u"F_FUGOU"_s, u"S1"_s}}));
    // A rewritten row keeps the columns the grid does not show.
    EXPECT_EQ(row(u"T_TAISHO"_s, second, {u"F_GYO"_s, u"F_FUGOU"_s, u"F_BIKOU"_s, u"F_SHISAN_KAKAKU"_s}),
              (QMap<QString, QString>{{u"F_GYO"_s, u"2"_s}, {u"F_FUGOU"_s, u"S2b"_s}, {u"F_BIKOU"_s, u"備考"_s},
                                      {u"F_SHISAN_KAKAKU"_s, u"1234"_s}}));
}

TEST_F(FrmJyokyoTest, SubjectLandTextsAreStoredAsTyped)
{
    addRegion(1, 10, 1, u"優良住宅地域"_s);
    ASSERT_NE(open(), nullptr);
    openAt(0);
    // Each pair names a grid column and the field its text is stored in.
    expectTypedAsTyped(u"T_TAISHO"_s, {{4, "F_FUGOU"}, {5, "F_SHOZAI"}, {11, "F_SHOYU"}});
}

// A symbol composed through the input method is kept as composed, katakana as well as letters.
TEST_F(FrmJyokyoTest, SubjectLandSymbolsComposedInKanaAreKept)
{
    addRegion(1, 10, 1, u"優良住宅地域"_s);
    ASSERT_NE(open(), nullptr);
    openAt(0);
    screen->CsCmd_Click(0);
    // Read after the row has been added, because a new row goes to the end. The local name hides
    // the fixture's row(), which is why the record is read with its own query below.
    const int row = grid().maxRows();
    composeInto(4, row, u"ア"_s);
    ASSERT_TRUE(screen->SaveCurrent());
    // The code is in column 1 only once SaveCurrent() has stored the row.
    auto rs = db()->openSnapshot(u"SELECT F_FUGOU FROM T_TAISHO WHERE F_CODE = ?"_s, {screen->Spread().CellValue(1, row)});
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(RecordAccess::Field(*rs, u"F_FUGOU"_s).toString(), u"ア"_s);
}

TEST_F(FrmJyokyoTest, SubjectLandRowsMoveAndTheNewOrderIsSaved)
{
    const qint32 a = addRegion(1, 10, 1, u"優良住宅地域"_s);
    const qint32 l1 = addLand(a, 1, u"A"_s);
    // The price gives the row something besides its symbol, to show that a move takes the whole
    // record along.
    const qint32 l2 = addLand(a, 2, u"B"_s, {{"F_KOTEI", 500}});
    ASSERT_NE(open(), nullptr);
    openAt(0);
    ClaSpread& spd = screen->Spread();
    const auto symbols = [&spd] { return QStringList{spd.CellValue(4, 1).toString(), spd.CellValue(4, 2).toString()}; };

    // The steps build on one another. Button 2 moves the active row up and button 3 down; at
    // either end nothing changes. Moving row 2 up gives B, A and makes row 1 active, so the active
    // cell follows the moved row and keeps its column.
    struct Step {
        int row, button;
        QStringList after;
        int activeRow;
    };
    const Step steps[] = {
        {1, 2, {u"A"_s, u"B"_s}, 1}, // up on the first row
        {2, 3, {u"A"_s, u"B"_s}, 2}, // down on the last row
        {2, 2, {u"B"_s, u"A"_s}, 1},
    };
    for (const Step& s : steps) {
        spd.MoveActiveCell(5, s.row);
        screen->CsCmd_Click(s.button);
        EXPECT_EQ(symbols(), s.after);
        EXPECT_EQ(spd.Spd->activeRow(), s.activeRow);
        EXPECT_EQ(spd.Spd->activeCol(), 5);
    }
    // The code has moved with its row. Saving can therefore give B number 1 and A number 2 in
    // their existing records.
    EXPECT_EQ(spd.CellValue(1, 1).toLong(), l2);
    ASSERT_TRUE(screen->SaveCurrent());
    EXPECT_EQ(row(u"T_TAISHO"_s, l2, {u"F_GYO"_s, u"F_KOTEI"_s}),
              (QMap<QString, QString>{{u"F_GYO"_s, u"1"_s}, {u"F_KOTEI"_s, u"500"_s}}));
    EXPECT_EQ(row(u"T_TAISHO"_s, l1, {u"F_GYO"_s}).value(u"F_GYO"_s), u"2"_s);
}

TEST_F(FrmJyokyoTest, CheckedSubjectLandsAreDeletedAtOnce)
{
    const qint32 a = addRegion(1, 10, 1, u"優良住宅地域"_s);
    const qint32 l1 = addLand(a, 1, u"A"_s);
    const qint32 l2 = addLand(a, 2, u"B"_s);
    const qint32 l3 = addLand(a, 3, u"C"_s);
    addRow(*db(), u"T_TAISHO_HYOJUN"_s, {{"F_CODE", 1}, {"F_PARENT_CODE", l1}});
    addRow(*db(), u"T_TAISHO_HYOJUN"_s, {{"F_CODE", 2}, {"F_PARENT_CODE", l2}});
    ASSERT_NE(open(), nullptr);
    openAt(0);
    ClaSpread& spd = screen->Spread();
    // Checked later together with a stored row, to show that a row with no record can be deleted
    // in the same step.
    screen->CsCmd_Click(0); // row 4, not stored

    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    screen->CsCmd_Click(1);
    EXPECT_EQ(boxTexts(boxes), QStringList{u"削除対象の行の印にﾁｪｯｸを入れてください。"_s});

    for (int r : {1, 4})
        spd.CellValue(3, r, true);
    // Typed but not saved. Deleting other rows must neither lose this text in the grid nor write
    // it to the table.
    spd.CellValue(4, 2, u"B edited"_s);
    boxes.answer(MessageAnswer::No);
    screen->CsCmd_Click(1);
    // Both checked rows are counted, although only row 1 has a record. No is the default button,
    // so pressing Enter by mistake deletes nothing.
    EXPECT_EQ(boxTexts(boxes).last(), u"2件のﾃﾞｰﾀを削除します。よろしいですか？"_s);
    EXPECT_EQ(boxes.shown().last().defaultButton, MessageAnswer::No);
    EXPECT_EQ(spd.Spd->maxRows(), 4);
    EXPECT_EQ(countRows(*db(), u"T_TAISHO"_s), 3);

    boxes.answer(MessageAnswer::Yes);
    screen->CsCmd_Click(1);
    // Rows 1 and 4 are gone, and the former rows 2 and 3 have moved up to 1 and 2.
    EXPECT_EQ(spd.Spd->maxRows(), 2);
    EXPECT_EQ(spd.CellValue(4, 1).toString(), u"B edited"_s);
    EXPECT_EQ(spd.CellValue(4, 2).toString(), u"C"_s);
    EXPECT_EQ(numbers(*db(), u"SELECT F_CODE FROM T_TAISHO ORDER BY F_CODE"_s), (QList<qint32>{l2, l3}));
    // The row under the deleted land goes with it; the one under the land that stays is kept.
    EXPECT_EQ(numbers(*db(), u"SELECT F_PARENT_CODE FROM T_TAISHO_HYOJUN"_s), QList<qint32>{l2});
    // Unsaved edits of the other rows are still unsaved.
    EXPECT_EQ(row(u"T_TAISHO"_s, l2, {u"F_FUGOU"_s}).value(u"F_FUGOU"_s), u"B"_s);
}

TEST_F(FrmJyokyoTest, ClosingSavesStoresThePaneWidthAndShowsTheOpener)
{
    const qint32 a = addRegion(1, 10, 1, u"優良住宅地域"_s);
    ASSERT_NE(open(), nullptr);
    openAt(0);
    child<TextInput>(u"ImTxt(2)"_s)->setText(u"閉じる前"_s);
    child<QSplitter>(u"Spt"_s)->setSizes({260, 700});
    const QString terrion = card.path() + u"/Terrion.MDB"_s;
    EXPECT_EQ(openConnections(terrion), 1);
    // Turns null by itself when the screen is destroyed, so it can be asked after screen itself
    // may no longer be used.
    QPointer<FrmJyokyo> alive = screen;
    screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    // Qt carries out a deferred delete when control returns to the event loop, which does not
    // happen inside the test. The pending deletes are therefore sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(opener->isVisible());
    // Connections and close counts are read before row() goes to the database again.
    EXPECT_EQ(openConnections(terrion), 0);
    EXPECT_EQ(closeCount(card.path(), u"Terrion.MDB"_s), u"1"_s);
    EXPECT_EQ(closeCount(card.path(), u"Hijun.MDB"_s), u"1"_s);
    EXPECT_EQ(row(u"T_JYOKYO"_s, a, {u"F_HYOJUN_SHOZAI"_s}).value(u"F_HYOJUN_SHOZAI"_s), u"閉じる前"_s);
    const QString stored = IniFile::readString(AppPaths::findFile(program.path(), u"WindowPos.ini"_s), u"FrmJyokyo"_s,
                                               u"SptPanesWidth:Spt:0"_s);
    // The exact width depends on how the layout divides the space, so it is enough that something
    // was stored.
    EXPECT_FALSE(stored.isEmpty());
}

} // namespace

namespace {

// Tab goes through the open neighbourhood's card as laid out: from 標準地符号 to 標準地所在, never
// on to 固定資産評価格 below.
TEST_F(FrmJyokyoTest, TabWalksTheCardInItsLayoutOrder)
{
    addRegion(1, 10, 1, u"標準住宅地域"_s);
    ASSERT_NE(open(), nullptr);
    showAsScreen(*screen);
    // Tab moves the focus only in an active window, so the screen is made active before the walk.
    QApplication::setActiveWindow(screen->window());
    openAt(0);
    TabWalk::expectLayoutOrder(child<QWidget>(u"PanCard"_s));
}

} // namespace

TEST_F(FrmJyokyoTest, EveryNumberBoxAndColumnShowsTheUnitItReadsIn)
{
    ASSERT_NE(open(), nullptr);
    // No neighbourhood is opened, so the boxes are checked as the screen builds them. The count
    // has to be above 0, or a check that found no box at all would pass.
    EXPECT_GT(ShownUnits::checkBoxes(*screen, "FrmJyokyo"), 0);
    const QList<SpreadGrid*> grids = screen->findChildren<SpreadGrid*>();
    // Ends the test here if there is no grid, because front() must not be called on an empty list.
    ASSERT_FALSE(grids.isEmpty());
    for (const SpreadGrid* grid : grids)
        ShownUnits::checkGrid(*grid, "FrmJyokyo");
    // the subject lands' area and prices, as every price box takes a price
    FigureInputs::checkFiguresOfGrid(*grids.front(), "T_TAISHO", "FrmJyokyo",
                                     {{u"買収地積", "F_CHISEKI"}, {u"固定資産価格", "F_KOTEI"}, {u"相続税路線価格", "F_SOURO"}});
}
