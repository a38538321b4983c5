#include "widgets/report/ReportFontCache.h"

namespace {

constexpr std::size_t kWidthsKept = 10000;

} // namespace

double ReportFontCache::Face::width(const QString& text)
{
    if (m_widths.size() >= kWidthsKept)
        m_widths.clear();
    const auto [it, added] = m_widths.try_emplace(text, 0.0);
    if (added)
        it->second = m_metrics.horizontalAdvance(text);
    return it->second;
}

ReportFontCache::Face& ReportFontCache::face(const QString& family, bool bold, int pixelSize)
{
    const auto key = std::make_tuple(pixelSize, bold, family);
    if (const auto it = m_faces.find(key); it != m_faces.end())
        return it->second;
    // Every face is dropped at the bound: none is held across a call (the painter keeps its own font).
    if (m_faces.size() >= kFacesKept)
        m_faces.clear();
    QFont font(family);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(pixelSize);
    ++m_made;
    return m_faces.try_emplace(key, font).first->second;
}
