// The case-selection dialog: its four lists with the marks of the region's slots, assigning and
// releasing slots in the working copy, what adopting and the other ways out hand back, its error
// box, and the database and window place it leaves behind.
#include "CaseDbFixture.h"
#include "records/RecordAccess.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "regions/FrmHikakuSelect.h"
#include "regions/RegionForms.h"
#include "screens/MduMainForms.h"
#include "ScriptedMessages.h"
#include "widgets/grid/SpreadGrid.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using D = FrmHikakuSelect;

// The key columns of the twelve slots as "NO1|NO2|JITEN" (published and base: "NO1|NO2|NO3|JITEN").
QMap<QString, QString> slotKeys(const RecordBase& r)
{
    // The labels run T1 to T5, S1 to S5, KOUJI and KIJUN; the last two are the column prefix
    // without its "F_". A released slot gives bars with nothing between them, such as "||".
    QMap<QString, QString> keys;
    const auto text = [&r](const QString& column) { return RecordAccess::Value(r, column).toString(); };
    for (int n = 1; n <= 5; ++n) {
        // Both prefixes end in the leading zero, so "F_TJIREI_0" and 3 make "F_TJIREI_03". That
        // holds for the one-digit slot numbers used here.
        for (const auto& [label, prefix] : {std::pair{u"T"_s, u"F_TJIREI_0"_s}, std::pair{u"S"_s, u"F_SJIREI_0"_s}}) {
            const QString p = prefix + QString::number(n);
            keys[label + QString::number(n)] = text(p + u"_NO1"_s) + u'|' + text(p + u"_NO2"_s) + u'|' + text(p + u"_JITEN"_s);
        }
    }
    for (const QString& p : {u"F_KOUJI"_s, u"F_KIJUN"_s})
        keys[p.mid(2)] = text(p + u"_NO1"_s) + u'|' + text(p + u"_NO2"_s) + u'|' + text(p + u"_NO3"_s) + u'|' + text(p + u"_JITEN"_s);
    return keys;
}

// Every other column with its kind and value.
QMap<QString, QString> otherColumns(const RecordBase& r)
{
    // Whole names are matched, so F_KOUJI_NO1 drops out while F_KOUJI_FUGOU and F_TJ01_KAKAKU
    // remain. Together with slotKeys this covers the record: a write to a wrong column shows up in
    // one of the two maps.
    static const QRegularExpression key(u"^F_([TS]JIREI_0\\d_(NO1|NO2|JITEN)|(KOUJI|KIJUN)_(NO1|NO2|NO3|JITEN))$"_s);
    QMap<QString, QString> columns;
    // Columns are numbered from 1 up to and including ItemCount.
    for (qint32 i = 1; i <= r.ItemCount(); ++i) {
        if (!key.match(r.ColName(i)).hasMatch())
            columns[r.ColName(i)] = RecordAccess::Value(r, i).debugText();
    }
    return columns;
}

// The mark column of a grid: texts, or "1" / "0" for the check boxes; one entry per row.
QString marks(const D& d, int kind)
{
    QStringList out;
    const SpreadGrid* grid = d.Spd(kind);
    // Row 0 holds the headers, so the data rows start at 1. The two land grids are read by value
    // because their mark is a check box; the other two show the name of a slot.
    for (int row = 1; row <= grid->maxRows(); ++row)
        out << (kind == D::Kouji || kind == D::Kijun ? grid->value(D::ColMark, row) : grid->text(D::ColMark, row));
    return out.join(u',');
}

QStringList allMarks(const D& d)
{
    return {marks(d, D::Torijirei), marks(d, D::Kouji), marks(d, D::Kijun), marks(d, D::Shueki)};
}

// A real mouse click on a cell of a shown grid.
void clickCell(SpreadGrid* grid, int col, int row)
{
    // A cell is drawn by one of the grid's panes, so the pane for this cell is asked for, and the
    // point is mapped from the grid to that pane's viewport. Clicking the grid itself would miss
    // the cell.
    auto* pane = qobject_cast<QAbstractScrollArea*>(grid->viewOf(col, row));
    // A fatal check in a helper returns from the helper alone; the calling test goes on, already
    // marked as failed.
    ASSERT_NE(pane, nullptr);
    const QRect rect = grid->cellRect(col, row);
    ASSERT_FALSE(rect.isEmpty()) << "cell " << col << "," << row << " is not in view";
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->viewport()->mapFrom(grid, rect.center()));
}

// Triggers the item of a menu by its name, as the user picks it.
void choose(QMenu* menu, const QString& item)
{
    // Items are found by object name, so a changed caption does not matter here.
    QAction* action = menu->findChild<QAction*>(item);
    ASSERT_NE(action, nullptr) << item.toStdString();
    action->trigger();
    // trigger runs the item but does not close a menu that has popped up. Left open, the menu
    // would keep taking the mouse from the clicks that follow.
    menu->hide();
}

// Plays the part of the case-slot screen: it owns the open case database and the region record,
// and disp passes them to the dialog. The database stays open for the whole test, so a test can
// change rows before it calls disp.
struct FrmHikakuSelectTest : ::testing::Test {
    TempDir program;
    TempDir card;
    TempDir master;
    dao::DatabasePtr hikaku;
    ClsTTRJyokyo region;

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        // disp creates the dialog by its name, which works once the forms are registered.
        RegionForms::Register();
        CaseDb::loadEras(master.path());
        hikaku = CaseDb::createHikaku(card.path());
        // inserted out of order: the lists are ordered by number
        CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"B"_s, 0, 7, QString(), {{"F_JIREI_TATE_KBN", 0}, {"F_CHIIKI_KBN", 0}});
        // No date, price or building mark is given. The list later shows price 0 and "/" for this
        // case, which are the defaults addCase stores.
        CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"A"_s, 0, 2, QString());
        CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"A"_s, 0, 1, QString(),
                        {{"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 5}, {"F_JIREI_JITEN_MM", 3},
                         {"F_JIREI_JITEN_DD", 15}, {"F_CHIIKI_KBN", 3}, {"F_JIREI_TATE_KBN", 1},
                         {"F_JIREI_KAKAKU", 100000}, {"F_SHOZAI", u"丸の内１丁目"_s}});
        // Two price dates under the number P 5-7: matching a slot by number alone would mark both
        // rows. P 0-8 is added last but listed first, because its second part is lower.
        CaseDb::addCase(*hikaku, CaseDb::Kouji, u"P"_s, 5, 7, u"20240101"_s, {{"F_KOUKI_KAKAKU", 300000.0}});
        CaseDb::addCase(*hikaku, CaseDb::Kouji, u"P"_s, 5, 7, u"20230101"_s);
        CaseDb::addCase(*hikaku, CaseDb::Kouji, u"P"_s, 0, 8, u"20240101"_s);
        CaseDb::addCase(*hikaku, CaseDb::Kijun, u"K"_s, 3, 2, u"20240701"_s);
        CaseDb::addCase(*hikaku, CaseDb::Kijun, u"K"_s, 3, 1, u"20240701"_s);
        CaseDb::addCase(*hikaku, CaseDb::Shueki, u"S"_s, 0, 2, QString());
        // saved with the day left 0: no day, shown blank as the pages print it
        CaseDb::addCase(*hikaku, CaseDb::Shueki, u"S"_s, 0, 1, QString(),
                        {{"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 7}, {"F_JIREI_JITEN_MM", 10}, {"F_JIREI_JITEN_DD", 0}});

        // transaction slots 1 and 5 name the same case; published and base land, income slot 2
        region.Clear();
        // A transaction or income slot has two number columns where the case has three parts: the
        // NO2 of the slot is the third part of the case, so case A 0-1 is "A" and 1. The land
        // slots carry the three parts and the date.
        const CaseDb::Values values{
            {"F_CODE", 4},
            {"F_TJIREI_01_NO1", u"A"_s}, {"F_TJIREI_01_NO2", 1}, {"F_TJIREI_01_JITEN", QString()},
            {"F_TJIREI_03_NO1", u"B"_s}, {"F_TJIREI_03_NO2", 7}, {"F_TJIREI_03_JITEN", QString()},
            {"F_TJIREI_05_NO1", u"A"_s}, {"F_TJIREI_05_NO2", 1}, {"F_TJIREI_05_JITEN", QString()},
            {"F_KOUJI_NO1", u"P"_s}, {"F_KOUJI_NO2", 5}, {"F_KOUJI_NO3", 7}, {"F_KOUJI_JITEN", u"20240101"_s},
            {"F_KIJUN_NO1", u"K"_s}, {"F_KIJUN_NO2", 3}, {"F_KIJUN_NO3", 1}, {"F_KIJUN_JITEN", u"20240701"_s},
            {"F_SJIREI_02_NO1", u"S"_s}, {"F_SJIREI_02_NO2", 2}, {"F_SJIREI_02_JITEN", QString()},
            // what the slots carry besides their keys
            {"F_TJIREI_01_FUGOU", u"A"_s}, {"F_TJIREI_03_FUGOU", u"C"_s}, {"F_KOUJI_FUGOU", u"公"_s},
            {"F_TJ01_KAKAKU", 98571.0}, {"F_TJ01_SHUSEI_KAKUSA", 5.0}, {"F_TJ01_JITENRITSU", 103.5},
            {"F_TJ03_KAKAKU", 91000.0}, {"F_KOUJI_KAKAKU", 309552.0}, {"F_KOUJI_SHUSEI_KAKUSA", 2.0},
        };
        for (const auto& [field, value] : values)
            region.COLDATA(field, value);
    }

    void TearDown() override
    {
        for (QWidget* form : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(form);
        // Deletions that were only posted are carried out here, as no event loop follows. This
        // comes before the database is closed, so no dialog outlives it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (hikaku)
            hikaku->close();
        AppPaths::setProgramFolder(QString());
    }

    // Loads the dialog by name, calls Disp as the case-slot screen does while the user acts,
    // unloads it; a dialog still shown after the user's acts is closed by its close box.
    qint32 disp(CaseSlotRecord& target, const std::function<void(D*)>& user, const QString& priceDate = QString())
    {
        auto* d = qobject_cast<D*>(MduMain::CreateFormByName(u"FrmHikakuSelect"_s));
        EXPECT_NE(d, nullptr);
        // ASSERT cannot be used in a function that returns a value. The failure is recorded above,
        // and -1 cannot be mistaken for the 0, 1 or 2 the tests expect from Disp.
        if (!d)
            return -1;
        // Runs inside the event loop of Disp. While the dialog is not visible it puts itself on
        // the timer again after 5 ms; then the user acts once, and a dialog still open is closed.
        // Capturing by reference holds because the function's locals live until Disp has returned.
        std::function<void()> act = [&] {
            if (!d->isVisible()) {
                QTimer::singleShot(5, d, act);
                return;
            }
            user(d);
            if (d->isVisible())
                d->close();
        };
        // Queued before Disp, which blocks. With d as the context, a call still waiting is dropped
        // when the dialog is deleted, which matters when Disp fails before showing anything.
        QTimer::singleShot(0, d, act);
        // Has to come before Disp, where the lists are filled and their dates marked. With the
        // empty default no case is marked as too late.
        d->PriceDate(priceDate);
        const qint32 result = d->Disp(hikaku, target);
        MduMain::UnloadFormInstance(d);
        // Carries out the posted deletion at once, so the next disp does not meet the old dialog
        // and the check on references to the database sees the final count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return result;
    }
};

QStringList rowTexts(const SpreadGrid* grid, std::initializer_list<int> cols)
{
    QStringList rows;
    for (int row = 1; row <= grid->maxRows(); ++row) {
        QStringList cells;
        for (int col : cols)
            cells << grid->text(col, row);
        rows << cells.join(u'|');
    }
    return rows;
}

QList<int> hiddenCols(const SpreadGrid* grid)
{
    QList<int> hidden;
    for (int col = 1; col <= grid->maxCols(); ++col) {
        if (grid->isColHidden(col))
            hidden << col;
    }
    return hidden;
}

} // namespace

TEST_F(FrmHikakuSelectTest, ListsEveryCaseOfEachKindWithTheSlotsItFills)
{
    struct Expected {
        const char* label;
        int kind;
        QStringList rows;    // number parts and the date column
        QString marks;
        QStringList headers; // columns 3 to 7
        QList<int> hidden;
    };
    // Of the 29 columns the land grids show 3 to 11 and 27 to 29, and the case grids show 3 to 26.
    // Columns 1 and 2 are hidden in both layouts.
    const QList<int> landHidden{1, 2, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    const QStringList caseHeaders{u"印"_s, u"事例番号"_s, u" "_s, u" "_s, u"取引時点"_s};
    // Slots 1 and 5 both name A-1 and its row shows 事例5. Of the two P 5-7 rows, the slot's date
    // 20240101 picks the later one. A second part of 0 is shown blank, so P 0-8 reads "P||8".
    const Expected expected[] = {
        {"transaction cases: a case in slots 1 and 5 shows the higher", D::Torijirei,
         {u"A||1|令和05年03月15日"_s, u"A||2|※（取引時点がないため）"_s, u"B||7|※（取引時点がないため）"_s}, u"事例5,,事例3"_s,
         caseHeaders, {1, 2, 27, 28, 29}},
        {"published land: the price date must match too", D::Kouji,
         {u"P||8|令和06年01月01日"_s, u"P|5|7|令和05年01月01日"_s, u"P|5|7|令和06年01月01日"_s}, u"0,0,1"_s,
         {u"印"_s, u"公示地番号"_s, u" "_s, u" "_s, u"価格時点"_s}, landHidden},
        {"base land", D::Kijun, {u"K|3|1|令和06年07月01日"_s, u"K|3|2|令和06年07月01日"_s}, u"1,0"_s,
         {u"印"_s, u"基準地番号"_s, u" "_s, u" "_s, u"価格時点"_s}, landHidden},
        {"income cases: a date with the day left 0 is marked with its reason", D::Shueki,
         {u"S||1|※（取引時点が不完全なため）"_s, u"S||2|※（取引時点がないため）"_s}, u",収益2"_s, caseHeaders, {1, 2, 27, 28, 29}},
    };
    // Filled while the dialog is up and compared afterwards, since the grids are gone once disp
    // has returned.
    QStringList transactionDetails;
    QList<bool> panelsShown;
    bool lockedBlue = false;
    const qint32 result = disp(region, [&](D* d) {
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.label);
            // The four grids are filled at opening, those on hidden panels included, so they can
            // be read without jumping to them first.
            const SpreadGrid* grid = d->Spd(e.kind);
            EXPECT_EQ(grid->maxCols(), 29);
            EXPECT_EQ(grid->frozenCols(), 7);
            EXPECT_EQ(rowTexts(grid, {D::ColNumber1, D::ColNumber2, D::ColNumber3, D::ColDate}), e.rows);
            EXPECT_EQ(marks(*d, e.kind), e.marks);
            QStringList headers;
            for (int col = 3; col <= 7; ++col)
                headers << grid->text(col, 0);
            EXPECT_EQ(headers, e.headers);
            EXPECT_EQ(hiddenCols(grid), e.hidden);
        }
        // region kind name, building-attached mark and price; nothing for kind 0 and mark 0
        transactionDetails = rowTexts(d->Spd(D::Torijirei), {8, 10, 18, 23});
        const SpreadCellStyle& cell = d->Spd(D::Kouji)->cellStyle(D::ColMark, 1);
        lockedBlue = cell.locked && cell.foreColor == QColor(0, 0, 255);
        for (int kind = 0; kind < D::KindCount; ++kind)
            panelsShown << d->PanList(kind)->isVisible();
    });
    EXPECT_EQ(result, 2);
    // The first row has region kind 3, building mark 1 and a price. The last has kind 0 and mark
    // 0, and both cells are blank, while its price of 0 is printed as "0".
    EXPECT_EQ(transactionDetails, (QStringList{u"商業地域|丸の内１丁目|100000|/"_s, u"||0|/"_s, u"||0|"_s}));
    EXPECT_TRUE(lockedBlue) << "every cell locked, text in blue";
    EXPECT_EQ(panelsShown, (QList<bool>{true, false, false, false})) << "the transaction list comes first, alone";
}

// A case dated after the card's price date is marked with its reason beside its date, in the
// words of the pages: a published or base land's date is its own price date.
TEST_F(FrmHikakuSelectTest, ACaseDatedAfterThePriceDateIsMarkedWithItsReason)
{
    // Measured against 31 December 2023: A-1 of 15 March 2023 lies before it, C-9 of 5 January
    // 2024 after it. The published date 20240101 is one day late and marked, 20230101 is not.
    // Cases without a date keep the reason that says so.
    const struct {
        int kind;
        QStringList dates;
    } expected[] = {
        {D::Torijirei,
         {u"令和05年03月15日"_s, u"※（取引時点がないため）"_s, u"※（取引時点がないため）"_s,
          u"※令和06年01月05日（取引時点が価格時点より後のため）"_s}},
        {D::Kouji,
         {u"※令和06年01月01日（公示地の価格時点が本件の価格時点より後のため）"_s, u"令和05年01月01日"_s,
          u"※令和06年01月01日（公示地の価格時点が本件の価格時点より後のため）"_s}},
        {D::Kijun, QStringList(2, u"※令和06年07月01日（基準地の価格時点が本件の価格時点より後のため）"_s)},
    };
    // C sorts after A and B, so this case adds a fourth row and the three before it stay where
    // they were.
    CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"C"_s, 0, 9, QString(),
                    {{"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 6}, {"F_JIREI_JITEN_MM", 1}, {"F_JIREI_JITEN_DD", 5}});
    QList<QStringList> shown;
    disp(region, [&](D* d) {
        for (const auto& e : expected)
            shown << rowTexts(d->Spd(e.kind), {D::ColDate});
    }, u"20231231"_s);
    // A dialog that never opened would leave the list empty; stopping here keeps the index below
    // in range.
    ASSERT_EQ(shown.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shown[i], expected[i].dates) << expected[i].kind;
}

// The building-attached mark shows what the case's price does: "/" (no correction) for 1 alone;
// every other value, a number, NULL or a text, corrects the price, so no mark (a deliberate choice
// where the column's caption would mark every kind but 0, listed in docs/CODES.md).
TEST_F(FrmHikakuSelectTest, TheBuildingAttachedMarkShowsWhatThePriceDoes)
{
    // stored is a piece of SQL put into the statement as it stands, so its quotes matter: 'abc' is
    // a text, while 2 and NULL are a number and the null value.
    const struct {
        const char* stored;
        const char* mark;
    } cases[] = {{"0", ""}, {"1", "/"}, {"2", ""}, {"-1", ""}, {"'abc'", ""}, {"'1e999'", ""}, {"NULL", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // B is the last of the three transaction cases in sorted order, hence row 3 in the cell
        // read below.
        hikaku->execute(u"UPDATE T_TORIJIREI SET F_JIREI_TATE_KBN = %1 WHERE F_NUMBER1 = 'B'"_s.arg(QLatin1String(c.stored)));
        // Six of the seven cases expect an empty mark. Without this preset a dialog that never
        // opened would pass them.
        QString mark = u"(not shown)"_s;
        disp(region, [&](D* d) { mark = d->Spd(D::Torijirei)->text(23, 3); });
        EXPECT_EQ(mark, QString::fromLatin1(c.mark));
    }
}

TEST_F(FrmHikakuSelectTest, AssignmentsGoToTheWorkingCopyAndOnlyAdoptingHandsThemBack)
{
    struct Case {
        const char* label;
        std::function<void(D*)> user;
        QStringList marks;               // transaction, published, base, income grids
        QMap<QString, QString> changed;  // slot keys after the user's acts
    };
    // Picks a row of the transaction or income grid with the mouse, then an item of the menu that pops up.
    const auto pick = [](int kind, int row, const QString& item) {
        // Captures by value, because the returned function runs later, inside Disp, when the
        // arguments of pick are gone.
        return [=](D* d) {
            // The click on the panel brings up the grid of this kind. A cell of a grid that is not
            // shown could not be clicked.
            QTest::mouseClick(d->PanJump(kind), Qt::LeftButton);
            clickCell(d->Spd(kind), D::ColNumber1, row);
            QMenu* menu = kind == D::Torijirei ? d->MnuTJirei() : d->MnuSJirei();
            EXPECT_TRUE(menu->isVisible()) << "the slot menu pops up";
            choose(menu, item);
        };
    };
    const auto land = [](int kind, int row) {
        // Published and base land have one slot each, so a click on a row assigns it at once, with
        // no menu in between.
        return [=](D* d) {
            QTest::mouseClick(d->PanJump(kind), Qt::LeftButton);
            if (row == 0)
                emit d->Spd(kind)->clicked(D::ColNumber3, 0); // the grid's click on a header
            else
                clickCell(d->Spd(kind), D::ColNumber1, row);
        };
    };
    // Marks follow the user's acts and are not worked out anew from the slots. B put into slot 2
    // shows 事例2 although slot 3 still names it. Releasing A-1 empties slot 5 and clears the mark,
    // while slot 1 keeps the case. A case put into a filled slot takes the mark away from the row
    // that had it.
    const Case cases[] = {
        {"a transaction case into an empty slot", pick(D::Torijirei, 2, u"MnuTJirei2"_s),
         {u"事例5,事例2,事例3"_s, u"0,0,1"_s, u"1,0"_s, u",収益2"_s}, {{u"T2"_s, u"A|2|"_s}}},
        {"a case moved to slot 2 stays in slot 3 as well", pick(D::Torijirei, 3, u"MnuTJirei2"_s),
         {u"事例5,,事例2"_s, u"0,0,1"_s, u"1,0"_s, u",収益2"_s}, {{u"T2"_s, u"B|7|"_s}}},
        {"another case into a filled slot takes over its mark", pick(D::Torijirei, 2, u"MnuTJirei3"_s),
         {u"事例5,事例3,"_s, u"0,0,1"_s, u"1,0"_s, u",収益2"_s}, {{u"T3"_s, u"A|2|"_s}}},
        {"releasing a marked row empties its slot", pick(D::Torijirei, 3, u"MnuTJireiKaijyo"_s),
         {u"事例5,,"_s, u"0,0,1"_s, u"1,0"_s, u",収益2"_s}, {{u"T3"_s, u"||"_s}}},
        {"releasing the row of two slots releases the one it shows", pick(D::Torijirei, 1, u"MnuTJireiKaijyo"_s),
         {u",,事例3"_s, u"0,0,1"_s, u"1,0"_s, u",収益2"_s}, {{u"T5"_s, u"||"_s}}},
        {"releasing a row without a mark changes no slot", pick(D::Torijirei, 2, u"MnuTJireiKaijyo"_s),
         {u"事例5,,事例3"_s, u"0,0,1"_s, u"1,0"_s, u",収益2"_s}, {}},
        {"published land with an empty second part", land(D::Kouji, 1),
         {u"事例5,,事例3"_s, u"1,0,0"_s, u"1,0"_s, u",収益2"_s}, {{u"KOUJI"_s, u"P|0|8|20240101"_s}}},
        {"a click on the header row changes nothing", land(D::Kouji, 0),
         {u"事例5,,事例3"_s, u"0,0,1"_s, u"1,0"_s, u",収益2"_s}, {}},
        {"base land: another row replaces the assignment", land(D::Kijun, 2),
         {u"事例5,,事例3"_s, u"0,0,1"_s, u"0,1"_s, u",収益2"_s}, {{u"KIJUN"_s, u"K|3|2|20240701"_s}}},
        {"income slot", pick(D::Shueki, 1, u"MnuSJirei5"_s),
         {u"事例5,,事例3"_s, u"0,0,1"_s, u"1,0"_s, u"収益5,収益2"_s}, {{u"S5"_s, u"S|1|"_s}}},
        {"the income menu of the bar acts on the income grid while another grid is shown",
         [](D* d) {
             // Row 2 is S-2, the case in income slot 2. The menu item works from the active row of
             // the income grid, so S2 has to be released while the transaction list is the one
             // shown.
             d->Spd(D::Shueki)->setActiveCell(D::ColNumber1, 2);
             EXPECT_EQ(d->ShownKind(), D::Torijirei);
             choose(d->MnuSJirei(), u"MnuSJireiKaijyo"_s);
         },
         {u"事例5,,事例3"_s, u"0,0,1"_s, u"1,0"_s, u","_s}, {{u"S2"_s, u"||"_s}}},
    };
    const QMap<QString, QString> keysBefore = slotKeys(region);
    const QMap<QString, QString> othersBefore = otherColumns(region);
    enum class Way { Adopt, CloseItem, CloseBox };
    for (const Case& c : cases) {
        // The same acts are played three times. Marks and working copy must agree for the three
        // ways out; what differs is the result and whether the target receives the slots.
        for (Way way : {Way::Adopt, Way::CloseItem, Way::CloseBox}) {
            SCOPED_TRACE(std::string(c.label) + (way == Way::Adopt ? ", adopted" : way == Way::CloseItem ? ", 閉じる" : ", close box"));
            ClsTTRJyokyo target;
            // Adopting writes into the target, so each run gets its own copy and region stays the
            // starting point for the next.
            target.CopyData(region);
            QStringList shownMarks;
            QMap<QString, QString> workingKeys;
            const qint32 result = disp(target, [&](D* d) {
                c.user(d);
                // Marks and working copy are read before the dialog is left, because they go with
                // it.
                shownMarks = allMarks(*d);
                workingKeys = slotKeys(*d->WorkingCopy());
                // Way::CloseBox has no branch here: disp closes a dialog that is still open after
                // the user's acts.
                if (way == Way::Adopt)
                    QTest::mouseClick(d->CsCmdSaiyo(), Qt::LeftButton);
                else if (way == Way::CloseItem)
                    d->findChild<QAction*>(u"MnuFileClose"_s)->trigger();
            });
            // The changes are laid over the starting keys, so slots a case does not name are
            // checked for having stayed as they were.
            QMap<QString, QString> expected = keysBefore;
            for (auto it = c.changed.cbegin(); it != c.changed.cend(); ++it)
                expected[it.key()] = it.value();
            EXPECT_EQ(shownMarks, c.marks);
            EXPECT_EQ(workingKeys, expected);
            EXPECT_EQ(result, way == Way::Adopt ? 1 : 2);
            EXPECT_EQ(slotKeys(target), way == Way::Adopt ? expected : keysBefore);
            EXPECT_EQ(otherColumns(target), othersBefore) << "symbols, rates, prices and differences stay";
        }
    }
}

// A stored number a list cannot show is blank, named once as the dialog opens; the case stays
// listed, marked by the slot that names it.
TEST_F(FrmHikakuSelectTest, StoredNumbersTheListsCannotShowAreBlankAndNamed)
{
    // A text in one list and a number beyond the range of a double in another; the two get
    // different reasons in the message.
    hikaku->execute(u"UPDATE T_TORIJIREI SET F_JIREI_KAKAKU = 'abc' WHERE F_NUMBER1 = 'B'"_s);
    hikaku->execute(u"UPDATE T_KIJUN SET F_KOUKI_KAKAKU = '1e999' WHERE F_NUMBER3 = 2"_s);
    ScriptedMessages boxes;
    // One answer is enough, as both values are named in a single box.
    boxes.answer(MessageAnswer::Ok);
    QStringList transactions, base;
    disp(region, [&](D* d) {
        transactions = rowTexts(d->Spd(D::Torijirei), {D::ColMark, D::ColNumber1, D::ColNumber3, 18});
        base = rowTexts(d->Spd(D::Kijun), {D::ColNumber1, D::ColNumber3, 27});
    });
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, u"次の値は表示できないため、空欄にしました。\r\n\r\n"
                                          u"取引事例 B 土地価格（abc：数値ではありません）\r\n"
                                          u"基準地 K 土地価格（範囲外の数値です）"_s);
    // A-2 with a price of 0 shows "0" and B shows nothing, so an unreadable price cannot be taken
    // for a price of 0. B also keeps its mark 事例3.
    EXPECT_EQ(transactions, (QStringList{u"事例5|A|1|100000"_s, u"|A|2|0"_s, u"事例3|B|7|"_s}));
    EXPECT_EQ(base.last(), u"K|2|"_s);
}

TEST_F(FrmHikakuSelectTest, AnErrorWhileListingShowsTheSharedBoxAndReturnsZero)
{
    hikaku->execute(u"DROP TABLE T_SHUEKI"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    ClsTTRJyokyo target;
    target.CopyData(region);
    // Stays false because the acts wait for a visible dialog, and the error comes before it is
    // shown.
    bool shown = false;
    const qint32 result = disp(target, [&](D*) { shown = true; });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(slotKeys(target), slotKeys(region));
    ASSERT_EQ(boxes.shown().size(), 1);
    const MessageRequest& box = boxes.shown().first();
    EXPECT_EQ(box.title, u"原因不明ｴﾗｰ"_s);
    // Just the beginning is compared; the error number that follows is left open.
    EXPECT_TRUE(box.text.startsWith(u"原因不明のｴﾗｰが発生しました。\r\n続行しても同じｴﾗｰが出るようでしたら\r\n"
                                    u"このﾒｯｾｰｼﾞの内容を\r\nﾃｽﾊﾞﾙｿﾌﾄｳｪｱ迄ご連絡ください。\r\n\r\nｴﾗｰ番号："_s))
        << box.text.toStdString();
}

TEST_F(FrmHikakuSelectTest, LeavesTheCallersDatabaseOpenHoldsNoReferenceAndKeepsItsPlace)
{
    // Another record type with the same slots goes through the same dialog, starting with no slot
    // filled.
    ClsTTRRuiji similar;
    similar.Clear();
    similar.COLDATA("F_KOUJI_FUGOU", u"イ"_s);
    const qint32 result = disp(similar, [&](D* d) {
        QTest::mouseClick(d->PanJump(D::Kouji), Qt::LeftButton);
        EXPECT_EQ(marks(*d, D::Kouji), u"0,0,0"_s);
        // Row 3 is P 5-7 of 20240101, behind P 0-8 and P 5-7 of 20230101.
        clickCell(d->Spd(D::Kouji), D::ColNumber1, 3);
        d->move(10, 40);
        // Calls the handler without the mouse. Adopting closes the dialog by itself and gives 1.
        d->CsCmdSaiyo_Click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(slotKeys(similar)[u"KOUJI"_s], u"P|5|7|20240101"_s);
    EXPECT_EQ(RecordAccess::Value(similar, "F_KOUJI_FUGOU"), Variant(u"イ"_s));

    // the dialog only read the caller's database: still open, not counted, no reference kept
    EXPECT_TRUE(hikaku->isOpen());
    // The fixture's pointer has to be the last one. A copy kept by the dialog would hold the
    // database object after its owner let go of it.
    EXPECT_EQ(hikaku.use_count(), 1);
    EXPECT_EQ(IniFile::readString(card.file(u"TsSystem.ini"_s), u"RepairCompact"_s, u"Hikaku.MDB"_s), QString());
    EXPECT_EQ(countRows(*hikaku, u"T_KOUJI"_s), 3);

    const QString place = program.file(u"WindowPos.ini"_s);
    // Stored in twips, 15 to the pixel: 10 becomes 150 and 40 becomes 600.
    EXPECT_EQ(IniFile::readString(place, u"FrmHikakuSelect"_s, u"FormLeft"_s), u"150"_s);
    EXPECT_EQ(IniFile::readString(place, u"FrmHikakuSelect"_s, u"FormTop"_s), u"600"_s);
    // Built directly and without Disp, so the stored place has to be taken up by the constructor.
    FrmHikakuSelect again;
    EXPECT_EQ(again.pos(), QPoint(10, 40)) << "the next dialog opens where the last one was";
}

// A column the user widens keeps its width the next time the case choice opens, so that a long
// time text once widened stays readable.
TEST_F(FrmHikakuSelectTest, AColumnWidenedIsKeptForTheNextOpening)
{
    double first = 0, kept = 0, restored = 0;
    disp(region, [&](D* d) {
        first = d->Spd(D::Torijirei)->colWidth(D::ColDate);
        d->Spd(D::Torijirei)->setColWidth(D::ColDate, first + 20);
    });
    disp(region, [&](D* d) {
        // Read before the line below sets the width back. The third opening then shows that the
        // narrower width was kept as well.
        kept = d->Spd(D::Torijirei)->colWidth(D::ColDate);
        d->Spd(D::Torijirei)->setColWidth(D::ColDate, first); // as it was, for the tests after this one
    });
    disp(region, [&](D* d) { restored = d->Spd(D::Torijirei)->colWidth(D::ColDate); });
    EXPECT_DOUBLE_EQ(kept, first + 20);
    EXPECT_DOUBLE_EQ(restored, first);
}
