// The case-slot screen: the region lists of both kinds, the twelve slots of the open region,
// releasing and assigning through the case-selection dialog, symbols, and what a save writes.
#include "CaptionCheck.h"
#include "records/RecordAccess.h"
#include "foundation/MduValmora.h"
#include "RegionDialogFixture.h"
#include "TabWalk.h"
#include "regions/FrmChoise.h"
#include "regions/FrmHikakuSelect.h"
#include "screens/MduMainForms.h"
#include "ShownUnits.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

namespace {

// The tests compare the box text whole, so the \r\n inside the sentence belongs to the expected
// value. The same holds for the neighbourhood wording below.
const QString kMissingRuiji = u"読み込もうとした類似地域は\r\n移動または削除されているため存在しません。"_s;
const QString kMissingJyokyo = u"読み込もうとした近隣地域は\r\n移動または削除されているため存在しません。"_s;

// Slot keys and symbols: what the screen may write.
const QRegularExpression kWritable(
    u"^F_([TS]JIREI_0\\d_(NO1|NO2|JITEN|FUGOU)|(KOUJI|KIJUN)_(NO1|NO2|NO3|JITEN|FUGOU))$"_s);

// Seeds two neighbourhoods, three similar regions and five cases, then drives the real screen
// through its public handlers and named child widgets. The codes j1 and j2 are taken from the
// inserts, because the lists are sorted by symbol and a list position says nothing about a code.
// The helpers read through screen, so open() has to come before them.
struct FrmChoiseTest : RegionDialogTest {
    TempDir master;
    QWidget* opener = nullptr;
    FrmChoise* screen = nullptr;
    qint32 j1 = 0, j2 = 0, r1 = 0;

    void SetUp() override
    {
        RegionDialogTest::SetUp();
        // The screen is opened from another form, and that form is looked up by name. A plain
        // QWidget registered here plays that part and needs no behaviour of its own.
        MduMain::RegisterForm(u"ProbeChoiseOpener"_s, [] { return new QWidget; });
        CaseDb::loadEras(master.path());
        {
            // The cases live in Hikaku.MDB, the regions that refer to them in Terrion.MDB. The two
            // numbers after the letter are the second and third part of the key. A zero second
            // part is left out on screen, so A, 0, 1 shows as A－1 while P, 5, 7 shows as P－5－7.
            auto hikaku = CaseDb::createHikaku(card.path());
            CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"A"_s, 0, 1, QString(), {{"F_JIREI_KAKAKU", 100000}});
            CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"B"_s, 0, 7, QString(), {{"F_JIREI_KAKAKU", 55000}});
            CaseDb::addCase(*hikaku, CaseDb::Kouji, u"P"_s, 5, 7, u"20240101"_s, {{"F_KOUKI_KAKAKU", 300000.0}});
            CaseDb::addCase(*hikaku, CaseDb::Kijun, u"K"_s, 3, 1, u"20240701"_s, {{"F_KOUKI_KAKAKU", 1234567.0}});
            CaseDb::addCase(*hikaku, CaseDb::Shueki, u"S"_s, 0, 2, QString(), {{"F_JIREI_KAKAKU", -5}});
            hikaku->close();
        }
        // j1 gets symbol 2 and is inserted first, j2 gets symbol 1. In the neighbourhood list j2
        // is therefore row 0 and j1 row 1, which is why most tests open j1 with kind(1) and
        // openAt({1}). The slot prices stored with j1 differ on purpose from those of the cases,
        // for example 98571 against 100000, so that a test can tell which one is shown.
        auto d = CaseDb::createCard(card.path());
        // Inserted out of order: the lists are ordered by symbol.
        j1 = CaseDb::addNeighbourhood(
            *d, 2, 1, u"優良住宅地域"_s,
            {{"F_HYOJUN_FUGOU", 20},
             {"F_TJIREI_01_NO1", u"A"_s}, {"F_TJIREI_01_NO2", 1}, {"F_TJIREI_01_FUGOU", u"A"_s},
             // a case that is no longer in Hikaku.MDB
             {"F_TJIREI_03_NO1", u"Z"_s}, {"F_TJIREI_03_NO2", 9}, {"F_TJIREI_03_FUGOU", u"Z"_s},
             {"F_KOUJI_NO1", u"P"_s}, {"F_KOUJI_NO2", 5}, {"F_KOUJI_NO3", 7}, {"F_KOUJI_JITEN", u"20240101"_s},
             {"F_KOUJI_FUGOU", u"公"_s},
             {"F_SJIREI_02_NO1", u"S"_s}, {"F_SJIREI_02_NO2", 2}, {"F_SJIREI_02_FUGOU", u"収"_s},
             // what the slots carry besides their keys and symbols
             {"F_TJ01_KAKAKU", 98571.0}, {"F_TJ01_SHUSEI_KAKUSA", 5.0}, {"F_TJ01_JITENRITSU", 103.5},
             {"F_TJ03_KAKAKU", 91000.0}, {"F_KOUJI_KAKAKU", 309552.0}, {"F_KOUJI_SHUSEI_KAKUSA", 2.0}});
        j2 = CaseDb::addNeighbourhood(*d, 1, 3, u"高度商業地域"_s, {{"F_HYOJUN_FUGOU", 10}});
        CaseDb::addSimilar(*d, j1, u"b"_s, 1, {{"F_HYOJUN_FUGOU", u"b1"_s}});
        CaseDb::addSimilar(*d, j2, u"a"_s, 2);
        // This similar region shares symbol a with the one under j2 and is inserted after it, so
        // the list has a tie to settle. It also carries the single Kijun slot of the seed data,
        // with a full key of three parts and a date.
        r1 = CaseDb::addSimilar(*d, j1, u"a"_s, 1,
                                {{"F_HYOJUN_FUGOU", u"a1"_s}, {"F_KIJUN_NO1", u"K"_s}, {"F_KIJUN_NO2", 3},
                                 {"F_KIJUN_NO3", 1}, {"F_KIJUN_JITEN", u"20240701"_s}, {"F_KIJUN_FUGOU", u"基"_s}});
        d->close();
    }
    // The tests open Terrion.MDB through db() and never close it by name. Whatever is still listed
    // as open after the base teardown is closed here, so that no connection passes into the next
    // test.
    void TearDown() override
    {
        RegionDialogTest::TearDown();
        for (const dao::DatabasePtr& db : dao::Database::openDatabases())
            db->close();
    }

    dao::DatabasePtr db() const { return dao::Database::open(card.path() + u"/Terrion.MDB"_s); }

    // Every column of a region row as text.
    QMap<QString, QString> row(const QString& table, qint32 code) const
    {
        QMap<QString, QString> out;
        // A table name cannot be bound as a parameter, so it is put into the text, while the code
        // is bound. If the row does not exist the map stays empty, and comparing two such maps
        // would succeed without proving anything.
        auto rs = db()->openSnapshot(u"SELECT * FROM %1 WHERE F_CODE = ?"_s.arg(table), {Variant(code)});
        if (!rs->eof()) {
            for (const QString& f : rs->fieldNames())
                out.insert(f, RecordAccess::Field(*rs, f).debugText());
        }
        return out;
    }
    // Drops the key and symbol columns and leaves the rest for a before and after comparison.
    // F_TJIREI_01_NO1 and F_KOUJI_JITEN go, F_TJ01_KAKAKU and F_KOUJI_KAKAKU stay. The map is
    // taken by value, so the caller's snapshot remains whole for later checks.
    static QMap<QString, QString> notWritable(QMap<QString, QString> columns)
    {
        columns.removeIf([](const auto& it) { return kWritable.match(it.key()).hasMatch(); });
        return columns;
    }

    // Goes through ScreenForm::Open with the form's name, as a caller in the program would, and
    // hands over the card's folder. EXPECT does not stop a test, so the callers wrap the result in
    // ASSERT_NE before they touch the screen.
    FrmChoise* open()
    {
        opener = MduMain::CreateFormByName(u"ProbeChoiseOpener"_s);
        opener->show();
        screen = qobject_cast<FrmChoise*>(ScreenForm::Open(opener, u"FrmChoise"_s, card.path()));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    template <typename T>
    T* child(const QString& name) const
    {
        // The lookup is by object name and type together, so a widget of another class under the
        // same name counts as missing. EXPECT is used because ASSERT cannot stand in a function
        // that returns a value.
        T* widget = screen->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QTreeWidget* list() const { return child<QTreeWidget>(u"Lvw"_s); }
    QStringList listed() const
    {
        // The four columns are joined with a bar, so an empty cell shows as two bars in a row:
        // a||kind|use is a similar region without a standard-site symbol.
        QStringList rows;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            QStringList cols;
            for (int c = 0; c < 4; ++c)
                cols << list()->topLevelItem(i)->text(c);
            rows << cols.join(u'|');
        }
        return rows;
    }
    QStringList headers() const
    {
        QStringList out;
        for (int c = 0; c < list()->columnCount(); ++c)
            out << list()->headerItem()->text(c);
        return out;
    }
    // Index 0 is the similar regions, index 1 the neighbourhoods. Setting an index that is already
    // current emits no change signal, so the handler is called directly. The check that choosing
    // the same kind again reloads nothing depends on that call.
    void kind(int index) const
    {
        auto* combo = child<QComboBox>(u"Cbo"_s);
        combo->setCurrentIndex(index);
        screen->Cbo_Click();
    }
    // The arguments are list positions from 0, not codes. Selecting an item from code is not a
    // click, so the click handler is run by hand before Open, in the order a user would cause
    // them. The old selection is cleared first, or it would take part in what Open picks.
    void openAt(std::initializer_list<int> rows) const
    {
        list()->clearSelection();
        for (int i : rows)
            list()->topLevelItem(i)->setSelected(true);
        screen->Lvw_ItemClick();
        screen->CsCmdOpen_Click();
    }
    // Number | price | symbol of every slot.
    QStringList slotTexts() const
    {
        // An empty slot reads |0| because a null price converts to 0. A blank price and a price of
        // zero look the same here, so a test that has to tell them apart asks the price box for
        // isNull().
        QStringList out;
        for (int s = 0; s < FrmChoise::SlotCount; ++s)
            out << screen->NumberBox(s)->text() + u'|' + QString::number(screen->PriceBox(s)->value().toLong()) + u'|'
                       + screen->SymbolBox(s)->text();
        return out;
    }
    QString guide() const { return child<QLabel>(u"PanGuide"_s)->text(); }

    // Presses 選択(&S)... and lets the user act inside the real dialog.
    void connectWith(const std::function<void(FrmHikakuSelect*)>& user)
    {
        // The click at the end does not return until the modal dialog is closed, so the user's
        // part has to be queued beforehand and run inside the dialog's own event loop. The
        // function object is captured by reference and reused for each retry, which works because
        // this frame stays alive as long as the click is blocked.
        std::function<void()> act = [&] {
            auto* d = qobject_cast<FrmHikakuSelect*>(QApplication::activeModalWidget());
            // The first timer may fire before the dialog is up or visible. The step then queues
            // itself again after 5 ms instead of acting on a null or half-built dialog.
            if (!d || !d->isVisible()) {
                QTimer::singleShot(5, screen, act);
                return;
            }
            user(d);
            // A user step that does not adopt leaves the dialog open. Closing it here ends the
            // modal loop, and it is also how the tests play a user who leaves without adopting.
            if (d->isVisible())
                d->close();
        };
        QTimer::singleShot(0, screen, act);
        child<QPushButton>(u"CsCmdConnect"_s)->click();
    }
};

TEST_F(FrmChoiseTest, ListsSimilarRegionsFirstAndNeighbourhoodsOnTheOtherKind)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(screen->windowTitle(), u"公示地・基準地・取引事例・収益還元地の選択:【"_s + card.path() + u"】"_s);
    auto* combo = child<QComboBox>(u"Cbo"_s);
    EXPECT_EQ(combo->currentText(), u"類似地域"_s);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(child<QLabel>(u"PanRightText"_s)->text(),
              u"左の類似地域の一覧より編集したい類似地域を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n"_s);
    EXPECT_FALSE(child<QPushButton>(u"CsCmdOpen"_s)->isEnabled());
    EXPECT_FALSE(child<QWidget>(u"PanRightBody"_s)->isVisible());
    EXPECT_EQ(headers(), (QStringList{u"類似地域符号"_s, u"標準地符号"_s, u"地域名"_s, u"用途名"_s}));
    // The expected kind names are fetched from the same function the program offers for them, so
    // the test checks which kind lands on which line and not the wording.
    const QString kind1 = MduValmora::RegionKindName(1);
    const QString kind3 = MduValmora::RegionKindName(3);
    // By symbol, then row order, across neighbourhoods; kind and use of the parent.
    EXPECT_EQ(listed(), (QStringList{u"a|a1|"_s + kind1 + u"|優良住宅地域"_s, u"a||"_s + kind3 + u"|高度商業地域"_s,
                                     u"b|b1|"_s + kind1 + u"|優良住宅地域"_s}));
    // isHidden() asks for the label's own flag. isVisible() would also be false when a parent is
    // not shown and could not tell the two cases apart.
    EXPECT_TRUE(child<QLabel>(u"PanWarning"_s)->isHidden());

    kind(1);
    EXPECT_EQ(child<QLabel>(u"PanRightText"_s)->text(),
              u"左の近隣地域の一覧より編集したい近隣地域を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n"_s);
    EXPECT_EQ(headers(), (QStringList{u"近隣地域符号"_s, u"標準地符号"_s, u"地域名"_s, u"用途名"_s}));
    EXPECT_EQ(listed(), (QStringList{u"1|10|"_s + kind3 + u"|高度商業地域"_s, u"2|20|"_s + kind1 + u"|優良住宅地域"_s}));
    EXPECT_FALSE(child<QLabel>(u"PanWarning"_s)->isHidden());
    EXPECT_EQ(child<QLabel>(u"PanWarning"_s)->text(), u"近隣地域と連結した場合は地域格差の算定は行えません。"_s);

    // Selecting the kind in use reloads nothing.
    list()->topLevelItem(0)->setSelected(true);
    kind(1);
    EXPECT_TRUE(list()->topLevelItem(0)->isSelected());

    // Toolbar as set up.
    const auto action = [&](const char* id) { return child<QAction>(QString::fromLatin1(id)); };
    EXPECT_TRUE(action("ID_FILE_PREVIEW")->isEnabled());
    EXPECT_FALSE(action("ID_FILE_COMPACT")->isEnabled());
    EXPECT_FALSE(action("ID_FILE_EXIT")->isVisible());
    EXPECT_FALSE(action("ID_EDIT_CUT")->isEnabled());
    EXPECT_FALSE(action("ID_KAIJYO_JIREI6")->isVisible());
    EXPECT_FALSE(action("ID_KAIJYO_JIREI7")->isVisible());
}

// A region kind the list cannot read shows blank on the lines of its neighbourhood and of the
// similar regions under it, named once by each line's symbol; the screen opens and the region too.
TEST_F(FrmChoiseTest, ARegionKindTheListCannotReadShowsBlankAndNamed)
{
    // The stored values are SQL literals with their own quotes: two texts, one not a number and
    // one beyond the range, and the plain number 99, which is readable but has no name. Each is
    // paired with the reason expected in the message.
    const struct {
        const char* stored;
        const char16_t* named;
    } cases[] = {{"'abc'", u"地域名（abc：数値ではありません）"}, {"'1e999'", u"地域名（範囲外の数値です）"},
                 {"99", u"地域名（99：該当する地域名がありません）"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The lists are read when the screen opens and when the kind changes, so the row has to be
        // altered before open(). Only j1 is touched: its two similar regions go blank while the
        // one under j2 keeps its kind name, which shows that one bad value does not spoil the
        // other lines.
        db()->execute(u"UPDATE T_JYOKYO SET F_CHIIKI_KBN = %1 WHERE F_CODE = ?"_s.arg(QLatin1String(c.stored)), {j1});
        const QString named = QString::fromUtf16(c.named);
        const QString header = u"次の値は表示できないため、空欄にしました。\r\n\r\n"_s;
        ScriptedMessages boxes;
        // Two answers for two boxes: one when the screen opens with the similar regions, one when
        // the kind is switched. The first box names both a and b, as each line under j1 is
        // affected, and the second names neighbourhood 2 alone.
        boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
        ASSERT_NE(open(), nullptr);
        const QString kind3 = MduValmora::RegionKindName(3);
        EXPECT_EQ(listed(), (QStringList{u"a|a1||優良住宅地域"_s, u"a||"_s + kind3 + u"|高度商業地域"_s, u"b|b1||優良住宅地域"_s}));
        kind(1);
        EXPECT_EQ(listed(), (QStringList{u"1|10|"_s + kind3 + u"|高度商業地域"_s, u"2|20||優良住宅地域"_s}));
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[0].text, header + u"類似地域 a："_s + named + u"\r\n類似地域 b："_s + named);
        EXPECT_EQ(boxes.shown()[1].text, header + u"近隣地域 2："_s + named);
        openAt({1});
        EXPECT_TRUE(child<QWidget>(u"PanRightBody"_s)->isVisible());
        screen->close();
        // Closing may leave the deletion of the screen to the event loop. It is flushed here so
        // that the next round opens a new screen and does not meet the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A case's price its box cannot show is blank, named once as the region opens; the slot shows its case.
TEST_F(FrmChoiseTest, ACasePriceTheSlotCannotShowIsBlankAndNamed)
{
    const struct {
        const char* stored;
        const char16_t* named;
    } cases[] = {{"'abc'", u"P－5－7 土地価格（abc：数値ではありません）"}, {"'1e999'", u"P－5－7 土地価格（範囲外の数値です）"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // There is one row in T_KOUJI, so the update needs no condition. The case key is left
        // alone, which is why the slot can still find its case and show P－5－7 while the price is
        // blank.
        dao::Database::open(card.path() + u"/Hikaku.MDB"_s)
            ->execute(u"UPDATE T_KOUJI SET F_KOUKI_KAKAKU = %1"_s.arg(QLatin1String(c.stored)));
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        ASSERT_NE(open(), nullptr);
        kind(1);
        openAt({1});
        EXPECT_EQ(boxTexts(boxes), QStringList{u"次の値は表示できないため、空欄にしました。\r\n\r\n"_s + QString::fromUtf16(c.named)});
        EXPECT_EQ(screen->NumberBox(FrmChoise::Kouji)->text(), u"P－5－7"_s);
        // The null check matters here: slotTexts() would print 0 for a blank price as well as for
        // a real zero.
        EXPECT_TRUE(screen->PriceBox(FrmChoise::Kouji)->value().isNull());
        screen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FrmChoiseTest, ShowsTheTwelveSlotsOfTheOpenRegion)
{
    ASSERT_NE(open(), nullptr);
    kind(1);
    openAt({1});
    EXPECT_EQ(screen->OpenTag(), QString::number(j1));
    EXPECT_TRUE(child<QWidget>(u"PanRightBody"_s)->isVisible());
    EXPECT_EQ(guide(), u"近隣地域符号2『"_s + MduValmora::RegionKindName(1) + u"：優良住宅地域』"_s);
    // The prices come from the cases in Hikaku.MDB, not from the slot columns of the region: slot
    // 1 shows 100000 and not the 98571 stored beside its key. Slot 3 has key Z, 9, which matches
    // no case, so number, price and symbol are all blank although the row still holds them.
    // Indexes 0 to 4 are transactions, 5 is Kouji and 8 is Shueki1 + 1.
    EXPECT_EQ(slotTexts(), (QStringList{u"A－1|100000|A"_s, u"|0|"_s, u"|0|"_s /* case gone */, u"|0|"_s, u"|0|"_s,
                                        u"P－5－7|300000|公"_s, u"|0|"_s, u"|0|"_s, u"S－2|-5|収"_s, u"|0|"_s,
                                        u"|0|"_s, u"|0|"_s}));
    EXPECT_EQ(screen->PriceBox(FrmChoise::Kouji)->text(), u"300,000"_s);
    EXPECT_TRUE(hasFocus(screen->NumberBox(FrmChoise::Torijirei1)));
    showAsScreen(*screen);
    checkCaptions(*screen, u"FrmChoise"_s);

    // A similar region: its parent in the guide line; an unknown parent gives empty parts.
    kind(0);
    // Changing the kind lets go of the open region. The tag has to be empty again, or a later save
    // would still point at a region of the other list.
    EXPECT_TRUE(screen->OpenTag().isEmpty());
    openAt({0});
    EXPECT_EQ(guide(), u"類似地域：a(近隣地域符号2)『"_s + MduValmora::RegionKindName(1) + u"：優良住宅地域』"_s);
    EXPECT_EQ(screen->NumberBox(FrmChoise::Kijun)->text(), u"K－3－1"_s);
    EXPECT_EQ(screen->PriceBox(FrmChoise::Kijun)->text(), u"1,234,567"_s);
    EXPECT_EQ(screen->SymbolBox(FrmChoise::Kijun)->text(), u"基"_s);
    // Slot 1 showed A－1 for the region opened before. The empty box proves that opening another
    // region clears the slots it does not fill.
    EXPECT_EQ(screen->NumberBox(FrmChoise::Torijirei1)->text(), QString());

    // With several entries selected, Open opens the last in list order.
    openAt({2, 1});
    // Row 1 is the region a under j2 and row 2 is b. They are named in the order 2, 1, and b is
    // still the one opened, so the position in the list decides and not the order of selecting.
    EXPECT_EQ(guide(), u"類似地域：b(近隣地域符号2)『"_s + MduValmora::RegionKindName(1) + u"：優良住宅地域』"_s);
}

// A slot's date read from bytes that are not UTF-8 matches no stored date: the slot shows the one
// case of its other numbers.
TEST_F(FrmChoiseTest, ASlotWhoseDateCannotBeReadShowsTheOneCaseOfItsNumbers)
{
    // The byte FF never occurs in UTF-8, so putting it before 20240101 makes the date unreadable
    // as text. The value is joined as a blob and cast back, which keeps the byte as it is. Letter
    // and both numbers stay intact and still lead to P－5－7.
    db()->execute(u"UPDATE T_JYOKYO SET F_KOUJI_JITEN = CAST(x'ff' || CAST(F_KOUJI_JITEN AS BLOB) AS TEXT) WHERE F_CODE = ?"_s,
                  {Variant(j1)});
    ASSERT_NE(open(), nullptr);
    kind(1);
    openAt({1});
    EXPECT_EQ(slotTexts()[FrmChoise::Kouji], u"P－5－7|300000|公"_s);
}

TEST_F(FrmChoiseTest, ReleasingAndSymbolsAreWrittenOnlyOnSaveAndOnlyToKeysAndSymbols)
{
    const QMap<QString, QString> before = row(u"T_JYOKYO"_s, j1);
    ASSERT_NE(open(), nullptr);
    kind(1);
    openAt({1});
    // Two slots of different kinds are released, a transaction with two key numbers and Kouji with
    // three, since their sets of columns differ.
    screen->TBar_ToolClick(u"ID_KAIJYO_JIREI1"_s);
    screen->TBar_ToolClick(u"ID_KAIJYO_KOUJI"_s);
    // The apostrophe would end a string literal in SQL. It has to arrive in the row unchanged, as
    // checked after the save.
    screen->SymbolBox(FrmChoise::Shueki1 + 1)->setText(u"X'1"_s);
    EXPECT_EQ(slotTexts().mid(0, 9), (QStringList{u"|0|"_s, u"|0|"_s, u"|0|"_s, u"|0|"_s, u"|0|"_s, u"|0|"_s,
                                                  u"|0|"_s, u"|0|"_s, u"S－2|-5|X'1"_s}));
    EXPECT_EQ(row(u"T_JYOKYO"_s, j1), before) << "nothing is written before the save";

    screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    const QMap<QString, QString> after = row(u"T_JYOKYO"_s, j1);
    EXPECT_EQ(notWritable(after), notWritable(before)) << "rates, prices and differences stay";
    const auto at = [&](const char* name) { return after.value(QString::fromLatin1(name)); };
    // A released slot is stored as empty text and zero, not as null. The expected values are built
    // through the same debugText() as the row, so both sides share one format.
    EXPECT_EQ(Variant(QString()).debugText(), at("F_TJIREI_01_NO1"));
    EXPECT_EQ(Variant(std::int32_t(0)).debugText(), at("F_TJIREI_01_NO2"));
    EXPECT_EQ(Variant(QString()).debugText(), at("F_TJIREI_01_FUGOU"));
    EXPECT_EQ(Variant(std::int32_t(0)).debugText(), at("F_KOUJI_NO3"));
    EXPECT_EQ(Variant(QString()).debugText(), at("F_KOUJI_JITEN"));
    EXPECT_EQ(Variant(QString()).debugText(), at("F_KOUJI_FUGOU"));
    EXPECT_EQ(Variant(u"X'1"_s).debugText(), at("F_SJIREI_02_FUGOU"));
    // The slot of a vanished case keeps its key and its symbol, shown or not.
    EXPECT_EQ(at("F_TJIREI_03_NO1"), before.value(u"F_TJIREI_03_NO1"_s));
    EXPECT_EQ(at("F_TJIREI_03_NO2"), before.value(u"F_TJIREI_03_NO2"_s));
    EXPECT_EQ(at("F_TJIREI_03_FUGOU"), before.value(u"F_TJIREI_03_FUGOU"_s));
    // The box is blank although the row holds the symbol Z. A save that simply copied the boxes
    // would wipe it, so an untouched blank box must not count as an edit. The step after this
    // shows the opposite case, where typing Y into the same box does replace Z.
    EXPECT_EQ(screen->SymbolBox(2)->text(), QString());

    // A symbol typed into that slot's box is written.
    screen->SymbolBox(2)->setText(u"Y"_s);
    screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    EXPECT_EQ(Variant(u"Y"_s).debugText(), row(u"T_JYOKYO"_s, j1).value(u"F_TJIREI_03_FUGOU"_s));
}

TEST_F(FrmChoiseTest, AssigningThroughTheDialogChangesOnlyKeysAndIsSavedWhenTheScreenCloses)
{
    using D = FrmHikakuSelect;
    const QMap<QString, QString> before = row(u"T_JYOKYO"_s, j1);
    ASSERT_NE(open(), nullptr);
    kind(1);
    openAt({1});

    // Closing the dialog without adopting changes nothing.
    connectWith([](D* d) {
        // The case is picked in the dialog but CsCmdSaiyo_Click is left out, so connectWith closes
        // the dialog afterwards. The Kijun slot staying empty shows that a pick inside the dialog
        // does not reach the screen by itself.
        d->Spd(D::Kijun)->setActiveCell(D::ColNumber1, 1);
        d->Spd_Click(D::Kijun, D::ColNumber1, 1);
    });
    EXPECT_EQ(screen->NumberBox(FrmChoise::Kijun)->text(), QString());

    // Case B-7 into the filled transaction slot 1, the base land into its empty slot.
    connectWith([](D* d) {
        // The transaction command works on the active cell, so row 2, case B, has to be made
        // active before MnuTJirei_Click(1) puts it into slot 1. Adopting comes last, because it
        // hands over what has been picked up to then.
        d->Spd(D::Torijirei)->setActiveCell(D::ColNumber1, 2);
        d->MnuTJirei_Click(1);
        d->Spd_Click(D::Kijun, D::ColNumber1, 1);
        d->CsCmdSaiyo_Click();
    });
    EXPECT_EQ(screen->NumberBox(FrmChoise::Torijirei1)->text(), u"B－7"_s);
    EXPECT_EQ(screen->PriceBox(FrmChoise::Torijirei1)->value().toLong(), 55000);
    EXPECT_EQ(screen->SymbolBox(FrmChoise::Torijirei1)->text(), u"A"_s) << "the slot keeps its symbol";
    EXPECT_EQ(screen->NumberBox(FrmChoise::Kijun)->text(), u"K－3－1"_s);
    EXPECT_EQ(row(u"T_JYOKYO"_s, j1), before) << "adopting writes nothing";

    screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    // Leaving through the home command defers the deletion. Without this flush the screen could
    // still count as loaded in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(MduMain::IsFormLoaded(screen));
    // The object is gone after the flush, and the helpers read through this pointer. From here on
    // the test looks at the database and the opener alone.
    screen = nullptr;
    const QMap<QString, QString> after = row(u"T_JYOKYO"_s, j1);
    EXPECT_EQ(notWritable(after), notWritable(before));
    EXPECT_EQ(after.value(u"F_TJIREI_01_NO1"_s), Variant(u"B"_s).debugText());
    EXPECT_EQ(after.value(u"F_TJIREI_01_NO2"_s), Variant(std::int32_t(7)).debugText());
    EXPECT_EQ(after.value(u"F_TJIREI_01_FUGOU"_s), Variant(u"A"_s).debugText());
    EXPECT_EQ(after.value(u"F_KIJUN_NO1"_s), Variant(u"K"_s).debugText());
    EXPECT_EQ(after.value(u"F_KIJUN_NO3"_s), Variant(std::int32_t(1)).debugText());
    EXPECT_EQ(after.value(u"F_KIJUN_JITEN"_s), Variant(u"20240701"_s).debugText());
    EXPECT_TRUE(opener->isVisible());
}

// The case choice marks a case dated after the card's price date, read from the card's title.
TEST_F(FrmChoiseTest, TheCaseChoiceMarksACaseDatedAfterTheCardsPriceDate)
{
    using D = FrmHikakuSelect;
    // The title is set to 令和6年4月1日, which is 1 April 2024. It lies between the two seeded dates:
    // the Kouji case of 1 January is not later and stays plain, the Kijun case of 1 July is later
    // and gets the mark with its reason.
    db()->execute(u"UPDATE T_TITLE SET F_JITEN_ERA = '令和', F_JITEN_YEAR = 6, F_JITEN_MONTH = 4, F_JITEN_DAY = 1"_s);
    ASSERT_NE(open(), nullptr);
    kind(1);
    openAt({1});
    QStringList dates;
    connectWith([&](D* d) {
        for (int kind : {D::Kouji, D::Kijun})
            dates << d->Spd(kind)->text(D::ColDate, 1);
    });
    EXPECT_EQ(dates, (QStringList{u"令和06年01月01日"_s, u"※令和06年07月01日（基準地の価格時点が本件の価格時点より後のため）"_s}));
}

// Symbols typed before 選択 is run again stay in their boxes and are saved with the new cases.
TEST_F(FrmChoiseTest, TypedSymbolsStayWhenCasesAreAssignedAgain)
{
    using D = FrmHikakuSelect;
    ASSERT_NE(open(), nullptr);
    kind(1);
    openAt({1});
    // Sends real key strokes to the line edit inside the box, since setText() would not go through
    // the typing path. Ctrl+A comes first so that C replaces the stored A and is not added to it.
    // The ASSERT leaves just this lambda, not the test.
    const auto typeSymbol = [this](int slot, const QString& symbol) {
        QLineEdit* edit = screen->SymbolBox(slot)->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, symbol);
    };
    typeSymbol(FrmChoise::Torijirei1, u"C"_s);
    typeSymbol(FrmChoise::Kijun, u"K1"_s); // typed while the slot is still empty
    connectWith([](D* d) {
        // Only the Kijun slot receives a case. Slot 1 keeps A－1 and is checked as well, because
        // adopting refreshes the screen and could bring back the stored symbol A over the typed C.
        d->Spd_Click(D::Kijun, D::ColNumber1, 1);
        d->CsCmdSaiyo_Click();
    });
    EXPECT_EQ(screen->NumberBox(FrmChoise::Kijun)->text(), u"K－3－1"_s);
    EXPECT_EQ(screen->SymbolBox(FrmChoise::Torijirei1)->text(), u"C"_s);
    EXPECT_EQ(screen->SymbolBox(FrmChoise::Kijun)->text(), u"K1"_s);

    screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    const QMap<QString, QString> after = row(u"T_JYOKYO"_s, j1);
    EXPECT_EQ(after.value(u"F_TJIREI_01_FUGOU"_s), Variant(u"C"_s).debugText());
    EXPECT_EQ(after.value(u"F_KIJUN_FUGOU"_s), Variant(u"K1"_s).debugText());
}

TEST_F(FrmChoiseTest, AVanishedRegionWarnsOnOpenAndBlocksLeavingSilentlyOnSave)
{
    ASSERT_NE(open(), nullptr);
    // Opening a region deleted after the list was read, for each kind.
    const struct {
        int kind;
        const char* table;
        int entry;
        QString message;
    } cases[] = {{0, "T_RUIJI", 2, kMissingRuiji}, {1, "T_JYOKYO", 0, kMissingJyokyo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        kind(c.kind);
        // The item's data is the code with one character in front of it, so mid(1) gives the
        // number. Taking it from the item keeps the deleted row and the opened entry the same,
        // whatever the list order is.
        const qint32 code = list()->topLevelItem(c.entry)->data(0, Qt::UserRole).toString().mid(1).toInt();
        db()->execute(u"DELETE FROM %1 WHERE F_CODE = ?"_s.arg(QString::fromLatin1(c.table)), {Variant(code)});
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        openAt({c.entry});
        ASSERT_EQ(boxTexts(boxes), QStringList{c.message});
        EXPECT_EQ(boxes.shown().first().icon, MessageIcon::Warning);
        EXPECT_TRUE(screen->OpenTag().isEmpty());
    }

    // The open region vanishes: saving says nothing, selects its entry and keeps the screen.
    openAt({1});
    // Row 1 is still j1, because the entry of the deleted j2 stays in the list that was read
    // before. The precondition is asserted, as the rest would mean nothing with no region open.
    ASSERT_EQ(screen->OpenTag(), QString::number(j1));
    db()->execute(u"DELETE FROM T_JYOKYO WHERE F_CODE = ?"_s, {Variant(j1)});
    // With the selection cleared, the selected entry found after SaveCurrent() can only come from
    // the save itself.
    list()->clearSelection();
    ScriptedMessages none;
    EXPECT_FALSE(screen->SaveCurrent());
    EXPECT_TRUE(list()->topLevelItem(1)->isSelected());
    // The home command saves first, and the failed save keeps the screen loaded. No answer is
    // scripted in none, so the check that it stayed empty covers both save attempts.
    screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    EXPECT_TRUE(MduMain::IsFormLoaded(screen));
    EXPECT_TRUE(none.shown().isEmpty());
    // Applying the other kind proceeds.
    kind(0);
    EXPECT_TRUE(screen->OpenTag().isEmpty());
    // Of the three similar regions just b was deleted. Both lines with symbol a remain, even
    // though the neighbourhoods above them are gone by now.
    EXPECT_EQ(listed().size(), 2);
}

TEST_F(FrmChoiseTest, SelectionCommandsAndCommandsWithoutAHandler)
{
    ASSERT_NE(open(), nullptr);
    auto* openButton = child<QPushButton>(u"CsCmdOpen"_s);
    screen->TBar_ToolClick(u"ID_EDIT_SELECT"_s);
    EXPECT_EQ(list()->selectedItems().size(), 3);
    EXPECT_FALSE(openButton->isEnabled()) << "selecting all leaves Open as it was";
    // With row 1 taken out of a full selection of three, inverting has to leave exactly row 1.
    // Inverting a full selection would give an empty one and look the same as clearing.
    list()->topLevelItem(1)->setSelected(false);
    screen->TBar_ToolClick(u"ID_EDIT_SELECTAS"_s);
    ASSERT_EQ(list()->selectedItems().size(), 1);
    EXPECT_EQ(list()->selectedItems().first(), list()->topLevelItem(1));
    screen->Lvw_ItemClick();
    screen->TBar_ToolClick(u"ID_EDIT_SELECTCLA"_s);
    EXPECT_TRUE(list()->selectedItems().isEmpty());
    EXPECT_FALSE(openButton->isEnabled());

    // These identifiers reach the handler but have no command behind them, and the box names the
    // one that was sent. ID_KAIJYO_JIREI6 is hidden on the toolbar, so it is sent directly here.
    for (const QString& id : {u"ID_FILE_PREVIEW"_s, u"ID_FILE_PRINT"_s, u"ID_EDIT_RENAME"_s, u"ID_KAIJYO_JIREI6"_s}) {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        screen->TBar_ToolClick(id);
        EXPECT_EQ(boxTexts(boxes), QStringList{u"[ "_s + id + u" ] が存在しません！"_s});
        EXPECT_EQ(boxes.shown().value(0).icon, MessageIcon::Critical);
    }
    ScriptedMessages none;
    screen->TBar_ToolClick(u"ID_KAIJYO"_s);
    EXPECT_TRUE(none.shown().isEmpty()) << "a menu heading does nothing";
}

} // namespace

namespace {

TEST_F(FrmChoiseTest, TabWalksTheSlotsInTheirLayoutOrder)
{
    ASSERT_NE(open(), nullptr);
    showAsScreen(*screen);
    // Tab moves the focus only within the active window, so the screen is made active before the
    // walk. The region is opened as well, because the panel with the slots is hidden until then
    // and hidden boxes take no focus.
    QApplication::setActiveWindow(screen->window());
    kind(1);
    openAt({1});
    TabWalk::expectLayoutOrder(child<QWidget>(u"PanRightBody"_s));
}

} // namespace

// Each slot's price box shows the unit the case card reads that price in (円/㎡) beside it.
TEST_F(FrmChoiseTest, EveryPriceBoxShowsTheUnitItReadsIn)
{
    ASSERT_NE(open(), nullptr);
    kind(1);
    openAt({1});
    // The helper returns how many boxes it has checked. The total is 12 slots plus 2, that is 14,
    // so adding or removing a box that shows a unit means changing this number too.
    EXPECT_EQ(ShownUnits::checkBoxes(*screen, "FrmChoise"), FrmChoise::SlotCount + 2);
    EXPECT_EQ(screen->PriceBox(FrmChoise::Kouji)->unit(), NumberUnit::YenPerSquareMetre);
}
