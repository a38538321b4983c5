// Proof of a report template for authoring and review: every text field shows its own name in
// its box (outlined), every other field (marks included) is shown with its name at its place.
//   report_proof TEMPLATE.svg OUT.pdf|OUT.png [dpi]
// A folder of templates in one run, each to OUTFOLDER/<name>.pdf or .png, those whose names begin
// with PREFIX only when it is given (Rpt_06- for the survey sheets):
//   report_proof FOLDER OUTFOLDER pdf|png [dpi] [PREFIX]
#include "widgets/report/ReportPage.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

namespace {

// Outlines the boxes of the text fields and names the other fields, in red over the page.
void markFields(QPainter& painter, const ReportTemplate& form)
{
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    const QTransform page = QTransform::fromScale(dotsPerMm, dotsPerMm);
    painter.save();
    QPen pen(QColor(220, 0, 0));
    pen.setWidthF(0);
    pen.setCosmetic(true);
    painter.setPen(pen);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(qMax(1, qRound(1.6 * dotsPerMm)));
    for (const ReportFieldDef& def : form.fields()) {
        if (def.isText) {
            const ReportItem& item = form.items()[def.textItem];
            if (!item.hasBox)
                continue;
            painter.setTransform(item.transform * page);
            painter.drawRect(item.rect);
            continue;
        }
        painter.resetTransform();
        painter.setFont(font);
        for (const ReportItem& item : form.items()) {
            if (item.field == form.fieldIndex(def.name)) {
                const QRectF r = (item.transform * page).mapRect(item.kind == ReportItem::Kind::Line ? QRectF(item.line.p1(), item.line.p2()).normalized() : item.rect);
                painter.drawText(r.topLeft() - QPointF(0, 2), def.name);
                break;
            }
        }
    }
    painter.restore();
}

// Writes the proof of one template; false (with the reason on stderr) when it cannot.
bool proof(const QString& in, const QString& out, int dpi)
{
    QString error;
    const auto form = ReportTemplate::load(in, &error);
    if (!form) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(in), qPrintable(error));
        return false;
    }
    ReportPage page(form);
    for (const ReportFieldDef& def : form->fields()) {
        page.setVisible(def.name, true);
        if (def.isText)
            page.setText(def.name, def.name);
    }
    const QSizeF paper = form->paperSize();
    if (out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter writer(out);
        writer.setResolution(1200);
        const QSizeF portrait(qMin(paper.width(), paper.height()), qMax(paper.width(), paper.height()));
        writer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                         form->landscape() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        page.draw(painter);
        markFields(painter, *form);
        return painter.end();
    }
    const double dotsPerMeter = dpi / 0.0254;
    QImage image((paper * dpi / 25.4).toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMeter));
    image.setDotsPerMeterY(qRound(dotsPerMeter));
    image.fill(Qt::white);
    QPainter painter(&image);
    page.draw(painter);
    markFields(painter, *form);
    painter.end();
    if (!image.save(out)) {
        std::fprintf(stderr, "%s: cannot write\n", qPrintable(out));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: report_proof TEMPLATE.svg OUT.pdf|OUT.png [dpi]\n"
                             "       report_proof FOLDER OUTFOLDER pdf|png [dpi] [PREFIX]\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!QFileInfo(in).isDir())
        return proof(in, out, argc > 3 ? QByteArray(argv[3]).toInt() : 150) ? 0 : 1;
    const QString kind = argc > 3 ? QString::fromLatin1(argv[3]) : QString();
    if (kind != QLatin1String("pdf") && kind != QLatin1String("png")) {
        std::fprintf(stderr, "report_proof: a folder needs pdf or png\n");
        return 2;
    }
    const int dpi = argc > 4 ? QByteArray(argv[4]).toInt() : 150;
    const QString prefix = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "%s: cannot make the folder\n", argv[2]);
        return 1;
    }
    int written = 0, failed = 0;
    for (const QFileInfo& svg : QDir(in).entryInfoList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
        if (!svg.completeBaseName().startsWith(prefix))
            continue;
        if (proof(svg.filePath(), QDir(out).filePath(svg.completeBaseName() + QLatin1Char('.') + kind), dpi))
            ++written;
        else
            ++failed;
    }
    std::printf("report proof: %d written, %d failed\n", written, failed);
    return failed == 0 && written > 0 ? 0 : 1;
}
