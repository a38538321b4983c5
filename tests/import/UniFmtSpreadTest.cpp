// Unified-format grids: set-up from a layout, a file into rows and rows back into a file.
#include "import/clsUniFmt.h"
#include "import/clsUniFmt2011.h"
#include "import/wizards/UniFmtGrid.h"
#include "platform/Cp932.h"
#include "platform/database/Dao.h"
#include "screens/ClaSpread.h"

#include "TempDir.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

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
    EXPECT_EQ(again->field(QStringLiteral("COLDATA01")), Variant(QStringLiteral("事例①")));
    EXPECT_EQ(again->field(QStringLiteral("COLDATA02")).toDouble(), 0.0);
    EXPECT_EQ(again->field(QStringLiteral("COLDATA35")), Variant(QString()));
}
