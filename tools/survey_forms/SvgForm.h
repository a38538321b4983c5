#pragma once
// The SVG of one generated form, written element by element: rules, boxes, fixed texts, fields
// and marks in the report engine's attributes. Shared by the survey and criteria-sheet forms.
#include "foundation/MduMain.h"
#include "SurveyLayout.h"

#include <QByteArray>
#include <QSet>
#include <QString>

namespace SurveyForms {

using namespace SurveyLayout;

inline QString num(double v)
{
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

inline QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// The printed width of a text of this character size: a CP932 byte takes half the size.
inline double widthOf(const QString& text, double size) { return MduMain::LenAnsi(text) * size / 2; }

// The SVG of one form, written element by element.
class Svg {
public:
    void line(double x1, double y1, double x2, double y2, double width = kRule)
    {
        m_body += QStringLiteral("  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke-width=\"%5\"/>\n")
                      .arg(num(x1), num(y1), num(x2), num(y2), num(width));
    }
    void rect(double x, double y, double w, double h, double width = kRule)
    {
        m_body += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"none\" stroke-width=\"%5\"/>\n")
                      .arg(num(x), num(y), num(w), num(h), num(width));
    }
    // Fixed text in a box.
    void text(double x, double y, double w, double h, double size, const QString& text, const char* align = "left",
              bool wrap = false, bool bold = false)
    {
        m_body += QStringLiteral("  <text x=\"%1\" y=\"%2\" vr:box=\"%1 %2 %3 %4\" vr:align=\"%5\"%6 font-size=\"%7\"%8>%9</text>\n")
                      .arg(num(x), num(y), num(w), num(h), QLatin1String(align),
                           wrap ? QStringLiteral(" vr:wrap=\"1\"") : QString(), num(size),
                           bold ? QStringLiteral(" font-weight=\"bold\"") : QString(), escaped(text));
    }
    // A text field with its starting size in hundredths of a millimetre.
    void field(const QString& id, double x, double y, double w, double h, int size, const char* align = "left",
               const QString& initial = QString(), bool wrap = false, bool mono = false)
    {
        if (m_ids.contains(id))
            return;
        m_ids.insert(id);
        QString options = wrap ? QStringLiteral(" vr:wrap=\"1\"") : QString();
        if (mono)
            options += QStringLiteral(" vr:mono=\"1\"");
        // A label keeps the blanks that make room for its data.
        if (initial.contains(QLatin1String("  ")))
            options += QStringLiteral(" xml:space=\"preserve\"");
        m_body += QStringLiteral("  <text id=\"%1\" x=\"%2\" y=\"%3\" vr:box=\"%2 %3 %4 %5\" vr:align=\"%6\"%7 vr:size=\"%8\">%9</text>\n")
                      .arg(id, num(x), num(y), num(w), num(h), QLatin1String(align), options, QString::number(size), escaped(initial));
    }
    // A mark: an ellipse that starts hidden.
    void mark(const QString& id, double cx, double cy, double rx, double ry)
    {
        if (m_ids.contains(id))
            return;
        m_ids.insert(id);
        m_body += QStringLiteral("  <ellipse id=\"%1\" vr:kind=\"mark\" cx=\"%2\" cy=\"%3\" rx=\"%4\" ry=\"%5\" fill=\"none\" stroke-width=\"%6\"/>\n")
                      .arg(id, num(cx), num(cy), num(rx), num(ry), num(kMarkRule));
    }
    // A word with a mark around it; the width it takes.
    double markedWord(const QString& id, double x, double y, double h, const QString& word, double size)
    {
        const double w = widthOf(word, size) + 2 * kPad;
        text(x, y, w, h, size, word, "center");
        mark(id, x + w / 2, y + h / 2, w / 2, qMin(h / 2, size * 0.8));
        return w;
    }
    QByteArray finish(const QString& title) const
    {
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:vr=\"urn:valmora:report\"\n"
                               "     width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\">\n"
                               "  <!-- %3 -->\n"
                               "  <g font-family=\"IPAGothic\">\n")
                    .arg(num(kPaperWidth), num(kPaperHeight), escaped(title))
                + m_body + QStringLiteral("  </g>\n</svg>\n"))
            .toUtf8();
    }

private:
    QString m_body;
    QSet<QString> m_ids;
};

} // namespace SurveyForms
