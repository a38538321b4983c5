/*
 * Drives the ClaSpread wrapper on a real SpreadGrid and checks what it did through the wrapper,
 * the grid and the grid's model, so a value stored one way and read another shows up. Most tests
 * start from Bound, which sizes a grid and binds the wrapper to it; the cell types follow, and
 * then the writes, because a cell's type decides how a written value is stored and read back. The
 * bulk paths, RowValues and lines kept with keepItems, are tested by comparison: the same values
 * are written another way into a neighbouring row and both rows must read alike. Refused calls go
 * through expectRaises, which checks the VB error number.
 */
#include "foundation/EscapeMarkers.h"
#include "platform/Cp932.h"
#include "platform/Val.h"
#include "platform/VbError.h"
#include "screens/ClaSpread.h"

#include "Printers.h"
#include "TempDir.h"

#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A wrapper bound to a grid of cols x rows edit cells.
struct Bound {
    // Declared before the wrapper, so it is destroyed after it: the wrapper holds a pointer to
    // this grid and must not outlive it.
    SpreadGrid grid;
    ClaSpread spd;
    Bound(int cols, int rows)
    {
        grid.setMaxCols(cols);
        grid.setMaxRows(rows);
        // Binding has to come before any cell call through the wrapper; an unbound one raises
        // error 91.
        spd.StartObject(&grid);
    }
    // Columns first to first + 7: check box, button, float, number, date, time, combo, label.
    void layEveryType(int first)
    {
        // Row -1 stands for every row, so each call formats a whole column. Rows added to the grid
        // later take the format too, which lets a test lay the types first and set the row count
        // afterwards.
        spd.SetupCellTypeCheck(first, -1, true, QString());
        spd.SetupCellTypeButton(first + 1, -1, true, u"参照"_s);
        spd.SetupCellTypeFloat(first + 2, -1, 1, u"9999999999.99"_s, u"-9999999999.99"_s, 2, false, true, NumberUnit::Count);
        // Number, date and time are set on the grid directly, which leaves their style fields,
        // such as decimals and date format, for the tests to set.
        grid.setCellKind(SpreadBlock(first + 3, -1), SpreadCellKind::Number);
        grid.setCellKind(SpreadBlock(first + 4, -1), SpreadCellKind::Date);
        grid.setCellKind(SpreadBlock(first + 5, -1), SpreadCellKind::Time);
        spd.SetupCellTypeComboBox(first + 6, -1, false);
        spd.CellCboData(first + 6, -1, u"宅地\t田\t畑"_s);
        spd.SetupCellTypeLabel(first + 7, -1, u"計"_s, false, 2, 2, false);
    }
    // Runs from row 1 to the current last row, so comparing the list checks the number of rows as
    // well as their texts; the header row 0 is left out.
    QStringList column(int col) const
    {
        QStringList texts;
        for (int r = 1; r <= grid.maxRows(); ++r)
            texts << grid.text(col, r);
        return texts;
    }
};

// Only a VbError is caught. ADD_FAILURE records the failure without throwing, so the test goes on,
// while an exception of another type leaves this function and fails the test.
void expectRaises(const std::function<void()>& f, int number, const char* what)
{
    try {
        f();
        ADD_FAILURE() << what << " did not raise";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), number) << what;
    }
}

} // namespace

TEST(ClaSpread, SpecialAddressesNameTheActiveTheLastAndEveryCell)
{
    // Unequal sizes and an active cell away from the corner keep the addresses apart: on 3 x 4
    // cells, -3 gives column 3 or row 4, and -2 gives column 2 or row 3.
    Bound b(3, 4);
    b.grid.setActiveCell(2, 3);
    b.spd.CellValue(-3, -3, u"last"_s);
    b.spd.CellValue(-2, -2, u"active"_s);
    EXPECT_EQ(b.grid.text(3, 4), u"last"_s);
    EXPECT_EQ(b.grid.text(2, 3), u"active"_s);
    // The two codes mix, here as column 2, row 4. That cell was never written and reads as an
    // empty string, not as Null.
    EXPECT_EQ(b.spd.CellValue(-2, -3), Variant(QString()));

    b.spd.CellLock(-1, -1, true);
    EXPECT_TRUE(b.grid.cellStyle(1, 1).locked && b.grid.cellStyle(3, 4).locked);
    // Overrides part of the lock just set on all cells: (3, 2) reads unlocked while (2, 2) keeps
    // its lock.
    b.spd.CellLock(-3, -1, false); // the whole last column
    EXPECT_FALSE(b.spd.CellLock(3, 2));
    EXPECT_TRUE(b.spd.CellLock(2, 2));
    // Colours are in Windows order with red in the lowest byte, so 0x0000FF is red, not blue.
    b.spd.CellBackColor(-1, -2, 0x0000FF); // the whole active row, Windows red
    EXPECT_EQ(b.grid.cellStyle(1, 3).backColor, QColor(Qt::red));
    EXPECT_EQ(b.spd.CellBackColor(3, 3), 0x0000FF);

    // Members that do not translate take the value to the grid, which refuses it.
    b.spd.SetupCellTypeEdit(-3, 1, 0, 10, 6, 1);
    EXPECT_EQ(b.grid.cellStyle(3, 1).maxLength, 10);
    expectRaises([&] { b.spd.CellLength(-2, 1); }, VbError::SubscriptOutOfRange, "CellLength with -2");
    expectRaises([&] { b.spd.SetupCellTypeEdit(-2, 1, 0, 10, 6, 1); }, VbError::SubscriptOutOfRange, "setup with -2");
    // The row may be -2 here although the column may not: CellType translates only its row. The 1
    // is the type of an edit cell.
    EXPECT_EQ(b.spd.CellType(1, -2), 1);
    expectRaises([&] { b.spd.CellType(-2, 1); }, VbError::SubscriptOutOfRange, "CellType with column -2");
    expectRaises([&] { b.spd.CellValue(4, 1); }, VbError::SubscriptOutOfRange, "a column past the last");
}

TEST(ClaSpread, InsertAndDeleteRowsAndColumns)
{
    Bound b(2, 5);
    for (int r = 1; r <= 5; ++r)
        b.spd.CellValue(1, r, QString::number(r));
    // The second argument tells whether the row count follows. With 1 at -3 the new row goes after
    // the last one, so five rows become six with the blank at the end.
    b.spd.InsertRow(-3, 1);
    EXPECT_EQ(b.column(1), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, QString()}));
    // At an ordinary row the blank goes in before it: the old row 2 becomes row 3 and the count
    // rises to 7.
    b.spd.InsertRow(2, 1);
    EXPECT_EQ(b.column(1), (QStringList{u"1"_s, QString(), u"2"_s, u"3"_s, u"4"_s, u"5"_s, QString()}));
    // Undoes both inserts. The -3 is resolved at the time of the call, so after row 2 has gone it
    // means row 6, the blank appended first.
    b.spd.DeleteRow(2, 1);
    b.spd.DeleteRow(-3, 1);
    EXPECT_EQ(b.column(1), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    b.spd.InsertRow(1, 0); // the count stays: the last row is pushed off
    EXPECT_EQ(b.column(1), (QStringList{QString(), u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    b.spd.DeleteRow(1, 0); // the count stays: an empty row enters at the end
    EXPECT_EQ(b.column(1), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, QString()}));

    // The old column 1 moves to column 2 with its text, and deleting the new column brings it
    // back.
    b.spd.InsertCol(1, 1);
    EXPECT_EQ(b.grid.maxCols(), 3);
    EXPECT_EQ(b.grid.text(2, 1), u"1"_s);
    b.spd.DeleteCol(1, 1);
    EXPECT_EQ(b.grid.text(1, 1), u"1"_s);

    Bound empty(0, 0);
    empty.spd.DeleteRow(1, 1); // nothing on a grid without rows
    empty.spd.DeleteCol(1, 1);
    // Called without arguments on an empty grid, the inserts add the first row and the first
    // column instead of raising.
    empty.spd.InsertRow();
    empty.spd.InsertCol();
    EXPECT_EQ(empty.grid.maxRows(), 1);
    EXPECT_EQ(empty.grid.maxCols(), 1);
    expectRaises([&] { b.spd.InsertRow(7, 0); }, VbError::SubscriptOutOfRange, "insert past the last row");
}

TEST(ClaSpread, ValuesAreReadAndWrittenByCellType)
{
    Bound b(8, 2);
    b.layEveryType(1);

    // A check box reads back as the text 1 or 0, whether it was written as a Boolean or as a text.
    b.spd.CellValue(1, 1, true);
    b.spd.CellValue(1, 2, u"0"_s);
    EXPECT_EQ(b.spd.CellValue(1, 1), Variant(u"1"_s));
    EXPECT_EQ(b.spd.CellValue(1, 2), Variant(u"0"_s));
    b.spd.CellValue(2, 1, u"開く"_s);
    EXPECT_EQ(b.spd.CellValue(2, 1), Variant(u"開く"_s));
    // Row 2 was never written, so the caption given at set-up is what it reads; the label in
    // column 8 does the same below.
    EXPECT_EQ(b.spd.CellValue(2, 2), Variant(u"参照"_s));
    // A float cell reads as text filled to its decimals, a number cell as a Double: 1234567.5
    // gives the text 1234567.50, while the text 12,345.5 gives the number 12345.5.
    b.spd.CellValue(3, 1, 1234567.5);
    EXPECT_EQ(b.spd.CellValue(3, 1), Variant(u"1234567.50"_s));
    b.spd.CellValue(4, 1, u"12,345.5"_s);
    EXPECT_EQ(b.spd.CellValue(4, 1), Variant(12345.5));
    EXPECT_EQ(b.spd.CellValue(4, 2), Variant(0.0)) << "an empty number cell reads as 0";
    b.spd.CellValue(7, 1, u"田"_s);
    EXPECT_EQ(b.spd.CellValue(7, 1), Variant(u"田"_s));
    EXPECT_EQ(b.spd.CellValue(8, 2), Variant(u"計"_s));
    EXPECT_EQ(b.spd.CellType(8, 1), 5);
    expectRaises([&] { b.spd.CellValue(3, 1, Variant::null()); }, VbError::InvalidUseOfNull, "Null into a cell");

    // Dates gain their separators by century switch and format code; times by HHMM.
    struct DateCase {
        bool century;
        int format;
        QString written, stored;
    };
    // With the century, format 3 splits eight digits 4-2-2 and format 4 splits six digits 4-2;
    // without it the year takes two digits, so 240131 becomes 24/01/31. Format 5 holds month and
    // day only. Text that already has separators, and format 7, are stored unchanged.
    const DateCase dates[] = {
        {true, 3, u"20240131"_s, u"2024/01/31"_s}, {true, 4, u"202401"_s, u"2024/01"_s},
        {true, 5, u"0131"_s, u"01/31"_s},          {false, 3, u"240131"_s, u"24/01/31"_s},
        {false, 4, u"2401"_s, u"24/01"_s},         {true, 3, u"2024/1/31"_s, u"2024/1/31"_s},
        {true, 7, u"20240131"_s, u"20240131"_s},   {true, 3, QString(), QString()},
    };
    for (const DateCase& d : dates) {
        b.grid.changeStyle(SpreadBlock(5, 1), [&](SpreadCellStyle& s) {
            s.century = d.century;
            s.dateFormat = d.format;
        });
        b.spd.CellValue(5, 1, u"x"_s); // something to overwrite
        b.spd.CellValue(5, 1, d.written);
        EXPECT_EQ(b.grid.text(5, 1), d.stored) << d.written.toStdString() << " format " << d.format;
    }
    // The century switch is still on from the last case, so the cell stores 2024/01/31; CellValue
    // takes the separators out again, unlike the grid's text.
    b.grid.changeStyle(SpreadBlock(5, 1), [](SpreadCellStyle& s) { s.dateFormat = 3; });
    b.spd.CellValue(5, 1, u"20240131"_s);
    EXPECT_EQ(b.spd.CellValue(5, 1), Variant(u"20240131"_s)) << "a date reads as its value";
    b.spd.CellValue(6, 1, u"0930"_s);
    EXPECT_EQ(b.grid.text(6, 1), u"09:30"_s);
    // Only bare digits gain a colon. A time that already has one is kept as typed, without a
    // leading zero.
    b.spd.CellValue(6, 2, u"9:30"_s);
    EXPECT_EQ(b.grid.text(6, 2), u"9:30"_s);
}

// A row written at once holds in every cell what the cell written alone holds, whatever its type,
// over cells written before (row 1) and in cells never written (a row of their own each).
TEST(ClaSpread, ARowWrittenAtOnceHoldsWhatEachCellWrittenAloneHolds)
{
    Bound b(10, 0); // the rows come after the formats, as a grid filled from a file has them
    b.layEveryType(2);
    b.grid.changeStyle(SpreadBlock(6, -1), [](SpreadCellStyle& s) { s.dateFormat = 3; });
    // A limit of 4 characters, which abcdef and 123456 in the data below exceed, so the row write
    // must treat overlong values as the single write does.
    b.spd.SetupCellTypeEdit(10, -1, 0, 4, 6, 1);
    // Row 1 is overwritten in each round, row 2 is the cell-by-cell reference, and rows 3 to 8
    // give each of the six rounds (three value rows, two starting columns) a fresh row.
    b.grid.setMaxRows(8);

    // The values of columns 1 to 10, written from column 1 and, without the first, from column 2.
    const auto t = [](const char16_t* text) { return SpreadWritten(QStringView(text)); };
    const QList<QList<SpreadWritten>> rows = {
        {t(u"宅地"), t(u"True"), t(u"開く"), 1234567.5, t(u"12,345.5"), t(u"20240131"), t(u"0930"), t(u"田"), t(u"小計"), t(u"abcdef")},
        {12.5, t(u"0"), 3.0, t(u"1,234.567"), 42.0, t(u"2024/1/31"), t(u"9:30"), 7.0, 0.125, 123456.0},
        {t(u""), t(u"False"), t(u""), t(u"x"), t(u""), t(u""), t(u""), t(u""), t(u""), t(u"")},
    };
    int unwritten = 3;
    for (const QList<SpreadWritten>& values : rows) {
        for (const int first : {1, 2}) {
            SCOPED_TRACE(first);
            const QList<SpreadWritten> row = values.mid(first - 1);
            if (first == 2)
                b.spd.CellValue(1, unwritten, u"True"_s); // a cell before the row's written
            for (const int r : {1, unwritten})
                b.spd.RowValues(first, r, row);
            // The reference row: item i goes to column first + i through CellValue, numbers as
            // numbers and texts as copied strings, so both paths get the same kind of value.
            for (qsizetype i = 0; i < row.size(); ++i) {
                const double* number = std::get_if<double>(&row[i]);
                b.spd.CellValue(first + int(i), 2, number ? Variant(*number) : Variant(std::get<QStringView>(row[i]).toString()));
            }
            // Value, stored text and displayed text are compared separately, since cells may agree
            // in one and differ in another.
            for (const int r : {1, unwritten}) {
                for (int c = first; c <= 10; ++c) {
                    SCOPED_TRACE(testing::Message() << c << ',' << r);
                    EXPECT_EQ(b.spd.CellValue(c, r), b.spd.CellValue(c, 2));
                    EXPECT_EQ(b.grid.text(c, r), b.grid.text(c, 2));
                    EXPECT_EQ(b.grid.model()->displayText(c, r), b.grid.model()->displayText(c, 2));
                }
            }
            ++unwritten;
        }
    }
}

TEST(ClaSpread, RowsKeepLinesWhereEveryCellTakesItsValueAsWritten)
{
    Bound b(10, 0);
    b.layEveryType(2); // check box, button, float, number, date, time, combo, label; edit cells around
    b.grid.setMaxRows(4);
    // Check box, button, date and time cells convert what is written, so a column of those types
    // gives no reading and its line can't be kept raw. The other types, edit cells included, give
    // one.
    const bool asWritten[] = {true, false, false, true, true, false, false, true, true, true};
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(b.spd.ItemReading(c, {false}, &ValDecimal, &EscapeMarkers::DecodeItems) != nullptr, asWritten[c - 1]) << c;
    EXPECT_EQ(b.spd.ItemReading(10, {false, false}, &ValDecimal, &EscapeMarkers::DecodeItems), nullptr); // past the last column

    // Kept in rows 1 and 3, written in rows 2 and 4: a float item read as a number, the rest as texts.
    const QByteArray line("1234.565m\0" "1,234.5\0", 18); // a number by VB's Val, not as typed
    // The flags go by item: true reads the item through ValDecimal, false as text. The line has 18
    // bytes, and the offsets 0, 10 and 18 mark each item's start and then the end, terminators
    // counted.
    const auto reading = b.spd.ItemReading(4, {true, false}, &ValDecimal, &EscapeMarkers::DecodeItems);
    ASSERT_TRUE(reading);
    ASSERT_TRUE(b.grid.model()->keepItems(4, 1, line, std::vector<qint32>{0, 10, 18}, reading));
    b.spd.RowValues(4, 2, {SpreadWritten(ValDecimal(u"1234.565m")), SpreadWritten(u"1,234.5")});
    const QByteArray texts = Cp932::encode(u"宅地\0" "計\0" "abc\0"_s);
    // Offsets count encoded bytes, not characters: in code page 932 the kanji take two each, so
    // the items with their terminators take 5, 3 and 4 bytes, giving 0, 5, 8 and 12.
    ASSERT_TRUE(b.grid.model()->keepItems(8, 3, texts, std::vector<qint32>{0, 5, 8, 12}, b.spd.ItemReading(8, {false, false, false}, &ValDecimal, &EscapeMarkers::DecodeItems)));
    b.spd.RowValues(8, 4, {SpreadWritten(u"宅地"), SpreadWritten(u"計"), SpreadWritten(u"abc")});
    // Columns 4 and 5 are compared between rows 1 and 2, columns 8 to 10 between rows 3 and 4; the
    // kept row comes first in each pair.
    for (const int c : {4, 5, 8, 9, 10}) {
        const int r = c < 8 ? 1 : 3;
        SCOPED_TRACE(c);
        EXPECT_EQ(b.grid.model()->stored(c, r), b.grid.model()->stored(c, r + 1));
        EXPECT_EQ(b.spd.CellValue(c, r), b.spd.CellValue(c, r + 1));
        EXPECT_EQ(b.grid.model()->displayText(c, r), b.grid.model()->displayText(c, r + 1));
    }
    // Val stops at the m, and 1234.565 is then rounded to the cell's two decimals.
    EXPECT_EQ(b.spd.CellValue(4, 1).toDouble(), 1234.57);
    // A row that holds a cell where the items would go keeps none.
    EXPECT_FALSE(b.grid.model()->keepItems(4, 2, line, std::vector<qint32>{0, 10, 18}, reading));
}

// A number item of a kept line reads, as text, as the same number written does, in a cell of 0
// and of 2 decimals: an item already in the cell's plain decimals as it stands, one short of
// places filled, any other read as its number.
TEST(ClaSpread, KeptNumberItemsReadAsTheNumberWritten)
{
    const QString cases[] = {
        u"12"_s, u"-12.50"_s, u"0"_s, u"0.00"_s, u"-0"_s, u"-0.00"_s, u"007"_s, u"12.5"_s, u"0.10"_s,
        u"123456789012345"_s, u"1234567890123.45"_s,
        u"12345678901234.56"_s, // 16 digits
        u"999999999999999.99"_s, u".5"_s, u"5."_s, u"+5"_s, u"1e3"_s, u"12abc"_s, u"１２"_s, QString(),
    };
    // Two rows for each case: the odd one keeps the item as a line, the even one is written with
    // its number.
    Bound b(2, 2 * int(std::size(cases)));
    // The decimals come from the column: 0 in column 1 and 2 in column 2.
    for (int c = 1; c <= 2; ++c)
        b.spd.SetupCellTypeFloat(c, -1, 1, u"9999999999999999"_s, u"-9999999999999999"_s, std::int16_t(2 * (c - 1)),
                                 false, false, NumberUnit::Count);
    const auto reading = b.spd.ItemReading(1, {true, true}, &ValDecimal, &EscapeMarkers::DecodeItems);
    ASSERT_TRUE(reading);
    int row = 0;
    for (const QString& item : cases) {
        SCOPED_TRACE(item.toStdString());
        const QByteArray bytes = Cp932::encode(item);
        // The same item twice, once for each column. For 12 that is six bytes with offsets 0, 3
        // and 6; the empty item still has its terminator, giving 0, 1 and 2.
        const QByteArray line = bytes + '\0' + bytes + '\0';
        const qint32 next = qint32(bytes.size() + 1);
        ASSERT_TRUE(b.grid.model()->keepItems(1, ++row, line, std::vector<qint32>{0, next, 2 * next}, reading));
        b.spd.RowValues(1, ++row, {SpreadWritten(ValDecimal(item)), SpreadWritten(ValDecimal(item))});
        // Reads the kept row through RowReader as a third path, which must agree with CellValue on
        // the written row.
        ClaSpread::RowReader kept(b.spd, row - 1);
        for (int col = 1; col <= 2; ++col) {
            EXPECT_EQ(b.grid.text(col, row - 1), b.grid.text(col, row)) << "column " << col;
            EXPECT_EQ(b.spd.CellValue(col, row - 1), b.spd.CellValue(col, row)) << "column " << col;
            // Held in a variable because get_if needs the address of an object that lasts. A text
            // and a number become different Variants, so the comparison checks the type too.
            const SpreadWritten read = kept.Value(col);
            const QStringView* text = std::get_if<QStringView>(&read);
            EXPECT_EQ(text ? Variant(text->toString()) : Variant(std::get<double>(read)), b.spd.CellValue(col, row)) << "column " << col;
        }
    }
}

TEST(ClaSpread, NumberCellsKeepTheNumberWritten)
{
    Bound b(2, 1);
    b.grid.setCellKind(SpreadBlock(1, -1), SpreadCellKind::Number);
    b.spd.SetupCellTypeFloat(2, -1, 1, u"9999999999.99"_s, u"-9999999999.99"_s, 2, false, true, NumberUnit::Count);
    struct Case {
        Variant written;
        double value;   // as the number cell reads it
        QString text;   // as the float cell reads it
        QString shown;  // as the float cell shows it
    };
    // The first value is beyond the float cell's maximum of 9999999999.99 and is still stored
    // whole: the limit does not clamp a program's write. Rounding -0.001 to two decimals gives
    // 0.00 without a minus sign.
    const Case cases[] = {
        {12345678901234.56, 12345678901234.56, u"12345678901234.56"_s, u"12,345,678,901,234.56"_s},
        {0.125, 0.13, u"0.13"_s, u"0.13"_s},
        {-0.001, 0.0, u"0.00"_s, u"0.00"_s},
        {-1234.5, -1234.5, u"-1234.50"_s, u"-1,234.50"_s},
        {std::int32_t(42), 42.0, u"42.00"_s, u"42.00"_s},
        {u"1,234.567"_s, 1234.57, u"1234.57"_s, u"1,234.57"_s},
    };
    b.grid.changeStyle(SpreadBlock(1, -1), [](SpreadCellStyle& s) { s.decimals = 2; });
    for (const Case& c : cases) {
        b.spd.CellValue(1, 1, c.written);
        b.spd.CellValue(2, 1, c.written);
        const std::string what = c.written.toString().toStdString();
        EXPECT_EQ(b.spd.CellValue(1, 1), Variant(c.value)) << what;
        EXPECT_EQ(b.spd.CellValue(2, 1), Variant(c.text)) << what;
        // Separators belong to the display only: the cell shows -1,234.50 where CellValue gives
        // -1234.50.
        EXPECT_EQ(b.grid.model()->data(b.grid.model()->cellIndex(2, 1), Qt::DisplayRole).toString(), c.shown) << what;
    }
}

TEST(ClaSpread, ProgramWritesRaiseNoChange)
{
    Bound b(2, 2);
    b.spd.SetupCellTypeCheck(2, -1);
    // Connected after the set-up, so the count covers just the two values and the colour written
    // below.
    QSignalSpy changed(&b.grid, &SpreadGrid::changed);
    b.spd.CellValue(1, 1, u"a"_s);
    b.spd.CellValue(2, 1, 1);
    b.spd.CellBackColor(1, 1, 0x00FFFF);
    EXPECT_EQ(changed.count(), 0);
}

TEST(ClaSpread, ButtonColoursGoToTheButtonFace)
{
    Bound b(2, 1);
    b.spd.SetupCellTypeButton(1, 1, true, u"複写"_s);
    // The lowest byte is red, so 0x00C0FF is red FF, green C0, blue 00. On a button it goes to
    // both the background and the face, while the text colour goes to the button text alone and
    // leaves foreColor unset.
    b.spd.CellBackColor(1, 1, 0x00C0FF);
    b.spd.CellForeColor(1, 1, 0xFF0000);
    const SpreadCellStyle& s = b.grid.cellStyle(1, 1);
    EXPECT_EQ(s.backColor, QColor(0xFF, 0xC0, 0x00));
    EXPECT_EQ(s.buttonFace, QColor(0xFF, 0xC0, 0x00));
    EXPECT_EQ(s.buttonText, QColor(0, 0, 0xFF));
    EXPECT_FALSE(s.foreColor.isValid());
    EXPECT_EQ(b.spd.CellBackColor(1, 1), 0x00C0FF);
    // Makes background and face differ, to show which of the two is read back.
    b.grid.changeStyle(SpreadBlock(1, 1), [](SpreadCellStyle& st) { st.backColor = Qt::white; });
    EXPECT_EQ(b.spd.CellBackColor(1, 1), 0x00C0FF) << "a button reads its face colour";
}

TEST(ClaSpread, ComboEntriesAreChosenByTextAndIndex)
{
    Bound b(1, 1);
    b.spd.SetupCellTypeComboBox(1, 1, false);
    // Tabs separate the entries and a single blank counts as one, so the indexes are 0 for the
    // blank, 1 and 2.
    b.spd.CellCboData(1, 1, u" \t住宅\t商業"_s);
    EXPECT_EQ(b.spd.CellCboData(1, 1), u" \t住宅\t商業"_s);
    b.spd.CellCboSelValue(1, 1, -2, u"商業"_s);
    EXPECT_EQ(b.spd.CellCboSelIndex(1, 1), 2);
    // The index goes in and out: -2 asks for the chosen entry and comes back as its position, 2,
    // while an index such as 1 asks for that entry's text.
    std::int32_t index = -2;
    EXPECT_EQ(b.spd.CellCboSelValue(1, 1, index), u"商業"_s);
    EXPECT_EQ(index, 2);
    index = 1;
    EXPECT_EQ(b.spd.CellCboSelValue(1, 1, index), u"住宅"_s);
    // The text decides, not the 0 passed with it: an unknown text clears the choice to -1 and does
    // not fall back to entry 0.
    b.spd.CellCboSelValue(1, 1, 0, u"工業"_s); // no such entry
    EXPECT_EQ(b.spd.CellCboSelIndex(1, 1), -1);
    EXPECT_EQ(b.spd.CellCboSelValue(1, 1), QString());
    b.spd.CellCboSelIndex(1, 1, 0);
    EXPECT_EQ(b.spd.CellValue(1, 1), Variant(u" "_s));
    b.spd.CellCboSelValue(1, 1, 0, u"住宅 "_s); // exact text only
    EXPECT_EQ(b.spd.CellCboSelIndex(1, 1), -1);
}

TEST(ClaSpread, HidingAddressesOneAxisAtATime)
{
    Bound b(4, 4);
    b.grid.setActiveCell(2, 3);
    // -4 leaves an axis out, so this hides column 2 and no row. With -4 on both axes there is
    // nothing to ask about and the answer is False.
    b.spd.CellHidden(-2, -4, true);
    EXPECT_TRUE(b.grid.isColHidden(2));
    EXPECT_FALSE(b.grid.isRowHidden(3));
    EXPECT_TRUE(b.spd.CellHidden(2, -4));
    EXPECT_FALSE(b.spd.CellHidden(-4, 3));
    EXPECT_FALSE(b.spd.CellHidden(-4, -4));
    EXPECT_EQ(QPoint(b.grid.activeCol(), b.grid.activeRow()), QPoint(2, 3)) << "hiding leaves the active cell";
    b.spd.CellHidden(-4, 1, true);
    EXPECT_TRUE(b.spd.CellHidden(-4, 1));
    b.spd.CellHidden(3, -1, true); // the whole column 3: the rows stay shown
    EXPECT_TRUE(b.grid.isColHidden(3));
    EXPECT_FALSE(b.grid.isRowHidden(4));
    b.spd.CellHidden(0, -4, true); // the row-header column
    EXPECT_TRUE(b.grid.isColHidden(0));
    expectRaises([&] { b.spd.CellHidden(-3, -4, true); }, VbError::SubscriptOutOfRange, "-3 in CellHidden");
}

TEST(ClaSpread, WidthsAndHeightsRoundAndFitToText)
{
    Bound b(2, 2);
    // Halves round to the even number, as in VB: 2.5 reads as 2 and 3.5 as 4.
    b.grid.setColWidth(1, 2.5);
    EXPECT_EQ(b.spd.ColWidth(1), 2);
    b.grid.setColWidth(1, 3.5);
    EXPECT_EQ(b.spd.ColWidth(1), 4);
    b.spd.ColWidth(-1, 6);
    EXPECT_EQ(b.spd.ColWidth(2), 6);
    b.spd.RowHeight(0, 28);
    EXPECT_EQ(b.spd.RowHeight(0), 28);

    b.spd.CellValue(1, 0, u"公示地番号"_s);
    // With -1 the column is widened to fit the text of the cell, here one in header row 0, and is
    // left alone if already wide enough.
    b.spd.SetupCellMaxWidth(1, 0, -1);
    const int fitted = b.spd.ColWidth(1);
    EXPECT_GT(fitted, 6);
    b.spd.CellValue(1, 1, u"a"_s);
    b.spd.SetupCellMaxWidth(1, 1, -1); // narrower text: never narrows
    EXPECT_EQ(b.spd.ColWidth(1), fitted);
    // A width given outright is applied even when it narrows the column.
    b.spd.SetupCellMaxWidth(1, 1, 3);
    EXPECT_EQ(b.spd.ColWidth(1), 3);
}

TEST(ClaSpread, FloatSettingsAreTextsAndRefuseNonNumbers)
{
    Bound b(1, 1);
    // The limits come back as the texts they were given as, 9999.9 and 0, not as numbers.
    b.spd.SetupCellTypeFloat(1, 1, 1, u"9999.9"_s, u"0"_s, 1, true, false, NumberUnit::Yen);
    EXPECT_EQ(b.spd.CellFloatMax(1, 1), u"9999.9"_s);
    EXPECT_EQ(b.spd.CellFloatMin(1, 1), u"0"_s);
    EXPECT_EQ(b.spd.CellFloatPlaces(1, 1), 1);
    EXPECT_TRUE(b.spd.CellFloatMoney(1, 1));
    EXPECT_FALSE(b.spd.CellFloatSeparator(1, 1));
    EXPECT_EQ(b.spd.CellHAlign(1, 1), 1);
    EXPECT_EQ(b.spd.CellType(1, 1), 2);
    expectRaises([&] { b.spd.CellFloatMax(1, 1, u"many"_s); }, VbError::TypeMismatch, "a limit that is no number");
}

TEST(ClaSpread, BindingKeepsTheGridWithoutItsCheckPictures)
{
    SpreadGrid grid;
    grid.setMaxCols(1);
    grid.setMaxRows(1);
    ClaSpread spd;
    expectRaises([&] { spd.CellValue(1, 1); }, 91, "an unbound wrapper");
    spd.StartObject(&grid);
    EXPECT_EQ(spd.Spd, &grid);
    // Neither name can be loaded, so the call returns False without raising, and a check box can
    // still be set up.
    EXPECT_FALSE(spd.LoadChkPicture(u"BMP_CHECK_ON"_s, u"BMP_CHECK_OFF"_s, true));
    spd.SetupCellTypeCheck(1, 1);
    EXPECT_TRUE(grid.cellStyle(1, 1).checkedPicture.isEmpty()) << "the grid's own box";

    TempDir dir;
    QImage picture(12, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(dir.file(u"on.png"_s)) && picture.save(dir.file(u"off.png"_s)));
    // The checked picture is loaded first and is kept when the second one fails, so False does not
    // mean that nothing changed.
    EXPECT_FALSE(spd.LoadChkPicture(dir.file(u"on.png"_s), dir.file(u"missing.png"_s), false));
    // Set up again after the load: the earlier set-up left this cell's style without a picture.
    spd.SetupCellTypeCheck(1, 1);
    EXPECT_EQ(grid.cellStyle(1, 1).checkedPicture, dir.file(u"on.png"_s)) << "loaded before the failure";
    EXPECT_TRUE(grid.cellStyle(1, 1).uncheckedPicture.isEmpty());
    // Unbinding clears the wrapper's pointer only; the grid belongs to the test and lives on.
    spd.EndObject();
    EXPECT_EQ(spd.Spd, nullptr);
}
