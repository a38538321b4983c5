#include "widgets/report/ReportFontCache.h"

namespace {

constexpr qsizetype kWidthsKept = 10000;

} // namespace

double ReportFontCache::Face::width(const QString& text)
{
    if (const auto it = m_widths.constFind(text); it != m_widths.cend())
        return *it;
    if (m_widths.size() >= kWidthsKept)
        m_widths.clear();
    const double w = m_metrics.horizontalAdvance(text);
    m_widths.insert(text, w);
    return w;
}

ReportFontCache::Face& ReportFontCache::face(const QString& family, bool bold, int pixelSize)
{
    const auto key = std::make_tuple(family, bold, pixelSize);
    if (const auto it = m_faces.find(key); it != m_faces.end())
        return it->second;
    QFont font(family);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(pixelSize);
    return m_faces.try_emplace(key, font).first->second;
}
