// Proof of a report template for authoring and review: every text field shows its own name in
// its box (outlined), every other field (marks included) is shown with its name at its place.
//   report_proof TEMPLATE.svg OUT.pdf|OUT.png [dpi]
#include "widgets/report/ReportPage.h"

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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: report_proof TEMPLATE.svg OUT.pdf|OUT.png [dpi]\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QString error;
    const auto form = ReportTemplate::load(in, &error);
    if (!form) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(error));
        return 1;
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
        return painter.end() ? 0 : 1;
    }
    const int dpi = argc > 3 ? QByteArray(argv[3]).toInt() : 150;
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
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
