#include "foundation/MduValmora.h"
#include "PriceFixture.h"
#include "UserClicks.h"
#include "screens/MduMainForms.h"
#include "sheets/price/FrmBaishuKakaku.h"
#include "widgets/InputNote.h"
#include "widgets/NumberInput.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace {

enum { ColCode = 1, ColCheck = 2, ColFugou = 3, ColHyoka = 4, ColKakusa = 6, ColSagaku = 7, ColShisan = 8,
       ColBaishu = 9, ColBikou = 10 };

// Neighbourhood 1 valued at 50000 with lands A (田, total decided difference −4.5, purchase price
// 47000) and B (畑, +2, row order first), C with a category of spaces and D of "畑 "; neighbourhood
// 2 valued at 12345 with land E at −3.33.
struct BaishuSheet : PriceSheetTest {
    qint32 first = 0, second = 0;
    qint32 landA = 0, landB = 0, landE = 0;

    void SetUp() override
    {
        PriceSheetTest::SetUp();
        auto d = db();
        const CaseDb::Values table{{"F_HYOJUN_HIJUN_NAME", u"表A"_s}};
        first = CaseDb::addNeighbourhood(*d, 1, 1, u"標準住宅地域"_s, table + CaseDb::Values{{"F_HYOKA_KAKAKU", 50000}});
        second = CaseDb::addNeighbourhood(*d, 2, 1, u"標準住宅地域"_s, table + CaseDb::Values{{"F_HYOKA_KAKAKU", 12345}});
        landA = addLand(*d, first, 2, {{"F_FUGOU", u"A"_s}, {"F_CHIMOKU", u"田"_s}, {"F_BAISHU_KAKAKU", 47000},
                                       {"F_SHOZAI", u"一丁目"_s}});
        landB = addLand(*d, first, 1, {{"F_FUGOU", u"B"_s}, {"F_CHIMOKU", u"畑"_s}, {"F_BAISHU_KAKAKU", 0}});
        addLand(*d, first, 3, {{"F_FUGOU", u"C"_s}, {"F_CHIMOKU", u"  "_s}});
        addLand(*d, first, 4, {{"F_FUGOU", u"D"_s}, {"F_CHIMOKU", u"畑 "_s}});
        landE = addLand(*d, second, 1, {{"F_FUGOU", u"E"_s}, {"F_CHIMOKU", u"宅地"_s}});
        factor(*d, landA, -4.5);
        factor(*d, landB, 2);
        factor(*d, landE, -3.33);
    }
    static void factor(dao::Database& db, qint32 land, double shusei)
    {
        qint32 last = 0;
        const qint32 code = MduDBCom::GetNewCode(db, u"T_TAISHO_HYOJUN"_s, last);
        addRow(db, u"T_TAISHO_HYOJUN"_s,
               {{"F_CODE", code}, {"F_PARENT_CODE", land}, {"F_JYOKEN_NAME", u"街路条件"_s},
                {"F_KOMOKU_NAME", u"幅員"_s}, {"F_PRINT_KBN", 0}, {"F_DATA", u"6"_s}, {"F_RANK", u"普通"_s},
                {"F_SHUSEI_KAKUSA", shusei}, {"F_CALC_KAKUSA", 0}});
    }
    SpreadGrid* grid() const { return child<SpreadGrid>(sheet, u"Spd"_s); }
    QString cell(int col, int row) const { return grid()->value(col, row); }
    QComboBox* houhou() const { return child<QComboBox>(sheet, u"CboHouhou"_s); }
    QComboBox* chimoku() const { return child<QComboBox>(sheet, u"CboChimoku"_s); }
    FrmBaishuKakaku* baishu() const { return static_cast<FrmBaishuKakaku*>(sheet); }
    QString total(int i) const { return child<NumberInput>(sheet, u"ImNum(%1)"_s.arg(i))->text(); }
};

TEST_F(BaishuSheet, TrialPricesFromTheValuationAndTheDecidedDifference)
{
    openScreen<FrmBaishuKakaku>(u"FrmBaishuKakaku"_s);
    EXPECT_EQ(sheet->windowTitle(), u"買収地価格調書作成:【"_s + card.path() + u"】"_s);
    EXPECT_FALSE(child<QWidget>(sheet, u"PanChimoku"_s)->isVisibleTo(sheet));
    EXPECT_EQ(houhou()->count(), 10);
    EXPECT_EQ(houhou()->currentText(), u"10円未満切り捨て"_s); // none remembered
    EXPECT_TRUE(actionEnabled("ID_FILE_PRINT"));
    openItem(0);
    ASSERT_EQ(grid()->maxRows(), 4); // every land, by row order
    EXPECT_EQ(cell(ColFugou, 1), u"B"_s);
    EXPECT_EQ(cell(ColFugou, 2), u"A"_s);
    EXPECT_EQ(cell(ColCode, 2), QString::number(landA));
    EXPECT_EQ(cell(ColHyoka, 2), u"50000"_s);
    EXPECT_EQ(cell(ColKakusa, 2), u"95.5"_s);
    EXPECT_EQ(cell(ColShisan, 2), u"47750"_s);
    EXPECT_EQ(cell(ColBaishu, 2), u"47000"_s);
    EXPECT_EQ(cell(ColSagaku, 2), u"-750"_s);
    EXPECT_EQ(cell(ColShisan, 1), u"51000"_s);
    EXPECT_EQ(grid()->text(11, 0), u"街路条件"_s);
    EXPECT_EQ(cell(11, 2), u"95.5"_s);
    EXPECT_EQ(total(0), u"47,000"_s);
    EXPECT_EQ(total(1), u"198,750"_s); // 51000 + 47750 + 50000 + 50000
    EXPECT_EQ(total(2), u"-151,750"_s);
    shot(u"FrmBaishuKakaku"_s);

    openItem(1);
    EXPECT_EQ(cell(ColShisan, 1), u"11933"_s); // 11933.9115
    // every yen column shows its widest value whole, sign included
    for (int c : {ColHyoka, ColSagaku, ColShisan, ColBaishu}) {
        grid()->setText(c, 1, u"-9999999999"_s);
        EXPECT_LE(grid()->textWidth(SpreadBlock(c, 1)), grid()->colWidth(c)) << c;
    }
}

// A stored decided difference without a figure (Null, or a text no conversion takes) leaves the
// land's difference, trial price, price difference and condition blank, and the totals resting on
// them; the note under the grid names each one. The other land and the purchase total keep theirs.
TEST_F(BaishuSheet, ADecidedDifferenceWithoutAFigureLeavesWhatRestsOnItBlankAndNamed)
{
    openScreen<FrmBaishuKakaku>(u"FrmBaishuKakaku"_s);
    for (const char* stored : {"NULL", "'abc'"}) {
        SCOPED_TRACE(stored);
        db()->execute(u"UPDATE T_TAISHO_HYOJUN SET F_SHUSEI_KAKUSA = %1 WHERE F_PARENT_CODE = ?"_s.arg(QString::fromLatin1(stored)),
                      {Variant(landA)});
        openItem(0);
        ASSERT_EQ(cell(ColFugou, 2), u"A"_s);
        for (int c : {int(ColKakusa), int(ColShisan), int(ColSagaku), 11})
            EXPECT_EQ(cell(c, 2), QString()) << c;
        EXPECT_EQ(cell(ColShisan, 1), u"51000"_s);
        EXPECT_EQ(total(0), u"47,000"_s);
        EXPECT_EQ(total(1), QString());
        EXPECT_EQ(total(2), QString());
        EXPECT_EQ(child<QLabel>(sheet, u"LblBlank"_s)->text(),
                  u"計算できないため空欄の値があります：Aの格差、Aの試算価格、Aの買収地価格－試算価格、Aの街路条件、試算価格の合計、差額の合計"_s);
    }
    // a trial price without a figure transfers nothing
    grid()->setChecked(SpreadBlock(ColCheck, 2), true);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Yes);
    baishu()->CsCmdSet_Click();
    EXPECT_EQ(cell(ColBaishu, 2), u"47000"_s);
}

// A stored digit setting of the totals outside its set reads as one decimal, named under the
// grid: the differences and trial prices are those of one decimal, none dropped.
TEST_F(BaishuSheet, ADigitSettingOutsideItsSetReadsAsOneDecimalNamed)
{
    {
        auto hijun = dao::Database::open(card.file(u"Hijun.MDB"_s));
        addRow(*hijun, u"T_HIJUNSETTEI"_s,
               {{"F_CODE", 1}, {"F_KBN", 1}, {"F_CHIIKI_KBN", 1}, {"F_YOUTO_NAME", u"標準住宅地域"_s}, {"F_JYOKEN_NAME", QString()},
                {"F_KETA", 9}, {"F_WASEKI_KBN", 2}, {"F_HASU", 1}, {"F_CALC_KIJUN", 0}});
        hijun->close();
    }
    openScreen<FrmBaishuKakaku>(u"FrmBaishuKakaku"_s);
    openItem(0);
    ASSERT_EQ(cell(ColFugou, 2), u"A"_s);
    EXPECT_EQ(cell(ColKakusa, 2), u"95.5"_s);
    EXPECT_EQ(cell(ColShisan, 2), u"47750"_s);
    EXPECT_EQ(child<QLabel>(sheet, u"LblBlank"_s)->text(),
              u"比準計算設定の格差小数点設定が読めません（9：範囲外の値です）。小数点以下1桁で計算しています。"_s);
    shot(u"FrmBaishuKakaku"_s);
}

// A purchase price is never negative: a negative price typed into its cell is refused whole with
// a note, so the cell keeps its price (never the digits after the sign); the figures the sheet
// computes (the difference) keep their sign.
TEST_F(BaishuSheet, APurchasePriceCellRefusesANegativePriceWholeWithANote)
{
    openScreen<FrmBaishuKakaku>(u"FrmBaishuKakaku"_s);
    openItem(0);
    showAsScreen(*sheet);
    ASSERT_TRUE(activate(*sheet));
    clickCell(*grid(), ColBaishu, 2);
    InputNote::hide();
    QTest::keyClicks(grid()->viewOf(ColBaishu, 2), u"-"_s);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"1234567"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(InputNote::text(), u"マイナスの値は入力できません。入力できるのは 0～9999999999 の整数（単位：円/㎡）です。"_s);
    EXPECT_EQ(cell(ColBaishu, 2), u"47000"_s);
    EXPECT_EQ(cell(ColSagaku, 2), u"-750"_s); // 47000 - 47750
    EXPECT_EQ(total(0), u"47,000"_s);
}

TEST_F(BaishuSheet, TransferRoundsTheTickedRowsOnlyAndIsSavedWithTheRemark)
{
    openScreen<FrmBaishuKakaku>(u"FrmBaishuKakaku"_s);
    openItem(0);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        baishu()->CsCmdSet_Click();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(u"『印』にチェックの入っている対象地に\r\n"_s));
    }
    baishu()->CsCmdAllSel_Click();
    baishu()->CsCmdInvertSel_Click(); // none
    grid()->setChecked(SpreadBlock(ColCheck, 2), true);
    houhou()->setCurrentText(u"100円未満切り上げ"_s);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::No);
        baishu()->CsCmdSet_Click();
        EXPECT_EQ(boxes.shown()[0].text, u"『印』にチェックの入っている1件の対象地に\r\n"
                                         u"指定された方法で転送処理を行います。\r\nよろしいですか？\r\n"_s);
        EXPECT_EQ(boxes.shown()[0].defaultButton, MessageAnswer::No);
        EXPECT_EQ(cell(ColBaishu, 2), u"47000"_s);
        boxes.answer(MessageAnswer::Yes);
        baishu()->CsCmdSet_Click();
    }
    EXPECT_EQ(cell(ColBaishu, 2), u"47800"_s);
    EXPECT_EQ(cell(ColSagaku, 2), u"50"_s);
    EXPECT_EQ(cell(ColBaishu, 1), u"0"_s);
    EXPECT_EQ(total(0), u"47,800"_s);
    grid()->setText(ColBikou, 2, u"端数調整  "_s);
    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    EXPECT_EQ(stored("T_TAISHO", "F_BAISHU_KAKAKU", landA).toLong(), 47800);
    EXPECT_EQ(stored("T_TAISHO", "F_BIKOU", landA).toString(), u"端数調整"_s);
    EXPECT_EQ(stored("T_TAISHO", "F_BAISHU_KAKAKU", landB).toLong(), 0);

    // The method is remembered when the screen closes.
    EXPECT_TRUE(sheet->close());
    EXPECT_EQ(MduValmora::GetBaishuTensoHouhou(), u"100円未満切り上げ"_s);
    openScreen<FrmBaishuKakaku>(u"FrmBaishuKakaku"_s);
    EXPECT_EQ(houhou()->currentText(), u"100円未満切り上げ"_s);
}

TEST_F(BaishuSheet, AnUnknownRememberedMethodAsksForOne)
{
    MduValmora::SetBaishuTensoHouhou(u"5円未満切り捨て"_s);
    openScreen<FrmBaishuKakaku>(u"FrmBaishuKakaku"_s);
    EXPECT_EQ(houhou()->currentIndex(), -1);
    openItem(0);
    baishu()->CsCmdAllSel_Click();
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    baishu()->CsCmdSet_Click();
    EXPECT_EQ(boxTexts(boxes), QStringList{u"転送方法が選択されていません。\r\n転送方法を選択してください。\r\n"_s});
    EXPECT_TRUE(sheet->close());
    EXPECT_EQ(MduValmora::GetBaishuTensoHouhou(), u"5円未満切り捨て"_s); // nothing chosen: left as it was
}

TEST_F(BaishuSheet, ModeOneShowsOneLandCategoryAndSavesItBeforeTheNext)
{
    openScreen<FrmBaishuKakaku>(u"FrmBaishuKakaku"_s, 1);
    EXPECT_EQ(sheet->windowTitle(), u"買収地価格調書作成（分類明細）:【"_s + card.path() + u"】"_s);
    EXPECT_EQ(child<QLabel>(sheet, u"PanMainTitle"_s)->text(), u"買収地価格調書作成（分類明細）"_s);
    openItem(0);
    EXPECT_TRUE(child<QWidget>(sheet, u"PanChimoku"_s)->isVisibleTo(sheet));
    ASSERT_EQ(chimoku()->count(), 3);
    EXPECT_EQ(chimoku()->itemText(0), u"畑"_s); // row order; spaces only left out
    EXPECT_EQ(chimoku()->itemText(1), u"田"_s);
    EXPECT_EQ(chimoku()->itemText(2), u"畑 "_s);
    EXPECT_EQ(chimoku()->currentIndex(), -1);
    EXPECT_EQ(grid()->maxRows(), 0);

    chimoku()->setCurrentIndex(1);
    baishu()->CboChimoku_Click();
    ASSERT_EQ(grid()->maxRows(), 1);
    EXPECT_EQ(cell(ColFugou, 1), u"A"_s);
    grid()->setText(ColBaishu, 1, u"48000"_s);
    chimoku()->setCurrentIndex(0);
    baishu()->CboChimoku_Click();
    EXPECT_EQ(stored("T_TAISHO", "F_BAISHU_KAKAKU", landA).toLong(), 48000);
    ASSERT_EQ(grid()->maxRows(), 1);
    EXPECT_EQ(cell(ColFugou, 1), u"B"_s);
}

// Mode 0 prints every land of the selected neighbourhoods; mode 1 a report per land category of
// each, in the order the categories first appear.
TEST_F(BaishuSheet, PreviewPrintsTheReportOfEachSelectedNeighbourhood)
{
    openScreen<FrmBaishuKakaku>(u"FrmBaishuKakaku"_s);
    selectItems({0, 1});
    QList<ReportPage> pages = previewPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].text(u"F_FUGOU_1"_s), u"B"_s);
    EXPECT_EQ(pages[0].text(u"F_FUGOU_4"_s), u"D"_s);
    EXPECT_EQ(pages[0].text(u"F_SANTEI_KAKAKU_2"_s), u"47,750"_s);
    EXPECT_EQ(pages[1].text(u"F_SANTEI_KAKAKU_1"_s), u"11,933"_s);

    MduMain::UnloadFormInstance(sheet);
    openScreen<FrmBaishuKakaku>(u"FrmBaishuKakaku"_s, 1);
    selectItems({0});
    pages = previewPages();
    ASSERT_EQ(pages.size(), 3);
    const QStringList chimoku{u"畑"_s, u"田"_s, u"畑 "_s};
    const QStringList lands{u"B"_s, u"A"_s, u"D"_s};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(pages[p].text(u"F_CHIMOKU"_s), chimoku[p]);
        EXPECT_EQ(pages[p].text(u"F_FUGOU_1"_s), lands[p]);
        EXPECT_EQ(pages[p].text(u"F_FUGOU_2"_s), QString());
    }
}

TEST_F(BaishuSheet, PrintWritesTheReportToAPdfWithoutAPrinter)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is configured";
    openScreen<FrmBaishuKakaku>(u"FrmBaishuKakaku"_s);
    selectItems({0});
    const QStringList pages = printedPdf();
    ASSERT_EQ(pages.size(), 1);
    // The fractions stand on lines of their own, above and below the row's line.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(u"A\\s+一丁目\\s+50,000\\s+47,750\\s+47,000"_s)))
        << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QRegularExpression(u"95\\.50(\\s+100\\.00){5}\\s+95\\.50"_s))); // by condition, then the total
}

} // namespace
