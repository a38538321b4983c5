#include "CaptionCheck.h"
#include "records/RecordAccess.h"
#include "income_cost/CalcShuekiChoku.h"
#include "SheetFixture.h"
#include "UserClicks.h"
#include "sheets/frame/SheetForms.h"
#include "sheets/income/FrmShuekiChoku.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/grid/SpreadText.h"
#include "widgets/InputNote.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

struct ShuekiChokuScreen : SheetTest {
    FrmShuekiChoku* sheet = nullptr;
    QList<qint32> codes; // neighbourhoods 1 and 2

    void SetUp() override
    {
        SheetTest::SetUp();
        SheetForms::Register();
        codes = addNeighbourhoods(2);
    }

    // A stored row whose computed values disagree with its inputs, as a calculator never leaves them.
    void storeRow(qint32 jyokyo, const QList<std::pair<const char*, Variant>>& values)
    {
        CalcShuekiChoku row;
        row.CalcEnable(false);
        row.Clear();
        row.COLDATA(u"F_JYOKYO_CODE"_s, Variant(jyokyo));
        for (const auto& [field, value] : values)
            row.COLDATA(QString::fromLatin1(field), value);
        ASSERT_TRUE(row.InsertRec(*db()));
    }
    Variant stored(qint32 jyokyo, const char* field) const
    {
        auto rs = db()->openSnapshot(u"SELECT * FROM T_SHUEKICHOKU WHERE F_JYOKYO_CODE = ?"_s, {jyokyo});
        return rs->eof() ? Variant() : RecordAccess::Field(*rs, QString::fromLatin1(field));
    }
    int rowCount() const
    {
        return RecordAccess::Field(*(db()->openSnapshot(u"SELECT COUNT(*) AS N FROM T_SHUEKICHOKU"_s)), u"N"_s).toLong();
    }

    FrmShuekiChoku* openScreen() { return sheet = open<FrmShuekiChoku>(u"FrmShuekiChoku"_s); }
    void openItem(int item) const { openListItem(sheet, item); }
    NumberInput* num(int i) const { return child<NumberInput>(sheet, u"ImNum(%1)"_s.arg(i)); }
    SpreadGrid* grid(int g) const { return child<SpreadGrid>(sheet, u"Spd(%1)"_s.arg(g)); }
    double shown(int i) const { return num(i)->value().toDouble(); }
    // A check box ticked by the user.
    void tick(int g, int col, int row) const
    {
        grid(g)->setChecked(SpreadBlock(col, row), true);
        emit grid(g)->buttonClicked(col, row);
    }
    // The row's clear button clicked and the question answered; the question.
    QString clearRow(int g, int row, MessageAnswer answer) const { return clickClear(grid(g), row, answer); }
    // A cell typed by the user.
    void type(int g, int col, int row, const QString& text) const { typeCell(grid(g), col, row, text); }
};

// A stored α past its range (95.22 from an older card) shows blank and is named with every digit;
// ⑥ and the price resting on it show blank too and are named, not figures computed from it. α 1.2,
// past its usual values, stands marked in its box and named in the note after the focus left.
TEST_F(ShuekiChokuScreen, AValueOutsideItsRangeBlanksWhatRestsOnItAndAnUnusualOneStaysSaid)
{
    storeRow(codes[0], {{"F_ALPHA", Variant(95.22)}, {"F_TOCHI_JUN_SHUEKI", Variant(1000000.0)},
                        {"F_MISHUTOCHI_JUNSHUEKI", Variant(95220000.0)}, {"F_RIMAWARI", Variant(4.0)},
                        {"F_CHISEKI", Variant(300.0)}});
    openScreen();
    openItem(0);
    ASSERT_TRUE(activate(*sheet->window()));
    auto* note = child<QLabel>(sheet, u"LblUncomputed"_s);
    EXPECT_TRUE(num(42)->value().isNull()) << "α";
    EXPECT_TRUE(num(84)->value().isNull()) << "⑥ rests on α";
    EXPECT_TRUE(note->text().contains(u"入力できる範囲の外のため表示していない値があります："_s) && note->text().contains(u" 95.22"_s))
        << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(u"表示していない値に基づくため表示していない値があります："_s)) << note->text().toStdString();

    num(42)->setFocus(Qt::TabFocusReason);
    num(42)->selectAll();
    QTest::keyClicks(num(42), u"1.2"_s);
    QTest::keyClick(num(42), Qt::Key_Tab);
    InputNote::hide();
    EXPECT_EQ(shown(42), 1.2);
    EXPECT_EQ(shown(84), 1200000); // ⑥ = ⑤ × α once α shows
    EXPECT_EQ(num(42)->unusualWord(), u"通常は 1 以下の値です。入力した値で計算します。"_s);
    EXPECT_EQ(num(42)->toolTip(), num(42)->unusualWord());
    EXPECT_TRUE(note->text().contains(u" 1.2（通常は 1 以下）"_s)) << note->text().toStdString();
    EXPECT_FALSE(note->text().contains(u"表示していない値に基づく"_s)) << note->text().toStdString();
    if (const QString folder = qEnvironmentVariable("VALMORA_SHOTS"); !folder.isEmpty()) {
        showAsScreen(*sheet);
        sheet->grab().save(folder + u"/choku-alpha.png"_s);
    }
}

// ⑬ 総収益 typed over ⑨＋⑩＋⑪＋⑫ is named in the note as typed, with what its parts add to; a part
// typed later replaces it, and that is said beside the note.
TEST_F(ShuekiChokuScreen, ATypedTotalIsNamedAndItsReplacementSaid)
{
    openScreen();
    openItem(0);
    ASSERT_TRUE(activate(*sheet->window()));
    auto* note = child<QLabel>(sheet, u"LblUncomputed"_s);
    const auto enter = [this](int box, const QString& text) {
        num(box)->setFocus(Qt::TabFocusReason);
        num(box)->selectAll();
        QTest::keyClicks(num(box), text);
        QTest::keyClick(num(box), Qt::Key_Tab);
    };
    enter(20, u"12000000"_s); // ⑨
    enter(29, u"13000000"_s); // ⑬ typed over its parts
    QCoreApplication::processEvents(); // the recalculation ran through
    EXPECT_EQ(shown(29), 13000000);
    EXPECT_TRUE(note->text().contains(u"計算式によらず入力した値があります："_s) && note->text().contains(u" 13,000,000（計算式による値 12,000,000）"_s))
        << note->text().toStdString();
    InputNote::hide();
    enter(19, u"838850"_s); // ⑫
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(29), 12838850);
    EXPECT_FALSE(note->text().contains(u"計算式によらず入力した値"_s)) << note->text().toStdString();
    EXPECT_TRUE(InputNote::text().contains(u"13,000,000 を、計算式による値 12,838,850 に置き換えました。"_s))
        << InputNote::text().toStdString();
}

// The expense and income boxes take no negative value, as the indirect sheet's cells.
TEST_F(ShuekiChokuScreen, TheExpenseBoxesTakeNoNegativeValue)
{
    openScreen();
    EXPECT_EQ(num(76)->minimum(), 0) << "総費用";
    EXPECT_EQ(num(77)->minimum(), 0) << "総費用（㎡当たり）";
    EXPECT_EQ(num(54)->minimum(), 0) << "修繕費";
    EXPECT_EQ(num(72)->minimum(), 0) << "取壊費用の積立金";
    EXPECT_EQ(num(29)->minimum(), 0) << "総収益, as every income";
}

TEST_F(ShuekiChokuScreen, LoadingShowsTheStoredValuesWithoutRecomputing)
{
    storeRow(codes[0], {{"F_SHIHARAI_8", Variant(10.0)}, {"F_NEN_SHIHARAI", Variant(999.0)},
                        {"F_YUKAM2_1", Variant(50.0)}, {"F_YUKAM2_8", Variant(7.0)}, {"F_KIJUN_KAI", Variant(qint32(3))},
                        {"F_KOZO_GEN", Variant(u"昔の構造"_s)}, {"F_YOUTO_NAME_GEN", Variant(u"事務所"_s)},
                        {"F_TOCHI_SHUEKI", Variant(1234567.0)}});
    openScreen();
    openItem(0);
    ASSERT_EQ(sheet->OpenCode(), codes[0]);
    EXPECT_EQ(shown(18), 10);   // display of F_SHIHARAI_8
    EXPECT_EQ(shown(20), 999);  // stored 999, not 10 × 12
    EXPECT_EQ(shown(45), 7);    // the stored total, not the row's 50
    EXPECT_EQ(grid(0)->value(6, 8), u"7"_s);
    EXPECT_EQ(grid(0)->value(6, 1), u"50"_s);
    EXPECT_TRUE(grid(0)->isChecked(2, 3));
    EXPECT_EQ(grid(0)->text(2, 8), u"計"_s);
    EXPECT_EQ(shown(88), 1234567);
    EXPECT_EQ(shown(90), 1234567);
    showAsScreen(*sheet);
    checkCaptions(*sheet, u"FrmShuekiChoku"_s);
    // A text no longer in its list is still shown.
    EXPECT_EQ(child<QComboBox>(sheet, u"Cbo(0)"_s)->currentText(), u"昔の構造"_s);
    EXPECT_EQ(child<TextInput>(sheet, u"ImTxt(0)"_s)->text(), u"事務所"_s);
    // texts stop at their column's length in bytes, a box of lines as well
    for (const char* name : {"ImTxt(0)", "ImTxt(4)"})
        EXPECT_EQ(child<TextInput>(sheet, QString::fromLatin1(name))->maxBytes(), 255) << name;
    // The load wrote nothing back: the row is as stored.
    EXPECT_EQ(stored(codes[0], "F_NEN_SHIHARAI").toDouble(), 999);
}

TEST_F(ShuekiChokuScreen, FloorGridTypingUpdatesTheTotalTheInvestmentAndTheFormula)
{
    openScreen();
    openItem(0);
    num(44)->setValue(200000.0); // cost per ㎡
    type(0, 6, 1, u"100"_s);
    type(0, 6, 2, u"50"_s);
    type(0, 7, 1, u"80"_s);
    type(0, 9, 1, u"3000"_s);
    EXPECT_EQ(grid(0)->value(6, 8), u"150"_s);
    EXPECT_EQ(shown(45), 150);
    EXPECT_EQ(shown(43), 200000.0 * 150); // investment: cost × floor area × (100 + 0) ÷ 100
    EXPECT_EQ(shown(62), shown(43));
    EXPECT_EQ(grid(0)->value(8, 1), u"80"_s);      // effective area, computed
    EXPECT_EQ(grid(0)->value(10, 1), u"240000"_s); // monthly rent of the row, computed
    EXPECT_EQ(grid(0)->value(10, 8), u"240000"_s);
    EXPECT_EQ(shown(18), 240000);
    EXPECT_EQ(shown(20), 240000 * 12); // yearly rent follows the total
    EXPECT_EQ(shown(29), shown(79));   // the results repeat the total income

    // The focused box shows both texts of its field's formula.
    sheet->activateWindow();
    num(43)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->GuideWords().contains(u"延床面積"_s)) << sheet->GuideWords().toStdString();
    EXPECT_TRUE(sheet->GuideNumbers().contains(u"200,000"_s) || sheet->GuideNumbers().contains(u"200000"_s))
        << sheet->GuideNumbers().toStdString();
    // A box that only shows has no formula.
    num(45)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->GuideWords().isEmpty());
}

// A huge rent on floor row 3 beside a price computed from the earlier inputs: the price's last
// division overflows. The price boxes show nothing and the note says which values could not be
// computed; the yearly rent, computed but beyond its box, shows blank and is named with its value.
// Saved, the price is stored without a value, not at the earlier figure; a rent that fits again
// computes the price and empties the note.
TEST_F(ShuekiChokuScreen, ARecalculationThatOverflowsSaysSo)
{
    storeRow(codes[0], {{"F_ALPHA", Variant(0.9558)}, {"F_R", Variant(4.0)}, {"F_RIMAWARI", Variant(4.0)}, {"F_CHISEKI", Variant(300.0)},
                        {"F_SHITA3", Variant(qint32(1))}, {"F_UE3", Variant(qint32(1))}, {"F_YUKAM2_3", Variant(100000.0)},
                        {"F_YUKOU3", Variant(100.0)}, {"F_YUKOUM2_3", Variant(100000.0)},
                        {"F_TOCHI_SHUEKI", Variant(-32478057020.0)}, {"F_TOCHI_SHUEKIM2", Variant(-108000000.0)}});
    openScreen();
    openItem(0);
    auto* note = child<QLabel>(sheet, u"LblUncomputed"_s);
    EXPECT_EQ(note->text(), u"価格が負の値です：土地の収益価格 -32,478,057,020、土地の収益価格(円/㎡) -108,000,000"_s);
    EXPECT_EQ(shown(88), -32478057020.0);
    const int noteTop = note->mapTo(sheet, QPoint()).y();

    type(0, 9, 3, u"99999999"_s);
    for (int box : {88, 89, 90, 91})
        EXPECT_TRUE(num(box)->value().isNull()) << box;
    EXPECT_TRUE(num(20)->value().isNull()); // 119,999,998,800,000 does not fit
    EXPECT_TRUE(num(18)->value().isNull()); // nor does the monthly total, rather than 99,999,999,999
    const QStringList lines = note->text().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << note->text().toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"桁があふれるため計算できない値があります："_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(u"土地の収益価格"_s));
    EXPECT_TRUE(lines[1].contains(u"年額支払賃料 119,999,998,800,000"_s)) << lines[1].toStdString();
    // what rests on the yearly rent shows blank too, named
    EXPECT_TRUE(lines[2].startsWith(u"表示していない値に基づくため表示していない値があります："_s)) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(u"②維持管理費"_s)) << lines[2].toStdString();
    EXPECT_EQ(note->mapTo(sheet, QPoint()).y(), noteTop); // the note takes no room from the cards
    showAsScreen(*sheet, {1024, 768}); // a small display: the lines wrap
    QApplication::processEvents();
    EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "every line of the note in sight";
    if (const QString shots = qEnvironmentVariable("VALMORA_SHOTS"); !shots.isEmpty())
        sheet->grab().save(shots + u"/FrmShuekiChoku-note.png"_s);

    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    ASSERT_TRUE(sheet->close());
    EXPECT_TRUE(stored(codes[0], "F_TOCHI_SHUEKI").isNull());
    EXPECT_TRUE(stored(codes[0], "F_TOCHI_SHUEKIM2").isNull());

    openScreen();
    openItem(0);
    note = child<QLabel>(sheet, u"LblUncomputed"_s);
    EXPECT_TRUE(note->text().contains(u"土地の収益価格"_s)); // as stored
    type(0, 9, 3, u"1000"_s);
    EXPECT_GT(shown(88), 0);
    EXPECT_EQ(note->text(), QString());
}

// Rents, areas, incomes and months take no negative value (their lowest value is 0), in the boxes
// and in the floor and rental-case cells; with g = r the land price has no figure: blank and named, never 0.
TEST_F(ShuekiChokuScreen, NegativeRentsAndAreasAreRefusedAndGEqualToRIsSaid)
{
    openScreen();
    openItem(0);
    const struct {
        int grid, col, row;
        const char* what;
    } cells[] = {{0, 6, 1, "床面積"}, {0, 9, 1, "㎡当たり月額支払賃料"}, {0, 9, 7, "㎡当たり月額支払賃料"}, {1, 3, 3, "実質賃料"},
                 {1, 3, 4, "支払賃料"}};
    for (const auto& c : cells)
        EXPECT_EQ(grid(c.grid)->cellStyle(c.col, c.row).minimum, 0) << c.what;
    EXPECT_EQ(grid(0)->cellStyle(11, 1).minimum, 0) << "保証金等(月数)";
    EXPECT_EQ(num(29)->minimum(), 0) << "総収益";
    EXPECT_EQ(num(12)->minimum(), 0) << "地積";
    EXPECT_EQ(num(20)->minimum(), 0) << "年額支払賃料";

    auto* note = child<QLabel>(sheet, u"LblUncomputed"_s);
    num(12)->setValue(300.0);        // 地積
    num(19)->setValue(10000000.0);   // その他の収入
    num(38)->setValue(1.0);          // m
    num(40)->setValue(50.0);         // na
    num(35)->setValue(5.0);          // r
    num(39)->setValue(5.0);          // g = r
    EXPECT_TRUE(num(88)->value().isNull());
    EXPECT_TRUE(note->text().contains(u"土地の収益価格"_s)) << note->text().toStdString();
    num(39)->setValue(1.0);
    EXPECT_FALSE(num(88)->value().isNull());
}

// A floor row of 9,999,999.99 ㎡ at 99,999,999 円 a ㎡: the yearly rent passes the money range and
// has no figure, nor has 維持管理費, 3 % of it; both are named once, by what the screen shows them
// under and why. The monthly rents, figures too large for their cells, show blank and are named
// as such, each once; the floor area, a figure its cell holds, shows whole (never as a row of "#").
TEST_F(ShuekiChokuScreen, AFigureRestingOnOneWithoutAFigureHasNoneAndEachBlankIsNamedOnce)
{
    storeRow(codes[0], {{"F_IJIKANRI_RITSU", Variant(3.0)}});
    openScreen();
    openItem(0);
    auto* note = child<QLabel>(sheet, u"LblUncomputed"_s);
    type(0, 7, 1, u"85"_s);
    type(0, 6, 1, u"9999999.99"_s);
    type(0, 9, 1, u"99999999"_s);
    EXPECT_TRUE(num(20)->value().isNull()) << "⑨";
    EXPECT_TRUE(num(57)->value().isNull()) << "②維持管理費 rests on ⑨";
    EXPECT_TRUE(num(29)->value().isNull()) << "⑬総収益 rests on ⑨";
    EXPECT_EQ(grid(0)->text(10, 1), QString()); // too large for its cell: blank, named below
    // a figure the cell holds fits its column whole, never drawn as a row of "#"
    for (const int col : {6, 8}) {
        const SpreadCellStyle& style = grid(0)->cellStyle(col, 1);
        const QString drawn = SpreadText::display(style, SpreadText::stored(style, grid(0)->value(col, 1).toDouble()));
        EXPECT_LE(grid(0)->fontMetrics().horizontalAdvance(drawn), grid(0)->cellRect(col, 1).width() - 4)
            << drawn.toStdString();
    }
    const QStringList lines = note->text().split(u'\n');
    ASSERT_GE(lines.size(), 2) << note->text().toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"桁があふれるため計算できない値があります："_s)) << lines[0].toStdString();
    for (const QString& name : {u"⑨年額支払賃料"_s, u"②維持管理費"_s})
        EXPECT_TRUE(lines[0].section(u'：', 1).split(u'、').contains(name)) << name.toStdString() << "\n" << lines[0].toStdString();
    const QString tooLarge = lines.filter(u"入力できる範囲の外のため表示していない値があります："_s).value(0);
    EXPECT_TRUE(tooLarge.contains(u"月額支払賃料(円)：1行目 849,999,991,500,000"_s)) << note->text().toStdString();
    // each blank once, whatever its line
    QStringList named;
    for (const QString& line : lines)
        for (const QString& item : line.section(u'：', 1).split(u'、'))
            named << item.section(u' ', 0, 0);
    EXPECT_EQ(named.size(), QSet<QString>(named.begin(), named.end()).size()) << note->text().toStdString();
}

// An emptied box or cell is an input of 0: it stores 0, shows 0 once left, and what is computed
// from it is computed, as on the other two sheets.
TEST_F(ShuekiChokuScreen, AnEmptiedInputIsZeroAndItsResultsAreComputed)
{
    openScreen();
    openItem(0);
    ASSERT_TRUE(activate(*sheet->window()));
    type(0, 6, 1, u"100"_s);
    type(0, 7, 1, u"80"_s);
    ASSERT_EQ(grid(0)->text(8, 1), u"80.00"_s);
    type(0, 7, 1, QString());
    EXPECT_EQ(grid(0)->text(7, 1), u"0.0"_s);
    EXPECT_EQ(grid(0)->text(8, 1), u"0.00"_s);
    num(35)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(num(35), u"5"_s);
    QTest::keyClick(num(35), Qt::Key_Tab);
    ASSERT_EQ(shown(35), 5);
    num(35)->setFocus(Qt::TabFocusReason);
    num(35)->selectAll();
    QTest::keyClick(num(35), Qt::Key_Delete);
    QTest::keyClick(num(35), Qt::Key_Tab);
    EXPECT_EQ(num(35)->value(), Variant(0.0));
    EXPECT_EQ(num(35)->text(), u"0.0"_s);
    EXPECT_EQ(num(87)->value(), Variant(0.0)) << "r − g, computed from r = 0";
    EXPECT_EQ(child<QLabel>(sheet, u"LblUncomputed"_s)->text(), QString());
}

// Each box reads typed text in its unit: 権利率 is a fraction ("5%" is 0.05), 地積 is in ㎡ (no
// yen sign), 総収益 in yen and never negative; a refusal is said beside the box, which keeps its value.
TEST_F(ShuekiChokuScreen, ATypedNumberIsReadInItsBoxsUnit)
{
    openScreen();
    openItem(0);
    ASSERT_TRUE(activate(*sheet->window()));
    const struct {
        int box;
        const char* typed;
        double value; // after the entry; 7 where refused
        const char* note;
    } cases[] = {
        {27, "5%", 0.05, ""},
        {42, "95.22", 7, "桁数が多すぎます（整数は 1 桁まで）。"}, // α is a fraction of at most 9.9999, shown as 割合
        {42, "95.22%", 0.9522, ""},
        {42, "-0.5", 7, "マイナスの値は入力できません。"},
        {27, "¥5", 7, "「￥」は円の欄にだけ入力できます。"},
        {12, "¥3.5", 7, "「￥」は円の欄にだけ入力できます。"},
        {12, "3.5", 3.5, ""},
        {29, "¥1,000,000", 1000000, ""},
        {29, "-1,000,000", 7, "マイナスの値は入力できません。"},
        {29, "5%", 7, "「％」はパーセントか割合の欄にだけ入力できます。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        num(c.box)->setValue(7.0);
        InputNote::hide();
        num(c.box)->setFocus(Qt::TabFocusReason);
        num(c.box)->selectAll();
        QTest::keyClicks(num(c.box), QString::fromUtf8(c.typed));
        QTest::keyClick(num(c.box), Qt::Key_Tab);
        EXPECT_EQ(shown(c.box), c.value);
        EXPECT_EQ(InputNote::text().isEmpty(), *c.note == 0);
        if (*c.note) {
            EXPECT_TRUE(InputNote::text().startsWith(QString::fromUtf8(c.note))) << InputNote::text().toStdString();
        }
    }
}

// A typed input shows in every box that shows its field, as a computed one does: 総収益 typed in
// ⑬ shows beside ①修繕費, ⑥空室 and in (7), and the net income is computed from it.
TEST_F(ShuekiChokuScreen, ATypedInputShowsInEveryBoxThatShowsIt)
{
    openScreen();
    openItem(0);
    ASSERT_TRUE(activate(*sheet->window()));
    num(29)->setFocus(Qt::TabFocusReason);
    num(29)->selectAll();
    QTest::keyClicks(num(29), u"1000000"_s);
    QTest::keyClick(num(29), Qt::Key_Tab);
    ASSERT_EQ(shown(29), 1000000);
    for (const int box : {55, 70, 79})
        EXPECT_EQ(shown(box), 1000000) << box;
}

// A floor-grid header that names a unit names the unit its cells read numbers in.
TEST_F(ShuekiChokuScreen, TheFloorGridsHeadersNameTheirCellsUnits)
{
    openScreen();
    const std::pair<QString, NumberUnit> units[] = {
        {u"(㎡)"_s, NumberUnit::SquareMetre}, {u"(％)"_s, NumberUnit::Percent},
        {u"(円)"_s, NumberUnit::Yen}, {u"(円/㎡)"_s, NumberUnit::YenPerSquareMetre}, {u"(月数)"_s, NumberUnit::Months}};
    int named = 0;
    for (int col = 1; col <= grid(0)->maxCols(); ++col) {
        const QString head = grid(0)->text(col, 0);
        for (const auto& [suffix, unit] : units) {
            if (!head.endsWith(suffix))
                continue;
            ++named;
            EXPECT_EQ(grid(0)->cellStyle(col, 1).unit, unit) << head.toStdString();
        }
    }
    EXPECT_EQ(named, 9); // 床面積 to 権利金等(円)
}

// Printing writes the open neighbourhood first, then prints two pages for every selected
// neighbourhood that has a sheet; the printer's PDF holds the figures the screen shows.
TEST_F(ShuekiChokuScreen, PrintsTwoPagesPerSelectedNeighbourhood)
{
    stageTemplates(AppPaths::programFolder());
    openScreen();
    openItem(0);
    num(12)->setValue(480.0); // land area
    type(0, 4, 1, u"1"_s); // floors 1 to 3: the row counts three times
    type(0, 5, 1, u"3"_s);
    type(0, 6, 1, u"100"_s);
    type(0, 7, 1, u"80"_s);
    type(0, 9, 1, u"3000"_s);
    const QString yearly = num(20)->text(), perMetre = num(30)->text();
    ASSERT_EQ(yearly, u"8,640,000"_s); // 240,000 a month on each of three floors, twelve months
    sheet->TBar_ToolClick(u"ID_EDIT_SELECT"_s);
    {
        PreviewRecorder preview;
        sheet->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
        EXPECT_EQ(preview.shown, QList<std::int32_t>{1});
        EXPECT_EQ(preview.pages.size(), 2); // the second neighbourhood has no sheet
        EXPECT_EQ(rowCount(), 1);
    }
    if (!QPrinterInfo::defaultPrinter().isNull())
        return;
    const QStringList pages = printToPdf(sheet, card.file(u"sheet.pdf"_s));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(yearly));
    EXPECT_TRUE(pages[0].contains(perMetre)) << perMetre.toStdString();
    EXPECT_TRUE(pages[0].contains(u"240,000"_s)); // the floor row's monthly rent
    EXPECT_TRUE(pages[1].contains(num(55)->text())); // the total income again, beside the repairs
}

// A sheet opened and left with nothing entered is stored, but prints no pages of zeros.
TEST_F(ShuekiChokuScreen, ASheetLeftWithNothingEnteredPrintsNoPages)
{
    stageTemplates(AppPaths::programFolder());
    openScreen();
    openItem(0);
    openItem(1);
    EXPECT_EQ(rowCount(), 1) << "the first sheet was saved on leaving";
    num(12)->setValue(480.0); // one value entered on the second
    sheet->TBar_ToolClick(u"ID_EDIT_SELECT"_s);
    PreviewRecorder preview;
    sheet->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(preview.pages.size(), 2) << "the second neighbourhood's two pages only";
}

TEST_F(ShuekiChokuScreen, RentAveragesFollowTheCasesWithANumber)
{
    openScreen();
    openItem(0);
    type(1, 3, 3, u"3001"_s); // case 1, no number yet
    type(1, 3, 4, u"2001"_s);
    type(1, 3, 5, u"4000"_s); // case 2
    type(1, 3, 6, u"3000"_s);
    EXPECT_EQ(shown(92), 0);
    EXPECT_EQ(shown(93), 0);
    type(1, 2, 5, u"R2"_s);
    EXPECT_EQ(shown(92), grid(1)->value(11, 5).toDouble());
    type(1, 2, 3, u"R1"_s);
    const double upper = (grid(1)->value(11, 3).toDouble() + grid(1)->value(11, 5).toDouble()) / 2;
    const double lower = (grid(1)->value(11, 4).toDouble() + grid(1)->value(11, 6).toDouble()) / 2;
    EXPECT_EQ(shown(92), std::floor(upper + 0.5));
    EXPECT_EQ(shown(93), std::floor(lower + 0.5));
    EXPECT_NE(shown(92), 0);
    type(1, 3, 5, u"5000"_s);
    EXPECT_EQ(shown(92), std::floor((grid(1)->value(11, 3).toDouble() + grid(1)->value(11, 5).toDouble()) / 2 + 0.5));
    // Shown only: the row has no place for them.
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_EQ(stored(codes[0], "F_JIREI2_NO1").toString(), u"R2"_s);
}

// An average resting on a case's trial rent stored without a figure shows blank and the note names
// it; once the rent is computed again from the case's inputs, the average and the note follow.
TEST_F(ShuekiChokuScreen, ARentAverageRestingOnARentWithoutAFigureIsBlankAndNamed)
{
    for (const QString& stored : {u"NULL"_s, u"'abc'"_s}) {
        SCOPED_TRACE(stored.toStdString());
        db()->execute(u"DELETE FROM T_SHUEKICHOKU"_s);
        storeRow(codes[0], {{"F_JIREI1_NO1", Variant(u"R1"_s)}, {"F_SHISANSHIHARAI1", Variant(2000.0)}});
        db()->execute(u"UPDATE T_SHUEKICHOKU SET F_SHISANJISSHITSU1 = %1"_s.arg(stored));
        openScreen();
        openItem(0);
        const auto* note = child<QLabel>(sheet, u"LblUncomputed"_s);
        EXPECT_TRUE(num(92)->value().isNull());
        EXPECT_EQ(shown(93), 2000);
        EXPECT_TRUE(note->text().contains(u"月額実質賃料平均"_s)) << note->text().toStdString();
        EXPECT_FALSE(note->text().contains(u"月額支払賃料平均"_s)) << note->text().toStdString();

        type(1, 3, 3, u"3000"_s);
        EXPECT_EQ(shown(92), grid(1)->value(11, 3).toDouble());
        EXPECT_FALSE(note->text().contains(u"月額実質賃料平均"_s)) << note->text().toStdString();
        sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
        ASSERT_TRUE(sheet->close());
    }
}

TEST_F(ShuekiChokuScreen, TypedValuesSurviveSaveAndReopen)
{
    openScreen();
    openItem(0);
    child<TextInput>(sheet, u"ImTxt(0)"_s)->setText(u"共同住宅"_s);
    child<TextInput>(sheet, u"ImTxt(10)"_s)->setText(u"備考の文"_s);
    num(12)->setValue(321.45);
    child<QComboBox>(sheet, u"Cbo(2)"_s)->setCurrentIndex(2);
    child<QComboBox>(sheet, u"Cbo(3)"_s)->setEditText(u"一覧にない地域"_s);
    type(0, 3, 2, u"一括"_s);
    type(1, 2, 7, u"R3"_s);
    tick(0, 2, 4);
    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    EXPECT_EQ(rowCount(), 1);
    ASSERT_TRUE(sheet->close());

    openScreen();
    openItem(0);
    EXPECT_EQ(child<TextInput>(sheet, u"ImTxt(0)"_s)->text(), u"共同住宅"_s);
    EXPECT_EQ(child<TextInput>(sheet, u"ImTxt(10)"_s)->text(), u"備考の文"_s);
    EXPECT_EQ(shown(12), 321.45);
    EXPECT_EQ(child<QComboBox>(sheet, u"Cbo(2)"_s)->currentText(), u"市街化調整区域"_s);
    EXPECT_EQ(child<QComboBox>(sheet, u"Cbo(3)"_s)->currentText(), u"一覧にない地域"_s);
    EXPECT_EQ(grid(0)->text(3, 2), u"一括"_s);
    EXPECT_EQ(grid(1)->text(2, 7), u"R3"_s);
    EXPECT_TRUE(grid(0)->isChecked(2, 4));
    EXPECT_EQ(stored(codes[0], "F_KIJUN_KAI").toLong(), 4);
    // Opening another neighbourhood saves this one again into the same row.
    openItem(1);
    EXPECT_EQ(rowCount(), 1);
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(ShuekiChokuScreen, DisplayBoxesStoreNothing)
{
    openScreen();
    openItem(0);
    for (int i : {18, 21, 26, 45, 49, 51, 55, 58, 62, 66, 70, 73, 79, 80, 82, 90, 91, 92, 93}) {
        SCOPED_TRACE(i);
        num(i)->setValue(4321.0);
    }
    ASSERT_TRUE(sheet->SaveRegion());
    auto rs = db()->openSnapshot(u"SELECT * FROM T_SHUEKICHOKU WHERE F_JYOKYO_CODE = ?"_s, {codes[0]});
    ASSERT_FALSE(rs->eof());
    for (const char* field : {"F_SHIHARAI_8", "F_HOSHO8", "F_KENRI8", "F_YUKAM2_8", "F_A", "F_B", "F_SOU_SHUEKI",
                              "F_NEN_SHIHARAI", "F_TOUSHI", "F_SOU_HIYOU", "F_TATE_JUN_SHUEKI", "F_TOCHI_SHUEKI",
                              "F_TOCHI_SHUEKIM2"}) {
        SCOPED_TRACE(field);
        EXPECT_NE(RecordAccess::Field(*rs, QString::fromLatin1(field)).toDouble(), 4321.0);
    }
    // A result typed into its own box is stored like an input.
    num(76)->setValue(300000.0);
    num(29)->setValue(1000000.0);
    EXPECT_EQ(shown(81), 700000);
}

TEST_F(ShuekiChokuScreen, ClearingARowAsksFirst)
{
    openScreen();
    openItem(0);
    type(0, 6, 3, u"80"_s);
    type(0, 4, 3, u"2"_s);
    tick(0, 2, 3);
    EXPECT_EQ(clearRow(0, 3, MessageAnswer::No), u"3行目のデータをクリアします。よろしいですか？"_s);
    EXPECT_EQ(grid(0)->value(6, 3), u"80"_s);
    EXPECT_EQ(shown(45), 80);
    clearRow(0, 3, MessageAnswer::Yes);
    EXPECT_EQ(grid(0)->value(6, 3), u"0"_s);
    EXPECT_FALSE(grid(0)->isChecked(2, 3));
    EXPECT_EQ(shown(45), 0);
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_EQ(stored(codes[0], "F_KIJUN_KAI").toLong(), 0);
    EXPECT_EQ(stored(codes[0], "F_SHITA3").toDouble(), 0);

    // A rental case: both lines, its number and its slash mark.
    type(1, 2, 5, u"R2"_s);
    type(1, 6, 6, u"95"_s);
    tick(1, 9, 5);
    EXPECT_EQ(clearRow(1, 5, MessageAnswer::Yes), u"5行目のデータをクリアします。よろしいですか？"_s);
    ASSERT_TRUE(sheet->SaveRegion());
    EXPECT_EQ(stored(codes[0], "F_JIREI2_NO1").toString(), QString());
    EXPECT_EQ(stored(codes[0], "F_HYOJUN2").toDouble(), 0);
    EXPECT_EQ(stored(codes[0], "F_CHIIKISLASH2").toLong(), 0);
}

TEST_F(ShuekiChokuScreen, EnterWalksTheControlsInOrder)
{
    QStringList expected;
    const auto nums = [&expected](int from, int to) {
        for (int i = from; i <= to; ++i)
            expected << u"ImNum(%1)"_s.arg(i);
    };
    expected << u"ImTxt(0)"_s;
    nums(1, 1);
    expected << u"Cbo(0)"_s;
    nums(2, 4);
    expected << u"ImTxt(3)"_s;
    nums(5, 5);
    expected << u"Cbo(1)"_s;
    nums(6, 8);
    expected << u"Cbo(2)"_s << u"Cbo(3)"_s << u"Cbo(4)"_s << u"ImTxt(2)"_s << u"Cbo(5)"_s;
    nums(12, 14);
    nums(9, 11);
    expected << u"Cbo(6)"_s;
    nums(15, 16);
    expected << u"ImTxt(4)"_s;
    nums(17, 17);
    expected << u"ImTxt(5)"_s << u"Spd(0)"_s;
    nums(18, 18);
    nums(20, 28);
    expected << u"ImTxt(6)"_s;
    nums(19, 19);
    nums(30, 30);
    nums(29, 29);
    expected << u"Spd(1)"_s;
    nums(92, 93);
    nums(31, 60);
    expected << u"ImTxt(7)"_s;
    nums(61, 68);
    expected << u"ImTxt(8)"_s;
    nums(69, 75);
    expected << u"ImTxt(9)"_s;
    nums(76, 89);
    expected << u"ImTxt(10)"_s;
    ASSERT_EQ(expected.size(), 110);

    openScreen();
    openItem(0);
    sheet->activateWindow();
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].toStdString());
        QWidget* control = sheet->Control(expected[i]);
        ASSERT_NE(control, nullptr);
        const QString next = expected[(i + 1) % expected.size()];
        auto* text = qobject_cast<TextInput*>(control);
        if (qobject_cast<SpreadGrid*>(control) || (text && text->isMultiLine())) {
            // Enter stays inside a grid and breaks the line of a multi-line box.
            sheet->Control(next)->setFocus();
            continue;
        }
        control->setFocus();
        QWidget* focus = sheet->focusWidget();
        ASSERT_TRUE(focus && (focus == control || control->isAncestorOf(focus)));
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_TRUE(hasFocus(sheet->Control(next))) << next.toStdString();
    }
}

TEST_F(ShuekiChokuScreen, AFailedOpenLeavesNothingToWriteUnderTheWrongKey)
{
    storeRow(codes[0], {{"F_CHISEKI", Variant(100.0)}});
    storeRow(codes[1], {{"F_CHISEKI", Variant(200.0)}});
    openScreen();
    openItem(0);
    num(12)->setValue(150.0);
    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    ASSERT_EQ(stored(codes[0], "F_CHISEKI").toDouble(), 150);

    db()->execute(u"ALTER TABLE T_SHUEKICHOKU RENAME TO T_HIDDEN"_s);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok); // the write of A, the read of B
        openItem(1);
        EXPECT_EQ(boxTexts(boxes).last(), u"読み込もうとした番号は\r\n移動または削除されているため存在しません。"_s);
    }
    db()->execute(u"ALTER TABLE T_HIDDEN RENAME TO T_SHUEKICHOKU"_s);
    EXPECT_TRUE(sheet->OpenTag().isEmpty());
    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    EXPECT_TRUE(sheet->close());
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(stored(codes[0], "F_CHISEKI").toDouble(), 150);
    EXPECT_EQ(stored(codes[1], "F_CHISEKI").toDouble(), 200);
}

} // namespace
