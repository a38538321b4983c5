#include "CaptionCheck.h"
#include "records/RecordAccess.h"
#include "income_cost/CalcSekisan.h"
#include "income_cost/CalcShuekiKan.h"
#include "income_cost/DependencyTable.h"
#include "income_cost/SheetGrids.h"
#include "platform/NumberFormat.h"
#include "reports/kit/PageSink.h"
#include "screens/MduMainForms.h"
#include "SheetFixture.h"
#include "UserClicks.h"
#include "sheets/frame/SheetForms.h"
#include "sheets/income/IncomeSheet.h"
#include "sheets/frame/SheetScreen.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/grid/SpreadText.h"
#include "widgets/InputNote.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QPrinterInfo>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QLineEdit>

namespace {

// What the two screens of indirect income and cost name differently.
struct Kind {
    const char* form;
    const char* table;
    const char* price;      // the adopted price
    int cases;              // rows of the case grid Spd(0)
    int firstCorrection;    // its four correction columns from here
    int inputCol;           // a typed number of case n
    const char* input;
    int resultCol;          // a computed column of case n
    const char* result;
    int clearRow;           // the row the clearing question is tried on
    bool lockedOnNewSheet;  // the price box under option 0
    const char* title;
    int phraseCategory;     // of the reason box
    std::unique_ptr<CalcRecord> (*make)();
    int secondCol;          // another typed number of case n that changes the computed column
    const char* second;
    bool savesBeforePrint;
    const char* rules;      // the rule and grid tables
};

const Kind kKan{"FrmShuekiKan", "T_SHUEKIKAN", "F_SHUEKI", 4, 10, 3, "F_TAKU{n}_SOUSHUEKI", 5, "F_TAKU{n}_JUNSHUEKI",
                3, false, "収益価格算出表(間接)", 16, []() -> std::unique_ptr<CalcRecord> { return std::make_unique<CalcShuekiKan>(); },
                4, "1234567", true, "ShuekiKan"};
const Kind kSekisan{"FrmSekisan", "T_SEKISAN", "F_SEKISAN", 3, 5, 4, "F_TAKU{n}_KAKAKU", 9, "F_TAKU{n}_SOCHI",
                    2, true, "積算価格算出表", 14, []() -> std::unique_ptr<CalcRecord> { return std::make_unique<CalcSekisan>(); },
                    5, "95", false, "Sekisan"};

QString fieldOf(const char* pattern, int n)
{
    return QString::fromLatin1(pattern).replace(u"{n}"_s, QString::number(n));
}

// The phrase picker as the screen finds it by name: picks a phrase of the category it is given.
class ProbePicker : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Bunsho READ Bunsho)
public:
    static inline int category = 0;
    Q_INVOKABLE int Disp(const QString&, int eBunKbn)
    {
        category = eBunKbn;
        return 1;
    }
    QString Bunsho() const { return u"選んだ文章"_s; }
};

struct IncomeScreens : SheetTest {
    SheetScreen* sheet = nullptr;
    QList<qint32> codes; // neighbourhoods 1 to 3

    void SetUp() override
    {
        SheetTest::SetUp();
        SheetForms::Register();
        codes = addNeighbourhoods(3);
    }

    // A row written through the calculator, then columns overwritten as a calculator never leaves them.
    void storeRow(const Kind& kind, qint32 jyokyo, const QList<std::pair<QString, Variant>>& stores,
                  const QList<std::pair<QString, Variant>>& overrides = {})
    {
        const std::unique_ptr<CalcRecord> rec = kind.make();
        rec->Record().Clear();
        for (const auto& [field, value] : stores)
            rec->Record().COLDATA(field, value);
        ASSERT_TRUE(rec->WriteNeighbourhood(*db(), jyokyo));
        for (const auto& [field, value] : overrides)
            db()->execute(u"UPDATE \"%1\" SET \"%2\" = ? WHERE F_JYOKYO_CODE = ?"_s.arg(
                              QString::fromLatin1(kind.table), field),
                          {value, jyokyo});
    }
    Variant stored(const Kind& kind, qint32 jyokyo, const QString& field) const
    {
        auto rs = db()->openSnapshot(u"SELECT * FROM \"%1\" WHERE F_JYOKYO_CODE = ?"_s.arg(QString::fromLatin1(kind.table)),
                                     {jyokyo});
        return rs->eof() ? Variant() : RecordAccess::Field(*rs, field);
    }
    Variant stored(const Kind& kind, qint32 jyokyo, const char* field) const
    {
        return stored(kind, jyokyo, QString::fromLatin1(field));
    }
    int rowCount(const Kind& kind) const
    {
        return RecordAccess::Field(*(db()->openSnapshot(u"SELECT COUNT(*) AS N FROM \"%1\""_s.arg(QString::fromLatin1(kind.table)))), u"N"_s)
            .toLong();
    }

    SheetScreen* openScreen(const Kind& kind) { return sheet = open<SheetScreen>(QString::fromLatin1(kind.form)); }
    void openItem(int item) const { openListItem(sheet, item); }
    SpreadGrid* grid(int g) const { return child<SpreadGrid>(sheet, u"Spd(%1)"_s.arg(g)); }
    NumberInput* price() const { return child<NumberInput>(sheet, u"ImNum(0)"_s); }
    TextInput* reason() const { return child<TextInput>(sheet, u"ImTxt(1)"_s); }
    QRadioButton* option(int i) const { return child<QRadioButton>(sheet, u"OptSaiyo(%1)"_s.arg(i)); }
    double cell(int g, int col, int row) const { return grid(g)->value(col, row).toDouble(); }
    double shownPrice() const { return price()->value().toDouble(); }
    // A cell typed by the user.
    void type(int g, int col, int row, const QString& text) const { typeCell(grid(g), col, row, text); }
    // The row's clear button clicked and the question answered; the question.
    QString clearRow(int g, int row, MessageAnswer answer) const { return clickClear(grid(g), row, answer); }
};

struct BothSheets : IncomeScreens, ::testing::WithParamInterface<const Kind*> {
    const Kind& kind = *GetParam();
};

// A stored entry no reader takes shows blank, never as stored, and the note names it; a number
// typed into its cell takes the name away.
TEST_P(BothSheets, AStoredEntryNoReaderTakesShowsBlankAndNamed)
{
    const QString field = fieldOf(kind.input, 1);
    storeRow(kind, codes[0], {}, {{field, Variant(u"abc"_s)}});
    openScreen(kind);
    openItem(0);
    EXPECT_EQ(grid(0)->text(kind.inputCol, 1), QString());
    const auto note = [this] { return child<QLabel>(sheet, u"LblUncomputed"_s)->text(); };
    EXPECT_TRUE(note().contains(u"次の値は表示できないため、空欄にしました。"_s)) << note().toStdString();
    EXPECT_TRUE(note().contains(u"（abc：数値ではありません）"_s)) << note().toStdString();
    type(0, kind.inputCol, 1, u"100"_s);
    EXPECT_FALSE(note().contains(u"abc"_s)) << note().toStdString();
}

TEST_P(BothSheets, LoadingShowsTheStoredRowWithoutRecomputing)
{
    storeRow(kind, codes[0],
             {{u"F_TAKU1_JIREI_NO"_s, Variant(u"R-1"_s)}, {u"F_TAKU1_JIJYO"_s, Variant(95.0)}, {u"F_RIYU"_s, Variant(u"採用の文"_s)}},
             {{fieldOf(kind.input, 1), Variant(3000000.0)},
              {fieldOf(kind.result, 1), Variant(7.0)}});
    openScreen(kind);
    openItem(0);
    ASSERT_EQ(sheet->OpenCode(), codes[0]);
    EXPECT_EQ(grid(0)->text(2, 1), u"R-1"_s);
    EXPECT_EQ(cell(0, kind.inputCol, 1), 3000000);
    EXPECT_EQ(cell(0, kind.resultCol, 1), 7); // as stored, not computed from the input
    EXPECT_EQ(cell(0, kind.firstCorrection, 1), 95);
    EXPECT_EQ(reason()->text(), u"採用の文"_s);
    EXPECT_TRUE(option(0)->isChecked());
    // Nothing recomputed: the save writes the stored result back as it was.
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_EQ(stored(kind, codes[0], fieldOf(kind.result, 1)).toDouble(), 7);
    EXPECT_EQ(rowCount(kind), 1);
}

TEST_P(BothSheets, ANewSheetHasItsDefaultsAndIsInsertedOnceThenUpdated)
{
    openScreen(kind);
    openItem(0);
    for (int n = 1; n <= kind.cases; ++n) {
        SCOPED_TRACE(n);
        for (int col = kind.firstCorrection; col < kind.firstCorrection + 4; ++col)
            EXPECT_EQ(cell(0, col, n), 100);
        EXPECT_EQ(cell(0, kind.inputCol, n), 0);
        EXPECT_EQ(grid(0)->text(2, n), QString());
    }
    EXPECT_TRUE(option(0)->isChecked());
    EXPECT_EQ(price()->isReadOnly(), kind.lockedOnNewSheet);
    EXPECT_EQ(shownPrice(), 0);
    EXPECT_EQ(rowCount(kind), 0);
    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    ASSERT_EQ(rowCount(kind), 1);
    const qint32 code = stored(kind, codes[0], "F_CODE").toLong();
    EXPECT_GT(code, 0);
    type(0, kind.inputCol, 1, u"1000"_s);
    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    EXPECT_EQ(rowCount(kind), 1);
    EXPECT_EQ(stored(kind, codes[0], "F_CODE").toLong(), code);
    EXPECT_EQ(stored(kind, codes[0], fieldOf(kind.input, 1)).toDouble(), 1000);
}

TEST_P(BothSheets, TypedValuesSurviveSaveAndReopen)
{
    openScreen(kind);
    openItem(0);
    type(0, 2, kind.cases, u"R-9"_s);
    type(0, kind.inputCol, kind.cases, u"123456"_s);
    type(1, 2, 1, u"777"_s);
    type(1, 5, 1, u"7"_s); // its divisor: the farmland's rate, the plot's effective area
    reason()->setText(u"理由の文"_s);
    option(1)->click();
    if (!price()->isReadOnly())
        price()->setValue(4321.0);
    const double adopted = shownPrice();
    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    ASSERT_TRUE(sheet->close());

    openScreen(kind);
    openItem(0);
    EXPECT_EQ(grid(0)->text(2, kind.cases), u"R-9"_s);
    EXPECT_EQ(cell(0, kind.inputCol, kind.cases), 123456);
    EXPECT_EQ(cell(1, 2, 1), 777);
    EXPECT_EQ(cell(1, 5, 1), 7);
    EXPECT_EQ(reason()->text(), u"理由の文"_s);
    EXPECT_TRUE(option(1)->isChecked());
    EXPECT_EQ(shownPrice(), adopted);
    EXPECT_EQ(stored(kind, codes[0], "F_SAIYO").toLong(), 1);
    EXPECT_EQ(stored(kind, codes[0], kind.price).toDouble(), adopted);
    // Opening another neighbourhood writes this one again into its own row.
    openItem(1);
    EXPECT_EQ(rowCount(kind), 1);
    EXPECT_EQ(grid(0)->text(2, kind.cases), QString());
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_EQ(rowCount(kind), 2);
}

TEST_P(BothSheets, ClearingARowAsksFirst)
{
    openScreen(kind);
    openItem(0);
    const int row = kind.clearRow;
    type(0, 2, row, u"R-3"_s);
    type(0, kind.inputCol, row, u"5000"_s);
    const double result = cell(0, kind.resultCol, row);
    ASSERT_NE(result, 0);
    EXPECT_EQ(clearRow(0, row, MessageAnswer::No), u"%1行目のデータをクリアします。よろしいですか？"_s.arg(row));
    EXPECT_EQ(grid(0)->text(2, row), u"R-3"_s);
    EXPECT_EQ(cell(0, kind.resultCol, row), result);

    EXPECT_EQ(clearRow(0, row, MessageAnswer::Yes), u"%1行目のデータをクリアします。よろしいですか？"_s.arg(row));
    EXPECT_EQ(grid(0)->text(2, row), QString());
    EXPECT_EQ(cell(0, kind.inputCol, row), 0);
    EXPECT_EQ(cell(0, kind.resultCol, row), 0);
    EXPECT_EQ(cell(0, kind.firstCorrection, row), 0);
    // The other rows and the farmland or plot grid are untouched; its row clears alike.
    EXPECT_EQ(cell(0, kind.firstCorrection, 1), 100);
    type(1, 2, 1, u"900"_s);
    clearRow(1, 1, MessageAnswer::Yes);
    EXPECT_EQ(cell(1, 2, 1), 0);
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_EQ(stored(kind, codes[0], fieldOf("F_TAKU{n}_JIREI_NO", row)).toString(), QString());
    EXPECT_EQ(stored(kind, codes[0], fieldOf(kind.input, row)).toDouble(), 0);
    EXPECT_EQ(stored(kind, codes[0], fieldOf("F_TAKU{n}_JIJYO", row)).toDouble(), 0);
    EXPECT_EQ(stored(kind, codes[0], fieldOf("F_TAKU{n}_JIJYO", 1)).toDouble(), 100);
}

TEST_P(BothSheets, AFailedOpenLeavesNothingToWriteUnderTheWrongKey)
{
    const QString input = fieldOf(kind.input, 1);
    storeRow(kind, codes[0], {{input, Variant(100.0)}});
    storeRow(kind, codes[1], {{input, Variant(200.0)}});
    openScreen(kind);
    openItem(0);
    type(0, kind.inputCol, 1, u"150"_s);
    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    ASSERT_EQ(stored(kind, codes[0], input).toDouble(), 150);

    const QString table = QString::fromLatin1(kind.table);
    db()->execute(u"ALTER TABLE \"%1\" RENAME TO T_HIDDEN"_s.arg(table));
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok); // the write of A, the read of B
        openItem(1);
        EXPECT_EQ(boxTexts(boxes),
                  QStringList({u"ﾃﾞｰﾀの書き込みに失敗しました。\r\n"_s,
                               u"読み込もうとした番号は\r\n移動または削除されているため存在しません。"_s}));
    }
    db()->execute(u"ALTER TABLE T_HIDDEN RENAME TO \"%1\""_s.arg(table));
    EXPECT_TRUE(sheet->OpenTag().isEmpty());
    EXPECT_FALSE(child<QWidget>(sheet, u"PanRightBody"_s)->isVisible());
    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    EXPECT_TRUE(sheet->close());
    EXPECT_EQ(rowCount(kind), 2);
    EXPECT_EQ(stored(kind, codes[0], input).toDouble(), 150);
    EXPECT_EQ(stored(kind, codes[1], input).toDouble(), 200);
}

TEST_F(IncomeScreens, IndirectCasePriceIsTheSameInEveryRow)
{
    openScreen(kKan);
    openItem(0);
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        type(0, 3, row, u"3000000"_s); // (a)
        type(0, 4, row, u"1000000"_s); // (b)
        EXPECT_EQ(cell(0, 5, row), 2000000);
        type(0, 6, row, u"800000"_s); // (d)
        EXPECT_EQ(cell(0, 7, row), 1200000);
        type(0, 8, row, u"200"_s); // (f)
        type(0, 9, row, u"5"_s);   // (g)
        EXPECT_EQ(cell(0, 14, row), 120000);
    }
}

TEST_F(IncomeScreens, IndirectAdoptionLocksAndCopiesOnlyTheForestPrice)
{
    openScreen(kKan);
    openItem(0);
    type(1, 2, 1, u"500000"_s); // farmland
    type(1, 3, 1, u"100000"_s);
    type(1, 5, 1, u"4"_s);
    type(2, 2, 1, u"1000000"_s); // forest
    type(2, 6, 1, u"10"_s); // r (％)
    type(2, 7, 1, u"2"_s);  // u
    const double farmland = cell(1, 6, 1);
    const double forest = cell(2, 10, 1);
    ASSERT_NE(farmland, 0);
    ASSERT_NE(forest, 0);
    ASSERT_TRUE(option(0)->isChecked());
    price()->setValue(4321.0); // typed under option 0

    // Clicked in this order: option → the box locked, the price it shows and stores.
    const struct {
        int option;
        bool locked;
        double price;
    } steps[] = {{0, false, 4321}, {1, false, 4321}, {2, true, forest}, {0, false, forest}, {1, false, forest}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.option);
        option(step.option)->click();
        EXPECT_EQ(price()->isReadOnly(), step.locked);
        EXPECT_EQ(shownPrice(), step.price);
        ASSERT_TRUE(sheet->SaveRegion());
        EXPECT_EQ(stored(kKan, codes[0], "F_SAIYO").toLong(), step.option);
        EXPECT_EQ(stored(kKan, codes[0], "F_SHUEKI").toDouble(), step.price);
    }

    // Under option 1 a typed price stays whatever the farmland price becomes.
    price()->setValue(5555.0);
    type(1, 2, 1, u"900000"_s);
    ASSERT_NE(cell(1, 6, 1), farmland);
    EXPECT_EQ(shownPrice(), 5555);
    // Under option 2 the box follows the forest price and takes nothing else.
    option(2)->click();
    type(2, 2, 1, u"2000000"_s);
    ASSERT_NE(cell(2, 10, 1), forest);
    EXPECT_EQ(shownPrice(), cell(2, 10, 1));
    price()->setValue(1.0); // a locked box only shows
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_EQ(stored(kKan, codes[0], "F_SHUEKI").toDouble(), cell(2, 10, 1));

    // The next neighbourhood comes with its own option and price, and is saved as it was.
    storeRow(kKan, codes[1], {{u"F_SAIYO"_s, Variant(qint16(0))}, {u"F_SHUEKI"_s, Variant(2222.0)}});
    openItem(1);
    EXPECT_TRUE(option(0)->isChecked());
    EXPECT_FALSE(price()->isReadOnly());
    EXPECT_EQ(shownPrice(), 2222);
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_EQ(stored(kKan, codes[1], "F_SAIYO").toLong(), 0);
    EXPECT_EQ(stored(kKan, codes[1], "F_SHUEKI").toDouble(), 2222);
}

// An emptied number cell is an input of 0, on both sheets as on the direct one: it stores 0 and
// shows it, what is computed from it is computed (a correction of 0 is passed over) and is not
// named in the note; read back, the sheet shows the same.
TEST_F(IncomeScreens, AnEmptiedCellIsAnInputOfZero)
{
    for (const Kind* kind : {&kKan, &kSekisan}) {
        SCOPED_TRACE(kind->form);
        openScreen(*kind);
        openItem(0);
        auto* note = child<QLabel>(sheet, u"LblUncomputed"_s);
        type(0, kind->inputCol, 1, u"1000000"_s);
        type(0, kind->secondCol, 1, QString::fromLatin1(kind->second));
        ASSERT_NE(cell(0, kind->resultCol, 1), 1000000);
        type(0, kind->secondCol, 1, QString());
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(grid(0)->value(kind->secondCol, 1), u"0"_s) << pass;
            EXPECT_EQ(cell(0, kind->resultCol, 1), 1000000) << pass;
            EXPECT_FALSE(note->text().contains(grid(0)->text(kind->resultCol, 0))) << pass << note->text().toStdString();
            ASSERT_TRUE(sheet->SaveRegion());
            openItem(1);
            openItem(0);
        }
        EXPECT_EQ(stored(*kind, codes[0], QString::fromLatin1(kind->result).replace(u"{n}"_s, u"1"_s)).toDouble(), 1000000);
        MduMain::UnloadFormInstance(sheet);
    }
}

// The rates r are typed in percent; a result without a figure shows blank and is named in the
// sheet's note, after an edit and after a load alike; a figure again empties the note.
TEST_F(IncomeScreens, ARateInPercentGivesThePriceAndAnOverflowIsSaidNeverShown)
{
    const struct {
        const Kind* kind;
        int grid, r, u, factor, price; // columns
    } cases[] = {
        {&kKan, 2, 6, 7, 8, 10},
        {&kSekisan, 2, 15, 16, 17, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind->form);
        openScreen(*c.kind);
        openItem(0);
        auto* note = child<QLabel>(sheet, u"LblUncomputed"_s);
        type(c.grid, 2, 1, u"10000"_s);
        type(c.grid, c.r, 1, u"3"_s);
        type(c.grid, c.u, 1, c.kind == &kKan ? u"40"_s : u"5"_s);
        EXPECT_EQ(cell(c.grid, c.factor, 1), c.kind == &kKan ? 2.26 : 1.15);
        EXPECT_EQ(note->text(), QString());

        type(c.grid, c.u, 1, u"9999.9"_s); // (1.03) ^ 9999.9 overflows
        EXPECT_EQ(grid(c.grid)->text(c.factor, 1), QString());
        EXPECT_EQ(grid(c.grid)->text(c.price, 1), QString());
        EXPECT_TRUE(note->text().startsWith(u"桁があふれるため計算できない値があります："_s)) << note->text().toStdString();
        EXPECT_TRUE(note->text().contains(grid(c.grid)->text(c.price, 0))) << note->text().toStdString(); // by its header

        ASSERT_TRUE(sheet->SaveRegion());
        openItem(1);
        EXPECT_EQ(note->text(), QString());
        openItem(0); // read back: said again, not shown as the stored figure
        EXPECT_NE(note->text(), QString());
        EXPECT_EQ(grid(c.grid)->text(c.price, 1), QString());

        type(c.grid, c.u, 1, u"10"_s);
        EXPECT_EQ(note->text(), QString());
        EXPECT_GT(cell(c.grid, c.factor, 1), 0);
    }
}

// A case number of the ten characters its cell takes shows whole, on both sheets.
TEST_F(IncomeScreens, ACaseNumberShowsWhole)
{
    for (const Kind* kind : {&kKan, &kSekisan}) {
        SCOPED_TRACE(kind->form);
        openScreen(*kind);
        openItem(0);
        showAsScreen(*sheet);
        type(0, 2, 1, u"2026-12345"_s);
        EXPECT_LE(grid(0)->textWidth(SpreadBlock(2, 1)), grid(0)->colWidth(2));
    }
}

// A total expense takes no negative value on the indirect sheet, as on the direct one.
// The recently developed plot holds whole prices in yen: 800,000,000 typed into (a) and (b) and
// their sum show whole, and so does the widest value each column's cells take.
TEST_F(IncomeScreens, ThePlotColumnsShowTheValuesTheyTakeWhole)
{
    openScreen(kSekisan);
    openItem(0);
    showAsScreen(*sheet);
    type(1, 2, 1, u"800000000"_s);
    type(1, 3, 1, u"800000000"_s);
    type(1, 5, 1, u"1000"_s);
    SpreadGrid& plot = *grid(1);
    EXPECT_EQ(plot.value(4, 1), u"1600000000"_s);
    const auto whole = [&](const char* what) {
        for (int col = 2; col <= plot.maxCols(); ++col)
            EXPECT_LE(plot.textWidth(SpreadBlock(col, 1)), plot.colWidth(col)) << what << ": column " << col << " shows "
                                                                               << plot.text(col, 1).toStdString();
    };
    whole("typed");
    if (const QString shots = qEnvironmentVariable("VALMORA_SHOTS"); !shots.isEmpty())
        plot.grab().save(shots + u"/FrmSekisan-plot.png"_s);
    for (int col = 2; col <= plot.maxCols(); ++col) {
        const SpreadCellStyle& cell = plot.model()->style(col, 1);
        plot.setText(col, 1, SpreadText::fixed(cell.minimum, SpreadText::decimalsOf(cell)));
    }
    whole("the widest");
}

// Every number column of both sheets' grids is as wide as the widest value its cells take (each
// bound, grouped and with its places): a number in range is never drawn as a row of "#".
TEST_F(IncomeScreens, EveryNumberColumnShowsTheWidestValueItTakesWhole)
{
    for (const Kind* kind : {&kKan, &kSekisan}) {
        SCOPED_TRACE(kind->form);
        openScreen(*kind);
        openItem(0);
        showAsScreen(*sheet);
        for (int g = 0; g < 3; ++g) {
            SpreadGrid& spd = *grid(g);
            for (int col = 1; col <= spd.maxCols(); ++col) {
                const SpreadCellStyle& cell = spd.model()->style(col, 1);
                if (!isNumericKind(cell.kind))
                    continue;
                for (const double bound : {cell.minimum, cell.maximum}) {
                    spd.setText(col, 1, SpreadText::fixed(bound, SpreadText::decimalsOf(cell)));
                    EXPECT_LE(spd.textWidth(SpreadBlock(col, 1)), spd.colWidth(col))
                        << "grid " << g << " column " << col << " shows " << spd.text(col, 1).toStdString();
                }
            }
        }
        if (const QString shots = qEnvironmentVariable("VALMORA_SHOTS"); !shots.isEmpty())
            sheet->window()->grab().save(shots + u"/%1-widest.png"_s.arg(QLatin1String(kind->form)));
    }
}

TEST_F(IncomeScreens, TheExpenseCellsTakeNoNegativeValue)
{
    openScreen(kKan);
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(grid(0)->cellStyle(4, row).minimum, 0) << "(b) 総費用";
        EXPECT_EQ(grid(0)->cellStyle(3, row).minimum, 0) << "(a) 総収益, as every income";
    }
    EXPECT_EQ(grid(1)->cellStyle(3, 1).minimum, 0) << "(b) 農業経営費";
    EXPECT_EQ(grid(2)->cellStyle(4, 1).minimum, 0) << "(c) 造林費の後価合計";
    EXPECT_EQ(grid(2)->cellStyle(6, 1).minimum, 0.1) << "r (％), a yield: above 0 at its one place";
    EXPECT_EQ(grid(2)->cellStyle(6, 1).maximum, 99.9) << "r (％)";
}

// Every computed column stored without a figure opens blank, in its cell or the price box, and
// the note names it by the caption the screen shows it under; the typed values show as stored.
TEST_P(BothSheets, EveryComputedColumnStoredWithoutAFigureShowsBlankAndNamed)
{
    const QString name = QString::fromLatin1(kind.rules);
    const auto rules = DependencyTable::of(name);
    QList<std::pair<QString, Variant>> nulls;
    for (const QString& column : rules->computed())
        nulls << std::pair{column, Variant::null()};
    // the prospective or forest price adopted: the adopted price has no figure either
    storeRow(kind, codes[0], {{fieldOf(kind.input, 1), Variant(1000.0)}, {u"F_SAIYO"_s, Variant(qint16(2))}}, nulls);
    openScreen(kind);
    openItem(0);
    const QString note = child<QLabel>(sheet, u"LblUncomputed"_s)->text();
    const SheetGrids& grids = SheetGrids::of(name);
    const std::unique_ptr<CalcRecord> rec = kind.make();
    for (const QString& column : rules->computed()) {
        SCOPED_TRACE(column.toStdString());
        EXPECT_TRUE(note.contains(qobject_cast<IncomeSheet*>(sheet)->Caption(column))) << note.toStdString();
        if (const SheetGrids::Place at = grids.placeOf(column); at.grid >= 0) {
            EXPECT_EQ(grid(at.grid)->text(at.col, at.row), QString());
        } else {
            EXPECT_EQ(column, QLatin1String(kind.price));
            EXPECT_EQ(price()->text(), QString());
        }
    }
    EXPECT_EQ(cell(0, kind.inputCol, 1), 1000);
}

// The forest price without a figure (r 99.9, u 99.9) is adopted as none: the price box is blank,
// the note names it, and the save stores both without a figure.
TEST_F(IncomeScreens, AForestPriceWithoutAFigureIsAdoptedAsNone)
{
    openScreen(kKan);
    openItem(0);
    type(2, 2, 1, u"10000"_s); // (a) 伐期収入
    type(2, 6, 1, u"99.9"_s);  // r (％)
    type(2, 7, 1, u"99.9"_s);  // u
    option(2)->click();
    EXPECT_EQ(grid(2)->text(10, 1), QString());
    EXPECT_EQ(price()->text(), QString());
    const QString note = child<QLabel>(sheet, u"LblUncomputed"_s)->text();
    EXPECT_EQ(note.count(u"収益価格"_s), 2) << note.toStdString(); // the forest price and the adopted one
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_TRUE(stored(kKan, codes[0], "F_RIN_SHUEKI").isNull());
    EXPECT_TRUE(stored(kKan, codes[0], "F_SHUEKI").isNull());
    EXPECT_EQ(stored(kKan, codes[0], "F_RIN_BATSUSHUNYU").toDouble(), 10000);
}

// Rents, areas, incomes, expenses, terms and shares take no negative value (their cells' lowest value is 0), on both
// sheets; a division by 0
// leaves the price blank and named, never 0 or (f); a negative price is named.
TEST_F(IncomeScreens, NegativeInputsAreRefusedAndMeaninglessResultsSaid)
{
    const struct {
        const Kind* kind;
        int grid, col;
        const char* what;
    } nonNegative[] = {
        {&kKan, 0, 8, "(f) 敷地面積"}, {&kKan, 2, 9, "(f) 管理資本費"}, {&kSekisan, 0, 10, "(b) 造成工事費等"},
        {&kSekisan, 1, 2, "(a) 素地取得価格"}, {&kSekisan, 1, 5, "(d) 有効宅地面積"}, {&kSekisan, 2, 5, "(e) 造成工事費等"},
        {&kKan, 0, 3, "(a) 総収益"}, {&kKan, 2, 3, "(b) 間伐収入"}, {&kKan, 2, 7, "u"}, {&kSekisan, 2, 10, "(h) 付帯費用割合"},
    };
    for (const auto& c : nonNegative) {
        SCOPED_TRACE(c.what);
        openScreen(*c.kind);
        openItem(0);
        EXPECT_EQ(grid(c.grid)->cellStyle(c.col, 1).minimum, 0);
    }

    openScreen(kKan);
    openItem(1);
    auto* note = child<QLabel>(sheet, u"LblUncomputed"_s);
    type(2, 2, 1, u"10000"_s); // (a) 伐期収入
    type(2, 9, 1, u"100"_s);   // (f) 管理資本費
    type(2, 6, 1, u"5"_s);     // r
    type(2, 7, 1, u"0"_s);     // u 0: (1 + r ÷ 100)^0 − 1 = 0
    EXPECT_EQ(grid(2)->text(10, 1), QString());
    EXPECT_TRUE(note->text().contains(u"計算できない値があります"_s)) << note->text().toStdString();
    type(2, 4, 1, u"100000"_s); // (c) 造林費 past the income: a negative price
    type(2, 7, 1, u"2"_s);
    EXPECT_LT(cell(2, 10, 1), 0);
    EXPECT_TRUE(note->text().contains(u"価格が負の値です："_s)) << note->text().toStdString();
    type(2, 4, 1, u"0"_s);
    EXPECT_FALSE(note->text().contains(u"価格が負の値です"_s)) << note->text().toStdString();
}

// Each number cell reads typed text in its unit and sign range: 見込地 c is a fraction, so "5%"
// is 0.05 and gives the price 0.05 gives; a yen sign or "%" where the cell holds another unit, and
// a minus sign in a gross income, a term or a share, are refused whole beside the cell, which
// keeps its value.
TEST_F(IncomeScreens, ATypedNumberIsReadInItsCellsUnitAndSignRange)
{
    // what an entry the user typed into the cell commits
    const auto enter = [this](int g, int col, const QString& text) {
        if (grid(g)->model()->userWrite(col, 1, text))
            emit grid(g)->changed(col, 1);
    };
    openScreen(kSekisan);
    openItem(0);
    ASSERT_TRUE(activate(*sheet->window()));
    for (const auto& [col, text] : {std::pair{2, "100000"}, {3, "80"}, {5, "10000"}, {6, "1"}, {10, "10"},
                                    {13, "1"}, {15, "5"}, {16, "1"}})
        type(2, col, 1, QString::fromLatin1(text)); // prospective land
    enter(2, 7, u"0.05"_s);
    const double byFraction = cell(2, 18, 1);
    ASSERT_NE(byFraction, 0);
    enter(2, 7, u"0.5"_s);
    ASSERT_NE(cell(2, 18, 1), byFraction);
    InputNote::hide();
    enter(2, 7, u"５％"_s);
    EXPECT_EQ(InputNote::text(), QString());
    EXPECT_EQ(cell(2, 7, 1), 0.05);
    EXPECT_EQ(cell(2, 18, 1), byFraction);
    enter(2, 7, u"5.5%"_s); // a percent of one decimal keeps its places
    EXPECT_EQ(InputNote::text(), QString());
    EXPECT_EQ(cell(2, 7, 1), 0.055);
    EXPECT_TRUE(grid(2)->text(7, 0).contains(u"(割合)"_s)) << grid(2)->text(7, 0).toStdString();

    const struct {
        const Kind* kind;
        int grid, col;
        const char* typed;
        const char* note;
        const char* before = "7"; // the value the cell keeps
    } refused[] = {
        {&kSekisan, 2, 10, "-5", "マイナスの値は入力できません。"},                      // (h) 付帯費用割合
        {&kSekisan, 2, 7, "-5%", "マイナスの値は入力できません。", "0.07"},              // c, a rate of return
        {&kSekisan, 2, 7, "5", "範囲を超えています。", "0.07"},                         // c: 500 %, a percent typed bare
        {&kSekisan, 2, 2, "41000%", "「％」はパーセントか割合の欄にだけ入力できます。"}, // (a) 円/㎡
        {&kSekisan, 2, 3, "¥80", "「￥」は円の欄にだけ入力できます。"},                 // (b) 有効宅地化率
        {&kKan, 0, 3, "-1,000,000", "マイナスの値は入力できません。"},                  // (a) 総収益
        {&kKan, 2, 3, "-5", "マイナスの値は入力できません。"},                          // (b) 間伐収入
        {&kKan, 2, 7, "-5", "マイナスの値は入力できません。"},                          // u
        {&kSekisan, 0, 5, "−5", "マイナスの値は入力できません。", "100"},             // 事情補正, a correction
        {&kSekisan, 0, 4, "-85,000", "マイナスの値は入力できません。"},                // 事例価格, a price
        {&kSekisan, 2, 2, "-5", "マイナスの値は入力できません。"},                     // (a) 転換後の更地価格
        {&kSekisan, 2, 10, "500", "範囲を超えています。"},                             // (h) 付帯費用割合: at most 100 %
        {&kKan, 0, 10, "-5", "マイナスの値は入力できません。", "100"},                 // (h) 事情補正
        {&kKan, 0, 9, "0", "範囲を超えています。", "5"},                               // (g) a yield is above 0
        {&kSekisan, 0, 4, "1000000000", "桁数が多すぎます（整数は 9 桁まで）。"},      // one price range everywhere
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        openScreen(*c.kind);
        openItem(0);
        ASSERT_TRUE(activate(*sheet->window()));
        type(c.grid, c.col, 1, QString::fromLatin1(c.before));
        InputNote::hide();
        enter(c.grid, c.col, QString::fromUtf8(c.typed));
        EXPECT_EQ(cell(c.grid, c.col, 1), QString::fromLatin1(c.before).toDouble());
        EXPECT_TRUE(InputNote::text().startsWith(QString::fromUtf8(c.note))) << InputNote::text().toStdString();
    }
}

// A value past what its figure usually takes is taken, said beside the cell when typed, and stays
// said in the sheet's note after the focus left, with every digit; a correction of 0 is passed over.
TEST_F(IncomeScreens, AnUnusualValueStaysSaidAfterTheFocusLeaves)
{
    const auto note = [this] { return child<QLabel>(sheet, u"LblUncomputed"_s)->text(); };
    const struct {
        const Kind* kind;
        int grid, col;
        const char* typed;
        const char* said;   // beside the cell when typed
        const char* stays;  // in the note after
    } cases[] = {
        {&kKan, 0, 9, "0.05", "通常は 0.5 以上 20 以下の値です。", "(g) 土地の還元利回り (％)：1行目 0.05（通常は 0.5 以上 20 以下）"},
        {&kSekisan, 2, 7, "0.5", "通常は 0.5 未満の値です。", "0.5（通常は 0.5 未満）"},
        {&kSekisan, 0, 5, "500", "通常は 50 以上 150 以下の値です。", "事情補正 (％)：1行目 500（通常は 50 以上 150 以下）"},
        {&kSekisan, 0, 6, "0", "0 はこの補正を行わない（100 と同じ）として計算します。", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openScreen(*c.kind);
        openItem(0);
        ASSERT_TRUE(activate(*sheet->window()));
        InputNote::hide();
        if (grid(c.grid)->model()->userWrite(c.col, 1, QString::fromLatin1(c.typed)))
            emit grid(c.grid)->changed(c.col, 1);
        EXPECT_EQ(cell(c.grid, c.col, 1), QString::fromLatin1(c.typed).toDouble());
        EXPECT_TRUE(InputNote::text().startsWith(QString::fromUtf8(c.said))) << InputNote::text().toStdString();
        InputNote::hide();
        reason()->setFocus();
        if (*c.stays)
            EXPECT_TRUE(note().contains(QString::fromUtf8(c.stays))) << note().toStdString();
        else
            EXPECT_FALSE(note().contains(u"通常の範囲の外"_s)) << note().toStdString();
        if (const QString folder = qEnvironmentVariable("VALMORA_SHOTS"); !folder.isEmpty()) {
            showAsScreen(*sheet);
            sheet->grab().save(folder + u"/unusual-%1-%2.png"_s.arg(QLatin1String(c.kind->form)).arg(c.col));
        }
    }
}

TEST_F(IncomeScreens, CostCasePriceReachesTheAdoptedPriceOfRowOneOnly)
{
    openScreen(kSekisan);
    openItem(0);
    type(0, 4, 1, u"250000"_s);
    EXPECT_EQ(cell(0, 9, 1), 250000);
    type(0, 10, 1, u"30000"_s);
    EXPECT_EQ(cell(0, 11, 1), 280000);
    ASSERT_TRUE(option(0)->isChecked());
    type(0, 12, 1, u"280000"_s);
    EXPECT_EQ(shownPrice(), 280000);
    type(0, 12, 2, u"99999"_s);
    EXPECT_EQ(shownPrice(), 280000);
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_EQ(stored(kSekisan, codes[0], "F_SEKISAN").toDouble(), 280000);
}

TEST_F(IncomeScreens, CostAdoptionLocksTheBoxUnderEveryOption)
{
    openScreen(kSekisan);
    openItem(0);
    type(0, 12, 1, u"111"_s); // case 1
    type(1, 2, 1, u"1000000"_s); // developed plot
    type(1, 5, 1, u"100"_s);
    for (const auto& [col, text] : {std::pair{2, "100000"}, {3, "80"}, {5, "10000"}, {6, "1"}, {7, "0.05"}, {10, "10"},
                                    {13, "1"}, {15, "5"}, {16, "1"}})
        type(2, col, 1, QString::fromLatin1(text)); // prospective land
    const double prices[] = {111, cell(1, 6, 1), cell(2, 18, 1)};
    ASSERT_NE(prices[1], 0);
    ASSERT_NE(prices[2], 0);

    for (int i : {2, 0, 1}) {
        SCOPED_TRACE(i);
        option(i)->click();
        EXPECT_TRUE(price()->isReadOnly());
        EXPECT_EQ(shownPrice(), prices[i]);
        price()->setValue(4321.0); // a locked box only shows
        ASSERT_TRUE(sheet->SaveRegion());
        EXPECT_EQ(stored(kSekisan, codes[0], "F_SAIYO").toLong(), i);
        EXPECT_EQ(stored(kSekisan, codes[0], "F_SEKISAN").toDouble(), prices[i]);
    }

    // The next neighbourhood's stored option 2 shows its prospective-land price.
    storeRow(kSekisan, codes[1], {{u"F_SAIYO"_s, Variant(qint16(2))}}, {{u"F_MIKOM_SEKISAN"_s, Variant(65432.0)}});
    openItem(1);
    EXPECT_TRUE(option(2)->isChecked());
    EXPECT_TRUE(price()->isReadOnly());
    EXPECT_EQ(shownPrice(), 65432);
    EXPECT_EQ(cell(2, 18, 1), 65432);
}

TEST_P(BothSheets, TitleToolsAndTheReasonsPhrases)
{
    MduMain::RegisterForm(u"FrmBunsho"_s, [] { return new ProbePicker; });
    openScreen(kind);
    const QString title = QString::fromUtf8(kind.title);
    EXPECT_EQ(sheet->windowTitle(), title + u":【"_s + card.path() + u"】"_s);
    EXPECT_EQ(child<QLabel>(sheet, u"PanMainTitle"_s)->text(), title);
    for (const char* id : {"ID_FILE_PREVIEW", "ID_FILE_PRINT"})
        EXPECT_TRUE(child<QAction>(sheet, QString::fromLatin1(id))->isEnabled()) << id;
    EXPECT_TRUE(child<QAction>(sheet, u"ID_EDIT_SELECT"_s)->isEnabled());
    openItem(0);
    EXPECT_TRUE(grid(0)->cellStyle(kind.resultCol, 1).locked);
    EXPECT_FALSE(grid(0)->cellStyle(kind.inputCol, 1).locked);

    sheet->CsCmdBunshoYobidashi_Click(0);
    EXPECT_EQ(ProbePicker::category, kind.phraseCategory);
    EXPECT_EQ(reason()->text(), u"選んだ文章"_s);
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_EQ(stored(kind, codes[0], "F_RIYU").toString(), u"選んだ文章"_s);
}

TEST_P(BothSheets, PicturesOnAFixtureCardAt1280x800)
{
    storeRow(kind, codes[0],
             {{u"F_TAKU1_JIREI_NO"_s, Variant(u"R-101"_s)}, {u"F_TAKU2_JIREI_NO"_s, Variant(u"R-102"_s)},
              {fieldOf(kind.input, 1), Variant(3200000.0)},
              {fieldOf(kind.input, 2), Variant(2800000.0)},
              {u"F_TAKU1_JITEN"_s, Variant(102.5)},
              {u"F_RIYU"_s, Variant(u"規模・形状の類似する事例を重視して決定した。"_s)}});
    openScreen(kind);
    sheet->showNormal();
    sheet->resize(1280, 800);
    openItem(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(caption_check::cutCaptions(*sheet), QStringList());
    const QString folder = u"/tmp/valmora-sheets"_s;
    QDir().mkpath(folder);
    EXPECT_TRUE(sheet->grab().save(u"%1/%2.png"_s.arg(folder, QString::fromLatin1(kind.form))));
    // The last card with its note.
    static_cast<SheetScreen*>(sheet)->PanJump_Click(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(caption_check::cutCaptions(*sheet), QStringList());
    EXPECT_TRUE(sheet->grab().save(u"%1/%2-card2.png"_s.arg(folder, QString::fromLatin1(kind.form))));
}

// Printing prints the sheet of every selected neighbourhood that has one, in list order, in one
// job. The indirect income sheet writes the open neighbourhood first; the cost sheet prints the
// stored rows, so an unsaved change waits for its save. The printer's PDF holds the figures the
// screen shows.
TEST_P(BothSheets, PrintsTheSelectedNeighbourhoods)
{
    stageTemplates(AppPaths::programFolder());
    // the residential case's divisors, so that its price has a figure
    const QList<std::pair<QString, Variant>> divisors = &kind == &kKan
        ? QList<std::pair<QString, Variant>>{{u"F_TAKU1_SHIKICHI"_s, Variant(200.0)}, {u"F_TAKU1_RIMAWARI"_s, Variant(5.0)}}
        : QList<std::pair<QString, Variant>>{};
    storeRow(kind, codes[2], QList<std::pair<QString, Variant>>{{u"F_TAKU1_JIREI_NO"_s, Variant(u"R-3"_s)},
                                                                {fieldOf(kind.input, 1), Variant(7000000.0)}} + divisors);
    openScreen(kind);
    openItem(0);
    type(0, 2, 1, u"R-1"_s);
    type(0, kind.inputCol, 1, u"3000000"_s);
    if (&kind == &kKan) {
        type(0, 8, 1, u"200"_s);
        type(0, 9, 1, u"5"_s);
    }
    type(0, kind.secondCol, 1, QString::fromLatin1(kind.second));
    const QString computed = FormatNumber(cell(0, kind.resultCol, 1), u"#,##0"_s); // as the grid shows it
    ASSERT_NE(computed, u"3,000,000"_s);
    sheet->TBar_ToolClick(u"ID_EDIT_SELECT"_s);
    {
        PreviewRecorder preview;
        // the cost sheet, not saved first, names the open sheet it does not print
        ScriptedMessages told;
        if (!kind.savesBeforePrint)
            told.answer(MessageAnswer::Ok);
        sheet->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
        EXPECT_EQ(preview.shown, QList<std::int32_t>{1});
        EXPECT_EQ(preview.pages.size(), kind.savesBeforePrint ? 2 : 1);
        EXPECT_EQ(rowCount(kind), kind.savesBeforePrint ? 2 : 1);
        if (!kind.savesBeforePrint) {
            ASSERT_EQ(told.shown().size(), 1);
            EXPECT_TRUE(told.shown().first().text.contains(u"画面で保存していない積算価格算出表は印刷していません"_s))
                << told.shown().first().text.toStdString();
        }
        EXPECT_TRUE(sheet->isEnabled());
    }
    if (!QPrinterInfo::defaultPrinter().isNull())
        return;
    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    const QStringList pages = printToPdf(sheet, card.file(u"sheet.pdf"_s));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(u"R-1"_s));
    EXPECT_TRUE(pages[0].contains(computed)) << computed.toStdString();
    EXPECT_TRUE(pages[1].contains(u"R-3"_s));
    EXPECT_TRUE(pages[1].contains(u"7,000,000"_s));
}

// The cost sheet prints what is stored, not first saving the screen: while the screen holds an
// edit not saved, the preview's page says at its foot that the edit is not in it; once saved, not.
TEST_F(IncomeScreens, ACostSheetPreviewSaysTheScreenHoldsEditsNotInIt)
{
    stageTemplates(AppPaths::programFolder());
    storeRow(kSekisan, codes[0], {{fieldOf(kSekisan.input, 1), Variant(7000000.0)}, {u"F_TAKU1_JIREI_NO"_s, Variant(u"R-1"_s)}});
    openScreen(kSekisan);
    openItem(0);
    const auto previewNotes = [this] {
        PageRecorder recorder;
        PreviewRecorder preview;
        sheet->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
        return recorder.pages.isEmpty() ? QString() : recorder.pages.first().text(kPageNotesField);
    };
    EXPECT_FALSE(previewNotes().contains(u"保存していない変更"_s));
    type(0, kSekisan.inputCol, 1, u"3000000"_s);
    const QString unsaved = previewNotes();
    EXPECT_TRUE(unsaved.contains(u"画面で保存していない変更は、この印刷に含まれていません"_s)) << unsaved.toStdString();
    EXPECT_EQ(stored(kSekisan, codes[0], "F_TAKU1_KAKAKU").toDouble(), 7000000) << "the preview saves nothing";
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_FALSE(previewNotes().contains(u"保存していない変更"_s));
}

// A sheet opened and left with nothing entered is stored, but prints no page of zeros.
TEST_P(BothSheets, ASheetLeftWithNothingEnteredPrintsNoPage)
{
    stageTemplates(AppPaths::programFolder());
    storeRow(kind, codes[1], {{fieldOf(kind.input, 1), Variant(7000000.0)}});
    openScreen(kind);
    openItem(0);
    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    ASSERT_EQ(rowCount(kind), 2);
    sheet->TBar_ToolClick(u"ID_EDIT_SELECT"_s);
    PreviewRecorder preview;
    // Both pages leave out the case that holds a value but no case number, and say so.
    const bool cost = std::string(kind.form) == "FrmSekisan";
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    sheet->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
    EXPECT_EQ(preview.pages.size(), 1) << "the sheet holding a value only";
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString leftOut = cost ? u"事例1行目は事例地番号がないため印刷していません"_s : u"事例1行目は事例番号がないため印刷していません"_s;
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(u"："_s + leftOut)) << boxes.shown()[0].text.toStdString();
}

// A selected neighbourhood deleted meanwhile: the indirect income sheet passes it over, the cost
// sheet ends the run there; the pages before it print.
TEST_P(BothSheets, ANeighbourhoodGoneWhilePrinting)
{
    stageTemplates(AppPaths::programFolder());
    for (const qint32 code : codes)
        storeRow(kind, code, {{u"F_TAKU1_JIREI_NO"_s, Variant(u"R"_s)}});
    openScreen(kind);
    sheet->TBar_ToolClick(u"ID_EDIT_SELECT"_s);
    db()->execute(u"DELETE FROM T_JYOKYO WHERE F_CODE = ?"_s, {codes[1]});
    PreviewRecorder preview;
    sheet->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
    EXPECT_EQ(preview.shown, QList<std::int32_t>{1});
    EXPECT_EQ(preview.pages.size(), std::string(kind.form) == "FrmSekisan" ? 1 : 2);
}

// An error in the cost sheet's page (here a field gone from a changed template) reaches the
// screen as the print-error box; no page is shown.
TEST_F(IncomeScreens, CostPrintErrorReachesTheScreen)
{
    stageTemplates(AppPaths::programFolder());
    const QString path = program.file(u"CorV8/Rpt_08-01_Sekisan.svg"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll().replace("id=\"F_RIYU\"", "id=\"F_OTHER\"");
    file.close();
    program.write(u"CorV8/Rpt_08-01_Sekisan.svg"_s, svg);
    storeRow(kSekisan, codes[0], {{u"F_RIYU"_s, Variant(u"理由"_s)}});
    openScreen(kSekisan);
    openItem(0);
    PreviewRecorder preview;
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    sheet->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
    ASSERT_EQ(boxTexts(boxes).size(), 1);
    EXPECT_EQ(boxTexts(boxes)[0].section(u"\r\n"_s, 0, 0), u"印刷中にエラーが発生しました。処理を中断します。"_s);
    EXPECT_TRUE(boxTexts(boxes)[0].contains(u"F_RIYU"_s)) << boxTexts(boxes)[0].toStdString();
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_TRUE(preview.pages.isEmpty()) << "no page of the run stays";
    EXPECT_TRUE(sheet->isEnabled());
}

// Ctrl+Z in a sheet's grid takes back the last typed cell, with what the sheet computed from it
// and what it stored; Ctrl+Y types it again.
TEST_P(BothSheets, CtrlZTakesBackATypedCellWithWhatItComputed)
{
    openScreen(kind);
    openItem(0);
    showAsScreen(*sheet);
    ASSERT_TRUE(activate(*sheet));
    SpreadGrid* g = grid(0);
    const int col = kind.inputCol, row = 1;
    const double input = cell(0, col, row), result = cell(0, kind.resultCol, row);
    g->setFocus();
    g->setActiveCell(col, row);
    QTest::keyClicks(g->viewOf(col, row), u"5"_s);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << "no editor opened";
    QTest::keyClicks(editor, u"000"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(cell(0, col, row), 5000);
    const double computed = cell(0, kind.resultCol, row);
    ASSERT_NE(computed, result);

    QTest::keyClick(g->viewOf(g->activeCol(), g->activeRow()), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(0, col, row), input);
    EXPECT_EQ(cell(0, kind.resultCol, row), result);
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_EQ(stored(kind, codes[0], fieldOf(kind.input, 1)).toDouble(), input);

    QTest::keyClick(g->viewOf(g->activeCol(), g->activeRow()), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cell(0, col, row), 5000);
    EXPECT_EQ(cell(0, kind.resultCol, row), computed);
}

INSTANTIATE_TEST_SUITE_P(IncomeAndCost, BothSheets, ::testing::Values(&kKan, &kSekisan),
                         [](const auto& info) { return std::string(info.param->form); });

} // namespace

#include "IncomeGridSheetTest.moc"
