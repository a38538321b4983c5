// A fixed card of two pages printed to PDF: the drawing of each page (the PDF's decompressed
// page content, where every text's place, font and size is written) stays as committed in
// tests/data/reports/Fonts_Test.golden. The same texts appear in several fonts and sizes, fit,
// shrink, wrap and are cut, and the second page repeats texts of the first. A preview's pages
// drawn after their job give the same drawing. VALMORA_PDF_DIR keeps the PDF for a look.
#include "reports/kit/MduPrint.h"
#include "reports/kit/ReportRun.h"

#include "platform/AppPaths.h"
#include "reports/kit/PrintJob.h"
#include "PrintTestSupport.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString kGolden = QStringLiteral(VALMORA_TEST_DATA "/reports/Fonts_Test.golden");

struct FieldText {
    const char* field;
    QString text;
    int size = 0; // hundredths of a millimetre; 0 keeps the template's
};

const QString kPlace = u"東京都千代田区霞が関"_s;
const QString kLong = u"中規模一般住宅が建ち並ぶ住宅地域で、駅から徒歩圏にある。"_s;
const QString kPrice = u"1,234,000"_s;

const QList<QList<FieldText>> kPages = {
    {{"F_GOTHIC", kPlace},
     {"F_BOLD", kPlace},
     {"F_MINCHO", kPlace},
     {"F_SMALL", kPlace},
     {"F_WRAP", u"評価対象地の状況を記載する欄です"_s},
     {"F_MONO", u"ABC　あいう|12"_s},
     {"F_BOTTOM", u"一行目\r\n二行目"_s},
     {"F_POINT", u"右端に寄せる注記"_s}},
    {{"F_GOTHIC", kLong},
     {"F_BOLD", kLong},
     {"F_MINCHO", kPrice},
     {"F_SMALL", kPrice, 400},
     {"F_WRAP", kLong.repeated(12)},
     {"F_MONO", u"WWW|iii|"_s},
     {"F_BOTTOM", kPlace},
     {"F_POINT", kPrice}},
};

// The content streams of a PDF's pages, decompressed, each after a line naming its page.
QByteArray pageContents(const QByteArray& pdf)
{
    QByteArray out;
    static const QRegularExpression pageObject(u"/Type /Page\\n[^>]*/Contents (\\d+) 0 R"_s);
    int number = 0;
    for (const QRegularExpressionMatch& m : pageObject.globalMatch(QString::fromLatin1(pdf))) {
        const qsizetype object = pdf.indexOf("\n" + m.captured(1).toLatin1() + " 0 obj");
        const qsizetype start = pdf.indexOf("stream\n", object) + 7;
        const qsizetype end = pdf.indexOf("\nendstream", start);
        if (object < 0 || start < 7 || end < 0)
            return "unreadable page " + QByteArray::number(number + 1);
        // qUncompress wants the size first; it grows its buffer past a short one.
        QByteArray zlib(4, '\0');
        qToBigEndian<quint32>(quint32((end - start) * 4), zlib.data());
        zlib += pdf.mid(start, end - start);
        out += "% page " + QByteArray::number(++number) + '\n' + qUncompress(zlib);
    }
    return out;
}

class PrintedPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppPaths::setProgramFolder(m_dir.path());
        m_template = m_dir.file(u"Fonts_Test.svg"_s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VALMORA_TEST_DATA "/reports/Fonts_Test.svg"), m_template));
        QFile golden(kGolden);
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
        m_golden = golden.readAll();
    }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    // Opens, fills and outputs the card's pages as one job in the mode.
    void printCard(std::int32_t mode)
    {
        for (const QList<FieldText>& texts : kPages) {
            std::unique_ptr<ReportPage> page;
            MduPrint::OpenRptPage(m_run, page, m_template, mode);
            for (const FieldText& t : texts) {
                MduPrint::SetFieldText(m_run, page.get(), QLatin1String(t.field), t.text);
                if (t.size > 0)
                    page->setCharSize(QLatin1String(t.field), t.size);
            }
            MduPrint::PrintRptPage(m_run, page.get(), mode);
        }
    }

    // Compares with the golden; a different drawing is kept beside the temporary files for a look.
    void expectGolden(const QByteArray& pdf, const char* what)
    {
        const QByteArray contents = pageContents(pdf);
        if (contents == m_golden)
            return;
        const QString kept = QDir::temp().filePath(u"Fonts_Test.%1.golden"_s.arg(QLatin1String(what)));
        QFile file(kept);
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
        ADD_FAILURE() << what << ": the pages' drawing changed; it is in " << kept.toStdString();
    }

    TempDir m_dir;
    QString m_template;
    QByteArray m_golden;
    ReportRun m_run; // the run of the jobs
};

TEST_F(PrintedPages, APdfJobDrawsTheCardAsCommitted)
{
    const QString pdf = m_dir.file(u"card.pdf"_s);
    MduPrint::StartPrintJob(m_run, MduPrint::ePdf, pdf);
    printCard(MduPrint::ePdf);
    ScriptedMessages messages;
    messages.answer(MessageAnswer::No); // the written file is not opened
    ASSERT_TRUE(MduPrint::EndPrintJob(m_run, MduPrint::ePdf, 1));
    if (qEnvironmentVariableIsSet("VALMORA_PDF_DIR"))
        QFile::copy(pdf, qEnvironmentVariable("VALMORA_PDF_DIR") + u"/fonts.pdf"_s);
    expectGolden(TempDir::read(pdf), "job");
}

TEST_F(PrintedPages, APreviewDrawsItsPagesAfterTheJobAsAPdfJobDoes)
{
    PreviewRecorder shown;
    printCard(MduPrint::ePreview);
    MduPrint::EndPrintJob(m_run, MduPrint::ePreview, 1);
    ASSERT_EQ(shown.shown.size(), 1);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(1200);
        writer.setPageLayout(PrintJob::LayoutOf(shown.pages.first().paper, false));
        QPainter painter(&writer);
        for (const MduPrint::PreviewPage& page : shown.pages) {
            if (&page != &shown.pages.first())
                writer.newPage();
            page.draw(painter);
        }
    }
    expectGolden(pdf.data(), "preview");
}

} // namespace
