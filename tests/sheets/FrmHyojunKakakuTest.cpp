/*
 * Drives two price sheets through their own widgets, the standard-land price sheet and the
 * similar-region outline, and compares what they show, store and print with rows seeded for each
 * test. The fixtures add those rows after the base set-up and keep the returned codes, which the
 * tests later use to read the stored columns. A test opens the screen, then a list line by its
 * position, and only then touches the boxes. Edits reach the database when another line is opened
 * or a preview is run, so stored values are read after one of these.
 */
#include "../reports/PrintTestSupport.h"
#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "PriceFixture.h"
#include "reports/screens/FrmPrintOption.h"
#include "reports/kit/PrintOptions.h"
#include "UserClicks.h"
#include "screens/MduMainForms.h"
#include "sheets/price/FrmHyojunKakaku.h"
#include "sheets/price/FrmRuijiGaiyo.h"
#include "widgets/InputNote.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTest>

namespace {

// The first neighbourhood is filled and the second has no prices or texts, so a value left over
// from the first is noticed when the second opens.
struct HyojunSheet : PriceSheetTest {
    // In the order added, which is also the list order here: openItem(0) opens codes[0].
    QList<qint32> codes;

    void SetUp() override
    {
        PriceSheetTest::SetUp();
        auto d = db();
        // The apostrophe in 甲'不動産 has to survive loading and saving; pasted unescaped into an SQL
        // text it would end the literal early.
        codes << CaseDb::addNeighbourhood(*d, 1, 1, u"住宅地"_s,
                                          {{"F_TOKUCHO", u"閑静な住宅地"_s}, {"F_HIJUN_KAKAKU", 51000},
                                           {"F_HYOKA_KAKAKU", 50000}, {"F_KANTEI_A", u"甲'不動産"_s}});
        codes << CaseDb::addNeighbourhood(*d, 2, 1, u"住宅地"_s);
    }
    // The index is part of the control's name. The box is looked up in the current sheet on each
    // call, so a screen must be open first.
    NumberInput* num(int i) const { return child<NumberInput>(sheet, u"ImNum(%1)"_s.arg(i)); }
    TextInput* txt(int i) const { return child<TextInput>(sheet, u"ImTxt(%1)"_s.arg(i)); }
};

// The user clicks into the valuation box holding 50,000 and types: the click selected the whole
// value, so 5 replaces it (not 550,000); a negative price is refused whole with a note when it is
// committed, as a price is never negative: the box keeps 5 (never the digits after the sign).
TEST_F(HyojunSheet, AClickedPriceBoxTakesTheTypedPriceWholeAndNoMinusSign)
{
    openScreen<FrmHyojunKakaku>(u"FrmHyojunKakaku"_s);
    openItem(0);
    // Real clicks and keys depend on focus, so the sheet has to be shown and active before they
    // are sent.
    showAsScreen(*sheet);
    ASSERT_TRUE(activate(*sheet));
    NumberInput* price = num(9);
    clickMiddle(price);
    QTest::keyClicks(price, u"5"_s);
    EXPECT_EQ(price->value().toDouble(), 5);

    // Focus leaves the price box first, so that the next click enters it from outside again and
    // selects the whole value, as the first click did.
    txt(0)->setFocus();
    clickMiddle(price);
    InputNote::hide();
    // 1234567 lies within the accepted range of 0 to 999999999, so the sign alone is the reason
    // for the refusal.
    QTest::keyClicks(price, u"-1234567"_s);
    QTest::keyClick(price, Qt::Key_Return);
    EXPECT_EQ(price->value().toDouble(), 5);
    EXPECT_EQ(price->text(), u"5"_s);
    EXPECT_EQ(InputNote::text(), u"マイナスの値は入力できません。入力できるのは 0～999999999 の整数（単位：円/㎡）です。"_s);
}

TEST_F(HyojunSheet, ShowsAndWritesEveryColumnOfTheNeighbourhood)
{
    openScreen<FrmHyojunKakaku>(u"FrmHyojunKakaku"_s);
    EXPECT_EQ(sheet->windowTitle(), u"標準価格調書作成:【"_s + card.path() + u"】"_s);
    EXPECT_EQ(child<QLabel>(sheet, u"PanMainTitle"_s)->text(), u"標準地価格調書"_s);
    EXPECT_EQ(child<QLabel>(sheet, u"PanLvwTitle(1)"_s)->text(), u" 近隣地域編集"_s);
    EXPECT_TRUE(actionEnabled("ID_FILE_PRINT"));
    EXPECT_TRUE(actionEnabled("ID_FILE_PREVIEW"));
    openItem(0);
    EXPECT_EQ(child<QLabel>(sheet, u"PanGuide"_s)->text(), u"近隣地域：1『住宅地域：住宅地』"_s);
    EXPECT_EQ(txt(0)->text(), u"閑静な住宅地"_s);
    EXPECT_EQ(num(1)->value().toDouble(), 51000);
    EXPECT_EQ(num(9)->text(), u"50,000"_s);
    EXPECT_EQ(txt(1)->text(), u"甲'不動産"_s);
    shot(u"FrmHyojunKakaku"_s);

    // Every box is written as it stands, the comparison price included.
    const int numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Each box gets a number of its own, 3000 in box 3 for example, so two boxes saved to each
    // other's columns would fail the comparison.
    for (int i : numbers)
        num(i)->setValue(1000 * i);
    txt(2)->setText(u"乙"_s);
    txt(10)->setText(u"摘要の文"_s);
    // Opening the second neighbourhood is what saves the first; the test makes no other save.
    openItem(1);
    // Listed in box order: columns[i - 1] belongs to ImNum(i), so box 9 is checked against
    // F_HYOKA_KAKAKU.
    const char* const columns[] = {"F_HIJUN_KAKAKU",    "F_SHUEKI_KAKAKU",   "F_SEKISAN_KAKAKU",
                                   "F_KIJUN_KAKAKU_A",  "F_KIJUN_KAKAKU_B",  "F_KANTEI_KAKAKU_A",
                                   "F_KANTEI_KAKAKU_B", "F_SUITEI_KAKAKU",   "F_HYOKA_KAKAKU"};
    for (int i : numbers)
        EXPECT_EQ(stored("T_JYOKYO", columns[i - 1], codes[0]).toLong(), 1000 * i) << columns[i - 1];
    EXPECT_EQ(stored("T_JYOKYO", "F_KANTEI_B", codes[0]).toString(), u"乙"_s);
    EXPECT_EQ(stored("T_JYOKYO", "F_TEKIYO", codes[0]).toString(), u"摘要の文"_s);
    // This text was not edited, so the save must write it back as it was loaded.
    EXPECT_EQ(stored("T_JYOKYO", "F_TOKUCHO", codes[0]).toString(), u"閑静な住宅地"_s);
    EXPECT_EQ(num(9)->value().toDouble(), 0); // the second neighbourhood's
}

// The preview saves the open neighbourhood first, then shows the standard-land report drawn from
// the stored rows.
TEST_F(HyojunSheet, PreviewSavesFirstAndShowsTheStandardLandReport)
{
    stageTemplates(AppPaths::programFolder());
    openScreen<FrmHyojunKakaku>(u"FrmHyojunKakaku"_s);
    openItem(0);
    // No other line is opened after this edit, so 48000 can be in the table only if the preview
    // command saved it.
    num(9)->setValue(48000);
    PreviewRecorder preview;
    static_cast<SheetScreen*>(sheet)->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
    EXPECT_EQ(preview.shown, QList<std::int32_t>{1});
    ASSERT_FALSE(preview.pages.isEmpty());
    EXPECT_TRUE(preview.pages[0].page);
    EXPECT_EQ(stored("T_JYOKYO", "F_HYOKA_KAKAKU", codes[0]).toLong(), 48000);
    EXPECT_TRUE(sheet->isEnabled());
}

TEST_F(HyojunSheet, EnterMovesThroughTheBoxesAndStaysALineBreakInTheLongTexts)
{
    openScreen<FrmHyojunKakaku>(u"FrmHyojunKakaku"_s);
    openItem(0);
    sheet->activateWindow();
    num(9)->setFocus();
    QTest::keyClick(num(9), Qt::Key_Return);
    EXPECT_TRUE(hasFocus(txt(10)));
    txt(10)->setText(u"一"_s);
    // The cursor goes behind 一 before Enter is pressed. The keys are sent to the inner editor,
    // which handles the typing for the box.
    QTest::keyClick(txt(10)->editor(), Qt::Key_End);
    QTest::keyClick(txt(10)->editor(), Qt::Key_Return);
    EXPECT_TRUE(hasFocus(txt(10)));
    EXPECT_EQ(txt(10)->text().count(u'\n'), 1);
}

TEST_F(HyojunSheet, SelectionCommandsAreNotHandled)
{
    openScreen<FrmHyojunKakaku>(u"FrmHyojunKakaku"_s);
    ScriptedMessages boxes;
    // The answer is queued before the command, since the message box appears while the command is
    // still running.
    boxes.answer(MessageAnswer::Ok);
    static_cast<SheetScreen*>(sheet)->TBar_ToolClick(u"ID_EDIT_SELECT"_s);
    EXPECT_EQ(boxTexts(boxes), QStringList{u"[ ID_EDIT_SELECT ] が存在しません！"_s});
}

// The regions are added as B, A, C but listed as C, A, B. So openItem(2) opens regions[0],
// openItem(1) opens regions[1] and openItem(0) opens regions[2].
struct RuijiSheet : PriceSheetTest {
    qint32 parent = 0, orphanParent = 0;
    QList<qint32> regions;

    void SetUp() override
    {
        PriceSheetTest::SetUp();
        auto d = db();
        parent = CaseDb::addNeighbourhood(*d, 3, 1, u"住宅地"_s);
        orphanParent = CaseDb::addNeighbourhood(*d, 4, 2, u"商業地"_s);
        // B and A share the standard-land symbol 5, so the row decides between them: A with row 1
        // is listed before B with row 2, although B was added first.
        regions << CaseDb::addSimilar(*d, parent, u"B"_s, 2, {{"F_HYOJUN_FUGOU", 5}, {"F_TOKUCHO", u"特徴B"_s}});
        regions << CaseDb::addSimilar(*d, parent, u"A"_s, 1, {{"F_HYOJUN_FUGOU", 5}});
        regions << CaseDb::addSimilar(*d, orphanParent, u"C"_s, 1, {{"F_TEKIYO", u"摘要C"_s}});
        // The parent is deleted only after C was added under its code, which leaves C pointing at
        // a neighbourhood that no longer exists.
        d->execute(u"DELETE FROM T_JYOKYO WHERE F_CODE = ?"_s, {orphanParent});
    }
};

TEST_F(RuijiSheet, ListsSimilarRegionsAndWritesTheirTwoTexts)
{
    openScreen<FrmRuijiGaiyo>(u"FrmRuijiGaiyo"_s);
    EXPECT_EQ(sheet->windowTitle(), u"類似地域概要説明書作成:【"_s + card.path() + u"】"_s);
    EXPECT_TRUE(actionEnabled("ID_FILE_OPTION"));
    EXPECT_TRUE(actionEnabled("ID_FILE_PRINT"));
    auto* list = child<QTreeWidget>(sheet, u"Lvw"_s);
    EXPECT_EQ(list->headerItem()->text(0), u"類似地域符号"_s);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Without a standard-land symbol first, then by symbol and row.
    EXPECT_EQ(list->topLevelItem(0)->text(0), u"C"_s);
    EXPECT_EQ(list->topLevelItem(0)->text(3), QString()); // its neighbourhood is gone
    EXPECT_EQ(list->topLevelItem(1)->text(0), u"A"_s);
    EXPECT_EQ(list->topLevelItem(2)->text(0), u"B"_s);
    EXPECT_EQ(list->topLevelItem(2)->text(3), u"住宅地"_s);

    openItem(2);
    auto* tokucho = child<TextInput>(sheet, u"ImTxt(0)"_s);
    auto* tekiyo = child<TextInput>(sheet, u"ImTxt(1)"_s);
    EXPECT_EQ(child<QLabel>(sheet, u"PanGuide"_s)->text(), u"類似地域：B(近隣地域符号3)『住宅地域：住宅地』"_s);
    EXPECT_EQ(tokucho->text(), u"特徴B"_s);
    shot(u"FrmRuijiGaiyo"_s);
    tokucho->setText(u"新しい特徴"_s);
    tekiyo->setText(u"新しい摘要"_s);
    // Moving to C saves the two texts typed for B.
    openItem(0);
    EXPECT_EQ(stored("T_RUIJI", "F_TOKUCHO", regions[0]).toString(), u"新しい特徴"_s);
    EXPECT_EQ(stored("T_RUIJI", "F_TEKIYO", regions[0]).toString(), u"新しい摘要"_s);
    // Without its neighbourhood the guide keeps its fixed wording and leaves the symbol, kind and
    // name empty.
    EXPECT_EQ(child<QLabel>(sheet, u"PanGuide"_s)->text(), u"類似地域：C(近隣地域符号)『：』"_s);
    EXPECT_EQ(tekiyo->text(), u"摘要C"_s);

    // A region deleted meanwhile: the warning, the open one stays.
    db()->execute(u"DELETE FROM T_RUIJI WHERE F_CODE = ?"_s, {regions[1]});
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    // The list was filled before the deletion and still has A's line, so the missing row is
    // noticed only on opening it.
    openItem(1);
    EXPECT_EQ(boxTexts(boxes), QStringList{u"読み込もうとした類似地域は\r\n移動または削除されているため存在しません。"_s});
    EXPECT_EQ(sheet->OpenCode(), regions[2]);
}

// The outline prints after the open region was saved, so a text just typed is on the page.
TEST_F(RuijiSheet, PreviewSavesFirstAndPrintsTheOutline)
{
    openScreen<FrmRuijiGaiyo>(u"FrmRuijiGaiyo"_s);
    openItem(2); // B
    child<TextInput>(sheet, u"ImTxt(0)"_s)->setText(u"新しい特徴"_s);
    // B is still open with its new text unsaved, so the page can show that text only if the
    // preview stores it first.
    const QList<ReportPage> pages = previewPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].text(u"F_FUGOU_1"_s), u"A"_s);
    EXPECT_EQ(pages[0].text(u"F_FUGOU_2"_s), u"B"_s);
    EXPECT_EQ(pages[0].text(u"F_TOKUCHO_2"_s), u"新しい特徴"_s);
    EXPECT_EQ(pages[0].text(u"F_FUGOU_3"_s), QString()); // C's neighbourhood is gone
}

TEST_F(RuijiSheet, PrintWritesTheOutlineToAPdfWithoutAPrinter)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is configured";
    openScreen<FrmRuijiGaiyo>(u"FrmRuijiGaiyo"_s);
    const QStringList pages = printedPdf();
    ASSERT_EQ(pages.size(), 1);
    // The gap between the two columns in the extracted PDF text is matched as white space of any
    // length.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(u"A\\s+B"_s))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(u"特徴B"_s));
}

} // namespace

// 書式設定 opens the card's print options by name; what the user ticks is the card's setting.
TEST_F(RuijiSheet, FormatSettingsOpenTheCardsPrintOptions)
{
    MduMain::RegisterForm(u"FrmPrintOption"_s, [] { return new FrmPrintOption; });
    openScreen<FrmRuijiGaiyo>(u"FrmRuijiGaiyo"_s);
    bool shown = false;
    // The dialog is modal and holds up the command that opens it, so the clicks are scheduled
    // beforehand and run inside the dialog's event loop.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<FrmPrintOption*>(QApplication::activeModalWidget());
        // A failed assertion here leaves only the lambda, and the test goes on; shown then stays
        // false and is checked after the command.
        ASSERT_TRUE(dialog);
        shown = true;
        dialog->ChkRuiji()->setChecked(true);
        dialog->findChild<QPushButton*>(u"CsCmdOK(0)"_s)->click();
    });
    static_cast<SheetScreen*>(sheet)->TBar_ToolClick(u"ID_FILE_OPTION"_s);
    EXPECT_TRUE(shown);
    // Read back by the card's path and not from the dialog, which shows that OK stored the tick.
    EXPECT_EQ(PrintOptions::RuijiPerNeighbourhood(card.path()), u"1"_s);
}
