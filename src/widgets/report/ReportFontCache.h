#pragma once
// The fonts a print job sets its texts in, each with its metrics and the widths of the texts
// measured in it: a font is made and a text shaped for its width once per job, not once per
// field and page. Fonts are kept up to a bound, and widths up to a bound per font, so a long
// run's memory and time stay flat. A face is valid until the next call of face().
#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

class ReportFontCache {
public:
    class Face {
    public:
        explicit Face(const QFont& font) : m_font(font), m_metrics(font) {}
        const QFont& font() const { return m_font; }
        // The text's advance in pixels of the font.
        double width(const QString& text);

    private:
        // One pass of the standard library's byte hash: Qt's seeded hash costs more per text.
        struct TextHash {
            std::size_t operator()(const QString& text) const noexcept
            {
                return std::hash<std::u16string_view>()(std::u16string_view(QStringView(text).utf16(), std::size_t(text.size())));
            }
        };
        QFont m_font;
        QFontMetricsF m_metrics;
        std::unordered_map<QString, double, TextHash> m_widths;
    };

    // The unhinted font of the family and weight at a pixel size.
    Face& face(const QString& family, bool bold, int pixelSize);

    // At most this many faces are kept; the faces made so far and those kept now.
    static constexpr std::size_t kFacesKept = 256;
    std::size_t facesMade() const { return m_made; }
    std::size_t facesKept() const { return m_faces.size(); }

private:
    std::map<std::tuple<int, bool, QString>, Face> m_faces; // by size first: few families, many sizes
    std::size_t m_made = 0;
};
