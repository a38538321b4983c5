// The case-number dialog as the comparison-case screen uses it: loaded by name, Disp with a case
// record of a kind, the checks of OK, the key it hands back, its pick lists and Enter order, its
// error box, and the connection and window place it leaves behind.
#include "RegionDialogFixture.h"
#include "records/RecordAccess.h"
#include "regions/FrmHikakuNumber.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

using D = FrmHikakuNumber;

// Expected when another row of the same table already has the key OK would hand back; the dialog
// then stays open.
const QString kUsed = u"既に同じ番号で登録されています。"_s;

// What one showing of the dialog gave. result keeps -1 until Disp returns, so a dialog that never
// came back cannot pass for OK (1) or for leaving without it (2). stayedOpen comes from actInside.
struct Outcome {
    int result = -1;
    bool stayedOpen = false;
};

// What the user types: the number parts and the date in era form.
struct Typed {
    QString number1;
    // Where the dialog checks number3, year, month or day, a 0 counts as not filled in. number2
    // may stay 0 in a key that passes.
    qint32 number2 = 0;
    qint32 number3 = 0;
    QString era;
    qint32 year = 0, month = 0, day = 0;
};

// The key of a record as "NUMBER1|NUMBER2|NUMBER3|JITEN".
QString keyOf(const RecordBase& r)
{
    // A cleared record gives "|0|0|", which several tests use as proof that nothing was written:
    // the two middle parts pass through toLong and come out as 0, while the text parts stay empty.
    return u"%1|%2|%3|%4"_s.arg(RecordAccess::Value(r, "F_NUMBER1").toString())
        .arg(RecordAccess::Value(r, "F_NUMBER2").toLong())
        .arg(RecordAccess::Value(r, "F_NUMBER3").toLong())
        .arg(RecordAccess::Value(r, "F_JITEN").toString());
}

QStringList entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

qint32 valueOf(const NumberInput* box)
{
    // An empty box must not look like one holding 0, because the opening test expects real zeros.
    // -1 occurs in none of its expected lists, so a box without a value fails there.
    return box->value().isNull() ? -1 : box->value().toLong();
}

// Builds a small case database for each test, then lets the test show the dialog with run, act on
// it through type, pressOk and key, and compare the record by keyOf. form points to the dialog
// loaded last and stays usable after run, until unload.
struct FrmHikakuNumberTest : RegionDialogTest {
    D* form = nullptr;
    // The second number part is left out of this lookup key, so two cases of a kind that differed
    // there alone would overwrite each other's code. Without a date the key ends in a colon, as in
    // "A:6:" passed to stored.
    QMap<QString, qint32> codes; // stored cases by "kind:number1:number3:jiten"

    void SetUp() override
    {
        RegionDialogTest::SetUp();
        loadMasters(card.path());
        dao::DatabasePtr db = CaseDb::createHikaku(card.path());
        const auto add = [&](int kind, const QString& n1, qint32 n2, qint32 n3, const QString& jiten) {
            codes[u"%1:%2:%3:%4"_s.arg(kind).arg(n1).arg(n3).arg(jiten)] = CaseDb::addCase(*db, kind, n1, n2, n3, jiten);
        };
        // These two share the number and differ in the date, so the duplicate test can move one
        // onto the key of the other.
        add(D::Kouji, u"世田谷"_s, 5, 3, u"20240101"_s);
        add(D::Kouji, u"世田谷"_s, 5, 3, u"20230101"_s);
        // The apostrophe would end a quoted SQL text early if it reached a query as typed; the
        // duplicate test searches for this number.
        add(D::Kouji, u"O'Neil"_s, 0, 1, u"20240101"_s);
        add(D::Kijun, u"横浜"_s, 0, 2, u"20240701"_s);
        // B goes in before A, A occurs twice and one case has no first part. The pick list must
        // still come out sorted, without repeats and without a blank: "A", "B".
        add(D::ToriJirei, u"B"_s, 0, 1, QString());
        add(D::ToriJirei, u"A"_s, 0, 5, QString());
        add(D::ToriJirei, u"A"_s, 0, 6, QString());
        add(D::ToriJirei, QString(), 0, 9, QString());
        add(D::Shueki, u"S"_s, 0, 1, QString());
        // Closed again here because the connection test counts what is open on this file and
        // expects its own connection and the dialog's, nothing more.
        db->close();
    }

    // A case record of the kind: a stored case read by its code, or a cleared one (code 0).
    static std::unique_ptr<ComparisonCaseRecord> record(int kind, qint32 code = 0)
    {
        // The code goes in after Clear, so that clearing cannot remove it. It is what tells a
        // stored case from a new one, and stored needs it for ReadPrimary.
        auto obj = CaseDb::newCase(kind);
        obj->Clear();
        obj->COLDATA("F_CODE", code);
        return obj;
    }
    std::unique_ptr<ComparisonCaseRecord> stored(int kind, const QString& key)
    {
        // A key that SetUp did not add makes value return 0, the code of a new case. The check on
        // the read is there to name such a key.
        auto obj = record(kind, codes.value(u"%1:%2"_s.arg(kind).arg(key)));
        dao::DatabasePtr db = dao::Database::open(card.file(u"Hikaku.MDB"_s));
        EXPECT_TRUE(obj->ReadPrimary(*db)) << key.toStdString();
        db->close();
        return obj;
    }

    Outcome run(ComparisonCaseRecord& obj, int kind, const std::function<void()>& user)
    {
        // Disp does not return while the dialog is up, so the user's acts go in as a function for
        // actInside to run meanwhile. The result is filled in by the second function once Disp
        // comes back.
        form = load<D>(u"FrmHikakuNumber"_s);
        Outcome outcome;
        outcome.stayedOpen = actInside(form, user, [&] { outcome.result = form->Disp(obj, card.path(), kind); });
        return outcome;
    }

    void type(const Typed& t) const
    {
        // Values go straight into the boxes without focus changes, so the pick list and the checks
        // on Enter play no part. Boxes 0 to 6 are the three number parts, era, year, month and
        // day; those hidden for the kind are filled as well.
        form->ImTxt(0)->setText(t.number1);
        form->ImNum(1)->setValue(t.number2);
        form->ImNum(2)->setValue(t.number3);
        form->ImTxt(3)->setText(t.era);
        form->ImNum(4)->setValue(t.year);
        form->ImNum(5)->setValue(t.month);
        form->ImNum(6)->setValue(t.day);
    }
    QPushButton* button(const char* name) const { return form->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // Presses OK from the button itself, so that a check that sets the focus is seen.
    void pressOk() const
    {
        button("CsCmdOK")->setFocus();
        button("CsCmdOK")->click();
    }
    // Asks the form and not the application, so the answer does not depend on the window being
    // active.
    QWidget* focused() const { return form->focusWidget(); }
    // The receiver is looked up at the moment of the key press, so a run of calls follows the
    // focus from a box into the list and on to the next box.
    void key(Qt::Key k) const { QTest::keyClick(form->focusWidget(), k); }
};

} // namespace

TEST_F(FrmHikakuNumberTest, OpeningShowsTheKindAndTheKeyOfTheRecord)
{
    struct Case {
        const char* what;
        int kind;
        QString stored; // "" for a new case
        QString title, label;
        bool dateShown;
        QString number1, era;
        QList<qint32> numbers; // ImNum(1), (2), (4), (5), (6)
    };
    // New land cases start with the month and day usual for the kind, 1 January for published and
    // 1 July for base land, but with year 0 and no era. A stored date is split into era form:
    // 20230101 shows year 5, as 2023 - 2018 = 5.
    const Case cases[] = {
        {"new published", D::Kouji, {}, u"公示地登録"_s, u"公示地番号"_s, true, {}, {}, {0, 0, 0, 1, 1}},
        {"new base", D::Kijun, {}, u"基準地登録"_s, u"基準地番号"_s, true, {}, {}, {0, 0, 0, 7, 1}},
        {"new transaction", D::ToriJirei, {}, u"取引事例登録"_s, u"取引事例番号"_s, false, {}, {}, {0, 0, 0, 0, 1}},
        {"new income", D::Shueki, {}, u"収益還元地登録"_s, u"収益事例番号"_s, false, {}, {}, {0, 0, 0, 0, 1}},
        {"stored published", D::Kouji, u"世田谷:3:20230101"_s, u"公示地登録"_s, u"公示地番号"_s, true, u"世田谷"_s,
         u"令和"_s, {5, 3, 5, 1, 1}},
        {"stored base", D::Kijun, u"横浜:2:20240701"_s, u"基準地登録"_s, u"基準地番号"_s, true, u"横浜"_s, u"令和"_s,
         {0, 2, 6, 7, 1}},
        {"stored transaction", D::ToriJirei, u"A:6:"_s, u"取引事例登録"_s, u"取引事例番号"_s, false, u"A"_s, {},
         {0, 6, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        auto obj = c.stored.isEmpty() ? record(c.kind) : stored(c.kind, c.stored);
        run(*obj, c.kind, [&] {
            EXPECT_EQ(form->windowTitle(), c.title);
            EXPECT_EQ(form->findChild<QLabel*>(u"PanTitle"_s)->text(), c.title);
            EXPECT_EQ(form->findChild<QLabel*>(u"LblNumber"_s)->text(), c.label);
            // The second number part and the date panel go together: shown for published and base
            // land, hidden for transaction and income cases.
            EXPECT_EQ(form->ImNum(1)->isVisible(), c.dateShown);
            EXPECT_EQ(form->findChild<QWidget*>(u"PanJiten"_s)->isVisible(), c.dateShown);
            EXPECT_EQ(form->ImTxt(0)->text(), c.number1);
            EXPECT_EQ(form->ImTxt(3)->text(), c.era);
            const QList<qint32> numbers{valueOf(form->ImNum(1)), valueOf(form->ImNum(2)), valueOf(form->ImNum(4)),
                                        valueOf(form->ImNum(5)), valueOf(form->ImNum(6))};
            EXPECT_EQ(numbers, c.numbers);
            EXPECT_TRUE(hasFocus(form->ImTxt(0)));
        });
        // run overwrites form with a fresh dialog for the next case, so this one has to be
        // unloaded first.
        unload(form);
    }
}

TEST_F(FrmHikakuNumberTest, OkRefusesAnIncompleteKeyAndFocusesTheBox)
{
    struct Case {
        int kind;
        Typed typed;
        QString message; // "" when OK passes
        int box;         // the box that gets the focus
    };
    const Typed full{u"品川"_s, 5, 1, u"令和"_s, 6, 1, 1};
    // Copies the full key and spoils part of it, so the message expected in a row can come from
    // that change alone.
    const auto with = [&](const std::function<void(Typed&)>& change) {
        Typed t = full;
        change(t);
        return t;
    };
    // With the first part, third part and era missing together, one message appears: the checks
    // stop at the first failure. Reiwa year 1 is 2019 and 30 April is the day before the era
    // starts, so that date has its own wording, while 30 February exists in no year. Dates that do
    // not exist put the focus on the day box, even when the month is wrong too.
    const Case cases[] = {
        {D::Kouji, with([](Typed& t) { t.number1.clear(); }), u"番号1が未入力です。"_s, 0},
        {D::Kouji, with([](Typed& t) { t.number3 = 0; }), u"番号3が未入力です。"_s, 2},
        {D::Kouji, with([](Typed& t) { t.era.clear(); }), u"価格時点の元号が未入力です。"_s, 3},
        // An era the masters do not have gives no date; it counts as none.
        {D::Kouji, with([](Typed& t) { t.era = u"大正"_s; }), u"価格時点の元号が未入力です。"_s, 3},
        {D::Kijun, with([](Typed& t) { t.year = 0; }), u"価格時点の年が未入力です。"_s, 4},
        {D::Kijun, with([](Typed& t) { t.month = 0; }), u"価格時点の月が未入力です。"_s, 5},
        {D::Kijun, with([](Typed& t) { t.day = 0; }), u"価格時点の日が未入力です。"_s, 6},
        {D::Kouji, with([](Typed& t) { t.number1.clear(), t.number3 = 0, t.era.clear(); }), u"番号1が未入力です。"_s, 0},
        {D::Kouji, with([](Typed& t) { t.number2 = 0; }), {}, -1}, // the land-use code is not checked
        // a day that does not exist in its era is refused
        {D::Kouji, with([](Typed& t) { t.month = 13, t.day = 40; }), u"令和6年13月40日という日付はありません。"_s, 6},
        {D::Kijun, with([](Typed& t) { t.month = 2, t.day = 30; }), u"令和6年2月30日という日付はありません。"_s, 6},
        {D::Kijun, with([](Typed& t) { t.year = 1, t.month = 4, t.day = 30; }),
         u"令和元年4月30日はありません。令和は元年5月1日からです。"_s, 6},
        {D::ToriJirei, {u"C"_s, 0, 0, {}, 0, 0, 0}, u"番号3が未入力です。"_s, 2},
        {D::Shueki, {u"C"_s, 0, 1, {}, 0, 0, 0}, {}, -1}, // no date for income cases
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " kind " + std::to_string(c.kind));
        ScriptedMessages boxes;
        if (!c.message.isEmpty())
            boxes.answer(MessageAnswer::Ok);
        auto obj = record(c.kind);
        const Outcome outcome = run(*obj, c.kind, [&] {
            type(c.typed);
            pressOk();
            if (!c.message.isEmpty()) {
                // Boxes 0 and 3 take text and the others numbers, through different accessors; the
                // cast gives both branches one pointer type.
                QWidget* box = c.box == 0 || c.box == 3 ? static_cast<QWidget*>(form->ImTxt(c.box)) : form->ImNum(c.box);
                EXPECT_TRUE(hasFocus(box));
            }
        });
        EXPECT_EQ(boxTexts(boxes), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        for (const MessageRequest& box : boxes.shown()) {
            EXPECT_EQ(box.icon, MessageIcon::Warning);
            EXPECT_EQ(box.title, AppPaths::programName());
        }
        EXPECT_EQ(outcome.stayedOpen, !c.message.isEmpty());
        // A refused OK ends nothing by itself. The 2 arrives when the dialog is closed afterwards
        // without an accepted key.
        EXPECT_EQ(outcome.result, c.message.isEmpty() ? 1 : 2);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(keyOf(*obj), u"|0|0|"_s);
        }
        unload(form);
    }
}

TEST_F(FrmHikakuNumberTest, OkHandsBackAKeyNoOtherCaseOfTheTableHas)
{
    struct Case {
        const char* what;
        int kind;
        QString stored; // the case being changed; "" for a new one
        Typed typed;
        bool used;
        QString key; // handed back when not used
    };
    // The whole key decides, second part and date included: 世田谷 4-3 is free although 5-3 is taken
    // on the same day. A stored case does not collide with itself, but does with its neighbour of
    // 20230101. Dates come back as eight digits: Reiwa 7 is 2018 + 7 = 2025, Heisei 31 is 1988 +
    // 31 = 2019. The tables are searched apart, so a published key is free among base land.
    const Case cases[] = {
        {"same number and date", D::Kouji, {}, {u"世田谷"_s, 5, 3, u"令和"_s, 6, 1, 1}, true, {}},
        {"same number, another date", D::Kouji, {}, {u"世田谷"_s, 5, 3, u"令和"_s, 7, 1, 1}, false,
         u"世田谷|5|3|20250101"_s},
        {"another land-use code", D::Kouji, {}, {u"世田谷"_s, 4, 3, u"令和"_s, 6, 1, 1}, false, u"世田谷|4|3|20240101"_s},
        {"a quote in the number", D::Kouji, {}, {u"O'Neil"_s, 0, 1, u"令和"_s, 6, 1, 1}, true, {}},
        {"its own key", D::Kouji, u"世田谷:3:20240101"_s, {u"世田谷"_s, 5, 3, u"令和"_s, 6, 1, 1}, false,
         u"世田谷|5|3|20240101"_s},
        {"the key of another", D::Kouji, u"世田谷:3:20240101"_s, {u"世田谷"_s, 5, 3, u"令和"_s, 5, 1, 1}, true, {}},
        {"a Heisei date", D::Kouji, u"世田谷:3:20240101"_s, {u"世田谷"_s, 5, 3, u"平成"_s, 31, 4, 30}, false,
         u"世田谷|5|3|20190430"_s},
        {"a published key in the base table", D::Kijun, {}, {u"世田谷"_s, 5, 3, u"令和"_s, 6, 1, 1}, false,
         u"世田谷|5|3|20240101"_s},
        {"transaction A-5 again", D::ToriJirei, {}, {u"A"_s, 0, 5, {}, 0, 0, 0}, true, {}},
        {"transaction A-7", D::ToriJirei, {}, {u"A"_s, 0, 7, {}, 0, 0, 0}, false, u"A|0|7|"_s},
        {"transaction B-5", D::ToriJirei, {}, {u"B"_s, 0, 5, {}, 0, 0, 0}, false, u"B|0|5|"_s},
        {"transaction A-6 kept", D::ToriJirei, u"A:6:"_s, {u"A"_s, 0, 6, {}, 0, 0, 0}, false, u"A|0|6|"_s},
        {"transaction A-6 to A-5", D::ToriJirei, u"A:6:"_s, {u"A"_s, 0, 5, {}, 0, 0, 0}, true, {}},
        {"income S-1 again", D::Shueki, {}, {u"S"_s, 0, 1, {}, 0, 0, 0}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        if (c.used)
            boxes.answer(MessageAnswer::Ok);
        auto obj = c.stored.isEmpty() ? record(c.kind) : stored(c.kind, c.stored);
        // A column outside the key with a known text. It has to survive an accepted key and a
        // refused one alike.
        obj->COLDATA("F_SHOZAI", u"所在"_s);
        const QString before = keyOf(*obj);
        const Outcome outcome = run(*obj, c.kind, [&] {
            type(c.typed);
            pressOk();
            if (c.used) {
                // A missing part sends the focus to its box; a key already in use has no single
                // box at fault, so the focus is not moved.
                EXPECT_TRUE(hasFocus(button("CsCmdOK"))); // the focus stays
            }
        });
        EXPECT_EQ(boxTexts(boxes), c.used ? QStringList{kUsed} : QStringList());
        EXPECT_EQ(outcome.result, c.used ? 2 : 1);
        EXPECT_EQ(keyOf(*obj), c.used ? before : c.key);
        EXPECT_EQ(RecordAccess::Value(*obj, "F_SHOZAI").toString(), u"所在"_s);
        unload(form);
    }
}

TEST_F(FrmHikakuNumberTest, ATransactionCaseCarriesItsSecondPartAndGetsNoDate)
{
    // Hidden boxes: whatever they held, the case keeps F_NUMBER2 and has no date.
    auto obj = record(D::ToriJirei);
    // Neither value can be seen or typed for this kind. The 4 has to come back unchanged in
    // "C|4|2|", while the date has to be emptied, as the bar with nothing after it shows.
    obj->COLDATA("F_NUMBER2", 4);
    obj->COLDATA("F_JITEN", u"20240101"_s);
    const Outcome outcome = run(*obj, D::ToriJirei, [&] {
        form->ImTxt(0)->setText(u"C"_s);
        form->ImNum(2)->setValue(2);
        pressOk();
    });
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(keyOf(*obj), u"C|4|2|"_s);
}

TEST_F(FrmHikakuNumberTest, CancelTheCloseBoxAndEscapeLeaveTheRecordAsItWas)
{
    struct Case {
        const char* what;
        std::function<void(FrmHikakuNumberTest&)> leave;
    };
    // The Escape row first moves to the third number box, where no pick list is open. In an open
    // list Escape would hide the list and leave the dialog up.
    const Case cases[] = {
        {"Cancel", [](FrmHikakuNumberTest& t) { t.button("CsCmdCancel")->click(); }},
        {"close box", [](FrmHikakuNumberTest& t) { t.form->close(); }},
        {"Escape", [](FrmHikakuNumberTest& t) {
             t.form->ImNum(2)->setFocus();
             t.key(Qt::Key_Escape);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto obj = stored(D::Kouji, u"世田谷:3:20240101"_s);
        const Outcome outcome = run(*obj, D::Kouji, [&] {
            // A complete key that no stored case has, so OK would accept it. If leaving wrote the
            // boxes back, keyOf would show it.
            type({u"目黒"_s, 1, 9, u"平成"_s, 30, 7, 1});
            c.leave(*this);
        });
        EXPECT_FALSE(outcome.stayedOpen);
        EXPECT_EQ(outcome.result, 2);
        EXPECT_EQ(keyOf(*obj), u"世田谷|5|3|20240101"_s);
        unload(form);
    }
}

TEST_F(FrmHikakuNumberTest, ThePickListOffersTheValuesOfTheBoxWithTheFocus)
{
    struct Case {
        int kind;
        int box; // 0 first number part, 1 land use, 3 era
        QStringList entries;
        int width, height; // beyond the box's width; in pixels
    };
    // For land the names differ from those of the stored cases, so they do not come from the case
    // table. Transaction and income cases offer the first parts already stored. The land-use list
    // is 100 pixels wider than its box, since it shows names where the box holds a code.
    const Case cases[] = {
        {D::Kouji, 0, {u"千代田"_s, u"横浜"_s}, 0, 167},
        {D::Kijun, 0, {u"千代田B"_s, u"中央B"_s}, 0, 167},
        {D::ToriJirei, 0, {u"A"_s, u"B"_s}, 0, 167},
        {D::Shueki, 0, {u"S"_s}, 0, 167},
        {D::Kouji, 1, {u"住宅地"_s, u"宅地見込地"_s, u"商業地"_s}, 100, 200},
        {D::Kijun, 3, {u"令和"_s, u"平成"_s, u"昭和"_s}, 0, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " box " + std::to_string(c.box));
        auto obj = record(c.kind);
        run(*obj, c.kind, [&] {
            QWidget* box = c.box == 1 ? static_cast<QWidget*>(form->ImNum(1)) : form->ImTxt(c.box);
            // Focus alone opens the list; no key is needed.
            box->setFocus();
            QListWidget* list = form->LstPick();
            ASSERT_TRUE(list->isVisible());
            EXPECT_EQ(entries(list), c.entries);
            // The list is placed in the dialog's coordinates, so the lower left corner of the box
            // is mapped to the form before the comparison.
            const QPoint under = box->mapTo(form, QPoint(0, box->height()));
            // at most that high: no taller than its entries
            const int fitted = int(c.entries.size()) * list->sizeHintForRow(0) + 2 * list->frameWidth();
            EXPECT_EQ(list->geometry(), QRect(under, QSize(box->width() + c.width, std::min(c.height, fitted))));
            EXPECT_TRUE(list->styleSheet().isEmpty()) << "a list as others look";
            // Does nothing unless the variable names a folder. Then a picture is saved for each
            // row, and a failed save does not fail the test.
            if (const QString shots = qEnvironmentVariable("VALMORA_SHOTS"); !shots.isEmpty())
                form->grab().save(shots + u"/FrmHikakuNumber-%1-%2.png"_s.arg(c.kind).arg(c.box));
            // Another number box hides it.
            form->ImNum(2)->setFocus();
            EXPECT_FALSE(list->isVisible());
        });
        unload(form);
    }
    // nothing to offer: no empty list over the dialog
    dao::Database::open(card.file(u"Hikaku.MDB"_s))->execute(u"DELETE FROM T_SHUEKI"_s);
    auto obj = record(D::Shueki);
    run(*obj, D::Shueki, [&] {
        form->ImTxt(0)->setFocus();
        EXPECT_FALSE(form->LstPick()->isVisible());
    });
    unload(form);
}

TEST_F(FrmHikakuNumberTest, TheListIsWorkedWithTheKeys)
{
    ScriptedMessages boxes;
    auto obj = record(D::Kouji);
    run(*obj, D::Kouji, [&] {
        QListWidget* list = form->LstPick();
        // Down arrow into the list of published-price names; Enter takes the entry and moves on.
        key(Qt::Key_Down);
        // The first Down enters the list at row 0 and the next moves on by one, so two presses
        // reach 横浜, the second entry.
        EXPECT_EQ(focused(), list);
        EXPECT_EQ(list->currentRow(), 0);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        EXPECT_EQ(form->ImTxt(0)->text(), u"横浜"_s);
        EXPECT_TRUE(hasFocus(form->ImNum(1)));

        // The land-use list: the code of the entry chosen, then on to the third number part.
        ASSERT_TRUE(list->isVisible());
        // One press to enter at row 0, then two more to rows 1 and 2. The box receives the code 5,
        // not the row or the name, so the order of the list must not be taken for the codes.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        EXPECT_EQ(list->currentItem()->text(), u"商業地"_s);
        key(Qt::Key_Return);
        EXPECT_EQ(valueOf(form->ImNum(1)), 5);
        EXPECT_TRUE(hasFocus(form->ImNum(2)));
        EXPECT_FALSE(list->isVisible());

        // Escape in the era list hides it and goes back to the third number part.
        form->ImTxt(3)->setFocus();
        // The list handles Escape itself, so the dialog stays up. The focus goes to the box before
        // the era, since going back to the era box would open the list again.
        key(Qt::Key_Down);
        key(Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
        EXPECT_TRUE(hasFocus(form->ImNum(2)));
        EXPECT_TRUE(form->isVisible());

        // Enter in the list without a chosen entry: on from the list's box.
        form->ImTxt(3)->setFocus();
        list->setFocus();
        // The row is cleared after the focus is set, in case receiving the focus selects one.
        // Enter then has nothing to take: the era stays empty, yet the focus still goes on to the
        // year.
        list->setCurrentRow(-1);
        key(Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        EXPECT_TRUE(hasFocus(form->ImNum(4)));
        EXPECT_EQ(form->ImTxt(3)->text(), QString());

        // A click takes the entry as Enter does.
        form->ImTxt(3)->setFocus();
        // visualItemRect answers in viewport coordinates, so the click goes to the viewport and
        // not to the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(form->ImTxt(3)->text(), u"平成"_s);
        EXPECT_TRUE(hasFocus(form->ImNum(4)));
        EXPECT_FALSE(list->isVisible());
    });
    EXPECT_TRUE(boxes.shown().isEmpty());
    unload(form);

    // Down arrow into the first parts already used by transaction cases.
    auto toriJirei = record(D::ToriJirei);
    // The second part is hidden for this kind, so taking an entry skips box 1 and goes to box 2,
    // which has no list.
    run(*toriJirei, D::ToriJirei, [&] {
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        EXPECT_EQ(form->ImTxt(0)->text(), u"A"_s);
        EXPECT_TRUE(hasFocus(form->ImNum(2)));
        EXPECT_FALSE(form->LstPick()->isVisible());
    });
}

TEST_F(FrmHikakuNumberTest, EnterWalksTheBoxesAndChecksTwoOfThem)
{
    ScriptedMessages boxes;
    // The answers are used in order: one for Enter in the empty first box, one for land use 7,
    // which is not registered.
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    auto obj = record(D::Kouji);
    run(*obj, D::Kouji, [&] {
        key(Qt::Key_Return);
        EXPECT_TRUE(hasFocus(form->ImTxt(0)));
        form->ImTxt(0)->setText(u"品川"_s);
        key(Qt::Key_Return);
        EXPECT_TRUE(hasFocus(form->ImNum(1)));
        form->ImNum(1)->setValue(7);
        key(Qt::Key_Return);
        EXPECT_TRUE(hasFocus(form->ImNum(1)));
        form->ImNum(1)->setValue(3);
        // After the day the walk returns to the first part. The third part and the era are still
        // empty here, yet Enter passes them without a message; missing parts are left to OK.
        const QList<QWidget*> order{form->ImNum(2), form->ImTxt(3), form->ImNum(4), form->ImNum(5), form->ImNum(6),
                                    form->ImTxt(0)};
        for (QWidget* next : order) {
            key(Qt::Key_Return);
            EXPECT_TRUE(hasFocus(next)) << next->objectName().toStdString();
        }
        EXPECT_TRUE(form->isVisible()); // Enter never presses OK
    });
    EXPECT_EQ(boxTexts(boxes), (QStringList{u"未入力です。"_s, u"登録されてない土地用途区分が選択されました。入力し直してください。"_s}));
    for (const MessageRequest& box : boxes.shown())
        EXPECT_EQ(box.icon, MessageIcon::Warning);
    EXPECT_EQ(keyOf(*obj), u"|0|0|"_s);
    unload(form);

    // Transaction cases: the first and third parts only.
    auto toriJirei = record(D::ToriJirei);
    run(*toriJirei, D::ToriJirei, [&] {
        form->ImTxt(0)->setText(u"C"_s);
        for (QWidget* next : {static_cast<QWidget*>(form->ImNum(2)), static_cast<QWidget*>(form->ImTxt(0))}) {
            key(Qt::Key_Return);
            EXPECT_TRUE(hasFocus(next)) << next->objectName().toStdString();
        }
    });
}

TEST_F(FrmHikakuNumberTest, AListThatCannotBeReadShowsTheErrorNumber)
{
    {
        // A separate connection removes the table behind the income list and is closed before the
        // dialog opens.
        dao::DatabasePtr db = dao::Database::open(card.file(u"Hikaku.MDB"_s));
        db->execute(u"DROP TABLE T_SHUEKI"_s);
        db->close();
    }
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    auto obj = record(D::Shueki);
    const Outcome outcome = run(*obj, D::Shueki, [&] {
        // After a failed read the list stays visible and empty, unlike a table without rows, for
        // which it is hidden.
        EXPECT_TRUE(form->LstPick()->isVisible());
        EXPECT_EQ(form->LstPick()->count(), 0);
    });
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.startsWith(u"エラー番号：3078 "_s)) << boxes.shown().first().text.toStdString();
    EXPECT_EQ(boxes.shown().first().icon, MessageIcon::Critical);
    EXPECT_EQ(boxes.shown().first().title, AppPaths::programName());
    EXPECT_TRUE(outcome.stayedOpen);
    EXPECT_EQ(outcome.result, 2);
}

TEST_F(FrmHikakuNumberTest, UnloadStoresThePlaceAndClosesItsOwnConnection)
{
    const QString path = card.file(u"Hikaku.MDB"_s);
    // The comparison-case screen keeps its own connection the whole time.
    dao::DatabasePtr screen = dao::Database::open(path);
    auto obj = record(D::Kouji);
    run(*obj, D::Kouji, [&] {
        EXPECT_EQ(openConnections(path), 2);
        // Window places are stored in twips, 15 to the pixel: 120 becomes 1800 and 60 becomes 900.
        // The dialog loaded again turns them back into pixels.
        form->move(120, 60);
    });
    unload(form);
    // Unloading has to close the dialog's connection and no other, or the screen behind it would
    // lose its database.
    EXPECT_EQ(openConnections(path), 1);
    EXPECT_TRUE(screen->isOpen());
    EXPECT_EQ(closeCount(card.path(), u"Hikaku.MDB"_s), u"1"_s);
    const QString ini = AppPaths::findFile(program.path(), u"WindowPos.ini"_s);
    EXPECT_EQ(IniFile::readString(ini, u"FrmHikakuNumber"_s, u"FormLeft"_s), u"1800"_s);
    EXPECT_EQ(IniFile::readString(ini, u"FrmHikakuNumber"_s, u"FormTop"_s), u"900"_s);

    auto* again = load<D>(u"FrmHikakuNumber"_s);
    EXPECT_EQ(again->pos(), QPoint(120, 60));
    unload(again);
    screen->close();
}
