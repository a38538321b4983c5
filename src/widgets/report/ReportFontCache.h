#pragma once
// The fonts a print job sets its texts in, each with its metrics and the widths of the texts
// measured in it: a font is made and a text shaped for its width once per job, not once per
// field and page. Widths are kept up to a bound per font, so a long run's memory stays flat.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <map>
#include <tuple>

class ReportFontCache {
public:
    class Face {
    public:
        explicit Face(const QFont& font) : m_font(font), m_metrics(font) {}
        const QFont& font() const { return m_font; }
        // The text's advance in pixels of the font.
        double width(const QString& text);

    private:
        QFont m_font;
        QFontMetricsF m_metrics;
        QHash<QString, double> m_widths;
    };

    // The unhinted font of the family and weight at a pixel size.
    Face& face(const QString& family, bool bold, int pixelSize);

private:
    std::map<std::tuple<QString, bool, int>, Face> m_faces;
};
