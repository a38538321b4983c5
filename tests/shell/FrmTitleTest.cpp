// The card title screen opened from the browser's menu: the title row shown and saved, the price
// date stored as entered, the Enter order, its commands, and the browser after it closes.
#include "../reports/PrintTestSupport.h"
#include "records/RecordAccess.h"
#include "ShownUnits.h"
#include "BrowserFixture.h"
#include "records/MduTBL.h"
#include "screens/MduMainForms.h"
#include "shell/FrmTitle.h"
#include "shell/MduValmoraCard.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QTest>

namespace {

// A new title shows these in ImTxt(8) to ImTxt(12) and stores them from F_TENPU01 to F_TENPU05, so
// index 4 here belongs to F_TENPU05.
const QStringList kDefaultDocuments = {
    u"１　標準地価格調書（別記様式及び付表）"_s, u"２　同一状況地域区分図（縮尺１／２，５００程度）"_s,
    u"３　事例地等略図（縮尺１／５００程度）"_s, u"４　用地実測平面図（縮尺１／２５０～縮尺１／５００程度）"_s,
    u"５　都市計画図（縮尺１／５，０００～縮尺１／２０，０００程度）"_s};

// Works on the file over a connection of its own, beside the one an open screen may have. One test
// uses this to remove the table while the screen is showing.
void execute(const QString& dbPath, const QString& sql, const QList<Variant>& params = {})
{
    dao::DatabasePtr db = dao::Database::open(dbPath);
    db->execute(sql, params);
    db->close();
}

} // namespace

// Opens the title screen through the browser's menu and works on it as a user would: inputs are
// found by object name, commands go in by id, and stored() checks the outcome in the database.
// ImNum(5), ImNum(6) and ImNum(7) are the year, month and day of the price date, and Cbo(4) is its
// era.
struct TitleScreen : Browser {
    QPointer<FrmTitle> screen;

    // A card folder with its databases and no title row.
    QString bareCard() const { return dat() + u"/Card2"_s; }

    // The browser on the folder, then menu panel 0.
    void openFrom(const QString& folder)
    {
        if (!browser)
            start();
        click(folder);
        menu()->sspMenu_Click(0);
        // Null if the screen did not open. Nothing is asserted here, so each test checks the
        // pointer itself before using it.
        screen = MDIFormMain::Instance()->findChild<FrmTitle*>();
    }
    // The type defaults to QWidget, so an input can be found by name alone where its kind does not
    // matter, as in the Enter test.
    template <class T = QWidget>
    T* input(const QString& name) const
    {
        T* widget = screen->findChild<T*>(name);
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }
    TextInput* text(int i) const { return input<TextInput>(u"ImTxt(%1)"_s.arg(i)); }
    NumberInput* number(int i) const { return input<NumberInput>(u"ImNum(%1)"_s.arg(i)); }
    QComboBox* era() const { return input<QComboBox>(u"Cbo(4)"_s); }
    void command(const QString& id) const { screen->TBar_ToolClick(id); }
    // Opens a fresh connection for each value, so the result is what was saved and not what the
    // boxes show. An empty Variant means that the card has no title row.
    Variant stored(const QString& folder, const QString& field) const
    {
        dao::DatabasePtr db = dao::Database::open(folder + u"/Terrion.MDB"_s);
        auto rs = db->openSnapshot(u"SELECT * FROM T_TITLE WHERE F_CODE = 1"_s);
        const Variant value = rs->eof() ? Variant() : RecordAccess::Field(*rs, field);
        rs->close();
        db->close();
        return value;
    }
    Variant stored(const QString& field) const { return stored(card(), field); }
    // Changes only the widgets; nothing reaches the row until a command saves. The era is set as
    // free text, so a test can give an empty one or one that is not in the list. A null part
    // empties its box.
    void setDate(const QString& eraName, const Variant& year, const Variant& month, const Variant& day) const
    {
        era()->setEditText(eraName);
        number(5)->setValue(year);
        number(6)->setValue(month);
        number(7)->setValue(day);
    }
    void activate() const
    {
        MDIFormMain::Instance()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MDIFormMain::Instance()));
    }
};

TEST_F(TitleScreen, OpensOnTheCardsTitleRowWithTheErasOfItsMasters)
{
    openFrom(card());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(screen->windowTitle(), u"表題登録:【"_s + card() + u"】"_s);

    EXPECT_EQ(text(0)->text(), u"関東事務所"_s);
    EXPECT_EQ(text(1)->text(), u"国道１号"_s);
    EXPECT_EQ(text(2)->text(), u"横浜市"_s);
    EXPECT_EQ(text(3)->text(), u"第１号"_s);
    EXPECT_EQ(era()->currentText(), u"令和"_s);
    EXPECT_EQ(number(5)->value().toDouble(), 6);
    EXPECT_EQ(number(6)->value().toDouble(), 4);
    EXPECT_EQ(number(7)->value().toDouble(), 1);
    // The card already has a title row, so its blank address, author and documents stay blank; the
    // defaults are for a card without a row.
    for (int i : {4, 5, 8, 17})
        EXPECT_EQ(text(i)->text(), QString()) << i;
    QStringList eras;
    for (int i = 0; i < era()->count(); ++i)
        eras << era()->itemText(i);
    EXPECT_EQ(eras, (QStringList{u"令和"_s, u"平成"_s, u"昭和"_s}));

    // The file menu alone, without exit and compaction; the edit tools disabled.
    const QList<QAction*> menus = screen->findChild<QMenuBar*>()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->menu()->objectName(), u"ID_FILE"_s);
    // The enabled state is compared only for visible tools, so the value given for the two hidden
    // ones has no effect.
    const struct {
        const char* id;
        bool visible;
        bool enabled;
    } tools[] = {{"ID_FILE_HOME", true, true},      {"ID_FILE_SAVE", true, true},   {"ID_FILE_PREVIEW", true, true},
                 {"ID_FILE_PRINT", true, true},     {"ID_FILE_EXIT", false, false}, {"ID_FILE_COMPACT", false, false},
                 {"ID_EDIT_CUT", true, false},      {"ID_EDIT_COPY", true, false},  {"ID_EDIT_PASTE", true, false}};
    for (const auto& tool : tools) {
        auto* action = screen->findChild<QAction*>(QString::fromLatin1(tool.id));
        ASSERT_TRUE(action) << tool.id;
        EXPECT_EQ(action->isVisible(), tool.visible) << tool.id;
        if (tool.visible) {
            EXPECT_EQ(action->isEnabled(), tool.enabled) << tool.id;
        }
    }
}

TEST_F(TitleScreen, ACardWithoutTitleShowsTheDefaultsAndStoresThemOnClosing)
{
    ASSERT_TRUE(MduMain::MakeFolder(bareCard()) && MduStartUp::CreateCardDB(bareCard()));
    // Both are set before the screen opens, since it reads them as the defaults of the address and
    // the author.
    MduValmora::SetCompany(u"鑑定株式会社"_s);
    MduValmora::SetAddress(u"東京都千代田区"_s);
    openFrom(bareCard());
    ASSERT_TRUE(screen);

    // The expected date is worked out with the program's own conversion. Wareki holds two digits
    // each for year, month and day, so 令和6年4月1日 would be "060401" and is taken apart at positions
    // 0, 2 and 4.
    MduTBL::EraDate today;
    today.Seireki = QString::number(MduMain::TodayYMD());
    MduTBL::SeirekiToWareki(today);
    EXPECT_EQ(era()->currentText(), today.EraName);
    EXPECT_EQ(number(5)->value().toDouble(), today.Wareki.mid(0, 2).toInt());
    EXPECT_EQ(number(6)->value().toDouble(), today.Wareki.mid(2, 2).toInt());
    EXPECT_EQ(number(7)->value().toDouble(), today.Wareki.mid(4, 2).toInt());
    EXPECT_EQ(text(4)->text(), u"東京都千代田区"_s);
    EXPECT_EQ(text(5)->text(), u"鑑定株式会社"_s);
    QStringList documents;
    for (int i = 8; i <= 17; ++i)
        documents << text(i)->text();
    // Ten boxes, 8 to 17: the five default documents and then five blank ones.
    EXPECT_EQ(documents, kDefaultDocuments + QStringList(5, QString()));
    EXPECT_TRUE(stored(bareCard(), u"F_CODE"_s).isEmpty()) << "nothing is written before closing";

    // Closing creates the row although nothing was typed, so the defaults that were shown become
    // stored values.
    command(u"ID_FILE_HOME"_s);
    runDeferredDeletes();
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(stored(bareCard(), u"F_JITEN_ERA"_s).toString(), today.EraName);
    EXPECT_EQ(stored(bareCard(), u"F_JITEN_DAY"_s).toLong(), today.Wareki.mid(4, 2).toInt());
    EXPECT_EQ(stored(bareCard(), u"F_SAKUSEI"_s).toString(), u"鑑定株式会社"_s);
    EXPECT_EQ(stored(bareCard(), u"F_TENPU05"_s).toString(), kDefaultDocuments[4]);
    EXPECT_EQ(stored(bareCard(), u"F_KAMI3"_s).toLong(), 1) << "the columns not shown take the defaults too";
    EXPECT_EQ(label(u"LblJitenDate"_s), MduTBL::FormatWareki(today.Seireki)) << "the browser shows the stored date";
}

TEST_F(TitleScreen, SavingWritesTheInputsAndKeepsTheColumnsNotShown)
{
    start();
    // Neither column has an input on this screen. They get values of their own first, so that a
    // save which reset or blanked them would show up in the last checks.
    execute(card() + u"/Terrion.MDB"_s, u"UPDATE T_TITLE SET F_M1 = 7, F_PRINT02_TITLE1 = ?"_s, {Variant(u"墓地"_s)});
    openFrom(card());
    ASSERT_TRUE(screen);

    const char* const fields[] = {"F_JIMUSHO_NAME", "F_ROSEN_NAME", "F_KOUJI_KASHO", "F_KOUJI_BANGO", "F_ADDRESS",
                                  "F_SAKUSEI"};
    for (int i = 0; i < 6; ++i)
        text(i)->setText(u"入力%1"_s.arg(i));
    // Replaces the loop's text for the address, to check that a line break inside the value is
    // stored unchanged.
    text(4)->setText(u"大阪府\r\n大阪市"_s);
    // The documents are counted from 1: ImTxt(8) gets 図書1 and ImTxt(17) gets 図書10.
    for (int i = 8; i <= 17; ++i)
        text(i)->setText(u"図書%1"_s.arg(i - 7));
    setDate(u"平成"_s, Variant(30.0), Variant(12.0), Variant(31.0));
    command(u"ID_FILE_SAVE"_s);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(stored(QString::fromLatin1(fields[i])).toString(), i == 4 ? u"大阪府\r\n大阪市"_s : u"入力%1"_s.arg(i))
            << fields[i];
    // The column number is padded to two digits, so 1 gives F_TENPU01 and 10 gives F_TENPU10.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(stored(u"F_TENPU%1"_s.arg(i, 2, 10, QLatin1Char('0'))).toString(), u"図書%1"_s.arg(i));
    EXPECT_EQ(stored(u"F_JITEN_ERA"_s).toString(), u"平成"_s);
    EXPECT_EQ(stored(u"F_JITEN_YEAR"_s).toLong(), 30);
    EXPECT_EQ(stored(u"F_JITEN_MONTH"_s).toLong(), 12);
    EXPECT_EQ(stored(u"F_JITEN_DAY"_s).toLong(), 31);
    EXPECT_EQ(stored(u"F_M1"_s).toLong(), 7);
    EXPECT_EQ(stored(u"F_OPTION_PRINT01"_s).toLong(), 1);
    EXPECT_EQ(stored(u"F_PRINT02_TITLE1"_s).toString(), u"墓地"_s);
}

// Saving checks nothing (no box: an unscripted one fails the test); the menu's price-date
// precondition sees what was stored.
TEST_F(TitleScreen, ThePriceDateIsStoredAsEntered)
{
    openFrom(card());
    ASSERT_TRUE(screen);
    const Variant empty = Variant::null();
    // The stored parts are what the row must hold after saving, and complete is the answer
    // expected from IsJitenDateSet(). It is false as soon as the era is empty or one part is 0; an
    // emptied day box is stored as 0 and so counts as missing too.
    const struct {
        QString era;
        Variant year, month, day;
        qint32 storedYear, storedMonth, storedDay;
        bool complete;
    } cases[] = {
        {u"平成"_s, Variant(31.0), Variant(4.0), Variant(30.0), 31, 4, 30, true},
        {u""_s, Variant(6.0), Variant(4.0), Variant(1.0), 6, 4, 1, false},
        {u"令和"_s, Variant(0.0), Variant(4.0), Variant(1.0), 0, 4, 1, false},
        {u"令和"_s, Variant(6.0), Variant(0.0), Variant(1.0), 6, 0, 1, false},
        {u"令和"_s, Variant(6.0), Variant(4.0), Variant(0.0), 6, 4, 0, false},
        {u"令和"_s, Variant(6.0), Variant(4.0), empty, 6, 4, 0, false}, // an emptied box
    };
    // All cases run on one open screen, since saving does not close it; each one overwrites the
    // date of the case before.
    for (const auto& c : cases) {
        setDate(c.era, c.year, c.month, c.day);
        command(u"ID_FILE_SAVE"_s);
        const std::string label = c.era.toStdString() + " " + std::to_string(c.storedYear) + "/"
                                + std::to_string(c.storedMonth) + "/" + std::to_string(c.storedDay);
        EXPECT_EQ(stored(u"F_JITEN_ERA"_s).toString(), c.era) << label;
        EXPECT_EQ(stored(u"F_JITEN_YEAR"_s).toLong(), c.storedYear) << label;
        EXPECT_EQ(stored(u"F_JITEN_MONTH"_s).toLong(), c.storedMonth) << label;
        EXPECT_EQ(stored(u"F_JITEN_DAY"_s).toLong(), c.storedDay) << label;
        EXPECT_EQ(MduValmora::IsJitenDateSet(card()), c.complete) << label;
    }
}

// A stored price date the boxes cannot take (no whole number, or parts that name no day) is named
// as the screen opens, the part that is none blank (all three where each is one); saved, a part
// left blank keeps what is stored, never a number nobody entered.
TEST_F(TitleScreen, AStoredPriceDateThatIsNoDateShowsBlankAndNamed)
{
    const Variant null = Variant::null();
    const struct {
        Variant year, month, day;
        Variant shown[3]; // the boxes
        const char16_t* named; // "" for none
    } cases[] = {
        {7, 2, 28, {7.0, 2.0, 28.0}, u""},
        {7, 0, 0, {7.0, 0.0, 0.0}, u""}, // incomplete: kept as entered
        {null, null, null, {0.0, 0.0, 0.0}, u""},
        // a part that is none on its own is blank, the others stay for the user to mend
        {7, 13, 1, {7.0, null, 1.0}, u"価格時点（令和7年13月1日：日付になりません）"},
        {7, 9, 32, {7.0, 9.0, null}, u"価格時点（令和7年9月32日：日付になりません）"},
        // parts that are each one but name no day together are all blank
        {7, 2, 30, {null, null, null}, u"価格時点（令和7年2月30日：日付になりません）"},
        {u"abc"_s, 9, 15, {null, 9.0, 15.0}, u"価格時点（令和abc年9月15日：日付になりません）"},
        // the column keeps "1e999" as infinity, which has no text
        {7, u"1e999"_s, 15, {7.0, null, 15.0}, u"価格時点（令和7年月15日：日付になりません）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.named).toStdString());
        // The era stays 令和 in every case, so only the three parts decide what is shown and named.
        execute(card() + u"/Terrion.MDB"_s, u"UPDATE T_TITLE SET F_JITEN_ERA = '令和', F_JITEN_YEAR = ?, F_JITEN_MONTH = ?, F_JITEN_DAY = ?"_s,
                {c.year, c.month, c.day});
        ScriptedMessages boxes;
        if (*c.named)
            boxes.answer(MessageAnswer::Ok);
        // The stored date is judged while the screen opens, so the answer to the box has to be
        // scripted before this call.
        openFrom(card());
        ASSERT_TRUE(screen);
        if (*c.named) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, u"次の値は表示できないため、空欄にしました。\r\n\r\n"_s + QString::fromUtf16(c.named));
        }
        // A blank box gives null and not 0. That tells a part that could not be shown from one
        // that is stored as 0 or NULL, which shows 0.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(number(5 + i)->value(), c.shown[i]) << i;
        command(u"ID_FILE_SAVE"_s);
        // The same recorder has been in place since the opening, so an unchanged count means that
        // saving added no box.
        EXPECT_EQ(boxes.shown().size(), *c.named ? 1 : 0) << "saved without a box";
        // The month stands for all three parts here. Blank over a stored 13 or 2, it must still be
        // 13 or 2 after saving; shown as 9 beside a bad day or year, it must be stored as 9.
        if (*c.named && c.shown[1].isNull() && c.month.isNumber()) {
            EXPECT_EQ(stored(u"F_JITEN_MONTH"_s).toLong(), c.month.toLong()) << "a part left blank keeps what is stored";
        } else if (*c.named && !c.shown[1].isNull()) {
            EXPECT_EQ(stored(u"F_JITEN_MONTH"_s).toLong(), c.shown[1].toLong());
        }
        // The screen reads the row as it opens, so it is closed and deleted before the next case
        // writes its values.
        command(u"ID_FILE_HOME"_s);
        runDeferredDeletes();
    }
}

TEST_F(TitleScreen, APriceDateThatDoesNotExistIsRefusedAndNothingIsLost)
{
    openFrom(card());
    ASSERT_TRUE(screen);
    // A valid date is saved first. Its month 4 and day 30 are what the row must still hold after
    // every refusal below.
    setDate(u"平成"_s, Variant(31.0), Variant(4.0), Variant(30.0));
    command(u"ID_FILE_SAVE"_s);
    // Each case fails for a different reason: no such day, a real day after the end of its era, no
    // such month with or without a day, a day that exists in no year, and an era outside the list.
    // Parts that are missing are left out of the message.
    const struct {
        QString era;
        double year, month, day;
        QString message;
    } cases[] = {
        {u"平成"_s, 31, 2, 30, u"平成31年2月30日という日付はありません。"_s},
        {u"平成"_s, 31, 5, 1, u"平成31年5月1日はありません。平成は元年1月8日から31年4月30日までです。"_s},
        {u"令和"_s, 6, 13, 32, u"令和6年13月32日という日付はありません。"_s},
        {u"令和"_s, 6, 13, 0, u"令和6年13月という日付はありません。"_s}, // incomplete, but no month 13
        {u""_s, 0, 2, 30, u"2月30日という日付はありません。"_s},
        {u"明治"_s, 45, 7, 30, u"元号を選んでください。"_s}, // not an era of the list
    };
    for (const auto& c : cases) {
        setDate(c.era, Variant(c.year), Variant(c.month), Variant(c.day));
        ScriptedMessages boxes;
        // One answer for each of the three commands below. Saving, preview and closing all have to
        // stop at the same refusal.
        boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
        command(u"ID_FILE_SAVE"_s);
        command(u"ID_FILE_PREVIEW"_s);
        command(u"ID_FILE_HOME"_s);
        runDeferredDeletes();
        ASSERT_EQ(boxes.shown().size(), 3) << c.message.toStdString();
        for (const auto& box : boxes.shown())
            EXPECT_EQ(box.text, c.message);
        ASSERT_FALSE(screen.isNull()) << "closing keeps the screen with what was typed";
        // The boxes keep the refused date, so the user can correct it instead of typing it again.
        EXPECT_EQ(number(7)->value(), Variant(c.day));
        EXPECT_EQ(stored(u"F_JITEN_MONTH"_s).toLong(), 4);
        EXPECT_EQ(stored(u"F_JITEN_DAY"_s).toLong(), 30);
    }
    setDate(u"平成"_s, Variant(31.0), Variant(4.0), Variant(30.0)); // the screen may close again
}

TEST_F(TitleScreen, EnterGoesThroughTheInputsInOrderAndRoundToTheFirst)
{
    openFrom(card());
    ASSERT_TRUE(screen);
    activate();
    // The numbers in the names do not follow the order on their own: the era and the three date
    // boxes come between ImTxt(3) and ImTxt(4), and ImTxt(5) is followed by ImTxt(8).
    const QStringList order = {u"ImTxt(0)"_s, u"ImTxt(1)"_s, u"ImTxt(2)"_s, u"ImTxt(3)"_s, u"Cbo(4)"_s,
                               u"ImNum(5)"_s, u"ImNum(6)"_s, u"ImNum(7)"_s, u"ImTxt(4)"_s, u"ImTxt(5)"_s,
                               u"ImTxt(8)"_s, u"ImTxt(9)"_s, u"ImTxt(10)"_s, u"ImTxt(11)"_s, u"ImTxt(12)"_s,
                               u"ImTxt(13)"_s, u"ImTxt(14)"_s, u"ImTxt(15)"_s, u"ImTxt(16)"_s, u"ImTxt(17)"_s};
    QStringList listed;
    for (QWidget* control : screen->EnterOrder())
        listed << control->objectName();
    EXPECT_EQ(listed, order);

    // The focus may be in an editor inside an input, so the search climbs from the focused widget
    // to the first parent that is in the Enter order. An empty name means that the focus is
    // outside all inputs.
    const auto focusedInput = [this] {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (screen->EnterOrder().contains(w))
                return w->objectName();
        return QString();
    };
    // The key is sent to whatever widget took the focus, which need not be the control itself.
    const auto enterIn = [this](const QString& name) {
        QWidget* control = input(name);
        MduMain::SetFocusSafe(screen, control);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // From each input to the next, except the author's boxes, which take a line break.
    const struct {
        QString from, to;
    } steps[] = {{u"ImTxt(0)"_s, u"ImTxt(1)"_s},  {u"ImTxt(3)"_s, u"Cbo(4)"_s},   {u"Cbo(4)"_s, u"ImNum(5)"_s},
                 {u"ImNum(5)"_s, u"ImNum(6)"_s},  {u"ImNum(7)"_s, u"ImTxt(4)"_s}, {u"ImTxt(4)"_s, u"ImTxt(4)"_s},
                 {u"ImTxt(5)"_s, u"ImTxt(5)"_s},  {u"ImTxt(16)"_s, u"ImTxt(17)"_s}, {u"ImTxt(17)"_s, u"ImTxt(0)"_s}};
    for (const auto& step : steps) {
        enterIn(step.from);
        EXPECT_EQ(focusedInput(), step.to) << step.from.toStdString();
    }
    // The address was blank on this card, so the single Enter sent to ImTxt(4) in the steps above
    // is all it contains.
    EXPECT_EQ(text(4)->text(), u"\r\n"_s) << "the Enter broke the address's line";

    // A typed year goes with the Enter into the row.
    MduMain::SetFocusSafe(screen, number(5));
    // Everything is selected first, so the typed 12 replaces the year shown and is not added to
    // it.
    number(5)->selectAll();
    QTest::keyClicks(number(5), u"12"_s);
    QTest::keyClick(number(5), Qt::Key_Return);
    command(u"ID_FILE_SAVE"_s);
    EXPECT_EQ(stored(u"F_JITEN_YEAR"_s).toLong(), 12);

    // Outside the list the Enter leads to the first input.
    screen->EnterKey(nullptr);
    EXPECT_EQ(focusedInput(), u"ImTxt(0)"_s);
}

TEST_F(TitleScreen, HomeShowsTheBrowserWithTheNewTitleAndClosesTheDatabase)
{
    openFrom(card());
    ASSERT_TRUE(screen);
    text(0)->setText(u"近畿事務所"_s);
    text(3)->setText(u"第９号"_s);
    // Parts of one digit are used on purpose: the browser's label must pad them to 02, 03 and 04.
    setDate(u"平成"_s, Variant(2.0), Variant(3.0), Variant(4.0));

    command(u"ID_FILE_HOME"_s);
    runDeferredDeletes();
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(label(u"LblJimushoName"_s), u"近畿事務所"_s);
    EXPECT_EQ(label(u"LblKoujiBango"_s), u"第９号"_s);
    EXPECT_EQ(label(u"LblJitenDate"_s), u"平成02年03月04日"_s);
    // A connection left open on the card would be found here; databases outside the card's folder
    // may stay open.
    for (const dao::DatabasePtr& db : dao::Database::openDatabases())
        EXPECT_FALSE(db->isOpen() && db->name().startsWith(card())) << db->name().toStdString();
}

TEST_F(TitleScreen, ExitEndsTheProgramAfterSaving)
{
    openFrom(card());
    ASSERT_TRUE(screen);
    // Held in a QPointer because the command deletes the main window; a null pointer afterwards
    // proves that the program's window has gone.
    QPointer<MDIFormMain> main = MDIFormMain::Instance();
    text(2)->setText(u"川崎市"_s);
    command(u"ID_FILE_EXIT"_s); // no question from a screen
    runDeferredDeletes();
    EXPECT_TRUE(main.isNull());
    EXPECT_EQ(stored(u"F_KOUJI_KASHO"_s).toString(), u"川崎市"_s);
}

// Both commands save first, then print the cover through the engine: the preview shows the page
// drawn from the saved row; the printer, with none configured, offers a PDF file instead.
TEST_F(TitleScreen, PrintingSavesFirstAndPrintsTheCover)
{
    // The printing needs its templates in the program folder, so they are put there before the
    // screen is used.
    stageTemplates(AppPaths::programFolder());
    openFrom(card());
    ASSERT_TRUE(screen);
    PreviewRecorder preview;
    text(0)->setText(u"事務所1"_s);
    command(u"ID_FILE_PREVIEW"_s);
    EXPECT_EQ(preview.shown, QList<std::int32_t>{1});
    ASSERT_EQ(preview.pages.size(), 1);
    EXPECT_TRUE(preview.pages[0].page);
    EXPECT_EQ(stored(u"F_JIMUSHO_NAME"_s).toString(), u"事務所1"_s);
    // After the job the status bar must be empty and the screen enabled again, or the user could
    // not go on working.
    EXPECT_EQ(MainFrame::SBarMsg(), QString());
    EXPECT_TRUE(screen->isEnabled());

    // This part runs only on a machine without a default printer; on any other the command would
    // start a real print job.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        text(0)->setText(u"事務所2"_s);
        ScriptedMessages boxes;
        // Declining the PDF ends the job without output. The name is stored all the same, which
        // shows that saving comes before the question.
        boxes.answer(MessageAnswer::No);
        command(u"ID_FILE_PRINT"_s);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, u"プリンタが設定されていません。\r\nPDFファイルに出力しますか？"_s);
        EXPECT_EQ(stored(u"F_JIMUSHO_NAME"_s).toString(), u"事務所2"_s);
        EXPECT_EQ(preview.shown.size(), 1) << "the printer's job shows no preview";
        EXPECT_TRUE(screen->isEnabled());
    }

    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    // An id that this screen does not handle is answered with a box that names it.
    command(u"ID_DATA_IO"_s);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"[ ID_DATA_IO ] が存在しません！"_s);
}

// A card database whose title table has gone: saving fails in every command, each with its box,
// and the screen still closes.
TEST_F(TitleScreen, FailingSavesShowTheirBoxesAndNeverKeepTheScreenOpen)
{
    openFrom(card());
    ASSERT_TRUE(screen);
    // Dropped only after opening, so the screen has loaded its row normally and it is the later
    // saves that fail.
    execute(card() + u"/Terrion.MDB"_s, u"DROP TABLE T_TITLE"_s);

    ScriptedMessages boxes;
    // One answer each for save and preview. Their texts differ because the preview reports the
    // failed save as an error while printing.
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    command(u"ID_FILE_SAVE"_s);
    command(u"ID_FILE_PREVIEW"_s);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(u"原因不明のｴﾗｰが発生しました。"_s)) << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(u"印刷中にエラーが発生しました。処理を中断します。"_s)) << boxes.shown()[1].text.toStdString();
    EXPECT_EQ(boxes.shown()[1].icon, MessageIcon::Warning);
    EXPECT_TRUE(screen->isEnabled());

    // Both answers are used up by now, so a further box while closing would fail the test; the
    // failed save must not hold the screen open.
    command(u"ID_FILE_HOME"_s);
    runDeferredDeletes();
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(browser->isVisible());
}

TEST_F(TitleScreen, ACardDatabaseOfAnotherProgramLeavesTheBrowserShowing)
{
    start();
    click(card());
    // Changed after the card was selected, so the browser has already accepted it and the refusal
    // comes from opening the screen.
    execute(card() + u"/Terrion.MDB"_s, u"UPDATE T_VER SET F_APPNAME = 'OTHER'"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    menu()->sspMenu_Click(0);
    runDeferredDeletes();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(u"このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。"_s));
    // The refused screen must not remain as a hidden child of the main window, and the loop below
    // checks that its database was closed too.
    EXPECT_FALSE(MDIFormMain::Instance()->findChild<FrmTitle*>());
    EXPECT_TRUE(browser->isVisible());
    for (const dao::DatabasePtr& db : dao::Database::openDatabases())
        EXPECT_FALSE(db->isOpen() && db->name().startsWith(card())) << db->name().toStdString();
}


// The price date's parts are numbers of no unit: "5" is read, "5%", "0.05" and a part past its
// column's range are refused.
TEST_F(TitleScreen, ThePriceDatePartsShowNoUnitAndReadNone)
{
    openFrom(card());
    ASSERT_TRUE(screen);
    // Three is the number of boxes expected to be checked: the year, the month and the day.
    EXPECT_EQ(ShownUnits::checkBoxes(*screen, "FrmTitle"), 3);
}
