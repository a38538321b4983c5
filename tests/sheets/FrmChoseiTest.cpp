/*
 * Tests the price adjustment screen against a small case database: what it computes, stores,
 * exports and prints. The fixture creates two neighbourhoods and two lands, and its helpers read
 * the grid, the numbered boxes and the stored rows back. In mode 0 the unified price and the texts
 * belong to the neighbourhood; in mode 1 each land category keeps its own row in T_OPTION02. Edits
 * are written when another item or category is opened, so the tests check the database after such
 * a change. The amounts are chosen so that cutting off a fraction gives a different result from
 * rounding it.
 */
#include "FakeDesktop.h"
#include "records/RecordAccess.h"
#include "UserDocuments.h"
#include "PriceFixture.h"
#include "screens/MduMainForms.h"
#include "sheets/price/FrmChosei.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>

namespace {

// A file of the .xlsx package as text (bsdtar of libarchive-tools reads zip).
QString packageFile(const QString& xlsx, const QString& member)
{
    // The member goes to standard output, so nothing is unpacked on disk. If the program can't
    // start or needs over ten seconds, the expectation fails but the function still returns,
    // usually with empty text.
    QProcess tar;
    tar.start(u"bsdtar"_s, {u"-xOf"_s, xlsx, member});
    EXPECT_TRUE(tar.waitForFinished(10000));
    return QString::fromUtf8(tar.readAllStandardOutput());
}

// Neighbourhood 1 (valuation 1250, comparison 1300, stored unified price 0, standard land "本町")
// with lands 甲 10.55 ㎡ at 1234 of 田 and 乙 20 ㎡ at 1100 of 畑; neighbourhood 2 without lands.
struct ChoseiSheet : PriceSheetTest {
    // Record codes of the two neighbourhoods, used later to address their rows in T_JYOKYO.
    qint32 first = 0, second = 0;

    void SetUp() override
    {
        PriceSheetTest::SetUp();
        auto d = db();
        first = CaseDb::addNeighbourhood(*d, 1, 1, u"住宅地"_s,
                                         {{"F_HYOKA_KAKAKU", 1250}, {"F_HIJUN_KAKAKU", 1300}, {"F_TOUITSU_TANKA", 0},
                                          {"F_HYOJUN_SHOZAI", u"本町"_s}, {"F_CHOSEI_RIYU", u"理由"_s}});
        second = CaseDb::addNeighbourhood(*d, 2, 1, u"住宅地"_s);
        // 10.55 × 1234 is 13018.7, so this land shows whether amounts are cut to 13018 or rounded
        // to 13019.
        addLand(*d, first, 1, {{"F_FUGOU", u"甲"_s}, {"F_SHOZAI", u"一丁目"_s}, {"F_CHISEKI", 10.55},
                               {"F_BAISHU_KAKAKU", 1234}, {"F_CHIMOKU", u"田"_s}});
        addLand(*d, first, 2, {{"F_FUGOU", u"乙"_s}, {"F_SHOZAI", u"二丁目"_s}, {"F_CHISEKI", 20},
                               {"F_BAISHU_KAKAKU", 1100}, {"F_CHIMOKU", u"畑"_s}});
    }
    SpreadGrid* grid() const { return child<SpreadGrid>(sheet, u"Spd"_s); }
    NumberInput* num(int i) const { return child<NumberInput>(sheet, u"ImNum(%1)"_s.arg(i)); }
    TextInput* txt(int i) const { return child<TextInput>(sheet, u"ImTxt(%1)"_s.arg(i)); }
    QComboBox* chimoku() const { return child<QComboBox>(sheet, u"CboChimoku"_s); }
    FrmChosei* chosei() const { return static_cast<FrmChosei*>(sheet); }
    // Boxes 3 to 7 in order: total area, amount before, average price before, amount after, and
    // the amount after as a percentage of the one before.
    QStringList totals() const
    {
        QStringList t;
        for (int i = 3; i <= 7; ++i)
            t << num(i)->value().toString();
        return t;
    }
    // Setting the index in code isn't a user's choice to QComboBox, so the click handler is called
    // by hand, after the box already shows the new category.
    void choose(int index) const
    {
        chimoku()->setCurrentIndex(index);
        chosei()->CboChimoku_Click();
    }
    // One "category price reason" line per row in code order; an empty reason leaves a trailing
    // space, as in "畑 1000 ".
    QStringList options() const
    {
        QStringList rows;
        for (auto rs = db()->openSnapshot(u"SELECT * FROM T_OPTION02 ORDER BY F_CODE"_s); !rs->eof(); rs->moveNext())
            rows << RecordAccess::Field(*rs, u"F_CHIMOKU"_s).toString() + u" "_s + RecordAccess::Field(*rs, u"F_TOUITSU_TANKA"_s).toString() + u" "_s
                        + RecordAccess::Field(*rs, u"F_CHOSEI_RIYU"_s).toString();
        return rows;
    }
};

TEST_F(ChoseiSheet, AStoredPriceOfZeroStillFillsTheBeforePricesAndTypingRecomputes)
{
    openScreen<FrmChosei>(u"FrmChosei"_s);
    EXPECT_EQ(sheet->windowTitle(), u"土地価格調整内訳表:【"_s + card.path() + u"】"_s);
    // the remark stops at its column's 255 bytes, the reason is a memo
    EXPECT_EQ(child<TextInput>(sheet, u"ImTxt(1)"_s)->maxBytes(), 255);
    EXPECT_EQ(child<TextInput>(sheet, u"ImTxt(0)"_s)->maxBytes(), 0);
    EXPECT_FALSE(child<QWidget>(sheet, u"PanChimoku"_s)->isVisibleTo(sheet));
    EXPECT_TRUE(actionEnabled("ID_FILE_PRINT"));
    EXPECT_TRUE(actionEnabled("ID_TOOL_EXPORTEXCEL"));
    EXPECT_FALSE(sheet->findChild<QAction*>(u"ID_TOOL_BACKUP"_s)->isVisible());
    openItem(0);
    // Row 1 is the standard land and the lands follow from row 2, which makes three rows for two
    // lands.
    ASSERT_EQ(grid()->maxRows(), 3);
    EXPECT_EQ(grid()->value(2, 1), u"本町"_s);
    EXPECT_EQ(grid()->value(4, 1), u"1250"_s);
    EXPECT_EQ(grid()->value(1, 2), u"甲"_s);
    EXPECT_EQ(grid()->value(3, 2), u"10.55"_s);
    EXPECT_EQ(grid()->value(5, 2), u"13018"_s);
    EXPECT_EQ(grid()->value(5, 3), u"22000"_s);
    EXPECT_EQ(grid()->value(6, 2), u"0"_s);
    EXPECT_EQ(num(1)->value().toDouble(), 1250);
    EXPECT_EQ(num(2)->value().toDouble(), 1300);
    EXPECT_EQ(txt(0)->text(), u"理由"_s);

    // Entering the price recomputes column 6 at once: 10.55 × 1200 = 12660 and 20 × 1200 = 24000.
    num(0)->setValue(1200);
    EXPECT_EQ(grid()->value(6, 2), u"12660"_s);
    EXPECT_EQ(grid()->value(6, 3), u"24000"_s);
    // Both quotients are cut, not rounded: 35018 / 30.55 = 1146.2 gives 1146, and 36660 / 35018 =
    // 104.69 % gives 104.6.
    EXPECT_EQ(totals(), (QStringList{u"30.55"_s, u"35018"_s, u"1146"_s, u"36660"_s, u"104.6"_s}));
    shot(u"FrmChosei"_s);
    txt(1)->setText(u"備考"_s);
    openItem(1); // saves the first
    EXPECT_EQ(stored("T_JYOKYO", "F_TOUITSU_TANKA", first).toLong(), 1200);
    EXPECT_EQ(stored("T_JYOKYO", "F_CHOSEI_BIKOU", first).toString(), u"備考"_s);
    EXPECT_EQ(grid()->maxRows(), 1); // the standard land only
    // With no lands the area and the amount before are zero, and the average and percentage that
    // would divide by them show 0.
    EXPECT_EQ(totals(), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
}

// A stored price no reader takes: the neighbourhood opens, its box shows it blank, one box names
// it, and the unified price computes as none entered.
TEST_F(ChoseiSheet, AStoredPriceNoReaderTakesShowsBlankAndNamed)
{
    // Each case holds the SET clause, the index of the box that must stay blank, and the line
    // naming the value. Text that isn't a number is quoted in the message; one out of range is
    // not.
    const struct {
        const char* set;
        int box;
        const char16_t* named;
    } cases[] = {{"F_TOUITSU_TANKA = 'abc'", 0, u"統一単価（abc：数値ではありません）"},
                 {"F_TOUITSU_TANKA = '1e999'", 0, u"統一単価（範囲外の数値です）"},
                 {"F_HYOKA_KAKAKU = 'abc'", 1, u"評価額（abc：数値ではありません）"},
                 {"F_HIJUN_KAKAKU = '1e999'", 2, u"比準価格（範囲外の数値です）"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // All three prices are reset first, otherwise the bad value of the previous case would be
        // named as well.
        db()->execute(u"UPDATE T_JYOKYO SET F_HYOKA_KAKAKU = 1250, F_HIJUN_KAKAKU = 1300, F_TOUITSU_TANKA = 0"_s);
        db()->execute(u"UPDATE T_JYOKYO SET %1 WHERE F_CODE = %2"_s.arg(QLatin1String(c.set)).arg(first));
        openScreen<FrmChosei>(u"FrmChosei"_s);
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        openItem(0);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, u"次の値は表示できないため、空欄にしました。\r\n\r\n"_s + QString::fromUtf16(c.named));
        EXPECT_TRUE(num(c.box)->value().isNull());
        EXPECT_EQ(txt(0)->text(), u"理由"_s);
        EXPECT_EQ(grid()->value(6, 2), u"0"_s);
        // The screen is unloaded and pending deferred deletions are carried out now, since no
        // event loop runs between the rounds to do it; the next case then starts with a new
        // screen.
        MduMain::UnloadFormInstance(sheet);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ChoseiSheet, ModeOneKeepsEachCategoryInItsOwnOptionRow)
{
    openScreen<FrmChosei>(u"FrmChosei"_s, 1);
    EXPECT_EQ(sheet->windowTitle(), u"土地価格調整内訳表（分類明細）:【"_s + card.path() + u"】"_s);
    openItem(0);
    EXPECT_EQ(chimoku()->count(), 2);
    EXPECT_EQ(grid()->maxRows(), 0);
    choose(0);
    ASSERT_EQ(grid()->maxRows(), 2);
    EXPECT_EQ(grid()->value(1, 2), u"甲"_s);
    EXPECT_EQ(num(0)->value().toDouble(), 0); // no row yet
    num(0)->setValue(1300);
    txt(0)->setText(u"田の理由"_s);
    // The average comes from the cut amount: 13018 / 10.55 = 1233.9 gives 1233, one below the
    // land's own price of 1234. The percentage is 13715 / 13018 = 105.35, cut to 105.3.
    EXPECT_EQ(totals(), (QStringList{u"10.55"_s, u"13018"_s, u"1233"_s, u"13715"_s, u"105.3"_s}));
    shot(u"FrmChosei-1"_s);

    // The box already shows 畑 when the handler runs, so the outgoing edits must be saved under the
    // category that was loaded, not under the box's current text.
    choose(1); // 田 written first
    EXPECT_EQ(options(), QStringList{u"田 1300 田の理由"_s});
    EXPECT_EQ(grid()->value(1, 2), u"乙"_s);
    EXPECT_EQ(num(0)->value().toDouble(), 0);
    EXPECT_TRUE(txt(0)->text().isEmpty());
    num(0)->setValue(1000);
    choose(0);
    EXPECT_EQ(options(), (QStringList{u"田 1300 田の理由"_s, u"畑 1000 "_s}));
    EXPECT_EQ(num(0)->value().toDouble(), 1300);
    EXPECT_EQ(txt(0)->text(), u"田の理由"_s);
    num(0)->setValue(1400);

    // Opening the neighbourhood again: saved under 田, no category shown, the totals at zero.
    openItem(0);
    // The row of 田 changes from 1300 to 1400 in place; a second row for the same category would
    // break this list.
    EXPECT_EQ(options(), (QStringList{u"田 1400 田の理由"_s, u"畑 1000 "_s}));
    EXPECT_EQ(chimoku()->currentIndex(), -1);
    EXPECT_EQ(grid()->maxRows(), 0);
    EXPECT_EQ(totals(), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(stored("T_JYOKYO", "F_CHOSEI_RIYU", first).toString(), u"理由"_s); // not written in mode 1
    // No category is shown at this point, so closing must not add a row.
    EXPECT_TRUE(sheet->close());
    EXPECT_EQ(options().size(), 2);
}

TEST_F(ChoseiSheet, ExportWritesTheGridFromA1WithNumbersAsNumbers)
{
    openScreen<FrmChosei>(u"FrmChosei"_s);
    const QString path = card.file(u"export.xlsx"_s);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        // With no neighbourhood open the export only shows a message and leaves no file behind.
        sheet->TBar_ToolClick(u"ID_TOOL_EXPORTEXCEL"_s);
        EXPECT_EQ(boxTexts(boxes),
                  QStringList{u"近隣地域の符号を開いて『土地価格調整内訳表』の内容を表示してください。"_s});
        EXPECT_FALSE(QFile::exists(path));
    }
    openItem(0);
    num(0)->setValue(1200);
    FakeDesktop desktop;
    const UserDocuments documents;
    ScriptedFileDialogs files;
    files.answer(path);
    sheet->TBar_ToolClick(u"ID_TOOL_EXPORTEXCEL"_s);
    ASSERT_EQ(desktop.opened(), QStringList{path}) << "opened through xdg-open";
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.requests()[0].folder, documents.path() + u"/土地価格調整内訳表.xlsx"_s) << "not in the card's folder";

    const QString strings = packageFile(path, u"xl/sharedStrings.xml"_s);
    const QString xml = packageFile(path, u"xl/worksheets/sheet1.xml"_s);
    // In an .xlsx, text cells marked t="s" hold an index into the shared strings, so the list must
    // keep their order in the package.
    QStringList shared;
    for (const auto& m : QRegularExpression(u"<t[^>]*>([^<]*)</t>"_s).globalMatch(strings))
        shared << m.captured(1);
    // Each cell: its address and its text (shared strings resolved) or number.
    QMap<QString, QString> cells;
    // Numbers get a leading "#", so a price exported as text would read "1250" and fail against
    // "#1250". Cells without a value don't match and aren't counted.
    for (const auto& m : QRegularExpression(u"<c r=\"([A-Z]+[0-9]+)\"([^>]*)><v>([^<]*)</v></c>"_s).globalMatch(xml))
        cells[m.captured(1)] = m.captured(2).contains(u"t=\"s\""_s) ? shared.value(m.captured(3).toInt())
                                                                     : u"#"_s + m.captured(3);
    EXPECT_EQ(cells.value(u"A1"_s), u"番号"_s);
    EXPECT_EQ(cells.value(u"F1"_s), u"調整後の買収価格 (円)"_s);
    EXPECT_EQ(cells.value(u"B2"_s), u"本町"_s);
    EXPECT_EQ(cells.value(u"D2"_s), u"#1250"_s);
    EXPECT_EQ(cells.value(u"A3"_s), u"甲"_s);
    EXPECT_EQ(cells.value(u"C3"_s), u"#10.55"_s);
    EXPECT_EQ(cells.value(u"E3"_s), u"#13018"_s);
    EXPECT_EQ(cells.value(u"F4"_s), u"#24000"_s);
    EXPECT_FALSE(cells.contains(u"A5"_s));
    // Six headers, two cells for the standard land (location and price), and six for each of the
    // two lands.
    EXPECT_EQ(cells.size(), 6 + 2 + 6 + 6);
    // The location column is fitted to its longest text, the header.
    EXPECT_TRUE(xml.contains(u"<col min=\"2\" max=\"2\" width=\"14"_s)) << xml.toStdString();
}

// Mode 1 prints every land category of the neighbourhood, not only the one shown.
TEST_F(ChoseiSheet, PreviewPrintsTheBreakdownOfEachNeighbourhoodAndCategory)
{
    openScreen<FrmChosei>(u"FrmChosei"_s);
    selectItems({0});
    QList<ReportPage> pages = previewPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].text(u"F_SHOZAI_1"_s), u"本町"_s);
    EXPECT_EQ(pages[0].text(u"F_FUGOU_2"_s), u"甲"_s);
    EXPECT_EQ(pages[0].text(u"F_FUGOU_3"_s), u"乙"_s);
    EXPECT_EQ(pages[0].text(u"F_CHOSEI_RIYU"_s), u"理由"_s);

    MduMain::UnloadFormInstance(sheet);
    openScreen<FrmChosei>(u"FrmChosei"_s, 1);
    selectItems({0, 1});
    pages = previewPages();
    ASSERT_EQ(pages.size(), 2); // the second neighbourhood has no categories
    EXPECT_EQ(pages[0].text(u"F_CHIMOKU"_s), u"田"_s);
    EXPECT_EQ(pages[0].text(u"F_FUGOU_2"_s), u"甲"_s);
    EXPECT_EQ(pages[1].text(u"F_CHIMOKU"_s), u"畑"_s);
    EXPECT_EQ(pages[1].text(u"F_FUGOU_2"_s), u"乙"_s);
}

TEST_F(ChoseiSheet, PrintWritesTheBreakdownToAPdfWithoutAPrinter)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is configured";
    openScreen<FrmChosei>(u"FrmChosei"_s);
    selectItems({0});
    const QStringList pages = printedPdf();
    ASSERT_EQ(pages.size(), 1);
    // The spacing between columns is left open; only the order and the formatted figures are
    // fixed, with 13,018 again the cut product of 10.55 and 1,234.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(u"甲\\s+一丁目\\s+10\\.55\\s+1,234\\s+13,018"_s))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QRegularExpression(u"本町\\s+1,250"_s)));
}

} // namespace
