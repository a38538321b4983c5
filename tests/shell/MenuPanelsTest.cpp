// The main menu's panels on cards in different states: each panel either refuses with its
// message or opens its screen (test-only forms under the screens' names record the Disp call).
#include "records/ClsTTRTitle.h"
#include "records/MduDBCom.h"
#include "records/UnreadableNumbers.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenForm.h"
#include "shell/ClickPanel.h"
#include "shell/FrmFileSelect.h"
#include "shell/MduStartUpDB.h"
#include "shell/MduValmoraCard.h"
#include "shell/PanMenu.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QProcess>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// What one Disp call received, and the state it found. The mode starts at -1, which no entry of
// kOpens uses.
struct DispCall {
    QString form;
    QString folder;
    qint32 mode = -1;
    QStringList openInFolder; // databases of the folder still open when Disp ran
};

// The menu creates the screens itself, so they have no link to the fixture and write to this
// shared list instead. It outlives each test, so it is cleared in SetUp and again before each
// click whose calls are counted.
QList<DispCall>& dispCalls()
{
    static QList<DispCall> calls;
    return calls;
}

// A screen that only records how it was opened.
class RecordingScreen : public ScreenForm {
public:
    explicit RecordingScreen(const QString& form) : m_form(form) {}
    void Disp(QWidget*, const QString& szPath, qint32 mode) override
    {
        DispCall call{m_form, szPath, mode, {}};
        // This must be taken while Disp runs, since the test closes its own handle right after the
        // click. Folders are compared as absolute paths, so databases open elsewhere do not count.
        for (const auto& db : dao::Database::openDatabases())
            if (db->isOpen() && QFileInfo(db->name()).absolutePath() == QDir(szPath).absolutePath())
                call.openInFolder << QFileInfo(db->name()).fileName();
        dispCalls() << call;
    }

private:
    QString m_form;
};

// A form named in kOpens must be listed here too, because SetUp registers recording screens for
// these names alone.
const QStringList kScreens = {u"FrmTitle"_s,       u"FrmMst"_s,          u"FrmSettei"_s,       u"FrmJyokyo"_s,
                              u"FrmRuiji"_s,       u"FrmHijun"_s,        u"FrmHijunSettei"_s,  u"FrmHikaku"_s,
                              u"FrmChoise"_s,      u"FrmKakusa"_s,       u"FrmJitenShusei"_s,  u"FrmHijunKakaku"_s,
                              u"FrmShuekiChoku"_s, u"FrmShuekiKan"_s,    u"FrmSekisan"_s,      u"FrmHyojunKakaku"_s,
                              u"FrmRuijiGaiyo"_s,  u"FrmBaishuKakaku"_s, u"FrmChosei"_s,       u"FrmHyokaPrint"_s,
                              u"FrmKobetsuSettei"_s};

// What each panel opens when its precondition holds: form and mode (0 = Disp without a mode).
const std::map<int, std::pair<QString, qint32>> kOpens = {
    {0, {u"FrmTitle"_s, 0}},        {1, {u"FrmMst"_s, 0}},          {2, {u"FrmSettei"_s, 0}},
    {3, {u"FrmJyokyo"_s, 0}},       {4, {u"FrmRuiji"_s, 0}},        {6, {u"FrmHijun"_s, 1}},
    {7, {u"FrmHijun"_s, 2}},        {8, {u"FrmHijunSettei"_s, 0}},  {9, {u"FrmHikaku"_s, 1}},
    {10, {u"FrmHikaku"_s, 2}},      {11, {u"FrmHikaku"_s, 3}},      {12, {u"FrmChoise"_s, 0}},
    {13, {u"FrmKakusa"_s, 1}},      {14, {u"FrmKakusa"_s, 2}},      {15, {u"FrmKakusa"_s, 3}},
    {16, {u"FrmJitenShusei"_s, 0}}, {17, {u"FrmHijunKakaku"_s, 0}}, {18, {u"FrmShuekiChoku"_s, 0}},
    {19, {u"FrmShuekiKan"_s, 0}},   {20, {u"FrmSekisan"_s, 0}},     {21, {u"FrmHyojunKakaku"_s, 0}},
    {22, {u"FrmRuijiGaiyo"_s, 0}},  {23, {u"FrmBaishuKakaku"_s, 0}}, {24, {u"FrmChosei"_s, 0}},
    {25, {u"FrmHikaku"_s, 4}},      {26, {u"FrmHyokaPrint"_s, 0}},  {28, {u"FrmKobetsuSettei"_s, 0}},
};

// The common last line of the messages about a missing neighbourhood; each panel puts its own
// first line before it.
const QString kPleaseJyokyo = u"『近隣地域登録』を行ってください。"_s;
const QString kNoJiten = u"『価格時点』が未入力です。\r\n時点修正を行うには『価格時点』が必要です。\r\n『表題入力』を行ってください。"_s;
const QString kNoHijunKakusa = u"格差を算出するには『比準表』が必要です。\r\n『比準表登録』を行ってください。"_s;

// Each state after Complete spoils one thing on the card. The order is tied to the names in
// stateName, which are picked by position.
enum class CardState { Complete, NoJitenDate, NoJyokyo, JyokyoWithoutKind, NoHijun };

// The refusals of each state: panel → message.
std::map<int, QString> refusals(CardState state)
{
    // A panel that is absent from the returned map is expected to open its screen.
    switch (state) {
    case CardState::Complete:
        return {};
    case CardState::NoJitenDate:
        // Only these two panels depend on the price date; the rest open without it.
        return {{16, kNoJiten}, {26, kNoJiten}};
    case CardState::NoJyokyo:
        // Panel 22 is absent although its neighbours 21 and 23 are refused: it opens without a
        // neighbourhood. Panel 8 opens as well, because the comparison table is still there in
        // this state.
        return {
            {6, u"基準表登録・比準表登録を行うには『近隣地域』が必要です。\r\n"_s + kPleaseJyokyo},
            {7, u"基準表登録・比準表登録を行うには『近隣地域』が必要です。\r\n"_s + kPleaseJyokyo},
            {17, u"比準価格算出を行うには『近隣地域』が必要です。\r\n"_s + kPleaseJyokyo},
            {18, u"収益価格算出(直接)を行うには『近隣地域』が必要です。\r\n"_s + kPleaseJyokyo},
            {19, u"収益価格算出(間接)を行うには『近隣地域』が必要です。\r\n"_s + kPleaseJyokyo},
            {20, u"積算価格算出を行うには『近隣地域』が必要です。\r\n"_s + kPleaseJyokyo},
            {21, u"標準地価格調書を行うには『近隣地域』が必要です。\r\n"_s + kPleaseJyokyo},
            {23, u"買収地価格調書を行うには『近隣地域』が必要です。\r\n"_s + kPleaseJyokyo},
            {24, u"土地価格調整内訳表を行うには『近隣地域』が必要です。\r\n"_s + kPleaseJyokyo},
            {28, u"調査日等登録を行うには『近隣地域』『類似地域』が必要です。\r\n『近隣地域登録』『類似地域登録』を行ってください。"_s},
        };
    case CardState::JyokyoWithoutKind: {
        // The region kind matters to these two panels alone. Panel 17, for one, is content with a
        // neighbourhood row of any kind.
        const QString kind = u"基準表登録・比準表登録を行うには\r\n『近隣地域登録』で全ての符号に\r\n地域・用途を設定する必要があります。"_s;
        return {{6, kind}, {7, kind}};
    }
    case CardState::NoHijun:
        return {{8, u"比準設定を行うには『比準表』が必要です。\r\n『比準表登録』を行ってください。"_s},
                {13, kNoHijunKakusa},
                {14, kNoHijunKakusa},
                {15, kNoHijunKakusa}};
    }
    // Reached only by a value outside the enumerators, which all return above.
    return {};
}

const char* stateName(CardState state)
{
    // Indexed by the enumerator's value, so a new CardState needs its name at the same position.
    const char* const names[] = {"complete", "no price date", "no neighbourhood", "neighbourhood without region kind",
                                 "no comparison table"};
    return names[int(state)];
}

struct MenuPanelsTest : ShellTest {
    std::unique_ptr<FrmFileSelect> browser;
    // Found among the children of browser and owned there, so it must not be used after
    // browser.reset().
    PanMenu* menu = nullptr;

    void SetUp() override
    {
        ShellTest::SetUp();
        // Each call of the factory makes a new screen without a parent, so nothing else owns it
        // and TearDown has to delete it. The name is captured by value and does not depend on the
        // loop variable.
        for (const QString& name : kScreens)
            MduMain::RegisterForm(name, [name] { return new RecordingScreen(name); });
        dispCalls().clear();
        ASSERT_TRUE(MduStartUp::CreateRootDB(storage.path()));
        browser = std::make_unique<FrmFileSelect>();
        menu = browser->findChild<PanMenu*>();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override
    {
        // topLevelWidgets() returns a list of its own, so deleting widgets does not disturb the
        // loop.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<ScreenForm*>(widget))
                delete widget;
        browser.reset();
        ShellTest::TearDown();
    }

    // A card whose title, neighbourhood and comparison table make every panel open, less what
    // the state takes away.
    QString makeCard(const TempDir& folder, CardState state)
    {
        // EXPECT instead of ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a QString.
        EXPECT_TRUE(MduStartUp::CreateCardDB(folder.path()));
        auto terrion = dao::Database::open(folder.file(u"Terrion.MDB"_s));
        // Without a price date only the era is left empty while year, month and day stay filled,
        // so an empty era alone must make the date count as missing.
        insertRow(*terrion, u"T_TITLE"_s,
                  {{u"F_CODE"_s, qint32(1)},
                   {u"F_JITEN_ERA"_s, state == CardState::NoJitenDate ? u""_s : u"令和"_s},
                   {u"F_JITEN_YEAR"_s, qint16(6)},
                   {u"F_JITEN_MONTH"_s, qint16(4)},
                   {u"F_JITEN_DAY"_s, qint16(1)}});
        if (state != CardState::NoJyokyo) {
            insertRow(*terrion, u"T_JYOKYO"_s, {{u"F_CODE"_s, qint32(1)}, {u"F_CHIIKI_KBN"_s, qint32(1)}});
            // The first row always has a kind, and only this second one loses it in
            // JyokyoWithoutKind. A check that stops at the first row, or is content with one good
            // row, would therefore be caught.
            insertRow(*terrion, u"T_JYOKYO"_s,
                      {{u"F_CODE"_s, qint32(2)},
                       {u"F_CHIIKI_KBN"_s, qint32(state == CardState::JyokyoWithoutKind ? 0 : 3)}});
        }
        // Closed here so that a database still open when Disp runs cannot be a leftover of
        // building the card.
        terrion->close();
        if (state != CardState::NoHijun) {
            auto hijun = dao::Database::open(folder.file(u"Hijun.MDB"_s));
            // One row in T_MAIN is enough for the panels that need a comparison table.
            insertRow(*hijun, u"T_MAIN"_s, {{u"F_CODE"_s, qint32(1)}, {u"F_HIJUN_NAME"_s, u"六次改訂"_s}});
            hijun->close();
        }
        return folder.path();
    }

    // Clicks the panel with Hikaku.MDB of the folder held open, so that the closing of the
    // folder's databases before Disp shows.
    void click(int panel, const QString& folder)
    {
        auto held = dao::Database::open(folder + u"/Hikaku.MDB"_s);
        menu->sspMenu_Click(panel);
        // Where a screen was opened this is a second close, as the click must already have closed
        // the folder's databases.
        held->close();
    }

    // Clicks every panel but 5 and 27 and checks each outcome.
    void expectOutcomes(const QString& folder, const std::map<int, QString>& refused, const QList<int>& panels)
    {
        menu->SetMenuPath(folder);
        // The caller's list decides what is clicked: the card test passes each panel of kOpens,
        // the card-storage test only the enabled ones.
        for (int panel : panels) {
            SCOPED_TRACE(testing::Message() << "panel " << panel);
            // Cleared for each panel, so the sizes checked below belong to this one click.
            dispCalls().clear();
            ScriptedMessages boxes;
            const auto refusal = refused.find(panel);
            // The answer has to be queued before the click, because the box is shown while the
            // click is being handled.
            if (refusal != refused.end())
                boxes.answer(MessageAnswer::Ok);
            click(panel, folder);
            if (refusal != refused.end()) {
                ASSERT_EQ(boxes.shown().size(), 1);
                EXPECT_EQ(boxes.shown()[0].text, refusal->second);
                EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Warning);
                EXPECT_TRUE(dispCalls().isEmpty());
                continue;
            }
            ASSERT_EQ(dispCalls().size(), 1);
            const DispCall& call = dispCalls()[0];
            EXPECT_EQ(call.form, kOpens.at(panel).first);
            EXPECT_EQ(call.mode, kOpens.at(panel).second);
            EXPECT_EQ(call.folder, folder);
            // click() held Hikaku.MDB open, so an empty list shows that the menu closed it before
            // calling Disp.
            EXPECT_EQ(call.openInFolder, QStringList());
        }
    }
};

QList<int> cardPanels()
{
    QList<int> panels;
    // The keys come in ascending order: 0 to 4, 6 to 26 and 28, which makes 27 panels. Panels 5
    // and 27 open no screen and have a test of their own.
    for (const auto& [panel, screen] : kOpens)
        panels << panel;
    return panels;
}

} // namespace

TEST_F(MenuPanelsTest, EachCardStateRefusesExactlyItsPanelsAndOpensTheRest)
{
    // Each state gets a fresh card and all 27 panels are clicked on it, so a refusal too many is
    // caught as well as one too few.
    for (CardState state : {CardState::Complete, CardState::NoJitenDate, CardState::NoJyokyo,
                            CardState::JyokyoWithoutKind, CardState::NoHijun}) {
        SCOPED_TRACE(stateName(state));
        TempDir card;
        expectOutcomes(makeCard(card, state), refusals(state), cardPanels());
    }
}

TEST_F(MenuPanelsTest, CardStorageOpensItsSevenPanelsWithoutAnyCheck)
{
    menu->ShowCardStorage();
    // The enabled panels are read from the menu itself, then checked, then clicked, so the clicks
    // follow what the menu really offers.
    QList<int> enabled;
    for (int i = 0; i < PanMenu::PanelCount; ++i)
        if (menu->sspMenu(i)->isEnabled())
            enabled << i;
    EXPECT_EQ(enabled, (QList<int>{1, 6, 7, 9, 10, 11, 25}));
    // The card-storage folder holds no Terrion.MDB: panels 6 and 7 open all the same.
    expectOutcomes(storage.path(), {}, enabled);
}

// The print-error box names the screen of a factor row or setting by the panel that opens it:
// the screen whose words name its numbers (the sheets' tests open it by form and mode).
TEST_F(MenuPanelsTest, TheErrorBoxNamesAFactorOrSettingsScreenByThePanelThatOpensIt)
{
    const struct {
        const char* table;
        const char* form;
        qint32 mode;
    } places[] = {
        {"T_JYOKYO_HYOJUN", "FrmKakusa", 1},    {"T_TAISHO_HYOJUN", "FrmKakusa", 1},     {"T_RUIJI_HYOJUN", "FrmKakusa", 2},
        {"T_KOUJI_HYOJUN", "FrmKakusa", 2},     {"T_KIJUN_HYOJUN", "FrmKakusa", 2},      {"T_TORIJIREI_HYOJUN", "FrmKakusa", 2},
        {"T_SHUEKI_HYOJUN", "FrmKakusa", 2},    {"T_JYOKYO_CHIIKI", "FrmKakusa", 3},     {"T_RUIJI_CHIIKI", "FrmKakusa", 3},
        {"T_HIJUNSETTEI", "FrmHijunSettei", 0}, {"T_KOBETSUSETTEI", "FrmKobetsuSettei", 0},
    };
    for (const auto& [table, form, mode] : places) {
        SCOPED_TRACE(table);
        const QString screen = UnreadableNumberScreen(QString::fromLatin1(table));
        // Collects each panel whose caption matches, not just the first. Comparing with a list of
        // one entry thus checks both that the screen is right and that its caption is unique:
        // T_RUIJI_CHIIKI must lead to panel 15 alone, which opens FrmKakusa in mode 3.
        QList<std::pair<QString, qint32>> opened;
        for (const auto& [panel, opens] : kOpens)
            if (menu->sspMenu(panel)->caption() == screen)
                opened << opens;
        EXPECT_EQ(opened, (QList<std::pair<QString, qint32>>{{QString::fromLatin1(form), mode}})) << screen.toStdString();
    }
}

TEST_F(MenuPanelsTest, PanelFiveDoesNothingAndPanel27PopsUpTheOptionForms)
{
    TempDir card;
    menu->SetMenuPath(makeCard(card, CardState::Complete));
    menu->sspMenu_Click(5);
    // The highest panel number used here is 28, so -1 and 29 lie just outside on either side and
    // must be ignored.
    menu->sspMenu_Click(-1);
    menu->sspMenu_Click(29);
    EXPECT_TRUE(dispCalls().isEmpty());

    QString popped;
    // Queued before the click because the popup holds the click until it is closed. The timer
    // fires while the popup is up, notes its name and closes it; otherwise the test would hang
    // there.
    QTimer::singleShot(0, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            popped = popup->objectName();
            popup->close();
        }
    });
    menu->sspMenu_Click(27);
    EXPECT_EQ(popped, u"ID_OPTION"_s);
    EXPECT_TRUE(dispCalls().isEmpty());
}

TEST_F(MenuPanelsTest, VisiblePanelsFollowTheFolderAndTheOptionPrintFlag)
{
    const auto visible = [&] {
        QList<int> shown;
        // The window is not shown in this test, so isVisible() would be false for each panel.
        // isVisibleTo(menu) tells whether the panel would show if the menu did.
        for (int i = 0; i < PanMenu::PanelCount; ++i)
            if (menu->sspMenu(i)->isVisibleTo(menu))
                shown << i;
        return shown;
    };
    QList<int> allButFiveAnd27;
    for (int i = 0; i < PanMenu::PanelCount; ++i)
        if (i != 5 && i != 27)
            allButFiveAnd27 << i;
    QList<int> withOptions;
    for (int i = 0; i < PanMenu::PanelCount; ++i)
        if (i != 5)
            withOptions << i;

    ClsTTRTitle title;
    // The qualified call runs the Clear of RecordBase itself, leaving a title without the option
    // flag.
    title.RecordBase::Clear();
    menu->ShowCard(title);
    EXPECT_EQ(visible(), allButFiveAnd27);
    // This flag alone adds panel 27.
    title.COLDATA(u"F_OPTION_PRINT01"_s, Variant(qint32(1)));
    menu->ShowCard(title);
    EXPECT_EQ(visible(), withOptions);
    // The storage view must hide panel 27 again, although the card shown just before had the flag
    // set.
    menu->ShowCardStorage();
    EXPECT_EQ(visible(), allButFiveAnd27);
    // Checked in the storage view, where some panels are enabled and others are not, so both
    // colours occur. The grey value does not fit a signed 32-bit literal, hence the cast from
    // unsigned.
    for (int i = 0; i < PanMenu::PanelCount; ++i)
        EXPECT_EQ(menu->sspMenu(i)->frameColor(),
                  menu->sspMenu(i)->isEnabled() ? PanMenu::EnabledFrame : std::int32_t(0x8000000Fu))
            << i;
}

namespace {

// No real pointer is needed. sendEvent delivers at once and does not take ownership, so the event
// can live on the stack and the colours can be checked on the next line.
void pointerEnters(QWidget* panel)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(panel, &event);
}

void pointerLeaves(QWidget* panel)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(panel, &event);
}

} // namespace

TEST_F(MenuPanelsTest, HoverLightsThePanelAndAnyClickPutsItBack)
{
    TempDir card;
    menu->SetMenuPath(makeCard(card, CardState::NoHijun));
    // Panel 8 is refused on a card without a comparison table, so the click ends in a box and no
    // screen opens.
    ClickPanel* panel = menu->sspMenu(8);
    // Remembered before the hover, to be compared after the click.
    const std::int32_t caption = panel->captionColor();
    pointerEnters(panel);
    EXPECT_EQ(panel->captionColor(), PanMenu::HoverCaption);
    EXPECT_EQ(panel->frameColor(), PanMenu::HoverFrame);
    EXPECT_EQ(MainFrame::SBarMsg(), u"比準表の計算設定を行います。"_s);

    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok); // refused: no comparison table
    // Emitting the signal goes through the menu's own connection, unlike the direct sspMenu_Click
    // calls elsewhere. No leave event is sent, so it is the click that must take the highlight and
    // the status text away.
    emit panel->clicked();
    EXPECT_EQ(panel->captionColor(), caption);
    EXPECT_EQ(panel->frameColor(), PanMenu::EnabledFrame);
    EXPECT_EQ(MainFrame::SBarMsg(), QString());

    // A disabled panel does not light up.
    menu->ShowCardStorage();
    // Panel 0 is not among the seven that card storage enables.
    pointerEnters(menu->sspMenu(0));
    EXPECT_EQ(menu->sspMenu(0)->frameColor(), std::int32_t(0x8000000Fu));
    EXPECT_EQ(MainFrame::SBarMsg(), QString());
}

// However the pointer's events come (entering twice when a popup or a box gave the panel back,
// a panel disabled or hidden under the pointer), a panel the pointer has left is not lit.
TEST_F(MenuPanelsTest, APanelThePointerLeftIsNeverLeftLit)
{
    TempDir card;
    // The window is really shown here, because the last sequence depends on hiding it with a panel
    // lit.
    browser->show();
    browser->OpenFolder(makeCard(card, CardState::Complete), 1);
    ClickPanel* panel = menu->sspMenu(12);
    ASSERT_TRUE(panel->isVisible());
    ClsTTRTitle title;
    title.RecordBase::Clear();
    // In order: a plain visit; two enters with a single leave, which would leave a panel lit if
    // enters were counted; a panel disabled while lit, so the leave reaches a disabled panel; and
    // a window hidden with no leave event sent by the test.
    const std::function<void()> sequences[] = {
        [panel] { pointerEnters(panel), pointerLeaves(panel); },
        [panel] { pointerEnters(panel), pointerEnters(panel), pointerLeaves(panel); },
        [this, panel] { pointerEnters(panel), menu->ShowCardStorage(), pointerLeaves(panel); },
        [this, panel] { pointerEnters(panel), browser->hide(), browser->show(); },
    };
    int n = 0;
    for (const auto& sequence : sequences) {
        sequence();
        // Showing a card enables panel 12 again after the storage view disabled it, so the same
        // colours can be expected after each sequence.
        menu->ShowCard(title);
        EXPECT_FALSE(panel->isLit()) << n;
        EXPECT_EQ(panel->captionColor(), 0x000000) << n;
        EXPECT_EQ(panel->frameColor(), PanMenu::EnabledFrame) << n;
        ++n;
    }
}

// The option forms' panel has the size of its neighbours and lines up in their column.
TEST_F(MenuPanelsTest, TheOptionFormsPanelLinesUpWithItsColumn)
{
    TempDir card;
    makeCard(card, CardState::Complete);
    auto terrion = dao::Database::open(card.file(u"Terrion.MDB"_s));
    // Without this flag panel 27 stays hidden and would have no place in the layout to compare.
    terrion->execute(u"UPDATE T_TITLE SET F_OPTION_PRINT01 = 1"_s);
    terrion->close();
    browser->show();
    browser->OpenFolder(card.path(), 1);
    const ClickPanel* option = menu->sspMenu(27);
    const ClickPanel* print = menu->sspMenu(26);
    ASSERT_TRUE(option->isVisible());
    EXPECT_EQ(option->size(), print->size());
    // Both positions are taken relative to the menu, so the comparison holds even if the panels
    // have different parents.
    EXPECT_EQ(option->mapTo(menu, QPoint()).x(), print->mapTo(menu, QPoint()).x());
    EXPECT_GT(option->mapTo(menu, QPoint()).y(), print->mapTo(menu, QPoint()).y());
}

TEST_F(MenuPanelsTest, ADatabaseHeldByAnotherProgramEndsTheClickSilently)
{
    TempDir card;
    menu->SetMenuPath(makeCard(card, CardState::Complete));
    // Another program (the sqlite3 tool) takes the file's lock and keeps it while it runs.
    QProcess other;
    other.start(u"sqlite3"_s, {card.file(u"Terrion.MDB"_s)});
    ASSERT_TRUE(other.waitForStarted());
    // In exclusive locking mode SQLite keeps the file lock after the COMMIT. The final SELECT
    // prints a word once the lock is held, and the test waits for it before clicking.
    other.write("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT; SELECT 'locked';\n");
    ASSERT_TRUE(other.waitForReadyRead(5000));
    ASSERT_TRUE(other.readAllStandardOutput().contains("locked"));
    ScriptedMessages boxes;
    menu->sspMenu_Click(17); // needs a neighbourhood: the count cannot be taken
    // The end of its input makes the sqlite3 tool exit, which frees the lock.
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(5000));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(dispCalls().isEmpty());
    EXPECT_EQ(menu->sspMenu(17)->frameColor(), PanMenu::EnabledFrame);
    // The same click works once the file is free, so the failed attempt left nothing behind that
    // blocks the panel.
    menu->sspMenu_Click(17);
    EXPECT_EQ(dispCalls().size(), 1);
}

TEST_F(MenuPanelsTest, CardStateQueriesOfFoldersWithoutTheirDatabases)
{
    TempDir empty;
    // A folder without the database and a folder that does not exist both count as 0 instead of
    // raising an error.
    EXPECT_EQ(MduValmora::GetJyokyoCount(empty.path()), 0);
    EXPECT_EQ(MduValmora::GetJyokyoCount(empty.file(u"missing"_s)), 0);
    EXPECT_FALSE(MduValmora::IsChiikiKbnSet(empty.path()));
    EXPECT_EQ(MduValmora::GetHijunCount(empty.path()), 0);

    TempDir card;
    makeCard(card, CardState::JyokyoWithoutKind);
    // Both rows are counted whatever their kind, while the next check fails because one of the two
    // has none.
    EXPECT_EQ(MduValmora::GetJyokyoCount(card.path()), 2);
    EXPECT_FALSE(MduValmora::IsChiikiKbnSet(card.path()));
}

// A picture of the menu of a card.
TEST_F(MenuPanelsTest, PictureOfACardsMenu)
{
    TempDir card;
    makeCard(card, CardState::Complete);
    auto terrion = dao::Database::open(card.file(u"Terrion.MDB"_s));
    terrion->execute(u"UPDATE T_TITLE SET F_JIMUSHO_NAME = '関東地方整備局', F_ROSEN_NAME = '一般国道１６号', "
                     "F_KOUJI_KASHO = '相模原市中央区', F_KOUJI_BANGO = 'R06-0012', F_OPTION_PRINT01 = 1"_s);
    terrion->close();
    ClsTTRTitle title;
    // The title is read back from the file, so the label checked below covers the whole way from
    // table to menu.
    MduValmora::ReadTitle(card.file(u"Terrion.MDB"_s), title);
    menu->ShowCard(title);
    pointerEnters(menu->sspMenu(13)); // one panel under the pointer
    const QImage picture = menu->grab().toImage();
    // The folder and its picture vanish with this object; the test only checks that the picture
    // can be saved.
    const QTemporaryDir pictures;
    EXPECT_TRUE(picture.save(pictures.filePath(u"menu-card.png"_s)));
    // Year, month and day are padded to two digits: 6, 4 and 1 become 06, 04 and 01.
    EXPECT_EQ(menu->LblJitenDate()->text(), u"令和06年04月01日"_s);

    // a price date not set yet shows nothing
    terrion = dao::Database::open(card.file(u"Terrion.MDB"_s));
    // The era stays filled here, yet the label must be empty: zeros and NULL both count as not
    // set.
    terrion->execute(u"UPDATE T_TITLE SET F_JITEN_YEAR = 0, F_JITEN_MONTH = 0, F_JITEN_DAY = NULL"_s);
    terrion->close();
    MduValmora::ReadTitle(card.file(u"Terrion.MDB"_s), title);
    menu->ShowCard(title);
    EXPECT_EQ(menu->LblJitenDate()->text(), QString());
}

// A card with an office name of 127 characters keeps the menu at its designed width, so that its
// right column (時点修正 … 印刷) stays on a screen of 1600 pixels: the name shows as much as fits,
// ending in "…", with the whole name as its tooltip. A short name shows whole, without a tooltip.
TEST_F(MenuPanelsTest, ALongOfficeNameIsCutToTheMenuWithTheWholeNameInItsTooltip)
{
    // A second menu that is measured and not used otherwise. Activating its layout settles the
    // width without showing it.
    PanMenu blank(*browser); // the designed width: no card shown
    blank.layout()->activate();
    const int designed = blank.width();
    TempDir card;
    makeCard(card, CardState::Complete);
    // Writes the name to the card and opens the folder again, so the label is filled the way it is
    // for a user. Processing the events lets pending layout work finish before anything is
    // measured.
    const auto showName = [&](const QString& name) {
        auto terrion = dao::Database::open(card.file(u"Terrion.MDB"_s));
        terrion->execute(u"UPDATE T_TITLE SET F_JIMUSHO_NAME = ?"_s, {name});
        terrion->close();
        browser->OpenFolder(card.path(), 1);
        QApplication::processEvents();
    };
    auto* office = menu->findChild<QLabel*>(u"LblJimushoName"_s);
    ASSERT_NE(office, nullptr);
    browser->resize(1600, 900);
    browser->show();

    // The text has 24 characters; six copies make 144, cut to 127.
    const QString longName = QString(u"国土交通省近畿地方整備局浪速国道事務所用地第二課"_s).repeated(6).left(127);
    ASSERT_EQ(longName.size(), 127);
    showName(longName);
    const QTemporaryDir pictures;
    EXPECT_TRUE(browser->grab().toImage().save(pictures.filePath(u"menu-long-name.png"_s)));
    EXPECT_EQ(menu->width(), designed);
    const ClickPanel* print = menu->sspMenu(26);
    // The right edge of panel 26 is mapped into the window, which was set to 1600 pixels wide.
    EXPECT_LE(print->mapTo(browser.get(), QPoint(print->width(), 0)).x(), 1600) << "印刷 on the screen";
    EXPECT_TRUE(office->text().endsWith(u"…"_s)) << office->text().toStdString();
    // Without its last character, the ellipsis, the shown text must be an unchanged beginning of
    // the full name.
    EXPECT_TRUE(longName.startsWith(office->text().chopped(1)));
    // Measured in the label's own font, so the shortened text truly fits and is not clipped at the
    // edge.
    EXPECT_LE(office->fontMetrics().horizontalAdvance(office->text()), office->contentsRect().width());
    EXPECT_EQ(office->toolTip(), longName);

    // The same label is used again, so this also checks that the tooltip of the long name is
    // removed.
    showName(u"近畿事務所"_s);
    EXPECT_EQ(menu->width(), designed);
    EXPECT_EQ(office->text(), u"近畿事務所"_s);
    EXPECT_EQ(office->toolTip(), QString());
}
