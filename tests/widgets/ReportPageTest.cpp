#include "platform/VbError.h"
#include "widgets/report/ReportPage.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray engineTemplate()
{
    QFile file(QStringLiteral(VALMORA_TEST_DATA "/reports/Engine_Test.svg"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray paper(const char* width, const char* height)
{
    return QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='") + width + "' height='" + height + "'/>";
}

// Dark pixels of the image inside the rectangle given in millimetres.
int inkIn(const QImage& image, const QRectF& mm)
{
    const double dpmm = image.dotsPerMeterX() / 1000.0;
    int ink = 0;
    for (int y = int(mm.top() * dpmm); y < int(mm.bottom() * dpmm); ++y)
        for (int x = int(mm.left() * dpmm); x < int(mm.right() * dpmm); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

QImage render(const ReportPage& page)
{
    QImage image(QSize(210 * 8, 297 * 8), QImage::Format_RGB32);
    image.setDotsPerMeterX(8000);
    image.setDotsPerMeterY(8000);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.draw(painter);
    return image;
}

} // namespace

TEST(ReportTemplate, PaperFromTheSizeInMillimetres)
{
    const struct {
        const char* width;
        const char* height;
        const char* name;
        bool landscape;
    } cases[] = {
        {"210mm", "297mm", "A4", false}, {"364mm", "257mm", "B4", true}, {"297mm", "420mm", "A3", false},
        {"148mm", "210mm", "A5", false}, {"257mm", "182mm", "B5", true}, {"216mm", "279mm", "A4", false},
    };
    for (const auto& c : cases) {
        QString error;
        const auto tpl = ReportTemplate::parse(paper(c.width, c.height), &error);
        ASSERT_TRUE(tpl) << c.width << " " << error.toStdString();
        EXPECT_EQ(tpl->paperName(), QLatin1String(c.name)) << c.width;
        EXPECT_EQ(tpl->landscape(), c.landscape) << c.width;
    }
}

TEST(ReportTemplate, RefusesWhatIsNotATemplate)
{
    const QByteArray cases[] = {
        paper("210", "297"),
        "<html/>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='210mm' height='297mm'><text id='A'/><line id='A'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='210mm' height='297mm'><line",
    };
    for (const QByteArray& svg : cases) {
        QString error;
        EXPECT_FALSE(ReportTemplate::parse(svg, &error)) << svg.constData();
        EXPECT_FALSE(error.isEmpty()) << svg.constData();
    }
    EXPECT_FALSE(ReportTemplate::load(QStringLiteral("/nonexistent/Rpt.svg")));
}

TEST(ReportTemplate, TextKeepsIdeographicSpacesAndCollapsesXmlWhiteSpace)
{
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {"<text id='F_A'>最寄駅名(\u3000\u3000\u3000)</text>", "最寄駅名(\u3000\u3000\u3000)"},
        {"<text id='F_A'>\n   (  駅  )  まで \n</text>", "( 駅 ) まで"},
        {"<text id='F_A' xml:space='preserve'> (  駅 )\tまで</text>", " (  駅 ) まで"},
        {"<text id='F_A'>  <tspan>一行目 </tspan><tspan> 二\u3000行目</tspan></text>", "一行目\n二\u3000行目"},
    };
    for (const auto& c : cases) {
        const QByteArray svg = QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='210mm' height='297mm'>") + c.body + "</svg>";
        QString error;
        const auto tpl = ReportTemplate::parse(svg, &error);
        ASSERT_TRUE(tpl) << error.toStdString();
        EXPECT_EQ(ReportPage(tpl).text(QStringLiteral("F_A")), QString::fromUtf8(c.text)) << c.body;
    }
}

TEST(ReportPage, FieldsStartAsTheTemplateDefines)
{
    ReportPage page(ReportTemplate::parse(engineTemplate()));
    EXPECT_TRUE(page.visible(QStringLiteral("F_NAME")));
    EXPECT_FALSE(page.visible(QStringLiteral("F_MARK1")));
    EXPECT_FALSE(page.visible(QStringLiteral("F_MARK2")));
    EXPECT_EQ(page.text(QStringLiteral("F_MARK2")), QStringLiteral("MARKB"));
    EXPECT_EQ(page.charSize(QStringLiteral("F_NAME")), 400);
    EXPECT_EQ(page.charSize(QStringLiteral("F_PRICE")), 500);
    // X of a field inside a moved group and of a plain line, in hundredths of a millimetre.
    EXPECT_EQ(page.x(QStringLiteral("F_NAME")), 5000);
    EXPECT_EQ(page.x(QStringLiteral("F_LINE1")), 2000);
    EXPECT_EQ(page.x(QStringLiteral("F_MARK1")), 14400);
}

TEST(ReportPage, SettersChangeTheNamedFieldOnly)
{
    ReportPage page(ReportTemplate::parse(engineTemplate()));
    page.setText(QStringLiteral("F_NOTE"), QStringLiteral("一\r\n二"));
    EXPECT_EQ(page.text(QStringLiteral("F_NOTE")), QStringLiteral("一\n二"));
    page.setCharSizePoints(QStringLiteral("F_NAME"), 10);
    EXPECT_EQ(page.charSize(QStringLiteral("F_NAME")), 353);
    page.setCharSize(QStringLiteral("F_PRICE"), 500 - 62);
    EXPECT_EQ(page.charSize(QStringLiteral("F_PRICE")), 438);
    page.setX(QStringLiteral("F_LINE1"), 3050);
    EXPECT_EQ(page.x(QStringLiteral("F_LINE1")), 3050);
    EXPECT_EQ(page.x(QStringLiteral("F_NAME")), 5000);
    // Pages of one template do not share their fields.
    ReportPage other(ReportTemplate::parse(engineTemplate()));
    EXPECT_EQ(other.text(QStringLiteral("F_NOTE")), QString());
}

TEST(ReportPage, AnUnknownOrWrongFieldIsAnError)
{
    ReportPage page(ReportTemplate::parse(engineTemplate()));
    const QString missing = QStringLiteral("F_NONE");
    const std::function<void()> calls[] = {
        [&] { page.setText(missing, QStringLiteral("x")); },
        [&] { page.text(missing); },
        [&] { page.setVisible(missing, true); },
        [&] { page.setCharSize(missing, 300); },
        [&] { page.setX(missing, 0); },
        [&] { page.setText(QStringLiteral("F_LINE1"), QStringLiteral("x")); }, // a line has no text
    };
    for (const auto& call : calls)
        EXPECT_THROW(call(), VbError);
}

TEST(ReportPage, DrawsVisibleFieldsWhereTheyAreMoved)
{
    ReportPage page(ReportTemplate::parse(engineTemplate()));
    const QRectF markArea(143, 135, 14, 10);
    const QRectF lineAt20(19, 159, 3, 2);
    const QRectF lineAt40(39, 159, 3, 2);
    QImage image = render(page);
    EXPECT_EQ(inkIn(image, markArea), 0);
    EXPECT_GT(inkIn(image, lineAt20), 0);

    page.setVisible(QStringLiteral("F_MARK1"), true);
    page.setX(QStringLiteral("F_LINE1"), 4000);
    image = render(page);
    EXPECT_GT(inkIn(image, markArea), 0);
    EXPECT_EQ(inkIn(image, lineAt20), 0);
    EXPECT_GT(inkIn(image, lineAt40), 0);

    // Wrapped text stays inside its box and takes more lines than the box is wide.
    const QRectF noteBox(20, 90, 40, 30);
    page.setText(QStringLiteral("F_NOTE"), QStringLiteral("評価対象地の状況を記載する欄です"));
    image = render(page);
    EXPECT_GT(inkIn(image, QRectF(20, 95.5, 40, 3)), 0); // the second line
    EXPECT_EQ(inkIn(image, QRectF(61, 90, 20, 30)), 0);
}

TEST(ReportPage, MonospacedFieldsAlignByBytes)
{
    // Each byte takes half the character height whatever the font's own widths (the field's
    // font is proportional): the fourth byte starts at 20 + 3 * 2 mm.
    ReportPage page(ReportTemplate::parse(engineTemplate()));
    const QRectF barCell(26, 130, 2, 10);
    for (const QString& text : {QStringLiteral("iii|"), QStringLiteral("WWW|"), QStringLiteral("あi|")}) {
        page.setText(QStringLiteral("F_MONO"), text);
        EXPECT_GT(inkIn(render(page), barCell), 0) << text.toStdString();
        EXPECT_EQ(inkIn(render(page), QRectF(28.2, 130, 10, 10)), 0) << text.toStdString();
    }
}

TEST(ReportPage, ATextTooLongForItsBoxShrinksThenWrapsAndNeverLeavesIt)
{
    // F_PRICE: box 120,70 60x10 mm, right-aligned, 5 mm characters
    ReportPage page(ReportTemplate::parse(engineTemplate()));
    const QRectF box(120, 70, 60, 10);
    const auto outside = [&](const QImage& image) {
        // bands around the box, clear of the ruled lines at 60 and 70 mm and the page frame at 200 mm
        return inkIn(image, QRectF(100, 70.5, 19.7, 9.5)) + inkIn(image, QRectF(180.3, 70.5, 9.5, 9.5))
               + inkIn(image, QRectF(100, 61, 95, 8.7)) + inkIn(image, QRectF(100, 80.3, 95, 15));
    };
    // 48 half-width characters take 120 mm at 5 mm: at half the size both ends show
    page.setText(QStringLiteral("F_PRICE"), QStringLiteral("W") + QString(46, QLatin1Char(' ')) + QStringLiteral("W"));
    QImage image = render(page);
    EXPECT_EQ(outside(image), 0);
    EXPECT_GT(inkIn(image, QRectF(box.left(), box.top(), 3, box.height())), 0) << "the first W";
    EXPECT_GT(inkIn(image, QRectF(box.right() - 3, box.top(), 3, box.height())), 0) << "the last W";

    // far too long even at the smallest legible size: broken into lines and cut at the box
    page.setText(QStringLiteral("F_PRICE"), QString(1000, QChar(0x6771)));
    image = render(page);
    EXPECT_EQ(outside(image), 0);
    EXPECT_GT(inkIn(image, box), 0);
}

// A job's pages whose field takes thousands of sizes: no page makes more faces than the first
// did, the size drawn last is drawn again from the faces kept, and the faces kept stay bounded, so each
// page costs what the first did.
TEST(ReportPage, ThousandsOfSizesInAJobMakeNoMoreFacesAPageThanTheFirst)
{
    ReportPage page(ReportTemplate::parse(engineTemplate()));
    QImage image(QSize(210, 297), QImage::Format_RGB32);
    image.setDotsPerMeterX(1000);
    image.setDotsPerMeterY(1000);
    QPainter painter(&image);
    ReportFontCache fonts;
    page.setText(QStringLiteral("F_NOTE"), QStringLiteral("評"));
    // The faces a page of the size makes.
    const auto drawSize = [&](int size) {
        const std::size_t before = fonts.facesMade();
        page.setCharSize(QStringLiteral("F_NOTE"), size);
        page.draw(painter, fonts);
        return fonts.facesMade() - before;
    };
    const std::size_t first = drawSize(100); // the note's face and those of the template's own texts
    ASSERT_GT(first, 1u);
    std::size_t most = 0, mostKept = 0;
    for (int size = 101; size < 4000; ++size) { // all fit the box: no smaller size is tried
        most = std::max(most, drawSize(size));
        mostKept = std::max(mostKept, fonts.facesKept());
    }
    EXPECT_LE(most, first);
    EXPECT_LE(mostKept, ReportFontCache::kFacesKept);
    EXPECT_EQ(drawSize(3999), 0u) << "the size drawn last is kept";
}
