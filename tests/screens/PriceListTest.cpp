#include "platform/Cp932.h"
#include "platform/TextLineReader.h"
#include "Printers.h"
#include "records/ClsTesvarKouki.h"
#include "screens/ClaSpread.h"
#include "screens/ClsSPDKouki.h"
#include "ScriptedMessages.h"
#include "ShiftJisFolder.h"
#include "TempDir.h"

#include <QFile>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The items of one record: numbers in the number fields, a text naming the field elsewhere.
QStringList recordItems(qint32 kenCode)
{
    ClsTesvarKouki layout;
    QStringList items{QString::number(kenCode)};
    for (qint32 k = 2; k <= layout.ItemCount(); ++k) {
        const bool text = layout.ColType(k) == u"String"_s;
        items << (text ? u"値%1"_s.arg(k) : QString::number(k * 10));
    }
    return items;
}

// A record line of 50 items: the 49 fields and the empty item after the trailing comma.
QString recordLine(qint32 kenCode) { return recordItems(kenCode).join(u',') + u","_s; }

struct PriceList : ::testing::Test {
    TempDir dir;
    ScriptedMessages messages;
    SpreadGrid grid;
    ClaSpread sheet;
    ClsSPDKouki loader;

    void SetUp() override
    {
        sheet.StartObject(&grid);
        loader.StartObject(sheet);
        ASSERT_TRUE(loader.InitSpread());
    }

    // A CP932 list: the header, the caption line, then the record lines.
    QString writeList(const QString& header, const QStringList& records)
    {
        static int n = 0;
        const QString text = header + u"\r\n県コード,県名\r\n"_s + records.join(u"\r\n"_s) + u"\r\n"_s;
        return dir.write(u"list%1.csv"_s.arg(++n), Cp932::encode(text));
    }
};

} // namespace

TEST(PriceListHeader, PriceDateAndKindComeFromTheHeaderLine)
{
    struct Case {
        QString header, jiten, kind;
    };
    const QList<Case> cases{
        {u"公示価格,全国,H31,公示"_s, u"20190101"_s, u"公示"_s},
        {u"基準価格,全国,R2,基準"_s, u"20200701"_s, u"基準"_s},
        {u"a,b,2020,公示,x"_s, u"20200101"_s, u"公示"_s},
        {u"a,b,H31,その他"_s, u"2019"_s, u"その他"_s},
        {u"a,b,h31"_s, u"h31"_s, QString()},
        {u"a,b"_s, QString(), QString()},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const QString path = dir.write(u"list.csv"_s, Cp932::encode(c.header + u"\r\ncaptions\r\n"_s));
        ClsTesvarKouki list;
        ASSERT_TRUE(list.ReadOpenText(path));
        EXPECT_EQ(list.KakakuJiten(), c.jiten) << c.header.toStdString();
        EXPECT_EQ(list.KoujiKijunKbn(), c.kind) << c.header.toStdString();
        EXPECT_TRUE(list.EOFText()); // the caption line is read too
        list.CloseText();
    }
    ClsTesvarKouki missing;
    EXPECT_FALSE(missing.ReadOpenText(dir.file(u"none.csv"_s)));
}

TEST_F(PriceList, GridIsLaidOutForTheRecord)
{
    EXPECT_EQ(grid.maxRows(), 0);
    ASSERT_EQ(grid.maxCols(), 50);
    EXPECT_EQ(grid.text(1, 0), u"印"_s);
    EXPECT_EQ(grid.text(2, 0), u"県コード"_s);
    EXPECT_EQ(grid.text(50, 0), u"最寄り集落名"_s);
    EXPECT_EQ(sheet.RowHeight(0), 30);
    grid.setMaxRows(1);
    EXPECT_EQ(sheet.CellType(1, 1), 10);  // tick
    EXPECT_EQ(sheet.CellType(2, 1), 2);   // float: the prefecture code
    EXPECT_EQ(sheet.CellFloatMax(2, 1), u"99999"_s);
    EXPECT_EQ(sheet.CellType(3, 1), 1);   // edit: the prefecture name
    EXPECT_EQ(sheet.CellLength(3, 1), 250);
    EXPECT_EQ(sheet.CellFloatPlaces(12, 1), 2); // the land area
    EXPECT_EQ(sheet.CellFloatMin(12, 1), u"-999999999.99"_s);
}

TEST_F(PriceList, RecordsLoadUpToTheFirstPrefectureCodeZero)
{
    const QString path = writeList(u"公示価格,全国,H31,公示"_s,
                                   {recordLine(13), recordLine(14), recordLine(0), recordLine(15)});
    ASSERT_TRUE(loader.File2SpreadEx(path, 1));
    EXPECT_EQ(loader.KakakuJiten(), u"20190101"_s);
    ASSERT_EQ(grid.maxRows(), 2);
    EXPECT_EQ(grid.value(2, 1), u"13"_s);
    EXPECT_EQ(grid.value(2, 2), u"14"_s);
    EXPECT_EQ(grid.text(3, 2), u"値2"_s); // field k in column k + 1
    EXPECT_EQ(grid.value(12, 1), u"110"_s);
    EXPECT_EQ(grid.text(50, 1), u"値49"_s);
    EXPECT_FALSE(grid.isChecked(1, 1));
    EXPECT_EQ(sheet.CellType(1, 2), 10);
    EXPECT_EQ(grid.activeCol(), 1);
    EXPECT_EQ(grid.activeRow(), 1);
}

TEST_F(PriceList, TheLastItemOfALineFillsNoField)
{
    const QString exact = recordItems(21).join(u','); // 49 items: the last one is dropped
    const QString path = writeList(u"基準価格,全国,R2,基準"_s, {recordLine(20), exact});
    ASSERT_TRUE(loader.File2SpreadEx(path, 2));
    EXPECT_EQ(loader.KakakuJiten(), u"20200701"_s);
    ASSERT_EQ(grid.maxRows(), 2);
    EXPECT_EQ(grid.text(50, 1), u"値49"_s);
    EXPECT_EQ(grid.value(49, 1), u"480"_s);
    EXPECT_EQ(grid.text(50, 2), QString());
    EXPECT_EQ(grid.value(49, 2), u"480"_s);
}

TEST_F(PriceList, AListOfTheOtherKindIsRefused)
{
    struct Case {
        QString header;
        qint32 kind;
        QString message;
    };
    const QList<Case> cases{
        {u"基準価格,全国,R2,基準"_s, 1, u"基準地のデータです。ここで取り込みはできません。"_s},
        {u"公示価格,全国,R2,公示"_s, 2, u"公示地のデータです。ここで取り込みはできません。"_s},
    };
    for (const Case& c : cases) {
        const QString path = writeList(c.header, {recordLine(13)});
        ASSERT_TRUE(loader.File2SpreadEx(path, 3 - c.kind)); // the right kind loads
        ASSERT_EQ(grid.maxRows(), 1);
        messages.answer(MessageAnswer::Ok);
        EXPECT_FALSE(loader.File2SpreadEx(path, c.kind));
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_EQ(messages.shown().last().text, c.message);
        EXPECT_EQ(messages.shown().last().icon, MessageIcon::Warning);
        EXPECT_EQ(grid.maxRows(), 0);
    }
}

TEST_F(PriceList, ListsThatLoadNothing)
{
    ASSERT_TRUE(loader.File2SpreadEx(writeList(u"公示価格,全国,H31,公示"_s, {recordLine(13)}), 1));
    ASSERT_EQ(grid.maxRows(), 1);
    EXPECT_FALSE(loader.File2SpreadEx(dir.file(u"missing.csv"_s), 1)); // not opened: the grid stays
    EXPECT_EQ(grid.maxRows(), 1);

    EXPECT_TRUE(loader.File2SpreadEx(writeList(u"a,b"_s, {recordLine(13)}), 1)); // no price year
    EXPECT_EQ(grid.maxRows(), 0);
    EXPECT_EQ(loader.KakakuJiten(), QString());
}

// A list named by a link, or that is a FIFO (or a link to one), is refused by its name at once: no
// wait for a writer, no file read through the link.
TEST_F(PriceList, AListThatIsNoFileOfItsOwnIsRefusedWithoutWaiting)
{
    const QString list = writeList(u"公示価格,全国,H31,公示"_s, {recordLine(13)});
    const QString fifo = dir.file(u"fifo.csv"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A writer keeps the FIFO open, so that an open that would wait for one returns instead of hanging.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    for (const auto& [name, to] : {std::pair{u"fifo.csv"_s, QString()}, std::pair{u"to-fifo.csv"_s, fifo}, std::pair{u"to-list.csv"_s, list}}) {
        SCOPED_TRACE(name.toStdString());
        if (!to.isEmpty()) {
            ASSERT_TRUE(QFile::link(to, dir.file(name)));
        }
        messages.answer(MessageAnswer::Ok);
        EXPECT_FALSE(loader.File2SpreadEx(dir.file(name), 1));
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_EQ(messages.shown().last().text, u"「"_s + name + u"」は通常のﾌｧｲﾙではない（ﾘﾝｸ、FIFO などの）ため、読み込めません。"_s);
    }
    ::close(writer);
}

TEST_F(PriceList, ALineTooLongIsRefusedWithItsNumber)
{
    const QString path = writeList(u"公示価格,全国,H31,公示"_s,
                                   {recordLine(13), QString(TextLineReader::kMaxLineBytes + 1, u'1'), recordLine(14)});
    messages.answer(MessageAnswer::Ok);
    EXPECT_FALSE(loader.File2SpreadEx(path, 1));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextLineReader::lineTooLongMessage(4));
    EXPECT_EQ(grid.maxRows(), 0);
}

// A list past the grid's budget stops the load with the budget named and an empty grid: by its
// size (before anything is read) or by its rows.
TEST_F(PriceList, AListPastItsBudgetIsRefusedNamingIt)
{
    const QStringList four{recordLine(13), recordLine(14), recordLine(15), recordLine(16)};
    const QString large = writeList(u"公示価格,全国,H31,公示"_s, {recordLine(13)});
    QFile grown(large);
    ASSERT_TRUE(grown.resize(ListBudget().bytes + 1));
    const ShiftJisFolder named(dir.path());   // a list there is measured by its bytes
    ASSERT_TRUE(named.write("list.csv", TempDir::read(writeList(u"公示価格,全国,H31,公示"_s, {recordLine(13)}))));
    ASSERT_EQ(::truncate(named.bytes("list.csv").constData(), (1 << 20) + 1), 0);
    struct Case {
        const char* what;
        QString path;
        ListBudget budget;
        QString bound;
    };
    const QList<Case> cases{
        {"size", large, {}, u"32 MB、30,000 件"_s},
        {"rows", writeList(u"公示価格,全国,H31,公示"_s, four), {1 << 20, 3}, u"1 MB、3 件"_s},
        {"size, in a folder named in Shift_JIS", named.path() + u"/list.csv"_s, {1 << 20, 3}, u"1 MB、3 件"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(loader.File2SpreadEx(writeList(u"公示価格,全国,H31,公示"_s, {recordLine(13)}), 1));
        const qsizetype shown = messages.shown().size();
        messages.answer(MessageAnswer::Ok);
        EXPECT_FALSE(loader.File2SpreadEx(c.path, 1, c.budget));
        ASSERT_EQ(messages.shown().size(), shown + 1);
        EXPECT_EQ(messages.shown().last().text, u"価格リストが一覧に表示できる大きさ（%1まで）を超えています。\r\n"
                                                u"ファイルを分けて取り込んでください。"_s.arg(c.bound));
        EXPECT_EQ(grid.maxRows(), 0);
    }
    // Within the budget, to its last row.
    ASSERT_TRUE(loader.File2SpreadEx(writeList(u"公示価格,全国,H31,公示"_s, four.mid(0, 3)), 1, cases[1].budget));
    EXPECT_EQ(grid.maxRows(), 3);
}
