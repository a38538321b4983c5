/*
 * Checks the limits kept when a report template is read: documents that nest, expand, dash or
 * reach too far must be refused with a message naming the cause, and documents within the bounds
 * must parse. Small builders turn a count into a whole svg document, so a row on one side of a
 * limit and a row on the other can differ in their number alone. Those rows go to parse as bytes
 * in memory. The last test goes through load instead, with paths in a temporary directory that
 * lead to no regular file.
 */
#include "widgets/report/ReportTemplate.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// With the default paper the viewBox of 210 by 297 units matches the size in millimetres, so
// coordinates and font sizes in a body can be read as millimetres.
QByteArray page(const QByteArray& body, const QByteArray& paper = "width='210mm' height='297mm'")
{
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:vr='urn:valmora:report' " + paper + " viewBox='0 0 210 297'>"
           + body + "</svg>";
}

// The depth counts the groups alone; the svg element around them adds a level, so nested(63) has
// 64 containers open around its line.
QByteArray nested(int depth)
{
    return page(QByteArray("<g>").repeated(depth) + "<line x1='0' y1='0' x2='1' y2='1'/>" + QByteArray("</g>").repeated(depth));
}

// A reference is 5 bytes but stands for 1000, so 200,000 of them make about 1 MB of input that
// would expand to 200 million characters.
QByteArray entityReferences(int count)
{
    return "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY big '" + QByteArray(1000, 'x') + "'>]>"
           + page("<text x='0' y='10'>" + QByteArray("&big;").repeated(count) + "</text>");
}

// The document in UTF-16 with its byte-order mark.
QByteArray utf16(const QByteArray& utf8)
{
    // QString holds its units in the machine's byte order, and the mark put in front tells the
    // parser which order that is. The size counts 16-bit units, hence twice as many bytes.
    const QString text = QChar(QChar::ByteOrderMark) + QString::fromUtf8(utf8);
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The elements sit inside one text, so this reaches the nesting of text content, where nested()
// reaches that of groups.
QByteArray nestedIn(const QByteArray& element, int depth)
{
    return page("<text x='0' y='10'>" + ("<" + element + ">").repeated(depth) + "A" + ("</" + element + ">").repeated(depth)
                + "</text>");
}

// A polyline of `count` points going to and fro across the page.
QByteArray zigzag(int count, const QByteArray& style = "")
{
    // x alternates between 0 and 200 while y grows by 1 every 100 points, which makes each segment
    // about 200 long. With 10,000 points the line is some 2,000,000 long, and a dash length of 0.1
    // would cut it into about 20 million pieces.
    QByteArray points;
    for (int i = 0; i < count; ++i)
        points += QByteArray::number(i % 2 ? 200 : 0) + "," + QByteArray::number(i / 100) + " ";
    return page("<polyline " + style + " fill='none' points='" + points + "'/>");
}

// `count` texts, each in its own face: a size of its own (from 1 mm by 0.01 mm) or a family.
QByteArray faces(int count, bool families)
{
    // The sizes for 4000 texts end at 40.99 mm, well under the 200 mm heading accepted below, so
    // it is the number of faces and not a size that gets the document refused.
    QByteArray texts;
    for (int i = 0; i < count; ++i)
        texts += (families ? "<text x='0' y='10' font-family='F" + QByteArray::number(i) + "'>A</text>"
                           : "<text x='0' y='10' font-size='" + QByteArray::number(1 + i / 100.0) + "'>A</text>");
    return page(texts);
}

} // namespace

TEST(ReportTemplate, HostileTemplatesAreRefusedQuicklyWithTheirReason)
{
    const struct {
        const char* what;
        QByteArray svg;
        // A part of the expected message. Numbers in it are the computed ones, not those written
        // in the svg: a size of 5 under scale(80) is reported as 400 mm, and five relative steps
        // of 9000 as 45000, though each step alone is shorter.
        const char* reason;
    } cases[] = {
        {"10,000 nested groups", nested(10000), "入れ子が深すぎます"},
        {"100,000 nested tspans", nestedIn("tspan", 100000), "入れ子が深すぎます"},
        {"10,000 nested elements the parser skips", nestedIn("a", 10000), "入れ子が深すぎます"},
        {"one entity referenced 200,000 times", entityReferences(200000), "実体参照が多すぎます（200000 個"},
        {"the same in UTF-16", utf16(entityReferences(200000)), "実体参照が多すぎます（200000 個"},
        {"an odd dash pattern on a 10,000-point polyline", zigzag(10000, "stroke-dasharray='0.1'"), "破線の区切りが多すぎます"},
        {"a fine dash pattern on a long path", page("<path stroke-dasharray='0.01 0.01' d='M 0 0" + QByteArray(" l 200 0 l -200 0").repeated(20) + "'/>"),
         "破線の区切りが多すぎます"},
        {"a polyline of 100,000 points", zigzag(100000), "折れ線の点が多すぎます"},
        {"4,000 text sizes", faces(4000, false), "組み合わせが多すぎます（200 通りまで）"},
        {"4,000 font families", faces(4000, true), "組み合わせが多すぎます（200 通りまで）"},
        {"bytes that are not the encoding declared", "<?xml version='1.0' encoding='UTF-8'?>" + page("<text x='0' y='10'>\xff\xfe</text>"),
         "UTF-8 として読めない"},
        {"font-size 1e308", page("<text x='0' y='10' font-size='1e308'>A</text>"), "1e+308"},
        {"vr:size 1e12", page("<text id='F' x='0' y='10' vr:size='1e12'>A</text>"), "1e+12"},
        {"font-size 1000 mm", page("<text x='0' y='10' font-size='1000'>A</text>"), "文字の大きさ 1000 mm"},
        {"text scaled past the largest size", page("<g transform='scale(80)'><text x='0' y='1' font-size='5'>A</text></g>"),
         "文字の大きさ 400 mm"},
        {"zero font size", page("<text x='0' y='10' font-size='0'>A</text>"), "文字の大きさ 0 mm"},
        {"10 m paper", page("", "width='10000mm' height='297mm'"), "用紙 10000×297 mm"},
        {"a paper of 1 mm", page("", "width='1mm' height='1mm'"), "用紙 1×1 mm"},
        {"a far coordinate", page("<line x1='0' y1='0' x2='1e9' y2='0'/>"), "1e+09"},
        {"a scale that throws a line off the page", page("<g transform='scale(5000)'><line x1='0' y1='0' x2='100' y2='0'/></g>"),
         "500000"},
        {"a path walked far by relative steps", page("<path d='M 0 0" + QByteArray(" l 9000 0").repeated(5) + "'/>"), "45000"},
    };
    // The thread's own CPU time, which other work on the machine does not stretch.
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1000 + t.tv_nsec / 1000000;
    };
    for (const auto& c : cases) {
        // Taken before the parse, so the limit covers the work done until the refusal; a parser
        // that expanded everything first and refused afterwards could give the right reason and
        // still fail here.
        const auto start = cpuMs();
        QString error;
        EXPECT_FALSE(ReportTemplate::parse(c.svg, &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.what << ": " << error.toStdString();
        EXPECT_LT(cpuMs() - start, 5000) << c.what;
    }
}

TEST(ReportTemplate, TemplatesWithinTheBoundsAreDrawn)
{
    // The checks after the loop pick rows 2 and 3 by index, so a new row belongs at the end or
    // those indexes must move with it.
    const struct {
        const char* what;
        QByteArray svg;
    } cases[] = {
        {"64 nested groups", nested(63)},
        {"64 nested elements in a text", nestedIn("tspan", 63)},
        {"a dashed polyline", zigzag(10, "stroke-dasharray='2 1 0.5'")},
        {"an editor's namespace entities, a few references",
         "<!DOCTYPE svg [<!ENTITY ns_vr 'urn:valmora:report'>]><svg xmlns='http://www.w3.org/2000/svg' xmlns:vr='&ns_vr;' "
         "width='297mm' height='420mm'><text id='F' x='0' y='10' vr:size='300'>&ns_vr;</text></svg>"},
        {"a 200 mm heading", page("<text x='0' y='200' font-size='200'>大</text>")},
        {"200 text sizes", faces(200, false)},
        {"the largest paper", page("<line x1='0' y1='0' x2='210' y2='297'/>", "width='450mm' height='450mm'")},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(ReportTemplate::parse(c.svg, &error)) << c.what << ": " << error.toStdString();
    }
    // The entity serves twice in this row: it declares the namespace of the vr prefix and it is
    // the text of the field. Both need it expanded, so refusing every entity would break such
    // templates.
    const auto tpl = ReportTemplate::parse(cases[3].svg);
    ASSERT_TRUE(tpl);
    // A field refers to its text by an index into items().
    EXPECT_EQ(tpl->items()[tpl->fields()[0].textItem].text, QStringLiteral("urn:valmora:report"));
    // An odd pattern is repeated to an even one, in pen widths.
    const auto dashed = ReportTemplate::parse(cases[2].svg);
    ASSERT_TRUE(dashed);
    // The three lengths 2, 1 and 0.5 divided by 0.25 give 8, 4 and 2; the repeat makes six
    // entries, because a QPen dash pattern needs an even number of them.
    EXPECT_EQ(dashed->items()[0].dashes, (QVector<qreal>{8, 4, 2, 8, 4, 2}));
    // A UTF-16 template reads as its UTF-8 twin.
    const auto wide = ReportTemplate::parse(utf16(page("<text id='F' x='0' y='10'>調書 &amp; 地図</text>")));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->items()[wide->fields()[0].textItem].text, QStringLiteral("調書 & 地図"));
}

// A template file that is missing, or that is no file (a FIFO, a link to nothing), is refused with
// what lies there, and the open never waits.
TEST(ReportTemplate, ATemplateThatIsNoFileSaysWhatLiesThere)
{
    const QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("Fifo.svg")), dangling = dir.filePath(QStringLiteral("Link.svg"));
    // A blocking open of a FIFO for reading waits for a writer, and none ever comes here, so a
    // load that waited would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The target is relative to the link's own directory, where no none.svg is created; the link
    // itself exists, yet the message expected is the one for a missing file.
    ASSERT_EQ(::symlink("none.svg", QFile::encodeName(dangling).constData()), 0);
    const struct {
        QString path;
        QString reason;
    } rows[] = {
        {dir.filePath(QStringLiteral("None.svg")), QStringLiteral("がありません")},
        {dangling, QStringLiteral("がありません")},
        {fifo, QStringLiteral("「Fifo.svg」は通常のﾌｧｲﾙではない（ﾘﾝｸ、FIFO などの）ため、読み込めません。")},
    };
    for (const auto& row : rows) {
        QString error;
        EXPECT_FALSE(ReportTemplate::load(row.path, &error)) << row.path.toStdString();
        EXPECT_TRUE(error.contains(row.reason)) << error.toStdString();
    }
}
