// The grid of the registration screen: loading an item, the digit setting and the recalculation.
#include "CaptionCheck.h"
#include "FrmHijunFixture.h"
#include "ShownUnits.h"
#include "ShownWords.h"

#include "screens/ClaSpread.h"
#include "widgets/WinColor.h"

namespace {

// Rank n of an item is kRanks[n - 1], from best to worst. The same five titles are stored as row
// titles and expected as the headings of grid columns 3 to 7, so the order matters: a matrix cell
// of column rank c and row rank r sits at grid column c + 2, row r.
const QStringList kRanks{u"優る"_s, u"やや優る"_s, u"普通"_s, u"やや劣る"_s, u"劣る"_s};
// The literal is larger than a signed 32-bit integer can hold, so the cast makes it negative while
// keeping its bit pattern.
const std::int32_t kGrayText = std::int32_t(0x80000011);

// The texts of a grid row from column 1.
QStringList rowTexts(ClaSpread& spd, int row)
{
    // The list counts from 0 and the grid from 1: entry 0 is the rank title, entry 1 the
    // difference, entry 2 the first matrix or condition column.
    QStringList texts;
    for (int c = 1; c <= spd.Spd->maxCols(); ++c)
        texts << spd.Spd->text(c, row);
    return texts;
}

bool isGrey(ClaSpread& spd, int c, int r)
{
    // The constant goes through toColor and back through fromColor, so that both sides of the
    // comparison are plain colours in the form fromColor gives.
    return spd.CellBackColor(c, r) == WinColor::fromColor(WinColor::toColor(kGrayText));
}

// Types the rank differences at the present digit setting, then chooses the settings and
// recalculates.
void recalc(FrmHijun* screen, const QList<double>& differences, const QString& keta, const QString& hasu)
{
    // Typing comes before the choice of digits on purpose: the values enter the cells at the
    // setting left by the previous call, which lets a case type two decimals and then recalculate
    // at one.
    for (int r = 1; r <= differences.size(); ++r)
        screen->Spread().CellValue(2, r, Variant(differences[r - 1]));
    // A text missing from the list ends only choose, with a failure recorded; recalc would still
    // go on with the setting that was there before.
    choose(screen, u"CboKeta"_s, keta);
    choose(screen, u"CboHasu"_s, hasu);
    screen->CsCmdReCalc_Click();
}

} // namespace

TEST_F(FrmHijunTest, ComparisonItemLoadsItsRanksDifferencesAndMatrix)
{
    // Stored digits 2 and rounding 6 are the codes the combo boxes must turn into 小数点１桁 and 切り上げ.
    // All rows have to be added before openSingle, which closes the fixture's connections.
    const qint32 code = storageDb->addItem(ItemKey{}, 2, 6);
    const double differences[] = {10, 5, 0, -5, -10.25};
    for (int r = 1; r <= 5; ++r)
        storageDb->addRank(code, r, kRanks[r - 1], differences[r - 1]);
    // The stored column is a rank number, so this value is expected two columns further right:
    // rank 2 lands in grid column 4 of row 1.
    storageDb->addCell(code, 2, 1, -4.5);   // column rank 2 against row rank 1
    storageDb->addCell(code, 1, 1, 99);     // a stored diagonal value is not shown
    // Lands in grid column 7 of row 4 as 12.3. The item's rounding is 切り上げ, which would give 12.4,
    // so loading only formats a stored value and leaves the rounding method to the recalculation.
    storageDb->addCell(code, 5, 4, 12.34);  // rounded to the digit setting's decimals

    FrmHijun* screen = openSingle(storage.path(), 2, ItemKey{}, false);
    ClaSpread& spd = screen->Spread();
    ASSERT_EQ(spd.Spd->maxRows(), 5);
    ASSERT_EQ(spd.Spd->maxCols(), 7);
    QStringList header;
    for (int c = 3; c <= 7; ++c)
        header << spd.Spd->text(c, 0);
    EXPECT_EQ(header, kRanks);
    EXPECT_EQ(rowTexts(spd, 1), (QStringList{u"優る"_s, u"10.0"_s, QString(), u"-4.5"_s, u"0.0"_s, u"0.0"_s, u"0.0"_s}));
    EXPECT_EQ(rowTexts(spd, 4), (QStringList{u"やや劣る"_s, u"-5.0"_s, u"0.0"_s, u"0.0"_s, u"0.0"_s, QString(), u"12.3"_s}));
    EXPECT_EQ(spd.Spd->text(2, 5), u"-10.3"_s) << "shown with one decimal";
    for (int r = 1; r <= 5; ++r) {
        EXPECT_TRUE(spd.CellLock(1, r)) << "rank title " << r;
        EXPECT_FALSE(spd.CellLock(2, r));
        EXPECT_TRUE(spd.CellLock(r + 2, r)) << "diagonal " << r;
        EXPECT_TRUE(isGrey(spd, r + 2, r)) << "diagonal " << r;
        // Checks one cell off the diagonal in each row: row 1 has its diagonal in column 3 and is
        // tested in column 4, the others in column 3.
        EXPECT_FALSE(spd.CellLock(r == 1 ? 4 : 3, r));
    }
    EXPECT_EQ(child<QComboBox>(screen, u"CboKeta"_s)->currentText(), u"小数点１桁"_s);
    EXPECT_EQ(child<QComboBox>(screen, u"CboHasu"_s)->currentText(), u"切り上げ"_s);
    EXPECT_EQ(child<QLabel>(screen, u"PanGuide"_s)->text(), u"個別的要因－表A－住宅地域－優良住宅地域"_s);
    EXPECT_EQ(child<TextInput>(screen, u"ImTxt5"_s)->text(), u"街路条件"_s);
    EXPECT_EQ(child<TextInput>(screen, u"ImTxt6"_s)->text(), u"幅員"_s);
    EXPECT_EQ(spd.CellFloatMax(2, 1), u"999.9"_s);
    EXPECT_EQ(spd.CellFloatMin(3, 2), u"-999.9"_s);
    EXPECT_EQ(spd.Spd->text(2, 0), u"格差 (％)"_s);
    ShownUnits::checkGrid(*spd.Spd, "FrmHijun");
    EXPECT_EQ(MainFrame::SBarMsg(), QString());
    showAsScreen(*screen);
    checkCaptions(*screen, u"FrmHijun"_s);
}

TEST_F(FrmHijunTest, StoredDifferenceWithoutAFigureIsBlankAndNamed)
{
    const qint32 code = storageDb->addItem(ItemKey{}, 2, 1);
    for (int r = 1; r <= 5; ++r)
        storageDb->addRank(code, r, kRanks[r - 1], r);
    storageDb->addCell(code, 2, 1, 7);
    storageDb->addCell(code, 3, 1, 8);
    // The record helpers take only numbers, so text that is no number has to be put in by SQL.
    // Rank 2 alone is hit, and its neighbours must still load.
    storageDb->db->execute(u"UPDATE T_MIDASHI SET F_KAKUSA = 'abc' WHERE F_ROW = 2"_s);
    // The value is a number in form but too large for a double. The titles written with it match
    // the cell's place, column rank 3 against row rank 1, and are the names the note is expected
    // to use.
    storageDb->db->execute(u"UPDATE T_KAKUSA SET F_KAKUSA = '1e999', F_COL_TITLE = '普通', F_ROW_TITLE = '優る' WHERE F_COL = 3"_s);

    FrmHijun* screen = openSingle(storage.path(), 2, ItemKey{}, false);
    ClaSpread& spd = screen->Spread();
    // Grid columns 2 to 5 of row 1. The first blank is the diagonal, the second the unreadable
    // 1e999; the 7.0 between them shows that one bad cell does not stop the others from loading.
    EXPECT_EQ(rowTexts(spd, 1).mid(1, 4), (QStringList{u"1.0"_s, QString(), u"7.0"_s, QString()}));
    EXPECT_EQ(spd.Spd->text(2, 2), QString());
    // The unreadable text is quoted with its reason, while the out-of-range number is named by its
    // reason alone. The rank differences come before the matrix cells.
    EXPECT_EQ(child<QLabel>(screen, u"LblSettingNote"_s)->text(),
              UnshownNote({u"やや優るの格差（abc：数値ではありません）"_s, u"普通・優るの格差（範囲外の数値です）"_s}));
}

// No item, neighbourhood or similar region is stored for this test, so the guide text has to come
// from the key handed to the screen. Side 1 shows the number of the neighbourhood, side 2 the text
// symbol of the similar region.
TEST_F(FrmHijunTest, CardFolderGuideNamesTheSideAndSymbol)
{
    struct Case {
        qint32 jr;
        qint32 jyokyo;
        QString ruiji;
        QString guide;
    };
    const Case cases[] = {
        {1, 3, QString(), u"地域要因－表K－商業地域－普通商業地域－近隣地域－符号3"_s},
        {2, 0, u"R1"_s, u"地域要因－表K－商業地域－普通商業地域－類似地域－符号R1"_s},
    };
    for (const Case& c : cases) {
        ItemKey key;
        key.kbn = 2;
        key.jr = c.jr;
        key.jyokyo = c.jyokyo;
        key.ruiji = c.ruiji;
        key.hijun = u"表K"_s;
        key.chiiki = 3;
        key.youto = u"普通商業地域"_s;
        FrmHijun* screen = openSingle(card.path(), 2, key, false);
        EXPECT_EQ(child<QLabel>(screen, u"PanGuide"_s)->text(), c.guide);
        screen->close();
        // Carries out the deletions left pending by the close, so that the old screen does not
        // linger while the next one opens.
        runDeferredDeletes();
    }
}

TEST_F(FrmHijunTest, ItemWithoutAStoredRowStartsFromTheDefaults)
{
    // Mode 2 is the comparison table and mode 1 the standard table. Each gets its own table name,
    // so neither can find anything the other might have left.
    for (qint32 mode : {2, 1}) {
        SCOPED_TRACE(mode);
        ItemKey key;
        key.hijun = u"表%1"_s.arg(mode);
        FrmHijun* screen = openSingle(storage.path(), mode, key, false);
        ClaSpread& spd = screen->Spread();
        EXPECT_EQ(child<QComboBox>(screen, u"CboKeta"_s)->currentText(), u"小数点１桁"_s);
        EXPECT_EQ(child<QComboBox>(screen, u"CboHasu"_s)->currentText(), u"四捨五入"_s);
        for (int r = 1; r <= spd.Spd->maxRows(); ++r) {
            EXPECT_EQ(spd.Spd->text(2, r), QString());
            // The condition groups as (mode 1 or diagonal): a standard table starts blank
            // throughout, a comparison table starts with 0.0 everywhere except on its blank
            // diagonal.
            for (int c = 3; c <= spd.Spd->maxCols(); ++c)
                EXPECT_EQ(spd.Spd->text(c, r), mode == 1 || c == r + 2 ? QString() : u"0.0"_s) << c << "," << r;
        }
        screen->close();
        runDeferredDeletes();
    }
    // openSingle closed the fixture's own connection, so the count needs a new one.
    auto db = reopen(storage.path());
    EXPECT_EQ(countRows(*db, u"T_MAIN"_s), 0) << "an item nobody entered is not written when the screen closes";
}

// A setting that cannot be used falls back to one decimal or to 四捨五入, each on its own: with
// rounding 3 the valid digit code 1 still gives 小数点なし and a limit of 999. When both fail, the note
// has one line for each, digits first.
TEST_F(FrmHijunTest, StoredSettingOutsideTheListsShowsTheDefaultAndIsNamed)
{
    const struct {
        const char* what;
        Variant keta, hasu;
        QString ketaShown, hasuShown, note, ketaMax;
    } cases[] = {
        {"in the lists", 3, 6, u"小数点２桁"_s, u"切り上げ"_s, QString(), u"999.99"_s},
        {"digits 9", 9, 1, u"小数点１桁"_s, u"四捨五入"_s,
         u"小数点設定が読めません（9：範囲外の値です）。小数点１桁で計算しています。"_s, u"999.9"_s},
        {"digits 0", 0, 2, u"小数点１桁"_s, u"切り捨て"_s,
         u"小数点設定が読めません（0：範囲外の値です）。小数点１桁で計算しています。"_s, u"999.9"_s},
        {"digits NULL", Variant::null(), 1, u"小数点１桁"_s, u"四捨五入"_s,
         u"小数点設定が読めません（値がありません）。小数点１桁で計算しています。"_s, u"999.9"_s},
        {"digits 4, of the set but not of the list", 4, 1, u"小数点１桁"_s, u"四捨五入"_s,
         u"小数点設定が読めません（4：選択肢にない値です）。小数点１桁で計算しています。"_s, u"999.9"_s},
        {"rounding abc, digits 1e999", u"1e999"_s, u"abc"_s, u"小数点１桁"_s, u"四捨五入"_s,
         u"小数点設定が読めません（範囲外の数値です）。小数点１桁で計算しています。\n"
         u"丸め計算方法が読めません（abc：数値ではありません）。四捨五入で計算しています。"_s, u"999.9"_s},
        {"rounding 3", 1, 3, u"小数点なし"_s, u"四捨五入"_s,
         u"丸め計算方法が読めません（3：選択肢にない値です）。四捨五入で計算しています。"_s, u"999"_s},
    };
    // The case's description serves as table name, which gives each case an item of its own and
    // lets the second loop find it again by key.
    const auto keyOf = [](const char* what) {
        ItemKey key;
        key.hijun = QString::fromLatin1(what);
        return key;
    };
    // Storing and opening are two loops because the first openSingle closes storageDb, after which
    // no further row could be added through it.
    for (const auto& c : cases) {
        const qint32 code = storageDb->addItem(keyOf(c.what), 2, 1);
        // addItem accepts integers only; bound parameters can also store NULL and text such as abc
        // in the two columns.
        storageDb->db->execute(u"UPDATE T_MAIN SET F_KETA = ?, F_HASU = ? WHERE F_CODE = ?"_s, {c.keta, c.hasu, code});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ItemKey key = keyOf(c.what);
        FrmHijun* screen = openSingle(storage.path(), 2, key, false);
        EXPECT_EQ(child<QComboBox>(screen, u"CboKeta"_s)->currentText(), c.ketaShown);
        EXPECT_EQ(child<QComboBox>(screen, u"CboHasu"_s)->currentText(), c.hasuShown);
        const QLabel* note = child<QLabel>(screen, u"LblSettingNote"_s);
        EXPECT_EQ(note->text(), c.note);
        // isVisibleTo asks whether the label would be seen once the screen is, so the result does
        // not depend on the screen itself being on display.
        EXPECT_EQ(note->isVisibleTo(screen), !c.note.isEmpty());
        // The setting a note line complains about must be findable among the words the screen
        // shows, or the user could not tell which control is meant.
        for (const QString& line : note->text().split(u'\n', Qt::SkipEmptyParts))
            EXPECT_EQ(unshownPart(settingNamed(line), shownWords(*screen, note)), QString()) << line.toStdString();
        EXPECT_EQ(screen->Spread().CellFloatMax(2, 1), c.ketaMax) << "the grid computes at the digits shown";
        screen->close();
        runDeferredDeletes();
    }
}

TEST_F(FrmHijunTest, DigitSettingFormatsTheDifferenceColumns)
{
    storageDb->addItem(ItemKey{}, 0, 0); // a stored setting of 0 counts as 2
    FrmHijun* screen = openSingle(storage.path(), 2, ItemKey{}, false);
    ClaSpread& spd = screen->Spread();
    EXPECT_EQ(child<QComboBox>(screen, u"CboKeta"_s)->currentText(), u"小数点１桁"_s);
    EXPECT_EQ(spd.CellFloatPlaces(2, 1), 1);
    spd.CellValue(2, 1, u"12.9"_s);

    struct Case {
        QString keta;
        int places;
        QString max, min;
        QString shown; // 12.9 in column 2
    };
    // One decimal is the starting state, so it comes last and each choice is a real change. Going
    // from 13 to 12.90 also proves that the format without decimals did not round the value held
    // in the cell.
    const Case cases[] = {
        {u"小数点なし"_s, 0, u"999"_s, u"-999"_s, u"13"_s},
        {u"小数点２桁"_s, 2, u"999.99"_s, u"-999.99"_s, u"12.90"_s},
        {u"小数点１桁"_s, 1, u"999.9"_s, u"-999.9"_s, u"12.9"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keta.toStdString());
        choose(screen, u"CboKeta"_s, c.keta);
        // Samples the difference column and the first and last matrix columns, in rows where none
        // of them is the diagonal (row + 2).
        for (const auto& [col, row] : {std::pair{2, 5}, std::pair{3, 2}, std::pair{7, 4}}) {
            EXPECT_EQ(spd.CellType(col, row), 2) << "a float cell";
            EXPECT_EQ(spd.CellFloatPlaces(col, row), c.places);
            EXPECT_EQ(spd.CellFloatMax(col, row), c.max);
            EXPECT_EQ(spd.CellFloatMin(col, row), c.min);
            EXPECT_FALSE(spd.CellLock(col, row));
        }
        EXPECT_TRUE(spd.CellLock(4, 2)) << "the diagonal stays locked";
        EXPECT_EQ(spd.Spd->text(2, 1), c.shown) << "the value stays, only its format changes";
    }
}

TEST_F(FrmHijunTest, StandardItemLaysOutItsConditionColumns)
{
    const qint32 code = storageDb->addItem(ItemKey{});
    // Condition column n is shown in grid column n + 2: this 6 appears in column 3, and the 12.25
    // below in column 6 as 12.3.
    storageDb->addValue(code, 1, 2, u"6"_s);
    storageDb->addValue(code, 4, 2, u"12.25"_s);
    storageDb->addValue(code, 3, 1, u"9"_s); // rank 1 has no third column: not shown
    FrmHijun* screen = openSingle(storage.path(), 1, ItemKey{}, false);
    ClaSpread& spd = screen->Spread();
    ASSERT_EQ(spd.Spd->maxCols(), 6);
    QStringList header;
    for (int c = 3; c <= 6; ++c)
        header << spd.Spd->text(c, 0);
    EXPECT_EQ(header, (QStringList{u"m以上"_s, u"m未満"_s, u"m以上"_s, u"m未満"_s}));
    // A standard table has no rank differences, so their column is hidden rather than removed. The
    // numbering stays the same as in a comparison table, and the hidden column still counts among
    // the two frozen ones.
    EXPECT_TRUE(spd.CellHidden(2, -4));
    EXPECT_EQ(spd.Spd->frozenCols(), 2);
    EXPECT_EQ(spd.CellFloatPlaces(3, 2), 1);
    EXPECT_EQ(spd.CellFloatMax(3, 2), u"9999.9"_s);
    EXPECT_EQ(spd.CellFloatMin(3, 2), u"-9999.9"_s);
    EXPECT_EQ(rowTexts(spd, 2), (QStringList{u"やや優る"_s, QString(), u"6.0"_s, QString(), QString(), u"12.3"_s}));
    EXPECT_EQ(spd.Spd->text(5, 1), QString());
    // Disabled cells of 幅員: ranks 1 and 5 in its third and fourth columns.
    for (const auto& [c, r] : {std::pair{5, 1}, std::pair{6, 1}, std::pair{5, 5}, std::pair{6, 5}}) {
        EXPECT_TRUE(spd.CellLock(c, r)) << c << "," << r;
        EXPECT_TRUE(isGrey(spd, c, r)) << c << "," << r;
    }
    EXPECT_FALSE(spd.CellLock(5, 2));

    // A change of the digit setting means nothing to a standard table.
    choose(screen, u"CboKeta"_s, u"小数点なし"_s);
    EXPECT_EQ(spd.CellFloatPlaces(3, 2), 1);
    EXPECT_EQ(spd.Spd->text(3, 2), u"6.0"_s);
    screen->close();
    runDeferredDeletes();

    // Text and list columns.
    struct Case {
        QString komoku;
        int kind; // cell-type code
        int width;
        int length;
        QString entries;
    };
    // Neither item is stored; the layout follows from the item name in the key. The list text
    // begins with a tab, which puts an empty entry ahead of the five pavings.
    const Case cases[] = {
        {u"系統及び連続性"_s, 1, 90, 90, QString()},
        {u"舗装"_s, 8, 23, 0, u"\t完全舗装\tアスファルト舗装\t簡易舗装\tコンクリート舗装\t未舗装"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.komoku.toStdString());
        ItemKey key;
        key.komoku = c.komoku;
        screen = openSingle(storage.path(), 1, key, false);
        ClaSpread& grid = screen->Spread();
        ASSERT_EQ(grid.Spd->maxCols(), 3);
        EXPECT_EQ(grid.Spd->text(3, 0), u"文言"_s);
        EXPECT_EQ(grid.CellType(3, 1), c.kind);
        EXPECT_EQ(grid.ColWidth(3), c.width);
        // A length of 0 marks the list case, for which the entries are compared instead of a text
        // length.
        if (c.length)
            EXPECT_EQ(grid.CellLength(3, 4), c.length);
        else
            EXPECT_EQ(grid.CellCboData(3, 4), c.entries);
        screen->close();
        runDeferredDeletes();
    }
}

// A cell is ((100 + column rank's difference) / (100 + row rank's difference) - 1) x 100, then
// rounded. With 10 and -10, cell33 is 110 / 90, or 22.22…, and cell51 is 90 / 110, or -18.18….
// 切り上げ moves away from zero (22.23, -18.19) and 切り捨て towards it (-18.1).
TEST_F(FrmHijunTest, RecalculationFillsTheMatrixFromTheRankDifferences)
{
    struct Case {
        QString keta, hasu;
        QList<double> differences;
        QString cell33, cell51; // (column rank 1, row rank 3) and (column rank 3, row rank 1)
    };
    // The order counts: the case with 10.09 relies on the two-decimal setting left by the case
    // before it.
    const Case cases[] = {
        {u"小数点なし"_s, u"四捨五入"_s, {10, 0, -10, 0, 0}, u"22"_s, u"-18"_s},
        {u"小数点１桁"_s, u"切り捨て"_s, {10, 0, -10, 0, 0}, u"22.2"_s, u"-18.1"_s},
        {u"小数点２桁"_s, u"切り上げ"_s, {10, 0, -10, 0, 0}, u"22.23"_s, u"-18.19"_s},
        // typed at two decimals, the differences are truncated to the digit setting first: 10.09
        // counts as 10 (not truncated it would give 22.4)
        {u"小数点１桁"_s, u"四捨五入"_s, {10.09, 0, -10.09, 0, 0}, u"22.2"_s, u"-18.2"_s},
        {u"小数点１桁"_s, u"四捨五入"_s, {0, 0, 0, 0, 0}, u"0.0"_s, u"0.0"_s},
    };
    FrmHijun* screen = openSingle(storage.path(), 2, ItemKey{}, false);
    ClaSpread& spd = screen->Spread();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.keta + c.hasu).toStdString() + " " + std::to_string(c.differences[0]));
        // Fills the cells off the diagonal with a value no case produces, so a cell the
        // recalculation skips cannot pass with the result of an earlier case.
        for (int col = 3; col <= 7; ++col)
            for (int r = 1; r <= 5; ++r)
                if (col != r + 2)
                    spd.CellValue(col, r, u"55"_s);
        recalc(screen, c.differences, c.keta, c.hasu);
        EXPECT_EQ(spd.Spd->text(3, 3), c.cell33);
        EXPECT_EQ(spd.Spd->text(5, 1), c.cell51);
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(spd.Spd->text(r + 2, r), QString()) << "diagonal " << r;
            for (int col = 3; col <= 7; ++col)
                EXPECT_NE(spd.Spd->text(col, r), u"55"_s) << "every off-diagonal cell is computed";
        }
    }
    // Ranks 2 and 4 equal: their cells are 0.
    EXPECT_EQ(spd.Spd->text(4, 4), u"0.0"_s);

    // A rank 100 points down gives no ratio: the cells that would divide by it keep their values.
    recalc(screen, {10, 0, -10, 0, 0}, u"小数点なし"_s, u"四捨五入"_s);
    // The call before this one gives the cell a known value, 110 / 100 - 1 = 10 %. Now rank 5
    // stands at 100 - 100 = 0: as the row rank it would be the divisor, so its row is left alone,
    // while as the column rank it is a valid numerator.
    recalc(screen, {10, 0, -10, 0, -100}, u"小数点なし"_s, u"四捨五入"_s);
    EXPECT_EQ(spd.Spd->text(3, 5), u"10"_s) << "column rank 1 against rank 5 kept from before";
    EXPECT_EQ(spd.Spd->text(7, 1), u"-100"_s) << "rank 5 against rank 1: (0 / 110 - 1) x 100";
}
