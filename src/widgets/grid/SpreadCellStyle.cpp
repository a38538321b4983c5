/*
 * Answers what follows from a cell's kind and keeps one shared instance per distinct style. intern
 * looks a style up by value, through qHash and operator==, and now and then drops the styles that
 * the pool alone still holds.
 */
#include "widgets/grid/SpreadCellStyle.h"

bool isEditableKind(SpreadCellKind kind)
{
    switch (kind) {
    case SpreadCellKind::Label:
    case SpreadCellKind::Button:
    case SpreadCellKind::Check: return false;
    // A kind not listed above counts as editable, so a new kind without an editor has to be added
    // there.
    default: return true;
    }
}

SpreadHAlign SpreadCellStyle::effectiveHAlign() const
{
    if (hAlign != SpreadHAlign::ByKind)
        return hAlign;
    if (isNumericKind(kind))
        return SpreadHAlign::Right;
    return kind == SpreadCellKind::Check || kind == SpreadCellKind::Button ? SpreadHAlign::Center : SpreadHAlign::Left;
}

namespace {
size_t hashColor(const QColor& color, size_t seed)
{
    // Validity is hashed too, since an invalid colour has the same rgba as opaque black.
    return qHashMulti(seed, color.isValid(), color.rgba());
}
}

size_t qHash(const SpreadCellStyle& s, size_t seed)
{
    // Equal styles must hash equal, so hash just fields that operator== compares. One left out,
    // such as unit, costs a collision at most.
    seed = qHashMulti(seed, int(s.kind), s.locked, int(s.hAlign), int(s.vAlign), s.borderEdges, int(s.borderStyle),
                      s.maxLength, s.maxBytes, int(s.charSet), int(s.charCase), s.multiLine, s.password);
    seed = qHashMulti(seed, s.minimum, s.maximum, s.decimals, s.money, s.separator, s.separatorChar, s.decimalChar,
                      s.currencyChar, s.century, s.dateFormat, s.dateSeparator, s.timeSeparator);
    seed = qHashMulti(seed, s.centered, s.caption, s.checkedPicture, s.uncheckedPicture, s.items, s.comboEditable, s.wordWrap, s.shadow);
    for (const QColor* color : {&s.backColor, &s.foreColor, &s.buttonFace, &s.buttonText})
        seed = hashColor(*color, seed);
    return seed;
}

SpreadStylePool::SpreadStylePool()
{
    m_default = intern(SpreadCellStyle{});
}

SpreadStylePtr SpreadStylePool::intern(const SpreadCellStyle& style)
{
    auto found = m_styles.constFind(style);
    if (found != m_styles.constEnd())
        return found.value();
    if (m_styles.size() >= m_purgeAt)
        dropUnused();
    SpreadStylePtr shared = std::make_shared<const SpreadCellStyle>(style);
    m_styles.insert(style, shared);
    return shared;
}

void SpreadStylePool::dropUnused()
{
    // A use count of 1 is the map's own pointer, so no cell loses its style.
    m_styles.removeIf([this](const auto& entry) { return entry.value().use_count() == 1 && entry.value() != m_default; });
    // With 50 styles left the next sweep waits for 100, with 10 left for 64, which keeps sweeps
    // rare.
    m_purgeAt = qMax<qsizetype>(64, m_styles.size() * 2);
}
