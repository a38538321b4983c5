#pragma once
// The SVG of one generated form, written element by element: rules, boxes, fixed texts, fields
// and marks in the report engine's attributes. Shared by the survey and criteria-sheet forms.
#include "foundation/MduMain.h"
#include "reports/kit/PageSink.h"
#include "SurveyLayout.h"

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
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

// What a caption the sheets rewrite is called in notes: its text before a parenthesis, without
// blanks; the fallback where that leaves nothing.
inline QString headOf(const QString& text, const QString& fallback)
{
    QString head = text.section(QRegularExpression(QStringLiteral("[(（]")), 0, 0);
    head.remove(QRegularExpression(QStringLiteral("[\\s\u3000]")));
    return head.isEmpty() ? fallback : head;
}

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
    // A text field with its starting size in hundredths of a millimetre; label: what the notes of
    // a print run call it.
    void field(const QString& id, const QString& label, double x, double y, double w, double h, int size, const char* align = "left",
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
        m_body += QStringLiteral("  <text id=\"%1\"%2 x=\"%3\" y=\"%4\" vr:box=\"%3 %4 %5 %6\" vr:align=\"%7\"%8 vr:size=\"%9\">%10</text>\n")
                      .arg(id, labelled(label), num(x), num(y), num(w), num(h), QLatin1String(align), options, QString::number(size))
                      .arg(escaped(initial));
    }
    // A mark: an ellipse that starts hidden.
    void mark(const QString& id, const QString& label, double cx, double cy, double rx, double ry)
    {
        if (m_ids.contains(id))
            return;
        m_ids.insert(id);
        m_body += QStringLiteral("  <ellipse id=\"%1\"%2 vr:kind=\"mark\" cx=\"%3\" cy=\"%4\" rx=\"%5\" ry=\"%6\" fill=\"none\" stroke-width=\"%7\"/>\n")
                      .arg(id, labelled(label), num(cx), num(cy), num(rx), num(ry), num(kMarkRule));
    }
    // A word with a mark around it, the mark named "<of>「<word>」の印<column>"; the width it takes.
    double markedWord(const QString& id, const QString& of, const QString& column, double x, double y, double h, const QString& word,
                      double size)
    {
        const double w = widthOf(word, size) + 2 * kPad;
        text(x, y, w, h, size, word, "center");
        mark(id, QStringLiteral("%1「%2」の印%3").arg(of, word, column), x + w / 2, y + h / 2, w / 2, qMin(h / 2, size * 0.8));
        return w;
    }
    // The page's notes across the foot of the paper, under everything else.
    void notes()
    {
        const double w = kPaperWidth - kMarginLeft - kMarginRight;
        field(kPageNotesField, QStringLiteral("注記"), kMarginLeft, kPaperHeight - kMarginBottom - kNotesHeight + 1, w, kNotesHeight - 1,
              kNotesSize, "left", QString(), true);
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
    // The label attribute; a label given before is told apart by its count.
    QString labelled(const QString& label)
    {
        const int n = ++m_labels[label];
        return QStringLiteral(" vr:label=\"%1\"").arg(escaped(n == 1 ? label : QStringLiteral("%1・その%2").arg(label).arg(n)));
    }

    QString m_body;
    QSet<QString> m_ids;
    QHash<QString, int> m_labels;
};

} // namespace SurveyForms
