// Unified-format grids: set-up from a layout, a file into rows and rows back into a file.
#include "import/clsUniFmt.h"
#include "records/RecordAccess.h"
#include "import/clsUniFmt2011.h"
#include "import/wizards/UniFmtGrid.h"
#include "platform/Cp932.h"
#include "platform/database/Dao.h"
#include "screens/ClaSpread.h"

#include "TempDir.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct Grid {
    SpreadGrid grid;
    ClaSpread spd;
    Grid()
    {
        grid.resize(1200, 300);
        spd.StartObject(&grid);
    }
};

constexpr std::int32_t kCoded = 0xFDE2E1; // RGB(225, 226, 253)
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int16_t kEdit = 1;
constexpr std::int16_t kFloat = 2;
constexpr std::int16_t kCheck = 10;

// Three lines of the 2011 forest main record (85 items) in the form the writer gives them, the
// second one item short.
QByteArray forestLines()
{
    const QList<UniFmtField>& fields = *UniFmtLayouts::Layout(UniFmtLayouts::Form::F2011, QStringLiteral("SetLayoutRinchi11Kijun"));
    QByteArray out;
    for (int line = 1; line <= 3; ++line) {
        QStringList items;
        for (qsizetype i = 0; i < fields.size() - (line == 2 ? 1 : 0); ++i) {
            const UniFmtField& f = fields[i];
            if (!f.isText())
                items << QString::number(line * 10 + i % 7);
            else if (f.ZeroPad)
                items << QStringLiteral("\"%1\"").arg(line, f.Length, 10, QLatin1Char('0'));
            else
                items << QLatin1Char('"') + QStringLiteral("森林①ｱ%1").arg(line).left(f.Length) + QLatin1Char('"');
        }
        out += Cp932::encode(items.join(u'|')) + "\r\n";
    }
    return out;
}

} // namespace

TEST(UniFmtSpread, InitSpreadLaysOutAForestLayout)
{
    Grid g;
    clsUniFmt2011 e;
    ASSERT_EQ(e.InitClass(1, QStringLiteral("cRINCHI11.TXT")), -1);
    const QList<UniFmtField>& fields = *UniFmtLayouts::Layout(UniFmtLayouts::Form::F2011, QStringLiteral("SetLayoutRinchi11Kijun"));
    ASSERT_EQ(UniFmtGrid::InitSpread(e, g.spd), -1);
    g.grid.setMaxRows(1); // styles set for the whole column reach a new row

    EXPECT_EQ(g.grid.maxRows(), 1);
    EXPECT_EQ(g.grid.maxCols(), 85 + 2);
    EXPECT_TRUE(g.spd.CellHidden(1, -4));
    EXPECT_TRUE(g.spd.CellHidden(2, -4));
    EXPECT_EQ(g.spd.CellValue(1, 0), Variant(QStringLiteral("初期行番号")));
    EXPECT_EQ(g.spd.CellValue(2, 0), Variant(QStringLiteral("削除")));
    EXPECT_EQ(g.spd.CellType(1, 1), kFloat);
    EXPECT_EQ(g.spd.CellType(2, 1), kCheck);
    EXPECT_EQ(g.spd.RowHeight(0), 30);
    int coded = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const UniFmtField& f = fields[i];
        const std::int32_t c = std::int32_t(i) + 3;
        SCOPED_TRACE(f.LongName.toStdString());
        EXPECT_FALSE(g.spd.CellHidden(c, -4));
        EXPECT_EQ(g.spd.CellValue(c, 0), Variant(f.ColCaption));
        EXPECT_EQ(g.spd.CellBackColor(c, 1), f.NaviNo ? kCoded : kWhite);
        coded += f.NaviNo != 0;
        if (f.isText()) {
            EXPECT_EQ(g.spd.CellType(c, 1), kEdit);
            EXPECT_EQ(g.spd.CellLength(c, 1), f.Length);
        } else {
            EXPECT_EQ(g.spd.CellType(c, 1), kFloat);
            EXPECT_EQ(g.spd.CellFloatMax(c, 1), f.MaxValue);
            EXPECT_EQ(g.spd.CellFloatMin(c, 1), f.MinValue);
            EXPECT_EQ(g.spd.CellFloatPlaces(c, 1), f.SmallNum);
        }
    }
    EXPECT_GE(coded, 10);
}

TEST(UniFmtSpread, WithoutDefaultsNoColumnIsHiddenOrPainted)
{
    Grid g;
    clsUniFmt2011 e2011;
    clsUniFmt e2006;
    for (UniFmtEngine* e : {static_cast<UniFmtEngine*>(&e2011), static_cast<UniFmtEngine*>(&e2006)}) {
        ASSERT_EQ(e->InitClass(1, e == &e2011 ? QStringLiteral("cRINCHI11.TXT") : QStringLiteral("RINCH111.TXT")), -1);
        ASSERT_EQ(UniFmtGrid::InitSpread(*e, g.spd, e == &e2006), -1);
        g.grid.setMaxRows(1);
        EXPECT_EQ(g.spd.CellHidden(1, -4), e == &e2006);
        EXPECT_EQ(g.spd.CellValue(3, 0), Variant(e->ColName(1)));
        for (std::int32_t c = 3; c <= g.grid.maxCols(); ++c)
            EXPECT_NE(g.spd.CellBackColor(c, 1), kCoded) << c; // only the 2011 form paints, and only by default
    }
}

TEST(UniFmtSpread, FileToGridAndBack)
{
    TempDir dir;
    Grid g;
    clsUniFmt2011 e;
    ASSERT_EQ(e.InitClass(1, QStringLiteral("cRINCHI11.TXT")), -1);
    ASSERT_EQ(UniFmtGrid::InitSpread(e, g.spd), -1);
    const QString in = dir.write(QStringLiteral("cRINCHI11.TXT"), forestLines());
    ASSERT_EQ(UniFmtGrid::File2Spread(e, g.spd, in), -1);
    EXPECT_EQ(e.TextFileNo(), 0);
    EXPECT_TRUE(g.grid.redraw());
    ASSERT_EQ(g.grid.maxRows(), 3);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.spd.CellValue(1, r).toDouble(), r);
        EXPECT_EQ(g.spd.CellValue(6, r), Variant(QStringLiteral("森林①ｱ%1").arg(r)));
    }
    // The short second line leaves its last field as the first line had it.
    EXPECT_EQ(g.spd.CellValue(87, 2), g.spd.CellValue(87, 1));
    g.grid.resize(1400, 200);
    const QImage picture = g.grid.grab().toImage();
    int tinted = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            tinted += picture.pixelColor(x, y) == QColor(225, 226, 253);
    EXPECT_GT(tinted, 1000); // the coded columns show their tint

    // A ticked delete box does not keep a row from being written.
    g.spd.CellValue(2, 1, Variant(true));
    const QString out = dir.file(QStringLiteral("out.txt"));
    ASSERT_EQ(UniFmtGrid::Spread2File(e, g.spd, out), -1);
    const QList<QByteArray> written = TempDir::read(out).split('\n');
    const QList<QByteArray> source = forestLines().split('\n');
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(written[0], source[0]);
    EXPECT_EQ(written[2], source[2]);
    EXPECT_EQ(written[1].count('|'), 84); // the short line is written whole

    // Written and read again, the grid holds the same rows.
    Grid again;
    clsUniFmt2011 e2;
    ASSERT_EQ(e2.InitClass(1, QStringLiteral("cRINCHI11.TXT")), -1);
    ASSERT_EQ(UniFmtGrid::InitSpread(e2, again.spd), -1);
    ASSERT_EQ(UniFmtGrid::File2Spread(e2, again.spd, out), -1);
    ASSERT_EQ(again.grid.maxRows(), 3);
    for (int r = 1; r <= 3; ++r)
        for (std::int32_t c = 3; c <= 87; ++c)
            EXPECT_EQ(again.spd.CellValue(c, r), g.spd.CellValue(c, r)) << c << ',' << r;
}

TEST(UniFmtSpread, JireiFilesUseTheCommaAndAMissingFileLeavesTheGrid)
{
    TempDir dir;
    Grid g;
    clsUniFmt2011 e;
    ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI33.TXT")), -1);
    ASSERT_EQ(UniFmtGrid::InitSpread(e, g.spd), -1);
    QStringList items(35, QStringLiteral("2"));
    items[0] = QStringLiteral("\"a,b\"");
    const QString in = dir.write(QStringLiteral("JIREI33.TXT"), Cp932::encode(items.join(u',')) + "\r\n");
    ASSERT_EQ(UniFmtGrid::File2SpreadJIREI(e, g.spd, in), -1);
    ASSERT_EQ(g.grid.maxRows(), 1);
    EXPECT_EQ(g.spd.CellValue(3, 1), Variant(QStringLiteral("a,b")));

    EXPECT_EQ(UniFmtGrid::File2SpreadJIREI(e, g.spd, dir.file(QStringLiteral("missing.TXT"))), 0);
    EXPECT_EQ(g.grid.maxRows(), 1);

    const QString out = dir.file(QStringLiteral("out.TXT"));
    ASSERT_EQ(UniFmtGrid::Spread2File_Jirei(e, g.spd, out), -1);
    EXPECT_TRUE(TempDir::read(out).startsWith("\"a,b\",2,"));
    EXPECT_EQ(UniFmtGrid::Spread2File(e, g.spd, dir.file(QStringLiteral("no/such/folder/out.TXT"))), 0);
}

TEST(UniFmtSpread, RecordSetTransfersSkipMissingColumnsAndMapNull)
{
    TempDir dir;
    const dao::DatabasePtr db = dao::Database::create(dir.file(QStringLiteral("rs.MDB")));
    const auto column = [](const char* name, dao::FieldType type, int size = 0) {
        dao::FieldDef def;
        def.name = QLatin1String(name);
        def.type = type;
        def.size = size;
        def.allowZeroLength = type != dao::FieldType::Long;
        return def;
    };
    db->createTable(QStringLiteral("T"), {column("COLDATA01", dao::FieldType::Text, 20),
                                          column("COLDATA02", dao::FieldType::Long),
                                          column("COLDATA35", dao::FieldType::Memo)});
    db->execute(QStringLiteral("INSERT INTO \"T\" VALUES (NULL, NULL, ?)"), {Variant(QStringLiteral("備考㎡"))});

    clsUniFmt2011 e;
    ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI33.TXT")), -1);
    e.COLDATA(1, QStringLiteral("before"));
    e.COLDATA(2, 5.0);
    e.COLDATA(3, QStringLiteral("07")); // no such column: keeps its value both ways
    const auto rs = db->openTable(QStringLiteral("T"));
    EXPECT_EQ(e.RsToObj(*rs), -1);
    EXPECT_EQ(e.COLDATA(1), Variant(QString()));
    EXPECT_EQ(e.COLDATA(2), Variant(0.0));
    EXPECT_EQ(e.COLDATA(3), Variant(QStringLiteral("07")));
    EXPECT_EQ(e.COLDATA(35), Variant(QStringLiteral("備考㎡")));

    e.COLDATA(1, QStringLiteral("事例①"));
    e.COLDATA(2, Variant());
    e.COLDATA(35, Variant::null());
    rs->edit();
    EXPECT_EQ(e.ObjToRs(*rs), -1);
    rs->update();
    const auto again = db->openTable(QStringLiteral("T"));
    EXPECT_EQ(RecordAccess::Field(*again, QStringLiteral("COLDATA01")), Variant(QStringLiteral("事例①")));
    EXPECT_EQ(RecordAccess::Field(*again, QStringLiteral("COLDATA02")).toDouble(), 0.0);
    EXPECT_EQ(RecordAccess::Field(*again, QStringLiteral("COLDATA35")), Variant(QString()));
}

namespace {

// JIREI10 lines (2011 form, 210 items) separated by "," or "|": quoted items holding the separator
// and quotes, half- and full-width kana, texts whose CP932 trail byte is 0x5C (ソ, 表, 能) or 0x7C
// (ポ, －, bare and quoted), empty items, numbers with more
// decimals than their column keeps, a number item that is no number; the second line one item
// short, the third one item too many, the fourth holding five "@" in a row (split by decoding), the
// fifth all empty items, then a whole line, two lines of 12 items, one of 3 whose last opens a
// quote it never closes, and a line of 40 items too many.
constexpr int kJireiLines = 10;

QByteArray jireiLines(QChar separator = QLatin1Char(','))
{
    const QList<UniFmtField>& fields = *UniFmtLayouts::Layout(UniFmtLayouts::Form::F2011, QStringLiteral("SetLayoutJirei10"));
    QByteArray out;
    for (int line = 1; line <= kJireiLines; ++line) {
        QStringList items;
        for (qsizetype i = 0; i < fields.size(); ++i)
            items << (fields[i].isText() ? QStringLiteral("\"%1-%2\"").arg(line).arg(i) : QString::number(line * 100 + i));
        items[1] = QStringLiteral("\"a,b\"\"c\"");
        items[12] = QStringLiteral("\"ソフト表能力①\"");
        items[13] = QStringLiteral("ｱﾊﾟｰﾄ\\５");
        items[14] = QStringLiteral("ポ－ポ");            // second bytes 0x7C ("|")
        items[16] = QStringLiteral("\"－|ポ,\"");
        items[15] = QStringLiteral("\"\"");
        items[2] = QStringLiteral("%1.5").arg(line * 2); // rounds half away from zero
        items[4] = QString();
        items[10] = QStringLiteral("12abc");
        items[44] = QStringLiteral("1234.5%1").arg(line + 4); // two decimals
        items[53] = QStringLiteral("-0.05");                  // one decimal
        if (line == 2)
            items.removeLast();
        if (line == 3)
            items << QStringLiteral("\"extra\"");
        if (line == 3)
            items[44] = QStringLiteral("-0.0"); // no "-0"
        if (line == 4) {
            items[20] = QStringLiteral("\"x@@@@@y\"");
            items[44] = QStringLiteral("12."); // a point without places
        }
        if (line == 6) {
            items[44] = QStringLiteral("-7.5"); // a place short
            items[46] = QStringLiteral("007");  // leading zeros
        }
        if (line == 5)
            items.fill(QString());
        if (line == 7 || line == 8)
            items.resize(12);
        if (line == 9) {
            items.resize(3);
            items[2] = QStringLiteral("\"open,end");
        }
        if (line == kJireiLines)
            items << QStringList(40, QStringLiteral("\"more\""));
        QString text = items.join(u',');
        if (separator == u'|') // "," and "|" swap places, inside quotes too
            for (QChar& c : text)
                c = c == u',' ? u'|' : c == u'|' ? u',' : c;
        out += Cp932::encode(text) + "\r\n";
    }
    return out;
}

// The fixture read into two grids laid out for it: `kept` by File2SpreadJIREI (by File2Spread
// where "|" separates), its rows keeping their lines; `written` cell by cell, each field's value
// written into its cell as its line is read.
struct KeptAndWritten {
    explicit KeptAndWritten(const QByteArray& lines = jireiLines(), QChar separator = QLatin1Char(','))
        : in(dir.write(QStringLiteral("JIREI10.TXT"), lines)), separator(separator)
    {
    }

    TempDir dir;
    QString in;
    QChar separator;
    Grid kept, written;
    clsUniFmt2011 keptEngine, writtenEngine;

    void fill()
    {
        for (auto [e, g] : {std::pair{&keptEngine, &kept}, std::pair{&writtenEngine, &written}}) {
            ASSERT_EQ(e->InitClass(2, QStringLiteral("JIREI10.TXT")), -1);
            ASSERT_EQ(UniFmtGrid::InitSpread(*e, g->spd), -1);
        }
        const bool bars = separator == u'|';
        ASSERT_EQ(bars ? UniFmtGrid::File2Spread(keptEngine, kept.spd, in) : UniFmtGrid::File2SpreadJIREI(keptEngine, kept.spd, in), -1);
        ASSERT_EQ(writtenEngine.FileReadOpenText(in), -1);
        std::int32_t row = 0;
        for (std::int16_t read; (read = bars ? writtenEngine.FileReadEx() : writtenEngine.FileReadExJIREI()) == 0 || read == -3;) {
            written.grid.setMaxRows(++row);
            written.spd.CellValue(1, row, Variant(double(row)));
            for (std::int32_t field = 1; field <= writtenEngine.DataCnt(); ++field)
                written.spd.CellValue(field + 2, row, writtenEngine.COLDATA(field));
        }
        writtenEngine.FileCloseText();
    }
};

// A value read a row at a time as CellValue gives it.
Variant valueOf(const SpreadWritten& read)
{
    const QStringView* text = std::get_if<QStringView>(&read);
    return text ? Variant(text->toString()) : Variant(std::get<double>(read));
}

// Every cell of the two grids holds, shows and gives the same, read cell by cell and a row at a time.
void expectSameCells(ClaSpread& kept, ClaSpread& written)
{
    const SpreadModel& a = *kept.Spd->model();
    const SpreadModel& b = *written.Spd->model();
    ASSERT_EQ(a.maxRows(), b.maxRows());
    ASSERT_EQ(a.maxCols(), b.maxCols());
    for (int r = 0; r <= a.maxRows(); ++r) {
        ClaSpread::RowReader keptRow(kept, r);
        for (int c = r == 0 ? 1 : 0; c <= a.maxCols(); ++c) {
            SCOPED_TRACE(testing::Message() << "column " << c << ", row " << r);
            EXPECT_EQ(a.stored(c, r), b.stored(c, r));
            EXPECT_EQ(a.displayText(c, r), b.displayText(c, r));
            EXPECT_EQ(kept.CellValue(c, r), written.CellValue(c, r));
            const Variant read = valueOf(keptRow.Value(c));
            EXPECT_EQ(read, written.CellValue(c, r));
            EXPECT_EQ(read.type(), written.CellValue(c, r).type());
        }
    }
}

} // namespace

// A grid whose rows keep their lines gives every cell what the grid written value by value gives,
// as read and after each gesture that stores kept items into cells or moves them.
TEST(UniFmtSpread, RowsKeepingTheirLinesReadAsRowsWrittenValueByValue)
{
    struct Case {
        const char* gesture;
        std::function<void(ClaSpread&)> apply;
        std::vector<bool> keeps; // after it, whether each row still keeps its line
    };
    std::vector<bool> filled(kJireiLines, true);
    filled[3] = false; // five "@" in a row: split only by decoding, the row is written value by value
    const std::vector<bool> none(kJireiLines, false);
    const auto allBut = [&](int row) {
        std::vector<bool> keeps = filled;
        keeps[size_t(row - 1)] = false;
        return keeps;
    };
    const Case cases[] = {
        {"none", [](ClaSpread&) {}, filled},
        {"a column put before the items, as the import screen does", [](ClaSpread& s) { s.InsertCol(1, 1); }, filled},
        {"a column before the items deleted", [](ClaSpread& s) { s.DeleteCol(2); }, filled},
        {"a column after the items put", [](ClaSpread& s) { s.InsertCol(s.Spd->maxCols() + 1, 1); }, filled},
        {"a column of the items deleted", [](ClaSpread& s) { s.DeleteCol(20); }, none},
        {"a column among the held values deleted", [](ClaSpread& s) { s.DeleteCol(200); }, none},
        {"a column put among the items", [](ClaSpread& s) { s.InsertCol(20, 1); }, none},
        {"the grid cut short of the last item and grown again",
         [](ClaSpread& s) {
             const int cols = s.Spd->maxCols();
             s.Spd->setMaxCols(100);
             s.Spd->setMaxCols(cols);
         },
         none},
        {"a two-decimal column shown without decimals", [](ClaSpread& s) { s.CellFloatPlaces(47, -1, 0); }, none},
        {"one row's text cell painted", [](ClaSpread& s) { s.CellBackColor(15, 3, 0x00FFFF); }, allBut(3)},
        {"a cell written by the program", [](ClaSpread& s) { s.CellValue(20, 3, Variant(QStringLiteral("書込"))); },
         allBut(3)},
        {"a held cell of a short row written by the program",
         [](ClaSpread& s) { s.CellValue(100, 7, Variant(QStringLiteral("書込"))); }, allBut(7)},
        {"a row written again by values",
         [](ClaSpread& s) { s.RowValues(3, 4, {SpreadWritten(QStringView()), SpreadWritten(5.0)}); }, allBut(4)},
        {"a cell typed into",
         [](ClaSpread& s) { s.Spd->model()->setData(s.Spd->model()->cellIndex(15, 4), QStringLiteral("入力"), Qt::EditRole); },
         allBut(4)},
        {"a held number cell of a short row typed into",
         [](ClaSpread& s) { s.Spd->model()->setData(s.Spd->model()->cellIndex(47, 8), QStringLiteral("3.25"), Qt::EditRole); },
         allBut(8)},
        {"a cell typed into and taken back",
         [](ClaSpread& s) {
             SpreadModel& m = *s.Spd->model();
             m.setData(m.cellIndex(47, 1), QStringLiteral("7.12"), Qt::EditRole);
             m.undo();
         },
         allBut(1)},
        {"the rows sorted by a number column",
         [](ClaSpread& s) { s.Spd->sortRows(SpreadBlock(), {SpreadSortKey{5, false}}); }, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        KeptAndWritten g;
        ASSERT_NO_FATAL_FAILURE(g.fill());
        for (int r = 1; r <= kJireiLines; ++r)
            EXPECT_EQ(g.kept.grid.model()->keepsItems(r), filled[size_t(r - 1)]) << "row " << r << " as filled";
        c.apply(g.kept.spd);
        c.apply(g.written.spd);
        for (int r = 1; r <= kJireiLines; ++r)
            EXPECT_EQ(g.kept.grid.model()->keepsItems(r), c.keeps[size_t(r - 1)]) << "row " << r;
        expectSameCells(g.kept.spd, g.written.spd);
    }
}

// Lines a row keeps as well as others, or cannot keep: each row reads as its values written.
TEST(UniFmtSpread, UnusualLinesReadAsTheirValuesWritten)
{
    struct Case {
        const char* line;
        QByteArray inserted; // into the first text item of the first line
        bool kept;
    };
    const Case cases[] = {
        {"a zero byte inside a text item", QByteArray(1, '\0'), true},
        {"a line of nearly 65,535 characters", QByteArray(65535 - 2 * 1024, 'x'), true},
        {"more than 65,535 characters in all", QByteArray(66000, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QByteArray lines = jireiLines();
        const qsizetype text = lines.indexOf("\"1-");
        ASSERT_GE(text, 0);
        lines.insert(text + 2, c.inserted);
        KeptAndWritten g(lines);
        ASSERT_NO_FATAL_FAILURE(g.fill());
        EXPECT_EQ(g.kept.grid.model()->keepsItems(1), c.kept);
        EXPECT_TRUE(g.kept.grid.model()->keepsItems(3));
        bool insertedKept = false;
        for (int col = 3; col <= g.kept.grid.maxCols(); ++col)
            insertedKept |= g.kept.spd.CellValue(col, 1).toString().contains(QLatin1String(c.inserted.first(1)));
        EXPECT_TRUE(insertedKept);
        expectSameCells(g.kept.spd, g.written.spd);
    }
}

// A first line stopping short leaves the fields it does not reach as the engine starts them:
// its row holds them as empty texts, number cells among them read empty, as written.
TEST(UniFmtSpread, AFirstLineStoppingShortReadsAsItsValuesWritten)
{
    const QByteArray lines = jireiLines();
    KeptAndWritten g(lines.split('\n')[6] + '\n' + lines); // a line of 12 items first
    ASSERT_NO_FATAL_FAILURE(g.fill());
    EXPECT_TRUE(g.kept.grid.model()->keepsItems(1));
    EXPECT_EQ(g.kept.grid.cellStyle(47, 1).kind, SpreadCellKind::Float);
    EXPECT_EQ(g.kept.spd.CellValue(47, 1), Variant(QString()));
    expectSameCells(g.kept.spd, g.written.spd);
}

// Each row holds, in the fields its line does not reach, what the last line reaching each left,
// whatever the lengths of the lines before it: longer, shorter, as long, a line too long.
TEST(UniFmtSpread, RowsOfLinesOfEveryLengthHoldWhatEarlierLinesLeft)
{
    const QList<UniFmtField>& fields = *UniFmtLayouts::Layout(UniFmtLayouts::Form::F2011, QStringLiteral("SetLayoutJirei10"));
    const qsizetype lengths[] = {100, 50, 100, 210, 100, 150, 120, 120, 12, 211, 209, 3, 3, 210, 1};
    QByteArray lines;
    for (qsizetype line = 0; line < qsizetype(std::size(lengths)); ++line) {
        QStringList items;
        for (qsizetype i = 0; i < lengths[line]; ++i)
            items << (i < fields.size() && !fields[i].isText() ? QString::number(line * 1000 + i) : QStringLiteral("%1-%2").arg(line).arg(i));
        lines += Cp932::encode(items.join(u',')) + "\r\n";
    }
    KeptAndWritten g(lines);
    ASSERT_NO_FATAL_FAILURE(g.fill());
    for (int r = 1; r <= g.kept.grid.maxRows(); ++r)
        EXPECT_TRUE(g.kept.grid.model()->keepsItems(r)) << r;
    expectSameCells(g.kept.spd, g.written.spd);
}

// The same lines separated by "|", which closes ポ and －: each row keeps its line (all but the
// one split by decoding) and reads as its values written.
TEST(UniFmtSpread, BarSeparatedLinesReadAsTheirValuesWritten)
{
    KeptAndWritten g(jireiLines(QLatin1Char('|')), QLatin1Char('|'));
    ASSERT_NO_FATAL_FAILURE(g.fill());
    for (int r = 1; r <= kJireiLines; ++r)
        EXPECT_EQ(g.kept.grid.model()->keepsItems(r), r != 4) << r;
    EXPECT_EQ(g.kept.spd.CellValue(17, 1), Variant(QStringLiteral("ポ－ポ")));
    EXPECT_EQ(g.kept.spd.CellValue(19, 1), Variant(QStringLiteral("－,ポ|")));
    expectSameCells(g.kept.spd, g.written.spd);
}

// The texts of a row read in place stay what they read while the reader lives, whatever the grid
// does meanwhile: the row written, the grid emptied and filled again.
TEST(UniFmtSpread, TextsReadInPlaceOutliveTheRowTheyCameFrom)
{
    KeptAndWritten g;
    ASSERT_NO_FATAL_FAILURE(g.fill());
    for (const int row : {1, 7}) { // a whole line, a line stopping short
        SCOPED_TRACE(row);
        ClaSpread::RowReader reader(g.kept.spd, row);
        QList<QStringView> views;
        QStringList texts;
        for (int c = 3; c <= g.kept.grid.maxCols(); ++c) {
            const SpreadWritten value = reader.Value(c);
            if (const QStringView* text = std::get_if<QStringView>(&value); text && !text->isEmpty()) {
                views << *text;
                texts << text->toString();
            }
        }
        ASSERT_GT(views.size(), 50);
        g.kept.spd.CellValue(20, row, Variant(QStringLiteral("書込")));
        g.kept.grid.setMaxRows(0);
        ASSERT_EQ(UniFmtGrid::File2SpreadJIREI(g.keptEngine, g.kept.spd, g.in), -1);
        for (qsizetype i = 0; i < views.size(); ++i)
            EXPECT_EQ(views[i], texts[i]) << i;
    }
}

// The rows written back give the same file, whichever way the grid was filled.
TEST(UniFmtSpread, RowsKeepingTheirLinesWriteTheSameFile)
{
    KeptAndWritten g;
    ASSERT_NO_FATAL_FAILURE(g.fill());
    const QString kept = g.dir.file(QStringLiteral("kept.TXT"));
    const QString written = g.dir.file(QStringLiteral("written.TXT"));
    ASSERT_EQ(UniFmtGrid::Spread2File_Jirei(g.keptEngine, g.kept.spd, kept), -1);
    ASSERT_EQ(UniFmtGrid::Spread2File_Jirei(g.writtenEngine, g.written.spd, written), -1);
    EXPECT_EQ(TempDir::read(kept).count('\n'), kJireiLines);
    EXPECT_EQ(TempDir::read(kept), TempDir::read(written));
}
