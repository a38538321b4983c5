// The symbol dialog as the neighbourhood screen uses it: loaded by name, Disp with the record,
// the checks of OK against the card's other neighbourhoods, Cancel and the close box, unload.
#include "RegionDialogFixture.h"
#include "records/RecordAccess.h"
#include "regions/FrmDlgFugou.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The two texts are the expected messages and also steer the tests: comparing a case's message
// with them decides which widget should have the focus after a refusal.
const QString kMissing = u"符号が未入力です。"_s;
const QString kUsed = u"既に同じ番号で登録されています。"_s;

// The result starts at -1, which Disp does not return in these tests, so a call that never
// finished cannot pass for one. In the cases below 1 means the symbol was accepted and 2 that the
// dialog ended without it. stayedOpen tells whether the dialog was still up after the user's step.
struct Outcome {
    int result = -1;
    bool stayedOpen = false;
};

struct FrmDlgFugouTest : RegionDialogTest {
    FrmDlgFugou* form = nullptr;
    qint32 ruijiA = 0;

    void SetUp() override
    {
        RegionDialogTest::SetUp();
        // Neighbourhoods 3, 5 and 7 (codes 1 to 3); similar regions "A" and "B".
        dao::DatabasePtr db = CaseDb::createCard(card.path());
        // The codes follow the order of insertion, so symbols 3, 5 and 7 have codes 1, 2 and 3.
        // The cases below rely on that pairing, for example code 2 with stored symbol 5.
        for (qint32 fugou : {3, 5, 7})
            CaseDb::addNeighbourhood(*db, fugou, 1, u"標準住宅地域"_s);
        ruijiA = CaseDb::addSimilar(*db, 1, u"A"_s, 1);
        CaseDb::addSimilar(*db, 1, u"B"_s, 2);
        db->close();
    }

    // Builds the record in memory and does not read the card, so a test can pass any pair of code
    // and symbol. Code 0 stands for a neighbourhood not yet stored. The use name is filled in to
    // show later that OK changes the symbol and leaves the rest.
    static std::unique_ptr<ClsTTRJyokyo> record(qint32 code, qint32 fugou)
    {
        auto obj = std::make_unique<ClsTTRJyokyo>();
        obj->Clear();
        obj->COLDATA("F_CODE", code);
        obj->COLDATA("F_FUGOU", fugou);
        obj->COLDATA("F_YOUTO_NAME", u"標準住宅地域"_s);
        return obj;
    }

    // Disp blocks while the dialog is up, so the user's step is handed to actInside, which runs it
    // within. The form is kept in the member afterwards, hidden but loaded, so the callers can go
    // on using it and unload it themselves.
    Outcome run(ClsTTRJyokyo& obj, int mode, const std::function<void()>& user)
    {
        form = load<FrmDlgFugou>(u"FrmDlgFugou"_s);
        Outcome outcome;
        outcome.stayedOpen = actInside(form, user, [&] { outcome.result = form->Disp(obj, card.path(), mode); });
        return outcome;
    }

    QPushButton* button(const char* name) const { return form->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // Presses OK from the button itself, so that a check that sets the focus is seen.
    void pressOk() const
    {
        button("CsCmdOK")->setFocus();
        button("CsCmdOK")->click();
    }
};

} // namespace

TEST_F(FrmDlgFugouTest, OkChecksTheSymbolAgainstTheOtherNeighbourhoods)
{
    // An absent typed value leaves the box as the dialog filled it, while Variant::null() empties
    // it, so the two are separate cases. Code 1 may keep symbol 3 because its own row is not
    // counted, but typing 5 collides with code 2. On a refusal the last column equals the stored
    // symbol, since nothing is written back.
    struct Case {
        const char* what;
        qint32 code, stored;
        std::optional<Variant> typed; // none: the proposal or the current symbol is kept
        QString message;
        int result;
        qint32 after;
    };
    const Case cases[] = {
        {"new with the proposal", 0, 8, {}, {}, 1, 8},
        {"keeping its own symbol", 1, 3, {}, {}, 1, 3},
        {"renamed to a free symbol", 2, 5, Variant(9), {}, 1, 9},
        {"renamed to another's symbol", 1, 3, Variant(5), kUsed, 2, 3},
        {"new with a used symbol", 0, 8, Variant(7), kUsed, 2, 8},
        {"symbol 0", 2, 5, Variant(0), kMissing, 2, 5},
        {"box emptied", 2, 5, Variant::null(), kMissing, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        // An answer is scripted only where a box is expected. The list of shown boxes is compared
        // in both cases, so a message too many is noticed as well as one missing.
        if (!c.message.isEmpty())
            boxes.answer(MessageAnswer::Ok);
        auto obj = record(c.code, c.stored);
        const Outcome outcome = run(*obj, FrmDlgFugou::Hyojun, [&] {
            // The box starts with the symbol from the record, be it a proposal or the current one,
            // and gives it back as a double. The comparison therefore needs the double form of the
            // integer.
            EXPECT_EQ(form->ImNum(0)->value(), Variant(double(c.stored)));
            if (c.typed)
                form->ImNum(0)->setValue(*c.typed);
            pressOk();
            if (c.message == kMissing) {
                EXPECT_TRUE(hasFocus(form->ImNum(0)));
            } else if (c.message == kUsed) {
                EXPECT_TRUE(hasFocus(button("CsCmdOK"))); // the focus stays
            }
        });
        EXPECT_EQ(boxTexts(boxes), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        for (const MessageRequest& box : boxes.shown()) {
            EXPECT_EQ(box.icon, MessageIcon::Warning);
            EXPECT_EQ(box.title, AppPaths::programName());
        }
        // A refused symbol keeps the dialog open with the user's input.
        EXPECT_EQ(outcome.stayedOpen, !c.message.isEmpty());
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(RecordAccess::Value(*obj, "F_FUGOU").toLong(), c.after);
        EXPECT_EQ(RecordAccess::Value(*obj, "F_CODE").toLong(), c.code);
        EXPECT_EQ(RecordAccess::Value(*obj, "F_YOUTO_NAME").toString(), u"標準住宅地域"_s);
        // Each case loads the dialog anew. Without the unload the next one would start from a form
        // that still has the last input and connection.
        unload(form);
    }
}

// The symbol typed and Return: OK is pressed with the typed symbol, and its check refuses a
// symbol in use as the button does.
TEST_F(FrmDlgFugouTest, ReturnInTheSymbolBoxPressesOk)
{
    const struct {
        const char* typed;
        QString message;
        int result;
        qint32 after;
    } cases[] = {{"9", {}, 1, 9}, {"5", kUsed, 2, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedMessages boxes;
        if (!c.message.isEmpty())
            boxes.answer(MessageAnswer::Ok);
        auto obj = record(0, 8);
        const Outcome outcome = run(*obj, FrmDlgFugou::Hyojun, [&] {
            ASSERT_TRUE(hasFocus(form->ImNum(0)));
            // Without the selection the 9 would be added to the proposal 8 and would not replace
            // it.
            form->ImNum(0)->selectAll(); // the proposal, to be typed over
            QTest::keyClicks(form->ImNum(0), QString::fromLatin1(c.typed));
            QTest::keyClick(form->ImNum(0), Qt::Key_Return);
        });
        EXPECT_EQ(boxTexts(boxes), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(outcome.stayedOpen, !c.message.isEmpty());
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(RecordAccess::Value(*obj, "F_FUGOU").toLong(), c.after);
        unload(form);
    }
}

TEST_F(FrmDlgFugouTest, TheCheckSeesRowsStoredWhileTheDialogIsOpen)
{
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    auto obj = record(0, 8);
    const Outcome outcome = run(*obj, FrmDlgFugou::Hyojun, [&] {
        // Symbol 8 was free when the dialog opened with it as the proposal. The row is stored
        // through a second connection from inside the dialog, and closed before OK is pressed. The
        // refusal shows that OK asks the database at that moment and does not use a list read at
        // the start.
        dao::DatabasePtr other = dao::Database::open(card.file(u"Terrion.MDB"_s));
        addRow(*other, u"T_JYOKYO"_s, {{"F_CODE", 4}, {"F_FUGOU", 8}});
        other->close();
        pressOk();
    });
    EXPECT_EQ(boxTexts(boxes), QStringList{kUsed});
    EXPECT_EQ(outcome.result, 2);
}

TEST_F(FrmDlgFugouTest, CancelAndTheCloseBoxLeaveTheRecordAsItWas)
{
    struct Case {
        const char* what;
        bool failedOkFirst;
        // The way of leaving is passed the fixture because form is loaded only later, in run().
        // The lambdas cannot hold a pointer to a dialog that does not exist yet.
        std::function<void(FrmDlgFugouTest&)> leave;
    };
    const Case cases[] = {
        {"Cancel", false, [](FrmDlgFugouTest& t) { t.button("CsCmdCancel")->click(); }},
        {"close box", false, [](FrmDlgFugouTest& t) { t.form->close(); }},
        {"Cancel after a refused OK", true, [](FrmDlgFugouTest& t) { t.button("CsCmdCancel")->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        if (c.failedOkFirst)
            boxes.answer(MessageAnswer::Ok);
        auto obj = record(1, 3);
        const Outcome outcome = run(*obj, FrmDlgFugou::Hyojun, [&] {
            // 9 is free and would be accepted, so the unchanged record proves that leaving drops a
            // valid input. 7 belongs to code 3 and makes the OK before the Cancel fail, which
            // covers a record touched by a refused attempt.
            form->ImNum(0)->setValue(c.failedOkFirst ? 7 : 9);
            if (c.failedOkFirst)
                pressOk();
            c.leave(*this);
        });
        EXPECT_FALSE(outcome.stayedOpen);
        EXPECT_EQ(outcome.result, 2);
        EXPECT_EQ(RecordAccess::Value(*obj, "F_FUGOU").toLong(), 3);
        unload(form);
    }
}

TEST_F(FrmDlgFugouTest, EachModeShowsItsPanelAndCaptions)
{
    struct Case {
        int mode;
        QString caption;
        const char *shown, *hidden, *frame;
    };
    const Case cases[] = {
        {FrmDlgFugou::Hyojun, u"同一状況地域符号登録"_s, "PanHyojun", "PanRuiji", "FraHyojun"},
        {FrmDlgFugou::Ruiji, u"類似地域登録"_s, "PanRuiji", "PanHyojun", "FraRuiji"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto obj = record(1, 3);
        // The checks run while the dialog is up, because isVisible() is false for children of a
        // hidden window and focus needs an active one.
        run(*obj, c.mode, [&] {
            EXPECT_EQ(form->windowTitle(), c.caption);
            EXPECT_EQ(form->findChild<QGroupBox*>(QString::fromLatin1(c.frame))->title(), c.caption);
            EXPECT_TRUE(form->findChild<QWidget*>(QString::fromLatin1(c.shown))->isVisible());
            EXPECT_FALSE(form->findChild<QWidget*>(QString::fromLatin1(c.hidden))->isVisible());
            EXPECT_FALSE(form->ImTxt(1)->isVisible());
            EXPECT_EQ(button("CsCmdOK")->text(), u"OK(&O)"_s);
            EXPECT_EQ(button("CsCmdCancel")->text(), u"ｷｬﾝｾﾙ(&Q)"_s);
            // The two boxes are of different classes, so one side is cast to give the conditional
            // a common type. The focus starts in the number box in one mode and in the text box in
            // the other.
            QWidget* first = c.mode == FrmDlgFugou::Hyojun ? static_cast<QWidget*>(form->ImNum(0)) : form->ImTxt(2);
            EXPECT_TRUE(hasFocus(first));
            EXPECT_TRUE(button("CsCmdOK")->isDefault());
        });
        unload(form);
    }
}

TEST_F(FrmDlgFugouTest, TheSimilarRegionLayoutChecksItsTextAmongTheSimilarRegions)
{
    // The code -1 is a marker in this table and is replaced by ruijiA below, so it never reaches
    // the dialog. In this mode the record's code is taken as that of a similar region, and its own
    // row is left out of the check: A is refused for code 0 and accepted for ruijiA.
    struct Case {
        qint32 code;
        QString typed, message;
        int result;
    };
    const Case cases[] = {
        {0, u""_s, kMissing, 2},
        {0, u"A"_s, kUsed, 2},
        {-1, u"A"_s, {}, 1}, // the passed code's own row is left out
        {0, u"a"_s, {}, 1},  // texts compare exactly
        {0, u"C"_s, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ScriptedMessages boxes;
        if (!c.message.isEmpty())
            boxes.answer(MessageAnswer::Ok);
        // The symbol 3 is a plain filler here. It has to come back unchanged after an accepted
        // text too, as checked at the end of the round.
        auto obj = record(c.code < 0 ? ruijiA : c.code, 3);
        const Outcome outcome = run(*obj, FrmDlgFugou::Ruiji, [&] {
            form->ImTxt(2)->setText(c.typed);
            pressOk();
        });
        EXPECT_EQ(boxTexts(boxes), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(RecordAccess::Value(*obj, "F_FUGOU").toLong(), 3); // this layout writes nothing back
        unload(form);
    }
}

TEST_F(FrmDlgFugouTest, UnloadStoresThePlaceAndClosesItsOwnConnection)
{
    const QString path = card.file(u"Terrion.MDB"_s);
    // The screen behind the dialog keeps the file open the whole time.
    dao::DatabasePtr screen = dao::Database::open(path);
    // Counts again at each call, so the same name gives the state before, during and after the
    // dialog. One connection belongs to the variable screen, the second to the dialog.
    const auto connections = [&] { return openConnections(path); };
    auto obj = record(0, 8);
    run(*obj, FrmDlgFugou::Hyojun, [&] {
        EXPECT_EQ(connections(), 2);
        // The place is stored at unload, not when the window moves, so the dialog is moved while
        // open and the file is read after unload().
        form->move(150, 90);
    });
    EXPECT_EQ(connections(), 2); // hidden, not unloaded: still open
    unload(form);
    EXPECT_EQ(connections(), 1);
    EXPECT_TRUE(screen->isOpen());
    EXPECT_EQ(closeCount(card.path(), u"Terrion.MDB"_s), u"1"_s);
    const QString ini = AppPaths::findFile(program.path(), u"WindowPos.ini"_s);
    // The place is written in units of a fifteenth of a pixel: 150 × 15 = 2250 for the left edge
    // and 90 × 15 = 1350 for the top. Loading the dialog again has to divide by the same factor to
    // arrive at 150, 90.
    EXPECT_EQ(IniFile::readString(ini, u"FrmDlgFugou"_s, u"FormLeft"_s), u"2250"_s);
    EXPECT_EQ(IniFile::readString(ini, u"FrmDlgFugou"_s, u"FormTop"_s), u"1350"_s);

    auto* again = load<FrmDlgFugou>(u"FrmDlgFugou"_s);
    EXPECT_EQ(again->pos(), QPoint(150, 90));
    unload(again);
    screen->close();
}
