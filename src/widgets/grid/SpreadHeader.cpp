#include "widgets/grid/SpreadHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>
#include <QTextOption>

SpreadHeader::SpreadHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Interactive);
}

void SpreadHeader::setThickness(int pixels)
{
    if (pixels == m_thickness)
        return;
    m_thickness = pixels;
    updateGeometry();
    emit geometriesChanged();
}

QSize SpreadHeader::sizeHint() const
{
    return orientation() == Qt::Horizontal ? QSize(length(), m_thickness) : QSize(m_thickness, length());
}

void SpreadHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    painter->setPen(palette().color(QPalette::ButtonText));
    // Lines break between words, and inside a word only where it is wider than the section.
    QTextOption wrap(Qt::AlignCenter);
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter->drawText(QRectF(rect.adjusted(2, 1, -2, -1)), text, wrap);
}
