/*
 * Draws header sections whose captions wrap and stay centred, and measures the height a wrapped
 * caption needs. Measuring and painting share one set of wrap options and insets, so a height from
 * captionHeight suits what paintSection draws. Thickness is set from outside and reaches layouts
 * through sizeHint.
 */
#include "widgets/grid/SpreadHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

namespace {

constexpr int kSideInset = 2, kEndInset = 1; // the caption's distance from the section's edges

// Lines break between words, and inside a word only where it is wider than the section.
QTextOption captionOption()
{
    QTextOption wrap(Qt::AlignCenter);
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return wrap;
}

} // namespace

SpreadHeader::SpreadHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    // Without this the style's minimum would stop sections from becoming very narrow.
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Interactive);
}

void SpreadHeader::setThickness(int pixels)
{
    if (pixels == m_thickness)
        return;
    m_thickness = pixels;
    updateGeometry();
    // Tells a view holding the header to lay itself out again; the early return above spares that
    // when nothing changed.
    emit geometriesChanged();
}

QSize SpreadHeader::sizeHint() const
{
    return orientation() == Qt::Horizontal ? QSize(length(), m_thickness) : QSize(m_thickness, length());
}

int SpreadHeader::captionHeight(const QFont& font, const QString& caption, int sectionWidth)
{
    QString text = caption;
    // QTextLayout breaks lines at LineSeparator, not at '\n'; replace edits in place, hence the
    // copy.
    QTextLayout layout(text.replace(QLatin1Char('\n'), QChar::LineSeparator), font);
    layout.setTextOption(captionOption());
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(sectionWidth - 2 * kSideInset);
        height += line.height();
    }
    layout.endLayout();
    // Rounded up so no line is clipped: two lines of 14.5 give 29 + 2 = 31.
    return qCeil(height) + 2 * kEndInset;
}

void SpreadHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    // Draws only the section's background and frame; the caption follows separately because it
    // must wrap.
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(QRectF(rect.adjusted(kSideInset, kEndInset, -kSideInset, -kEndInset)), text, captionOption());
}
