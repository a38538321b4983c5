// The card print-option screen opened from the browser's menu: the switches shown from the title
// row and saved into it, the new row it makes, the Enter key and the browser's panel 27 after it.
#include "BrowserFixture.h"
#include "CaptionCheck.h"
#include "records/RecordAccess.h"
#include "screens/MduMainForms.h"
#include "shell/FrmSettei.h"
#include "shell/MduValmoraCard.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// Each call opens and closes its own connection, so a test can change the row before the screen
// reads it. The values in params fill the question marks in their order.
void execute(const QString& dbPath, const QString& sql, const QList<Variant>& params = {})
{
    dao::DatabasePtr db = dao::Database::open(dbPath);
    db->execute(sql, params);
    db->close();
}

// The position in this list is the group number that option() and groupState() take: group 1,
// button 1 is the widget named OptOptionPrint02(1).
const QStringList kGroups = {u"OptOptionPrint01"_s, u"OptOptionPrint02"_s, u"OptOptionPrint03"_s};
const QStringList kSwitches = {u"F_OPTION_PRINT01"_s, u"F_OPTION_PRINT02"_s, u"F_OPTION_PRINT03"_s};
// Listed in the order of the check boxes 0 to 2, so a loop over the fields gives results that can
// be compared by box: check(1) is saved in F_PRINT04_DOJO.
const QStringList kChecks = {u"F_PRINT04_SHAMEN"_s, u"F_PRINT04_DOJO"_s, u"F_PRINT04_TAKUCHIKA"_s};

} // namespace

// Drives the real screen through the browser: openFrom() selects a card and opens the screen, the
// accessors find its widgets by object name, and stored() reads the result from the database
// instead of from the screen. Commands go in by TBar_ToolClick(), and runDeferredDeletes() must
// follow one that closes the screen.
struct SetteiScreen : Browser {
    // Becomes null by itself once the closed screen is deleted, so it has to be looked up again at
    // each opening.
    QPointer<FrmSettei> screen;

    // Starts the browser only when there is none yet. A test that must change the row first calls
    // start() itself, and a loop can come through here many times with the same browser.
    void openFrom(const QString& folder)
    {
        if (!browser)
            start();
        click(folder);
        menu()->sspMenu_Click(2);
        screen = MDIFormMain::Instance()->findChild<FrmSettei*>();
        ASSERT_TRUE(screen);
    }
    template <class T>
    T* input(const QString& name) const
    {
        T* widget = screen->findChild<T*>(name);
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }
    QRadioButton* option(int group, int i) const { return input<QRadioButton>(u"%1(%2)"_s.arg(kGroups[group]).arg(i)); }
    QCheckBox* check(int i) const { return input<QCheckBox>(u"OptChkPrint04(%1)"_s.arg(i)); }
    TextInput* title(const QString& name) const { return input<TextInput>(name); }
    // The buttons of a group that are on: "0", "1", "" or "01".
    QString groupState(int group) const
    {
        // Both buttons are read, so a group with two buttons on gives "01" and fails the
        // comparison instead of passing as either one.
        return QString(option(group, 0)->isChecked() ? u"0"_s : QString())
             + (option(group, 1)->isChecked() ? u"1"_s : QString());
    }
    // Reads the row with F_CODE 1 over a fresh connection, so it sees what has been written to the
    // file and not what the screen still holds. Without a folder it reads the fixture's card;
    // without a row it returns an empty Variant.
    Variant stored(const QString& field, const QString& folder = {}) const
    {
        dao::DatabasePtr db = dao::Database::open((folder.isEmpty() ? card() : folder) + u"/Terrion.MDB"_s);
        auto rs = db->openSnapshot(u"SELECT * FROM T_TITLE WHERE F_CODE = 1"_s);
        const Variant value = rs->eof() ? Variant() : RecordAccess::Field(*rs, field);
        rs->close();
        db->close();
        return value;
    }
};

TEST_F(SetteiScreen, ShowsTheStoredSwitches)
{
    start();
    const Variant null = Variant::null();
    // In each case the switches are what is written to the three F_OPTION_PRINT columns and the
    // checks what is written to the three F_PRINT04 columns; the rest is what the screen must make
    // of them.
    const struct {
        Variant switches[3];
        Variant checks[3];
        QString groups[3];
        bool checked[3];
        QStringList unshown; // the values the screen names as it opens
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {u"0"_s, u"0"_s, u"0"_s}, {false, false, false}, {}},
        {{1, 1, 1}, {1, 0, 1}, {u"1"_s, u"1"_s, u"1"_s}, {true, false, true}, {}},
        // Values other than 0 and 1: no button on, each named with what it is read as
        {{2, 5, -1},
         {0, 1, 0},
         {u""_s, u""_s, u""_s},
         {false, true, false},
         {u"地目別の印刷物（2：範囲外の値です。「印刷できるようにする」として扱います）"_s,
          u"印刷物のタイトル変更（住宅地域の書式対象）（5：範囲外の値です。「変更しない」として扱います）"_s,
          u"[最寄り駅名]の要因項目のタイトル変更（-1：範囲外の値です。「変更しない」として扱います）"_s}},
        // NULL as any other value: no button, named
        {{null, null, null},
         {null, 1, null},
         {u""_s, u""_s, u""_s},
         {false, true, false},
         {u"地目別の印刷物（値がありません。「印刷できるようにする」として扱います）"_s,
          u"印刷物のタイトル変更（住宅地域の書式対象）（値がありません。「変更しない」として扱います）"_s,
          u"[最寄り駅名]の要因項目のタイトル変更（値がありません。「変更しない」として扱います）"_s,
          u"[斜面の型]の１行目にラベルを印字しない（値がありません。「ラベルを印字する」として扱います）"_s,
          u"[宅地化等の影響]の１行目にラベルを印字しない（値がありません。「ラベルを印字する」として扱います）"_s}},
        // No number: as a value other than 0 and 1, named by the frame or the check box
        {{u"abc"_s, 1, u"1e999"_s},
         {u"x"_s, 1, u"1e999"_s},
         {u""_s, u"1"_s, u""_s},
         {false, true, false},
         {u"地目別の印刷物（abc：数値ではありません。「印刷できるようにする」として扱います）"_s,
          u"[最寄り駅名]の要因項目のタイトル変更（範囲外の数値です。「変更しない」として扱います）"_s,
          u"[斜面の型]の１行目にラベルを印字しない（x：数値ではありません。「ラベルを印字する」として扱います）"_s,
          u"[宅地化等の影響]の１行目にラベルを印字しない（範囲外の数値です。「ラベルを印字する」として扱います）"_s}},
    };
    for (const auto& c : cases) {
        // The order must match the nine question marks of the UPDATE: three switches, three
        // checks, then the three titles.
        QList<Variant> values;
        for (const Variant& v : c.switches)
            values << v;
        for (const Variant& v : c.checks)
            values << v;
        values << Variant(u"墓　地"_s) << Variant(u"住宅"_s) << Variant(u"バス停"_s);
        execute(card() + u"/Terrion.MDB"_s,
                u"UPDATE T_TITLE SET F_OPTION_PRINT01 = ?, F_OPTION_PRINT02 = ?, F_OPTION_PRINT03 = ?, "
                "F_PRINT04_SHAMEN = ?, F_PRINT04_DOJO = ?, F_PRINT04_TAKUCHIKA = ?, "
                "F_PRINT02_TITLE1 = ?, F_PRINT02_TITLE2 = ?, F_PRINT03_TITLE1 = ?"_s,
                values);
        // Has to exist before the screen opens, because the box appears during opening. An answer
        // is scripted only where values are to be named.
        ScriptedMessages boxes;
        if (!c.unshown.isEmpty())
            boxes.answer(MessageAnswer::Ok);
        openFrom(card());
        const std::string label = c.switches[0].debugText().toStdString() + c.switches[1].debugText().toStdString();
        const QStringList shown = boxes.shown().isEmpty() ? QStringList() : boxes.shown()[0].text.split(u"\r\n"_s);
        EXPECT_EQ(shown.mid(2), c.unshown) << label;
        if (!c.unshown.isEmpty()) {
            EXPECT_EQ(shown.value(0), u"次の値は表示できないため、空欄にしました。"_s) << label;
        }
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(groupState(g), c.groups[g]) << label << " group " << g;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(check(i)->isChecked(), c.checked[i]) << label << " check " << i;
        EXPECT_EQ(title(u"OptTextPrint02(0)"_s)->text(), u"墓　地"_s);
        EXPECT_EQ(title(u"OptTextPrint02(1)"_s)->text(), u"住宅"_s);
        EXPECT_EQ(title(u"OptTextPrint03(0)"_s)->text(), u"バス停"_s);
        EXPECT_EQ(screen->windowTitle(), u"設定:【"_s + card() + u"】"_s);
        // The screen must be closed and really deleted before the next round, or findChild() in
        // openFrom() could return the old one.
        screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
        runDeferredDeletes();
    }
}

TEST_F(SetteiScreen, SavesTheSwitchesTheTextsAsTypedAndAFirstSwitchLeftUnset)
{
    start();
    // The 2 leaves the first group without a button on, which is the state whose saving is tested;
    // the 1 gives the second group a value to be changed from.
    execute(card() + u"/Terrion.MDB"_s, u"UPDATE T_TITLE SET F_OPTION_PRINT01 = 2, F_OPTION_PRINT02 = 1"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok); // the first switch named
    openFrom(card());
    option(1, 0)->setChecked(true); // 変更しない: the texts are stored all the same
    option(2, 1)->setChecked(true);
    title(u"OptTextPrint02(0)"_s)->setText(u"墓　地"_s);
    title(u"OptTextPrint02(1)"_s)->setText(u"霊園"_s);
    title(u"OptTextPrint03(0)"_s)->setText(u"ﾓﾉﾚｰﾙ駅"_s);
    check(1)->setChecked(true);
    // Saves without closing, so the same screen can be changed again further down.
    screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);

    EXPECT_EQ(stored(u"F_OPTION_PRINT01"_s).toLong(), 2) << "neither button on keeps the value";
    EXPECT_EQ(stored(u"F_OPTION_PRINT02"_s).toLong(), 0);
    EXPECT_EQ(stored(u"F_OPTION_PRINT03"_s).toLong(), 1);
    EXPECT_EQ(stored(u"F_PRINT02_TITLE1"_s).toString(), u"墓　地"_s);
    EXPECT_EQ(stored(u"F_PRINT02_TITLE2"_s).toString(), u"霊園"_s);
    EXPECT_EQ(stored(u"F_PRINT03_TITLE1"_s).toString(), u"ﾓﾉﾚｰﾙ駅"_s);
    QList<qint32> checks;
    for (const QString& field : kChecks)
        checks << stored(field).toLong();
    EXPECT_EQ(checks, (QList<qint32>{0, 1, 0}));
    EXPECT_EQ(stored(u"F_JIMUSHO_NAME"_s).toString(), u"関東事務所"_s) << "the rest of the row stays";
    EXPECT_EQ(stored(u"F_JITEN_YEAR"_s).toLong(), 6);

    // Switched to 変更する again, the kept titles come back with it.
    option(0, 1)->setChecked(true);
    option(1, 1)->setChecked(true);
    // Home saves as well: no save command comes between these last changes and the checks below.
    screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    runDeferredDeletes();
    EXPECT_EQ(stored(u"F_OPTION_PRINT01"_s).toLong(), 1);
    EXPECT_EQ(stored(u"F_OPTION_PRINT02"_s).toLong(), 1);
    EXPECT_EQ(stored(u"F_PRINT02_TITLE1"_s).toString(), u"墓　地"_s);
}

// Opened and left, a switch holding neither 0 nor 1 keeps its value; one the user sets is saved.
TEST_F(SetteiScreen, OpenedAndLeftKeepsEverySwitchOtherThan0And1)
{
    start();
    // The row starts as 2, 5, -1, 2, 7, 1 in both cases. Setting the second switch and the second
    // check box turns the 5 and the 7 into 1, and the four values nobody touched stay.
    const struct {
        const char* what;
        std::function<void(SetteiScreen&)> edit;
        QList<qint32> kept; // F_OPTION_PRINT01 to 03, F_PRINT04_SHAMEN, _DOJO, _TAKUCHIKA
    } cases[] = {
        {"left", [](SetteiScreen&) {}, {2, 5, -1, 2, 7, 1}},
        {"set", [](SetteiScreen& t) { t.option(1, 1)->setChecked(true); t.check(1)->setChecked(true); }, {2, 1, -1, 2, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole set is written again in each round, so no case starts from what the one before
        // it saved.
        execute(card() + u"/Terrion.MDB"_s, u"UPDATE T_TITLE SET F_OPTION_PRINT01 = 2, F_OPTION_PRINT02 = 5, "
                                            "F_OPTION_PRINT03 = -1, F_PRINT04_SHAMEN = 2, F_PRINT04_DOJO = 7, "
                                            "F_PRINT04_TAKUCHIKA = 1"_s);
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        openFrom(card());
        ASSERT_EQ(boxes.shown().size(), 1);
        // Five of the six values are neither 0 nor 1 (2, 5, -1, 2 and 7), and each is named once
        // with this phrase; the last one, 1, is shown as it is.
        EXPECT_EQ(boxes.shown()[0].text.count(u"として扱います"_s), 5) << boxes.shown()[0].text.toStdString();
        checkCaptions(*screen, u"settei-kept"_s);
        c.edit(*this);
        screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
        runDeferredDeletes();
        // This local list hides the member function of the same name, which is why the calls below
        // go through this->.
        QList<qint32> stored;
        for (const QString& field : {u"F_OPTION_PRINT01"_s, u"F_OPTION_PRINT02"_s, u"F_OPTION_PRINT03"_s})
            stored << this->stored(field).toLong();
        for (const QString& field : kChecks)
            stored << this->stored(field).toLong();
        EXPECT_EQ(stored, c.kept);
    }
}

TEST_F(SetteiScreen, ARowMadeHereCarriesTheDefaultsOfANewTitle)
{
    const QString bare = dat() + u"/Card2"_s;
    ASSERT_TRUE(MduMain::MakeFolder(bare) && MduStartUp::CreateCardDB(bare));
    // Set before opening, because the new row is expected to carry this name in F_SAKUSEI.
    MduValmora::SetCompany(u"鑑定株式会社"_s);
    openFrom(bare);
    // A missing row is not treated like a row of NULLs: the groups show 0 and no box is expected,
    // so none is scripted.
    EXPECT_EQ(groupState(0), u"0"_s);
    EXPECT_EQ(groupState(1), u"0"_s);
    EXPECT_EQ(groupState(2), u"0"_s);
    // The one change made by hand. The other values checked below must come from the defaults,
    // among them columns that this screen does not show, such as F_KAMI3.
    check(2)->setChecked(true);
    screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    runDeferredDeletes();

    EXPECT_EQ(stored(u"F_PRINT04_TAKUCHIKA"_s, bare).toLong(), 1);
    EXPECT_EQ(stored(u"F_OPTION_PRINT01"_s, bare).toLong(), 0);
    EXPECT_EQ(stored(u"F_KAMI3"_s, bare).toLong(), 1);
    EXPECT_EQ(stored(u"F_SAKUSEI"_s, bare).toString(), u"鑑定株式会社"_s);
    EXPECT_EQ(stored(u"F_TENPU01"_s, bare).toString(), u"１　標準地価格調書（別記様式及び付表）"_s);
    EXPECT_FALSE(stored(u"F_JITEN_ERA"_s, bare).toString().isEmpty());
    EXPECT_TRUE(MduValmora::IsJitenDateSet(bare)) << "today's date came with the new row";
}

TEST_F(SetteiScreen, TurningTheLandCategoryFormsOffHidesTheirPanelOnReturn)
{
    openFrom(card());
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(groupState(0), u"1"_s);
    option(0, 0)->setChecked(true);
    screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    runDeferredDeletes();
    EXPECT_TRUE(browser->isVisible());
    EXPECT_FALSE(menu()->sspMenu(27)->isVisible());

    // The browser is showing again with the card still selected, so the menu panel is clicked
    // directly instead of going through openFrom().
    menu()->sspMenu_Click(2);
    screen = MDIFormMain::Instance()->findChild<FrmSettei*>();
    ASSERT_TRUE(screen);
    option(0, 1)->setChecked(true);
    screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    runDeferredDeletes();
    EXPECT_TRUE(menu()->sspMenu(27)->isVisible());
}

TEST_F(SetteiScreen, EnterInTheRegionNameGoesToTheUseNameOnly)
{
    openFrom(card());
    // Keyboard focus works only in an active window, so the test waits for activation before it
    // sends keys.
    MDIFormMain::Instance()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MDIFormMain::Instance()));
    const struct {
        QString from, to;
    } steps[] = {{u"OptTextPrint02(0)"_s, u"OptTextPrint02(1)"_s},
                 {u"OptTextPrint02(1)"_s, u"OptTextPrint02(1)"_s},
                 {u"OptTextPrint03(0)"_s, u"OptTextPrint03(0)"_s}};
    for (const auto& step : steps) {
        MduMain::SetFocusSafe(screen, title(step.from));
        // The focus sits in a child of the TextInput, so the key goes to the focused widget, and
        // the check below compares that widget's parent.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->parentWidget(), title(step.to)) << step.from.toStdString();
    }
}

TEST_F(SetteiScreen, OffersOnlyHomeAndSave)
{
    openFrom(card());
    // The actions still exist and can be found; they are only hidden.
    for (const char* id : {"ID_FILE_PREVIEW", "ID_FILE_PRINT", "ID_FILE_EXIT", "ID_FILE_COMPACT"})
        EXPECT_FALSE(screen->findChild<QAction*>(QString::fromLatin1(id))->isVisible()) << id;
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    // Calling the command directly gets past the hidden action and reaches the screen's answer to
    // an id it does not handle.
    screen->TBar_ToolClick(u"ID_FILE_PRINT"_s);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"[ ID_FILE_PRINT ] が存在しません！"_s);
}
